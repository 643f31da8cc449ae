// Company routines over the account service and the portal rows: look-ups,
// the tax clerk, deleting companies, the tax-number change history, the
// automatic registration parameters, text checks, and the logic behind the
// company exports.
#include "portal/modules/company/company_account.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

#include <pugixml.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/company_mgr_internal.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/netkit/proxy_settings.h"
#include "portal/netkit/server_connect.h"
#include "portal/schema/orvix_params.h"

namespace keelhub {

namespace {

constexpr const char* kCaCon = "MainAppCon";

std::string CaParam(const std::string& params, const char* key) { return portal::GetFuncParamsValue(params, key); }

std::string CaPut(const std::string& params, const char* key, const std::string& value) {
    return portal::SetFuncParamsValue(params, key, value);
}

std::vector<TJsonRow> CaCompanies(const char* qyType, const std::string& nsrsbh = {}) {
    std::string params = CaPut("", "qyType", qyType), json;
    if (!nsrsbh.empty()) params = CaPut(params, "nsrsbh", nsrsbh);
    if (GetOrvixAccountImp()->GetCompanyList(json, params) != 0) return {};
    return JsonArrayRows(json);
}

std::string CaFrameParam(const char* key, const std::string& def = {}) {
    return basalt::GetMainFrameDataVO()->getStringParameter(key, def);
}

}  // namespace

// ----- look-ups ---------------------------------------------------------------

std::string GetNsrsbhByQyid(const std::string& qyid) {
    if (qyid.empty()) return {};
    std::string params = CaPut("", "qyid", qyid);
    if (GetOrvixAccountImp()->GetCompany(params) != 0) return {};
    return CaParam(params, "nsrsbh");
}

std::string GetNsrsbhList() {
    std::string out;
    for (const auto& row : CaCompanies("10")) {
        const std::string nsrsbh = JsonRowValue(row, "nsrsbh");
        if (nsrsbh.empty()) continue;
        if (!out.empty()) out += ",";
        out += nsrsbh;
    }
    return out;
}

bool GetFirstCompanyNsrsbh(std::string& nsrsbh, std::string& qyid) {
    auto rows = CaCompanies("10");
    if (rows.empty()) return false;
    nsrsbh = JsonRowValue(rows.front(), "nsrsbh");
    qyid = JsonRowValue(rows.front(), "qyid");
    return true;
}

std::string GetAgentNsrsbh() {
    std::string json, params;
    if (GetOrvixAccountImp()->GetAgentList(json, params) != 0) return {};
    return FirstJsonArrayMember(json, "nsrsbh");
}

bool LoadFirstAgencyInfo(TUnitInfo& agency) {
    std::string json, params;
    if (GetOrvixAccountImp()->GetAgentList(json, params) != 0) return false;
    auto rows = JsonArrayRows(json);
    if (rows.empty()) return false;
    agency.QYID = JsonRowValue(rows.front(), "qyid");
    agency.QYSBH = JsonRowValue(rows.front(), "nsrsbh");
    agency.QYMC = JsonRowValue(rows.front(), "qymc");
    agency.XZQHDM = JsonRowValue(rows.front(), "ssdxzqhdm");
    return true;
}

std::string GetFirstUserMobile() {
    std::string json, params;
    if (GetOrvixAccountImp()->GetUserList("", json, params) != 0) return {};
    return FirstJsonArrayMember(json, "mobile");
}

std::string GetCurMainID() {
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    const bool agencyExists = !GetAgentNsrsbh().empty();
    const char* key = (agencyExists || IsAgencyTypeOne()) ? "DLJGXX" : "GRDLXX";
    auto* entity = company->getObjectAs<TBaseAgencyMgr>(key);
    return entity ? entity->GetID() : std::string();
}

std::string GetOldNsrsbhOfCompany(const std::string& qyid) {
    const char* sql = "select BZ from Orvix_QYKZXX where QYID = ? ";
    TSimAdoQuery query;
    std::string error;
    if (!ExecSimAdoQuery(kCaCon, sql, query, error, true, {qyid})) {
        basalt::WriteDebugLog("ExecADOQueryMsg err: " + error + ";sql:" + sql);
        return {};
    }
    if (query.Eof()) return {};
    const std::string bz = query.FieldByName("BZ")->AsString();
    if (bz.size() <= 13) return {};
    const std::string chain = winsys::ReplaceAll(winsys::Trim(bz.substr(13)), "->", ",");
    const auto items = winsys::Split(chain, ',');
    return items.size() >= 2 ? items[items.size() - 2] : std::string();
}

std::string FindNsrsbhByOldNsrsbh(const std::string& oldNsrsbh) {
    auto rows = CaCompanies("10");
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const std::string nsrsbh = JsonRowValue(*it, "nsrsbh");
        if (nsrsbh.empty()) continue;
        if (winsys::SameText(GetOldNsrsbhOfCompany(JsonRowValue(*it, "qyid")), oldNsrsbh)) return nsrsbh;
    }
    return {};
}

std::string PresetAreaCode(const std::string& areaCode) {
    const std::string code = winsys::Trim(areaCode);
    if (code.size() == 2) return code + "00";
    if (code.size() == 3) return code.substr(1, 2) + "00";
    if (code.size() == 4) return code;
    return {};
}

std::string GetStaticAreaCode() {
    try {
        const std::string file = winsys::ToNativePath(basalt::GetAppPath() + "AppComs/Main/OrvixStatic.cfg");
        return PresetAreaCode(winsys::IniFile(file).ReadString("StaticInfo", "areaCode", ""));
    } catch (const std::exception&) {
        return {};
    }
}

std::string DoGetCompSWJGDM(const std::string& qyid) {
    std::string code;
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    if (!qyid.empty()) {
        code = GetSWJGDMFromGDS(qyid);
        if (code.empty()) code = GetCompanyTaxOfficeCode(qyid);
    } else {
        code = company->getStringParameter("ZONECODE", "");
    }
    if (code.empty()) {
        std::string region = company->getStringParameter("XZQHDM", "");
        if (region.empty()) region = GetStaticAreaCode();
        code = std::to_string(GetFrameInnerVer()) + region + "000000";
    }
    return code;
}

std::string GetMainFrameAppCode() {
    const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
    return frame ? frame->appCode : std::string();
}

std::string GetMainFrameProductCode() {
    const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
    return frame ? frame->productCode : std::string();
}

// ----- users and companies --------------------------------------------------

bool GetTaxPersonInfo(const std::string& qyid, const std::string& account, TTaxPersonInfo& person) {
    auto service = GetOrvixAccountImp();
    // Persons of an enabled account come first; a company's tax clerk has no
    // account of its own and is taken when no account's person is found. A
    // person of a disabled account is never taken.
    std::vector<std::string> enabled, linked;
    {
        std::string json, params;
        if (service->GetAccountList(json, params) == 0)
            for (const auto& row : JsonArrayRows(json)) {
                const std::string user = JsonRowValue(row, "userID");
                if (user.empty()) continue;
                linked.push_back(user);
                if (JsonRowValue(row, "status") == "1") enabled.push_back(user);
            }
    }
    std::string json, params;
    int result;
    if (basalt::GetAppVerTypeCode() == "50" && !IsAgencyTypeOne())
        result = service->GetAccountingList(json, params);
    else
        result = service->GetUserList(qyid, json, params);
    if (result != 0) return false;
    auto in = [](const std::vector<std::string>& list, const std::string& user) {
        return std::find(list.begin(), list.end(), user) != list.end();
    };
    const auto rows = JsonArrayRows(json);
    for (bool clerks : {false, true}) {
        for (const auto& row : rows) {
            if (!account.empty() && !winsys::SameText(JsonRowValue(row, "account"), account)) continue;
            const std::string user = JsonRowValue(row, "userID");
            if (clerks ? in(linked, user) : !enabled.empty() && !in(enabled, user)) continue;
            auto v = [&](const char* key) { return JsonRowValue(row, key); };
            person = TTaxPersonInfo{v("userID"), v("IDCard"),     v("mobile"),    v("xm"),  v("regionCode"),
                                    v("address"), v("PostIDList"), v("OrgIDList"), v("sfyz")};
            return true;
        }
        if (enabled.empty()) break;
    }
    return false;
}

bool doAddTaxPerson(const std::string& mobile, const std::string& qyid, std::string& userID, bool reuse,
                    const std::string& name) {
    const std::string xm = name.empty() ? "管理员" : name;
    basalt::WriteDebugLog("doAddTaxPerson Mobile:" + mobile + ", qyid:" + qyid + " ");
    TTaxPersonInfo existing;
    const bool exists = GetTaxPersonInfo("", "", existing);
    if (reuse && exists) {
        userID = existing.userID;
        return true;
    }
    std::string params = CaPut("", "mobile", mobile);
    params = CaPut(params, "PostIDList", "");
    params = CaPut(params, "xm", xm);
    params = CaPut(params, "account", "admin");
    params = CaPut(params, "SyncType", "2");
    const std::string edition = basalt::GetAppVerTypeCode();
    auto service = GetOrvixAccountImp();
    int result = 0;
    if (edition == "10") {
        params = CaPut(params, "qyid", qyid);
        params = CaPut(params, "personType", "1");
        result = service->AddUser(params);
        if (result != 0) basalt::WriteDebugLog("GetOrvixAccountImp.AddUser Err :" + params + " ");
    } else if (edition == "50") {
        params = CaPut(params, "qyid", "");
        params = CaPut(params, "personType", "0");
        result = service->AddAccounting(params);
    }
    if (result != 0) {
        basalt::WriteDebugLog("doAddTaxPerson Err: " + CaParam(params, "ResultMsgStr"));
        return false;
    }
    userID = CaParam(params, "userID");
    if (!exists && !userID.empty()) {
        std::string info = CaPut("", "account", "admin");
        info = CaPut(info, "userID", userID);
        info = CaPut(info, "accountName", xm);
        if (service->ChangeAccountInfo(info) != 0) {
            basalt::WriteDebugLog("增加用户信息出现异常:[" + CaParam(info, "ResultMsgStr") + "]");
            return false;
        }
    }
    portal::TDataVO* user = basalt::GetUserInfoVO();
    user->setStringParameter("USERID", userID);
    user->setStringParameter("POSTID", "");
    user->setStringParameter("DHHM", mobile);
    user->setStringParameter("XM", xm);
    user->setStringParameter("CZY_MC", xm);
    return true;
}

bool DeleteAccountUser(const std::string& userID, bool clear) {
    std::string params = CaPut("", "userID", userID);
    auto service = GetOrvixAccountImp();
    return (clear ? service->ClearUser(params) : service->DelUser(params)) == 0;
}

bool DeleteCompany(const std::string& qyid, bool clear, bool removeFromDevice, bool goOn) {
    if (qyid.empty()) return false;
    const std::string nsrsbh = GetQysbhByQyid(qyid);
    const TCompanyDeviceHooks& device = CompanyDeviceHooks();
    if (!nsrsbh.empty() && removeFromDevice && device.isCompanySyncEnabled && device.isCompanySyncEnabled()) {
        if (!device.removeTaxpayer || !device.removeTaxpayer(nsrsbh))
            basalt::WriteDebugLog("同步删除Tavrin企业数据未成功,请检查...");
    }
    if (!nsrsbh.empty() && orvix::ISRunAtTavrin()) {
        std::string reason;
        const bool unbound =
            device.syncBinding ? device.syncBinding(nsrsbh, 1, reason) : (reason = "绑定关系上报未提供", false);
        if (!unbound) {
            basalt::WriteDebugLog("同步删除企业与Tavrin的绑定关系到服务端未成功,请检查...Err:" + reason);
            if (!goOn) return false;
        }
    }
    std::string params = CaPut("", "qyid", qyid);
    auto service = GetOrvixAccountImp();
    const bool deleted = (clear ? service->ClearCompany(params) : service->DelCompany(params)) == 0;
    // The portal rows follow the account service: a company it still keeps
    // keeps its rows too.
    if (!deleted) {
        basalt::WriteDebugLog("删除企业失败 qyid:" + qyid + " " + CaParam(params, "ResultMsgStr"));
        return false;
    }
    TPortalTransaction transaction;
    for (const char* sql : {"DELETE FROM Orvix_QYDSXX WHERE QYID=?", "DELETE FROM Orvix_QYGSXX WHERE QYID=?",
                            "delete from Orvix_QYKZXX WHERE QYID=?"}) {
        TSimAdoQuery query;
        std::string error;
        if (!ExecSimAdoQuery(kCaCon, sql, query, error, false, {qyid}))
            basalt::WriteDebugLog("ExecADOQueryMsg err: " + error + ";sql:" + sql);
    }
    transaction.Commit();
    return true;
}

bool SyncCompanyUsersFromServer(const std::string& nsrsbh, const std::string& account) {
    SetAppInitStatus("正在登录，请稍候 ...");
    bool ok = false;
    try {
        std::string params = CaPut("", "nsrsbh", nsrsbh);
        if (!account.empty()) params = CaPut(params, "account", account);
        params = CaPut(params, "SyncDirection", "0");
        if (GetOrvixAccountImp()->GetUserInfoEx(params) == 0) {
            int64_t count = 0;
            ok = winsys::TryStrToInt64(CaParam(params, "count"), count) && count > 0;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    CloseAppInitStatus();
    return ok;
}

// ----- automatic registration ------------------------------------------------

bool ReadAutoRegCompany(TAutoRegCompany& company) {
    company = TAutoRegCompany{};
    company.nsrsbh = CaFrameParam("DLCS_RegNsrsbh");
    if (company.nsrsbh.empty()) company.nsrsbh = CaFrameParam("DLCS_Qysbh");
    company.nsrmc = CaFrameParam("DLCS_RegNsrmc");
    company.qytype_dm = CaFrameParam("DLCS_qytype_dm");
    std::string swjg = CaFrameParam("DLCS_RegSwjgdm");
    if (!swjg.empty() && (swjg.size() % 2 == 0 || (swjg[0] != '1' && swjg[0] != '2'))) {
        basalt::WriteDebugLog("从DLCS_RegSwjgdm 获取的税务机关代码经校验不正确,将采用默认税务机关代码... [" + swjg + "]");
        swjg.clear();
    }
    company.swjgdm = swjg.empty() ? GetDefaultSWJGDM() : swjg;
    company.fddbrmc = CaFrameParam("DLCS_Regfddbrmc");
    return !company.nsrsbh.empty();
}

bool IsDlcsRegMode2() { return CaFrameParam("DLCS_regmode", "0") == "2"; }
bool IsDlcsRegMode3() { return CaFrameParam("DLCS_regmode", "0") == "3"; }

std::string GetDlcsRegMobile() {
    const std::string mobile = CaFrameParam("DLCS_RegMobile");
    return mobile.empty() ? "1" + std::string(10, '8') : mobile;
}

std::string GetDlcsRegBsyMC() { return CaFrameParam("DLCS_RegBsyMC"); }

// ----- checks ---------------------------------------------------------------------

bool IsValidMobile(const std::string& mobile) {
    if (mobile.size() != 11) {
        basalt::WriteDebugLog("经校验当前的手机号码不足11位[" + mobile + "]");
        return false;
    }
    for (char c : mobile)
        if (c < '0' || c > '9') {
            basalt::WriteDebugLog("经校验当前的手机号码不正确[" + mobile + "]");
            return false;
        }
    return true;
}

bool IsValidPhoneNumber(const std::string& phone) {
    return std::all_of(phone.begin(), phone.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '(' || c == ')' || c == '-'; });
}

bool IsValidEmail(const std::string& email) {
    if (email.empty()) return true;
    const size_t at = email.find('@');
    if (at == std::string::npos || at < 1) return false;
    const std::string rest = email.substr(at + 1);
    const size_t dot = rest.find('.');
    return dot != std::string::npos && dot >= 1 && dot + 1 < rest.size();
}

bool IsSixCharsOrEmpty(const std::string& postcode) {
    size_t chars = 0;
    for (unsigned char c : postcode)
        if ((c & 0xC0) != 0x80) ++chars;
    return chars == 0 || chars == 6;
}

bool IsQymcLengthValid(const std::string& name) {
    const int limit = winsys::StrToIntDef(basalt::GetSysConfigParam("SysCofig", "qymclength", "200"), 200);
    size_t chars = 0;
    for (unsigned char c : name)
        if ((c & 0xC0) != 0x80) ++chars;
    return static_cast<int64_t>(chars) <= limit;
}

bool IsAgencyTypeOne() { return GetUserConfigParam("SysCofig", "AgencyType", "") == "1"; }
bool IsIncludeCWGSCompany() { return IsAgencyTypeOne(); }
bool IsSingleCompanyEdition() { return basalt::GetAppVerTypeCode() == "10"; }

bool IsLoadAllCompany() {
    const std::string value = winsys::AsciiLower(basalt::GetSysConfigParam("SysCofig", "LoadAllCompany", "0"));
    return value == "1" || value == "true" || value == "-1";
}

std::string GetDelimitedField(const std::string& text, int index, char delimiter) {
    if (index < 0) return {};
    const auto fields = winsys::Split(text, delimiter);
    return static_cast<size_t>(index) < fields.size() ? fields[static_cast<size_t>(index)] : std::string();
}

bool DoExecuteFunc(void* parent, const std::string& funcCode, std::string& params) {
    constexpr size_t kSize = 10240;
    auto buffer = std::make_unique<char[]>(kSize);
    std::string error;
    if (!portal::WriteResultText(params, buffer.get(), kSize, &error)) {
        basalt::WriteDebugLog("DoExecuteFunc 参数过长：" + error);
        return false;
    }
    const bool result = basalt::ExecuteFunc(parent, funcCode, buffer.get(), kSize);
    params.assign(buffer.get(), ::strnlen(buffer.get(), kSize));
    return result;
}

namespace {

void CaSendInitStatus(uint32_t kind, const std::string* text) {
    try {
        const int64_t hwnd = winsys::StrToInt64Def(CaFrameParam("InnerTag_AppInitStatusHandle"), 0);
        if (hwnd == 0) return;
        // The text travels with its terminating zero.
        const std::string bytes = text ? std::string(text->c_str(), text->size() + 1) : std::string();
        winsys::SendCopyData(static_cast<winsys::HWND>(hwnd), 0, kind, bytes);
    } catch (const std::exception&) {
    }
}

}  // namespace

void SetAppInitStatus(const std::string& text) { CaSendInitStatus(9730, &text); }
void CloseAppInitStatus() { CaSendInitStatus(9731, nullptr); }

bool LoadCompanyEntry(const std::string& qyid, portal::TCompanyMainInfo& entry) {
    return TCompanyMgr().GetCompanyMainInfo(qyid, entry);
}

bool QyidExists(const std::string& qyid) { return TCompanyMgr().CompanyExists(qyid); }

bool SetCompanyZxtsFlag(const std::string& nsrsbh, int flag) {
    if (nsrsbh.empty()) return false;
    basalt::GetMainFrameDataVO()->setIntParameter(nsrsbh + "zxts", flag);
    return true;
}

bool GetCompanyZxtsFlag(const std::string& nsrsbh, int& flag) {
    if (nsrsbh.empty()) return false;
    flag = basalt::GetMainFrameDataVO()->getIntParameter(nsrsbh + "zxts", 0);
    return true;
}

// ----- the logic of the exports -------------------------------------------------

std::string AddICCardInfo(const std::string& list, const std::string& icbh, const std::string& iclx,
                          const std::string& kpjh, const std::string& icseriale) {
    const std::string serial = winsys::Trim(icseriale);
    const std::string line = "ICSERIALE=" + serial + ";ICBH=" + winsys::Trim(icbh) + ";ICLX=" + winsys::Trim(iclx) +
                             ";KPJH=" + winsys::Trim(kpjh) + ";";
    std::vector<std::string> lines;
    for (std::string l : winsys::Split(winsys::ReplaceAll(list, "\r\n", "\n"), '\n')) lines.push_back(l);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    const std::string prefix = winsys::AsciiUpper("ICSERIALE=" + serial);
    bool replaced = false;
    for (auto& l : lines) {
        if (winsys::AsciiUpper(l).compare(0, prefix.size(), prefix) == 0) {
            l = line;
            replaced = true;
            break;
        }
    }
    if (!replaced) lines.push_back(line);
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

int ChangeHYxx(const std::string& qyid, const std::string& hydm, const std::string& hymc) {
    basalt::WriteDebugLog("begin ChangeHYxx ");
    const std::string sql = "update Orvix_QYKZXX set HYDM = ?, HYMC = ? where QYID = ?";
    int result = -1;
    try {
        TSimAdoQuery check;
        std::string error;
        // The answer tells whether the company's row was changed: a company
        // without a row is not "changed".
        if (!ExecSimAdoQuery(kCaCon, "select 1 from Orvix_QYKZXX where QYID = ?", check, error, true, {qyid})) {
            basalt::WriteDebugLog("ExecADOQueryMsg err: " + error + ";sql:" + sql);
        } else if (check.Eof()) {
            basalt::WriteDebugLog("ChangeHYxx 企业[" + qyid + "]不存在");
        } else {
            TSimAdoQuery query;
            if (ExecSimAdoQuery(kCaCon, sql, query, error, false, {hydm, hymc, qyid}))
                result = 0;
            else
                basalt::WriteDebugLog("ExecADOQueryMsg err: " + error + ";sql:" + sql);
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("ChangeHYxx err :") + e.what());
        result = -1;
    }
    basalt::WriteDebugLog("end ChangeHYxx sql: " + sql);
    return result;
}

std::string GetHZOldNsrsbh(const std::string& nsrsbh) {
    const std::string qyid = GetQyidByNsrsbh(nsrsbh, false);
    return qyid.empty() ? std::string() : GetOldNsrsbhOfCompany(qyid);
}

int SyncHZPersonAccount(std::string& params) {
    basalt::WriteDebugLog("begin SyncHZCompanyAccount..");
    int result = -1;
    auto outcome = [&](const std::string& text, bool log) {
        params = CaPut(params, "ResultMsgStr", text);
        if (log) basalt::WriteDebugLog(text);
    };
    try {
        const portal::TDataVO* company = basalt::GetCompanyInfoVO();
        const std::string qyid = company->getStringParameter("QYID", "");
        const std::string qysbh = company->getStringParameter("QYSBH", "");
        if (basalt::GetAppVerTypeCode() != "10") {
            outcome("当前为非单企业版软件不支持同步换证后账号同步功能...", true);
            result = -2;
        } else if (qyid.empty() || qysbh.empty()) {
            outcome("当前企业ID 或企业识别号为空SyncHZCompanyAccount 过程将取消 ..", true);
            result = -2;
        } else {
            const std::string oldNumber = GetHZOldNsrsbh(qysbh);
            if (oldNumber.empty()) {
                outcome("当前企业ID[" + qyid + "] 或企业识别号 [" + qysbh + "] 未进行换证,无须同步 ..", true);
                result = -3;
            } else {
                basalt::WriteDebugLog("检测到换证前税号为:" + oldNumber + ",换证后税号为:" + qysbh);
                TTaxPersonInfo person;
                if (portal_schema::OrvixParamsGet("HZ_SYNC", qysbh, "0", "CSZ") == "1") {
                    outcome("当前企业ID[" + qyid + "] 企业识别号 [" + qysbh + "] 已同步,无须再次同步 ..", true);
                    result = 0;
                } else if (!GetTaxPersonInfo(qyid, "", person)) {
                    outcome("获取当前企业[qyid:" + qyid + ",qysbh:" + qysbh +
                                "]的个人信息失败 可能该企业未输入相关个人信息 ..",
                            true);
                    result = -4;
                } else {
                    std::string change = CaPut("", "qyid", qyid);
                    change = CaPut(change, "personType", "1");
                    change = CaPut(change, "userID", person.userID);
                    change = CaPut(change, "xm", person.xm);
                    const int answer = GetOrvixAccountImp()->ChangeUserInfo(change);
                    if (answer == 0) {
                        portal_schema::OrvixParamsSet("HZ_SYNC", qysbh, "1");
                        outcome("同步换证信息成功.", false);
                        result = 0;
                    } else {
                        outcome("修改当前企业的用户修改失败[qyid:" + qyid + ",qysbh:" + qysbh + ", errMsg:" + change +
                                    ",iRet:" + std::to_string(answer) + "] ..",
                                false);
                        result = -5;
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        outcome(std::string("同步换证企业数据至账户中心失败 err:") + e.what(), true);
        result = -1;
    }
    basalt::WriteDebugLog("end SyncHZCompanyAccount..");
    return result;
}

bool TestUpdateServer() {
    try {
        pugi::xml_document doc;
        const std::string file = winsys::ToNativePath(basalt::GetAppPath() + "MainCommunication.ncc");
        if (!doc.load_file(file.c_str())) return false;
        std::vector<std::string> lines;
        for (pugi::xml_node entry : doc.document_element().child("COMMUNICATIONS").children()) {
            if (!entry.child("NAME")) continue;
            for (pugi::xml_node server : entry.child("SERVERS").children())
                lines.push_back(std::string(server.child_value("SERVERIP")) + "=" + server.child_value("PORT") + "|" +
                                server.child_value("SERVERACTION"));
        }
        const netkit::TProxyInfor proxy = netkit::GetProxyInfor(netkit::kPortalProxySection, "");
        for (const std::string& line : lines) {
            const size_t eq = line.find('=');
            netkit::TServerInfo server;
            server.host = line.substr(0, eq);
            const std::string rest = line.substr(eq + 1);
            server.port = GetDelimitedField(rest, 0, '|');
            server.path = GetDelimitedField(rest, 1, '|');
            server.proxy = proxy;
            std::string error;
            if (netkit::TestServerConnection(server, error, 5000)) return true;
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace keelhub
