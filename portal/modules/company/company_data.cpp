// Column readers and the base-record writer over the portal's company
// tables, the account main id, and the JSON list readers of account-service
// answers. A column name is used only when the table's schema has it.
#include "portal/modules/company/company_data.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_mgr_internal.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/schema/portal_schema.h"

namespace keelhub {

namespace {

// Every query and transaction failure path in the readers below goes through this one connection
// name.
constexpr const char* kCdCon = "MainAppCon";

// Takes the SQL with its ? placeholders, so the log shows the statement but not the key that was
// bound to it.
void CdLogFailure(const std::string& error, const std::string& sql) {
    basalt::WriteDebugLog("ExecADOQueryMsg err: " + error + ";sql:" + sql);
}

// The column of the first row the bound query returns; empty when none.
std::string CdFirstColumn(const std::string& sql, const std::string& key, const std::string& column) {
    // The key is the single bound value, so a statement passed in must hold exactly one ?
    // placeholder. A failed query is logged and then looks the same to the caller as a missing
    // row: both give an empty text.
    TSimAdoQuery query;
    std::string error;
    if (!ExecSimAdoQuery(kCdCon, sql, query, error, true, {key})) {
        CdLogFailure(error, sql);
        return {};
    }
    if (query.Eof()) return {};
    return query.FieldByName(column)->AsString();
}

std::string CdText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    return value.dump();
}

}  // namespace

std::vector<TJsonRow> JsonArrayRows(const std::string& json) {
    std::vector<TJsonRow> rows;
    // With exceptions switched off, malformed text yields a discarded value that is not an array,
    // so bad input and a non-array answer both end in an empty result.
    auto array = nlohmann::json::parse(json, nullptr, false);
    if (!array.is_array()) return rows;
    rows.reserve(array.size());
    for (const auto& item : array) {
        TJsonRow row;
        if (item.is_object())
            for (auto it = item.begin(); it != item.end(); ++it) row.emplace_back(it.key(), CdText(it.value()));
        // A non-object item still adds an empty row, which keeps row positions equal to array
        // positions: [{"a":1},5] gives two rows, the second without members.
        rows.push_back(std::move(row));
    }
    return rows;
}

// A missing key and a key with an empty or null value cannot be told apart here, as each gives an
// empty text. The key comparison is case-sensitive.
std::string JsonRowValue(const TJsonRow& row, const std::string& key) {
    for (const auto& [k, v] : row)
        if (k == key) return v;
    return {};
}

std::string FirstJsonArrayMember(const std::string& json, const std::string& key) {
    // Just the first item is looked at; if it lacks the key the result is empty, even when a later
    // item has it.
    auto rows = JsonArrayRows(json);
    return rows.empty() ? std::string() : JsonRowValue(rows.front(), key);
}

std::string GetCompanyKzColumn(TCompanyMgr*, const std::string& qyid, const std::string& column) {
    // The column name never enters the SQL text here. The check keeps the later field look-up by
    // name from meeting a column the schema does not list.
    if (!portal_schema::HasColumn("Orvix_QYKZXX", column)) {
        basalt::WriteDebugLog("GetCompanyKzColumn 未知的列名[" + column + "]");
        return {};
    }
    return CdFirstColumn("select * from Orvix_QYKZXX where QYID = ? ", qyid, column);
}

std::string GetCompanyZSID(TCompanyMgr* mgr, const std::string& qyid) { return GetCompanyKzColumn(mgr, qyid, "ZSID"); }
std::string GetCompanyBZ(TCompanyMgr* mgr, const std::string& qyid) { return GetCompanyKzColumn(mgr, qyid, "BZ"); }
std::string GetCompanySHXYDM(TCompanyMgr* mgr, const std::string& qyid) {
    return GetCompanyKzColumn(mgr, qyid, "SHXYDM");
}
std::string GetCompanyBsyOfficePhone(TCompanyMgr* mgr, const std::string& qyid) {
    return GetCompanyKzColumn(mgr, qyid, "BSYBGDH");
}

std::string GetCompanyGsColumnByNsrsbh(TCompanyMgr*, const std::string& nsrsbh, const std::string& column) {
    const portal_schema::Table* table = portal_schema::FindTable("Orvix_QYGSXX");
    const std::string* known = nullptr;
    if (table)
        for (const auto& c : table->columns)
            if (winsys::SameText(c.name, column)) known = &c.name;
    // Stays null both when the table itself is not in the schema and when the column is not in the
    // table; either way no query runs.
    if (!known) {
        basalt::WriteDebugLog("GetCompanyGsColumnByNsrsbh 未知的列名[" + column + "]");
        return {};
    }
    // The name in the statement is the schema's own spelling, never the
    // caller's, quoted as both backends read a quoted name.
    return CdFirstColumn("select \"" + *known + "\" from Orvix_QYGSXX where NSRSBH = ? ", nsrsbh, *known);
}

std::string GetCompanySWDJRQ(TCompanyMgr* mgr, const std::string& nsrsbh) {
    return GetCompanyGsColumnByNsrsbh(mgr, nsrsbh, "SWDJRQ");
}

void GetCompanyIndustry(TCompanyMgr*, const std::string& qyid, std::string& code, std::string& name) {
    code.clear();
    name.clear();
    // The column names differ between the tables, so each statement carries the pair to read from
    // its row. The array order below is the order of preference.
    struct Source {
        const char* sql;
        const char* codeColumn;
        const char* nameColumn;
    };
    static const Source sources[] = {
        {"select SSHY,SSHYMC  from Orvix_QYGSXX where QYID = ? ", "SSHY", "SSHYMC"},
        {"select HY,HYMC  from Orvix_QYDSXX where QYID = ? ", "HY", "HYMC"},
        {"select HYDM,HYMC from Orvix_QYKZXX where QYID = ? ", "HYDM", "HYMC"},
    };
    for (const Source& source : sources) {
        TSimAdoQuery query;
        std::string error;
        if (!ExecSimAdoQuery(kCdCon, source.sql, query, error, true, {qyid})) {
            // A failed query ends the search instead of moving on to the next table, so the
            // outputs keep whatever an earlier row supplied.
            CdLogFailure(error, source.sql);
            return;
        }
        if (!query.Eof()) {
            code = query.FieldByName(source.codeColumn)->AsString();
            name = query.FieldByName(source.nameColumn)->AsString();
            // Only a filled code ends the search. If the first table has a row with an empty code
            // and the second gives code "65", the second row's code and name win. When no table
            // gives a code, the name may still come from the last row found.
            if (!code.empty()) return;
        }
    }
}

std::string GetCompanySSSWJG(TCompanyMgr*, const std::string& qyid) {
    // Unlike the other single-column readers here, this one also turns an exception into an empty
    // result, so its callers need no handler.
    try {
        return CdFirstColumn("select SSSWJG from Orvix_QYKZXX where QYID=?", qyid, "SSSWJG");
    } catch (const std::exception&) {
        return {};
    }
}

bool SaveCompanyBaseRecord(TCompanyMgr*, const std::string& qyid, const portal::TCompanyBaseInfo& rec,
                           std::string& error) {
    try {
        // The transaction must be open before the update runs and be committed after it; an early
        // return leaves without a commit.
        TPortalTransaction transaction;
        if (!transaction.IsOpen()) {
            error = transaction.Error();
            return false;
        }
        const std::string sql =
            "UPDATE Orvix_QYKZXX SET QYMC=?, FDDBRMC=?, CWFZR=?, ZCDZ=?, YYDZ=?, YZBM=?, EMAIL=?, QYDHHM=?, "
            "QYCZHM=?, HYMC=?, HYDM=?, ZSID=? where QYID=?";
        TSimAdoQuery query;
        // The values are bound by position and must follow the order of the columns in the SET
        // list, with qyid last for the WHERE clause. The ZSID column is fed from the record's
        // QYDJXH.
        if (!ExecSimAdoQuery(kCdCon, sql, query, error, false,
                             {rec.QYMC.Get(), rec.FDDBRMC.Get(), rec.CWFZR.Get(), rec.ZCDZ.Get(), rec.YYDZ.Get(),
                              rec.YZBM.Get(), rec.EMAIL.Get(), rec.QYDHHM.Get(), rec.QYCZHM.Get(), rec.HYMC.Get(),
                              rec.HYDM.Get(), rec.QYDJXH.Get(), qyid}))
            return false;
        if (!transaction.Commit()) {
            error = transaction.Error();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = "更新指定企业的基础信息发生异常";
        basalt::Error("1", std::string("70019504：+更新指定企业的基础信息发生异常：") + e.what() + error);
        return false;
    }
}

bool SetAccountMainID(const std::string& mainID) {
    if (mainID.empty()) return false;
    auto account = GetOrvixAccountImp();
    std::string params =
        portal::SetFuncParamsValue("", "account", basalt::GetUserInfoVO()->getStringParameter("CZY_DM", ""));
    std::string stored = mainID;
    if (basalt::GetAppVerTypeCode() == "10") {
        // The account is read through a copy, so that members the service puts in its answer do
        // not travel on into the ChangeAccountInfo request below.
        std::string read = params;
        // A failed read, or an account without a main id, is no error: the id given by the caller
        // is then the one sent.
        if (account->GetAccount(read) == 0) {
            const std::string existing = portal::GetFuncParamsValue(read, "mainID");
            if (!existing.empty()) stored = existing;
        }
    }
    params = portal::SetFuncParamsValue(params, "mainID", stored);
    // The user bag is written only after the service accepted the change, so a refusal leaves the
    // session's MainID as it was.
    if (account->ChangeAccountInfo(params) != 0) return false;
    basalt::GetUserInfoVO()->setStringParameter("MainID", mainID);
    return true;
}

}  // namespace keelhub
