// TCompanyImp: the company service behind NewCompanyMgrService. It keeps no
// state: every call works on the account service, the portal database (via
// the company manager) and the process's value bags.
#include "portal/modules/company/company_service.h"

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/view_model_define.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_data.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {

namespace {

constexpr int kCsDuplicate = -7;

std::string CsGet(const std::string& params, const char* key) { return portal::GetFuncParamsValue(params, key); }
std::string CsPut(const std::string& params, const char* key, const std::string& value) {
    return portal::SetFuncParamsValue(params, key, value);
}

// Puts the key even with an empty value (which clears that field), where
// CsPut leaves an empty value out.
std::string CsPutKept(const std::string& params, const char* key, const std::string& value) {
    std::string p = portal::DeleteFuncParamsKeyValue(params, key);
    if (!p.empty() && p.back() != portal::kParamSeparator) p += portal::kParamSeparator;
    return p + key + portal::kParamAssign + portal::EncodeFuncParamsValue(value) + portal::kParamSeparator;
}

void CsFailMessage(std::string& params, const std::string& answer) {
    params = CsPut("", "ResultMsgStr", CsGet(answer, "ResultMsgStr"));
}

class TCompanyImp : public portal::TCustomInfExObject, public ICompanyInterface, public ICompanyUserInterface {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<ICompanyInterface, ICompanyUserInterface>(this, iid, out);
    }

    int GetMobileVerifyCode(const std::string& mobile, std::string& code, int& interval,
                            std::string& answer) override {
        if (mobile.empty()) return -1;
        answer = CsPut("", "mobile", mobile);
        answer = CsPut(answer, "YZMType", "0");
        if (GetOrvixAccountImp()->GetMobileYZM(answer) != 0) return -1;
        code = CsGet(answer, "YZMValue");
        interval = winsys::StrToIntDef(CsGet(answer, "YZMYHQ"), 60);
        return 0;
    }

    int SetSoftType(uint8_t type) override {
        const std::string file = winsys::ToNativePath(basalt::GetAppPath() + "AppComs/Main/OrvixStatic.cfg");
        if (!winsys::FileExists(file)) {
            basalt::WriteDebugLog("文件[" + file + "]不存在，设置软件类型操作将取消");
            return -1;
        }
        static const char* const codes[] = {"10", "50", "100"};
        basalt::SetAppVerTypeCode(type < 3 ? codes[type] : "");
        return 0;
    }

    int RegisterBsyUser(const std::string& mobile, const std::string& yzm, const std::string& name,
                        const std::string& account, const std::string&, std::string& params,
                        std::string& userID) override {
        return RegisterUser(mobile, yzm, name, account, CsGet(params, "MainID"), false, params, userID);
    }

    int ModifyBsyUser(const std::string& userID, const std::string& mobile, const std::string& yzm,
                      const std::string& name, const std::string& account, const std::string& address,
                      std::string& params) override {
        const std::string edition = basalt::GetAppVerTypeCode();
        bool multi = false;
        if (edition == "100" || edition == "10" || IsIncludeCWGSCompany())
            multi = false;
        else if (edition == "50")
            multi = true;
        else
            return -2;
        return ModifyUserCore(userID, mobile, yzm, name, account, address, params, multi, false);
    }

    int ModifyUser(const std::string& userID, const std::string& mobile, const std::string& yzm,
                   const std::string& name, const std::string& account, const std::string& address,
                   std::string& params) override {
        // A sub-application's tax clerk: the person alone changes, never an
        // account's name nor the logged-in operator's data.
        return ModifyUserCore(userID, mobile, yzm, name, account, address, params, false, true);
    }

    int GetTaxPersonInfo(std::string& userID, std::string& mobile, std::string& name, std::string& address,
                         std::string&) override {
        TTaxPersonInfo person;
        if (!keelhub::GetTaxPersonInfo("", "", person)) return -1;
        userID = person.userID;
        mobile = person.mobile;
        name = person.xm;
        address = person.address;
        return 0;
    }

    int AddAgency(const std::string& nsrsbh, const std::string& name, const std::string& address,
                  const std::string& mobile, const std::string& yzm, const std::string& adminName,
                  std::string& params, std::string& agencyID) override {
        TUnitInfo agency;
        agency.QYSBH = nsrsbh;
        agency.QYMC = name;
        agency.ZCDZ = address;
        TCompanyMgr mgr;
        std::string request;
        // An agency already registered under the tax number is refused:
        // replacing it would lose its companies.
        if (!mgr.RegisterUnit(TRegisterKind::Agent, agency, request, true)) {
            const std::string text = "代理机构信息写入数据库失败，请检查所填代理机构信息数据是否正确！";
            basalt::WriteDebugLog(text + mgr.ErrorText());
            params = CsPut(params, "ResultMsgStr", mgr.ErrorText().empty() ? text : mgr.ErrorText());
            return -1;
        }
        agencyID = agency.QYID;
        basalt::GetUserInfoVO()->setStringParameter("MainID", agencyID);
        std::string userParams = CsPut("", "MainID", agencyID), userID;
        const int result = RegisterBsyUser(mobile, yzm, adminName, "admin", "", userParams, userID);
        if (result != 0) {
            params = CsPut("", "ResultMsgStr", CsGet(userParams, "ResultMsgStr"));
            DeleteCompany(agencyID, true, true, true);
        }
        return result;
    }

    int ModifyAgentCompany(const std::string& qyid, const std::string& nsrsbh, const std::string& name,
                           const std::string& legalPerson, const std::string& phone, const std::string& postCode,
                           const std::string& address, std::string& params) override {
        std::string p = CsPut("", "nsrsbh", nsrsbh);
        p = CsPut(p, "qymc", name);
        p = CsPut(p, "fddbrmc", legalPerson);
        p = CsPut(p, "bsylxhm", phone);
        p = CsPut(p, "postCode", postCode);
        p = CsPut(p, "yydz", address);
        p = CsPut(p, "qyId", qyid);
        if (GetOrvixAccountImp()->ChangeAgent(p) != 0) {
            const std::string message = CsGet(p, "ResultMsgStr");
            params = CsPut(params, "ResultMsgStr", message);
            basalt::WriteDebugLog("修改代理企业信息出错：" + message);
            return -2;
        }
        PublishMainEntityName(false, name);
        return 0;
    }

    int AddAgentCompany(const std::string& agentID, const std::string& bsyID, const std::string& nsrsbh,
                        const std::string& nsrmc, std::string& qyid, std::string& params) override {
        if (agentID.empty() && bsyID.empty()) return -3;
        std::string request;
        TRegisterKind kind = TRegisterKind::AccountCompany;
        if (!agentID.empty()) {
            kind = TRegisterKind::AgentCompany;
            request = CsPut(request, "agentid", agentID);
        } else {
            request = CsPut(request, "userID", bsyID);
        }
        const int result = AddCompanyCore(kind, nsrsbh, nsrmc, qyid, params, request);
        if (result != 0) return result;
        TTaxPersonInfo person;
        if (!agentID.empty() && keelhub::GetTaxPersonInfo("", "", person)) {
            std::string link = CsPut("", "userID", person.userID);
            link = CsPut(link, "qyid", qyid);
            GetOrvixAccountImp()->AddUserGX(link);
        }
        if (!bsyID.empty()) {
            std::string apps = CsPut("", "userID", bsyID);
            apps = CsPut(apps, "qyid", qyid);
            apps = CsPut(apps, "appIdList", "00001");
            GetOrvixAccountImp()->BatchAccountAppUpdate(apps);
        }
        return 0;
    }

    int AddCompany(const std::string& nsrsbh, const std::string& nsrmc, std::string& qyid,
                   std::string& params) override {
        return AddCompanyCore(TRegisterKind::Company, nsrsbh, nsrmc, qyid, params, "");
    }

    int ModifyUserAddress(const std::string& userID, const std::string& address, std::string& params) override {
        if (userID.empty()) {
            params = CsPut(params, "ResultMsgStr", "未指定办税员");
            return -1;
        }
        // The account service changes only the fields it is sent; without a
        // company the person keeps his own.
        std::string p = CsPut("", "userID", userID);
        p = CsPutKept(p, "address", address);
        const std::string syncType = CsGet(params, "SyncType");
        p = CsPut(p, "SyncType", syncType.empty() ? "0" : syncType);
        if (GetOrvixAccountImp()->ChangeUserInfo(p) != 0) {
            CsFailMessage(params, p);
            return -2;
        }
        return 0;
    }

    int DelAgentCompany(const std::string& qyid, const std::string& userID, const std::string& agentID) override {
        if (userID.empty() && agentID.empty()) {
            basalt::WriteDebugLog("删除代理企业 参数不合法！，请检查。");
            return -1;
        }
        std::string message = CsPut("", "nsrsbh", GetQysbhByQyid(qyid));
        portal::DLLSendMsgStrEx(2306, message);
        std::string p;
        if (!userID.empty()) p = CsPut(p, "userid", userID);
        p = CsPut(p, "qyid", qyid);
        return GetOrvixAccountImp()->DelCompany(p);
    }

    int ReservedA(int) override { return -1; }
    int ReservedB(int) override { return -1; }

    TBaseAgencyMgr* GetAgencyInfo(bool personal) override {
        std::string list, params;
        auto account = GetOrvixAccountImp();
        const int result =
            personal ? account->GetAccountingList(list, params) : account->GetAgentList(list, params);
        if (result != 0 || list.find('{') == std::string::npos) return nullptr;
        const std::string edition = basalt::GetAppVerTypeCode();
        if (edition != "50" && edition != "100") return nullptr;
        TCompanyMgr().SetGlobalMainInfo();
        return basalt::GetCompanyInfoVO()->getObjectAs<TBaseAgencyMgr>(personal ? "GRDLXX" : "DLJGXX");
    }

    int GetCompanyGsInfo(const std::string& nsrsbh, TCompanyGSInfo& rec) override {
        std::string qyid;
        if (!LookUp(nsrsbh, qyid)) return -1;
        if (!TCompanyMgr().GetCompanyGSInfo(qyid, rec)) return Fail("获取企业[" + nsrsbh + "]国税信息失败，请检查。");
        return 0;
    }

    int GetCompanyDsInfo(const std::string& nsrsbh, TCompanyDSInfo& rec) override {
        std::string qyid;
        if (!LookUp(nsrsbh, qyid)) return -1;
        if (!TCompanyMgr().GetCompanyDSInfo(qyid, rec)) return Fail("获取企业[" + nsrsbh + "]地税信息失败，请检查。");
        return 0;
    }

    int UpdateCompanyGsInfo(const std::string& nsrsbh, const TCompanyGSInfo& rec) override {
        std::string qyid, error;
        if (!LookUp(nsrsbh, qyid)) return -1;
        if (!TCompanyMgr().SaveCompanyGSInfo(qyid, rec, error))
            return Fail("更新企业[" + nsrsbh + "]国税信息失败，请检查 [err:" + error + "]。");
        return 0;
    }

    int UpdateCompanyDsInfo(const std::string& nsrsbh, const TCompanyDSInfo& rec) override {
        std::string qyid, error;
        if (!LookUp(nsrsbh, qyid)) return -1;
        if (!TCompanyMgr().SaveCompanyDSInfo(qyid, rec, error))
            return Fail("更新企业[" + nsrsbh + "]地税信息失败，请检查 [err:" + error + "]。");
        return 0;
    }

    int GetCompanyInfo(const std::string& nsrsbh, portal::TCompanyMainInfo& rec) override {
        std::string qyid;
        if (!LookUp(nsrsbh, qyid)) return -1;
        if (!TCompanyMgr().GetCompanyMainInfo(qyid, rec)) return Fail("获取企业[" + nsrsbh + "]信息失败，请检查。");
        return 0;
    }

    int UpdateCompanyInfo(const std::string& nsrsbh, const portal::TCompanyMainInfo& rec) override {
        std::string qyid, error;
        if (!LookUp(nsrsbh, qyid)) return -1;
        TCompanyMgr mgr;
        if (!mgr.WriteCompanyToAccount(qyid, rec.base))
            return Fail("更新企业基础[" + nsrsbh + "]本地账户中心信息失败[err:" + error + "]，请检查。");
        if (!SaveCompanyBaseRecord(&mgr, qyid, rec.base, error))
            return Fail("更新企业基础[" + nsrsbh + "]门户信息失败[err:" + error + "]，请检查。");
        if (!mgr.SaveCompanyTaxOffice(qyid, rec.ext))
            return Fail("更新企业[" + nsrsbh + "]扩展信息失败[err:" + error + "]，请检查。");
        return 0;
    }

    int DeleteCompanyInfo(const std::string& nsrsbh) override {
        std::string qyid;
        if (!LookUp(nsrsbh, qyid)) return -1;
        if (!DeleteCompany(qyid, true, true, true)) return Fail("删除企业信息失败[" + nsrsbh + "]，请检查");
        return 0;
    }

    int GetCompanyIdByNsrsbh(const std::string& nsrsbh, std::string& qyid) override {
        qyid.clear();
        if (nsrsbh.empty()) return -1;
        qyid = GetQyidByNsrsbh(nsrsbh, false);
        return 0;
    }

    int SetAgencyType(uint8_t type) override {
        SetUserConfigParam("SysCofig", "AgencyType", std::to_string(type));
        return 0;
    }

    int RegisterTaxPersonUser(const std::string& mobile, const std::string& yzm, const std::string& name,
                              const std::string& account, const std::string&, const std::string& qyid,
                              std::string& params, std::string& userID) override {
        // A tax clerk of the company is a person of that company and nothing
        // more: the account named (the sub-applications name "admin") and the
        // logged-in operator's data stay as they are, or registering a clerk
        // would turn the operator into the clerk.
        std::string p = PersonRequest(mobile, yzm, name, account, params);
        p = CsPut(p, "qyid", qyid);
        p = CsPut(p, "personType", "1");
        if (const int result = GetOrvixAccountImp()->AddUser(p); result != 0) {
            CsFailMessage(params, p);
            return result;
        }
        userID = CsGet(p, "userID");
        return 0;
    }

private:
    static int Fail(const std::string& text) {
        basalt::WriteDebugLog(text);
        return -1;
    }

    static bool LookUp(const std::string& nsrsbh, std::string& qyid) {
        if (nsrsbh.empty()) return false;
        qyid = GetQyidByNsrsbh(nsrsbh, false);
        if (qyid.empty()) {
            basalt::WriteDebugLog("企业识别号[" + nsrsbh + "]对应的企业ID，未找到，请检查");
            return false;
        }
        return true;
    }

    // Registration of a company with its portal row, together or not at all.
    static int AddCompanyCore(TRegisterKind kind, const std::string& nsrsbh, const std::string& nsrmc,
                              std::string& qyid, std::string& params, std::string request) {
        const bool sync = CsGet(params, "Sync") != "0";
        TUnitInfo unit;
        unit.QYSBH = nsrsbh;
        unit.QYMC = nsrmc.empty() ? CsGet(params, "QYMC") : nsrmc;
        unit.SSSWJG = CsGet(params, "SWJGDM");
        unit.XZQHDM = CsGet(params, "XZQHDM");
        const std::string existing = GetQyidByNsrsbh(nsrsbh, false);
        if (!existing.empty()) {
            const std::string text = "纳税人识别号[" + nsrsbh + "]已存在，不能重复添加。";
            basalt::WriteDebugLog(text);
            params = CsPut(params, "ResultMsgStr", text);
            return kCsDuplicate;
        }
        TCompanyMgr mgr;
        if (!mgr.RegisterUnit(kind, unit, request, sync)) {
            const std::string message = CsGet(request, "ResultMsgStr");
            basalt::WriteDebugLog("更新被代理企业信息失败，请检查。:" + message);
            params = CsPut(params, "ResultMsgStr", message);
            // The account registration itself failing is -4; a portal row that
            // could not be written (the registration already undone) is -6.
            return mgr.RegisteredBeforeFailure() ? -6 : -4;
        }
        qyid = unit.QYID;
        return 0;
    }

    // The account service's request for a new person, in the current
    // company's region.
    static std::string PersonRequest(const std::string& mobile, const std::string& yzm, const std::string& name,
                                     const std::string& account, const std::string& params) {
        std::string p = CsPut("", "mobile", mobile);
        p = CsPut(p, "PostIDList", "");
        p = CsPut(p, "xm", name);
        p = CsPut(p, "account", account);
        std::string syncType = CsGet(params, "SyncType");
        p = CsPut(p, "SyncType", syncType.empty() ? "0" : syncType);
        p = CsPut(p, "Sjyzm", yzm);
        const portal::TDataVO* company = basalt::GetCompanyInfoVO();
        std::string region = company->getStringParameter("ZONECODE", "");
        region = !region.empty() ? region.substr(1, 4) : company->getStringParameter("XZQHDM", "");
        if (region.empty()) region = GetStaticAreaCode();
        return CsPut(p, "regionCode", region);
    }

    static int RegisterUser(const std::string& mobile, const std::string& yzm, const std::string& name,
                            const std::string& account, const std::string& mainID, bool taxPerson,
                            std::string& params, std::string& userID) {
        std::string p = PersonRequest(mobile, yzm, name, account, params);
        auto service = GetOrvixAccountImp();
        int result;
        std::string newMainID = mainID;
        if (!mainID.empty()) {
            p = CsPut(p, "qyid", mainID);
            p = CsPut(p, "personType", taxPerson ? "1" : "2");
            result = service->AddUser(p);
        } else {
            p = CsPut(p, "personType", "0");
            result = service->AddAccounting(p);
        }
        if (result != 0) {
            CsFailMessage(params, p);
            return result;
        }
        userID = CsGet(p, "userID");
        if (newMainID.empty()) newMainID = userID;
        std::string info = CsPut("", "account", account);
        info = CsPut(info, "userID", userID);
        info = CsPut(info, "accountName", name);
        info = CsPut(info, "mainID", newMainID);
        result = service->ChangeAccountInfo(info);
        if (result != 0) {
            CsFailMessage(params, info);
            return result;
        }
        portal::TDataVO* user = basalt::GetUserInfoVO();
        user->setStringParameter("USERID", userID);
        user->setStringParameter("POSTID", "");
        user->setStringParameter("DHHM", mobile);
        user->setStringParameter("XM", name);
        user->setStringParameter("CZY_MC", name);
        user->setStringParameter("MainID", newMainID);
        if (auto* mgr = TCompanyImpAgency(mainID.empty())) mgr->Load(newMainID);
        return 0;
    }

    static TBaseAgencyMgr* TCompanyImpAgency(bool personal) {
        return basalt::GetCompanyInfoVO()->getObjectAs<TBaseAgencyMgr>(personal ? "GRDLXX" : "DLJGXX");
    }

    static int ModifyUserCore(const std::string& userID, const std::string& mobile, const std::string& yzm,
                              const std::string& name, const std::string& account, const std::string& address,
                              std::string& params, bool multi, bool clerkOnly) {
        std::string p = params;
        if (!p.empty() && p.back() != ';') p += ";";
        p = CsPut(p, "userID", userID);
        // A sub-application's clerk keeps the company he was added under; the
        // portal's own change binds its person to the login's main company.
        p = CsPut(p, "qyid", multi || clerkOnly ? "" : basalt::GetUserInfoVO()->getStringParameter("MAINID", ""));
        // The three fields the caller gives are sent even when empty: the
        // account service changes only the fields it is sent.
        p = CsPutKept(p, "mobile", mobile);
        p = CsPutKept(p, "xm", name);
        p = CsPutKept(p, "address", address);
        p = CsPut(p, "Sjyzm", yzm);
        p = CsPut(p, "SyncType", "0");
        auto service = GetOrvixAccountImp();
        if ((multi ? service->ChangeAccounting(p) : service->ChangeUserInfo(p)) != 0) {
            CsFailMessage(params, p);
            return -2;
        }
        // The account is renamed only when it is this person's own: callers
        // name "admin" for whatever clerk they change.
        std::string owner = CsPut("", "account", account);
        if (!clerkOnly && !account.empty() && service->GetAccount(owner) == 0 && CsGet(owner, "userID") == userID) {
            std::string info = CsPut("", "account", account);
            info = CsPut(info, "accountName", name);
            if (service->ChangeAccountInfo(info) != 0) {
                CsFailMessage(params, info);
                return -3;
            }
        }
        portal::TDataVO* user = basalt::GetUserInfoVO();
        if (!clerkOnly && user->getStringParameter("USERID", "") == userID) {
            user->setStringParameter("DHHM", mobile);
            user->setStringParameter("XM", name);
            user->setStringParameter("CZY_MC", name);
        }
        return 0;
    }
};

}  // namespace

ICompanyInterface* NewCompanyMgrService() {
    auto* service = new TCompanyImp();
    ICompanyInterface* intf = service;
    intf->AddRef();
    return intf;
}

}  // namespace keelhub
