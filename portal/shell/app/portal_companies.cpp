// The portal side the sub-applications' platform manager reads.
#include "portal/shell/app/portal_companies.h"

#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/portal_side.h"

namespace harrowport {
namespace {

constexpr const char* kPortalConnection = "MainAppCon";
constexpr const char* kColumns[] = {"QYID", "QYSBH", "QYMC", "XZQHDM", "SSSWJG", "SHXYDM"};

}  // namespace

bool ReadPortalCompanies(std::vector<std::string>& companies, std::string& message) {
    companies.clear();
    std::string error;
    auto con = basalt::GetDBConnection(kPortalConnection, error);
    if (!con) {
        message = "门户数据库未连接：" + error;
        return false;
    }
    auto q = con->CreateQuery();
    if (!q->Open("SELECT QYID, QYSBH, QYMC, XZQHDM, SSSWJG, SHXYDM FROM Orvix_QYKZXX ORDER BY QYID")) {
        message = "读取门户企业失败：" + q->LastError();
        return false;
    }
    for (; !q->Eof(); q->Next()) {
        std::string text;
        for (const char* column : kColumns) text = portal::SetFuncParamsValue(text, column, q->FieldByName(column)->AsString());
        companies.push_back(std::move(text));
    }
    return true;
}

void WirePortalSide() {
    basalt::SetPortalCompaniesReader(ReadPortalCompanies);
    basalt::SetPortalStateFlag(false);
}

void PortalHomeShown() {
    static bool shownOnce = false;
    if (shownOnce) return;
    shownOnce = true;
    basalt::SetPortalStateFlag(true);
}

}  // namespace harrowport
