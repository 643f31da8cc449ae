// Department rows of the portal database, every value bound.
#include "portal/modules/login/department_mgr.h"

#include "contracts/values/func_params.h"
#include "platform/basalt/process_data.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/dbaccess/sim_ado_query.h"

namespace keelhub {
namespace {
constexpr const char* kDepartmentConnection = "MainAppCon";
}

TDepartmentMgr::TDepartmentMgr() : query_(std::make_unique<TSimAdoQuery>(nullptr, true)) {}
TDepartmentMgr::~TDepartmentMgr() = default;

bool TDepartmentMgr::Exists(const std::string& sql, const std::string& value) {
    lastSQL_ = sql;
    std::string error;
    return ExecSimAdoQuery(kDepartmentConnection, sql, *query_, error, true, {value}) && query_->RecordCount() > 0;
}

bool TDepartmentMgr::Command(const std::string& sql, const std::string& first, const std::string& second,
                             bool twoValues) {
    lastSQL_ = sql;
    std::string error;
    try {
        std::vector<sqldb::Value> values{first};
        if (twoValues) values.emplace_back(second);
        return ExecSimAdoQuery(kDepartmentConnection, sql, *query_, error, false, values);
    } catch (const std::exception&) {
        return false;
    }
}

bool TDepartmentMgr::GetDepartmentList(TDepartmentList& list) {
    lastSQL_ = "SELECT BM_DM, BM_MC FROM Orvix_BMXX ORDER BY BM_DM";
    std::string error;
    if (!ExecSimAdoQuery(kDepartmentConnection, lastSQL_, *query_, error, true)) return false;
    TDepartmentList read;
    for (; !query_->Eof(); query_->Next())
        read.push_back({query_->FieldByName("BM_DM")->AsString(), query_->FieldByName("BM_MC")->AsString()});
    list = std::move(read);
    return true;
}

bool TDepartmentMgr::DepartmentCodeExists(const std::string& code) {
    // Codes are told apart ignoring case, as the dialog lists them.
    return Exists("SELECT BM_DM FROM Orvix_BMXX WHERE UPPER(BM_DM)=UPPER(?)", code);
}

bool TDepartmentMgr::DepartmentNameExists(const std::string& name) {
    return Exists("SELECT BM_MC FROM Orvix_BMXX WHERE BM_MC=?", name);
}

bool TDepartmentMgr::DepartmentInUse(const std::string& code) {
    return Exists("SELECT CZY_DM FROM Orvix_CZYKZXX WHERE BM_DM=?", code);
}

bool TDepartmentMgr::AddDepartment(const TDepartmentEntry& entry) {
    return Command("INSERT INTO Orvix_BMXX(QYID, BM_DM, BM_MC) VALUES(0, ?, ?)", entry.code, entry.name, true);
}

bool TDepartmentMgr::ChangeDepartmentName(const TDepartmentEntry& entry) {
    return Command("UPDATE Orvix_BMXX SET BM_MC =?1 where BM_DM=?2", entry.name, entry.code, true);
}

bool TDepartmentMgr::DeleteDepartment(const std::string& code) {
    if (!DepartmentCodeExists(code)) return false;
    return Command("DELETE FROM Orvix_BMXX WHERE BM_DM=?", code);
}

int TDepartmentMgr::LoadOrganisations() {
    std::string json;
    std::string params =
        portal::SetFuncParamsValue("", "QyID", basalt::GetUserInfoVO()->getStringParameter("MainID", ""));
    GetOrvixAccountImp()->GetOrganizationlist({}, json, params);
    return 0;
}

}  // namespace keelhub
