// The login-time initial procedure and its helpers.
#include "portal/modules/companysel/companysel_init_proc.h"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "contracts/portal/privilege_intf.h"
#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/winsys/text.h"
#include "portal/common/guide_hook.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_data.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/company_tax_records.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/companysel/companysel_outside.h"
#include "portal/modules/companysel/companysel_select.h"

namespace keelhub {
namespace {

constexpr int kInitMbOkCancelQuestion = 0x01 | 0x20;
constexpr int kInitIdOk = 1;

std::string InitFrameValue(const std::string& key, const std::string& def = "") {
    return basalt::GetMainFrameDataVO()->getStringParameter(key, def);
}

std::string InitMainAppCode() {
    const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo();
    return frame ? frame->appCode : std::string();
}

std::string InitJsonText(const nlohmann::json& e, const char* key) {
    if (!e.is_object() || !e.contains(key)) return {};
    const auto& v = e[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}

// The first element of an account-service list; false when the call fails
// or the list is empty.
bool InitFirstOf(int result, const std::string& json, nlohmann::json& first) {
    if (result != 0) return false;
    try {
        auto list = nlohmann::json::parse(json);
        if (!list.is_array() || list.empty()) return false;
        first = list.front();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int InitCompanyNum(const std::string& id) {
    std::string params = portal::SetFuncParamsValue("", "OpType", "1");
    params = portal::SetFuncParamsValue(params, "ID", id);
    if (GetOrvixAccountImp()->GetCompanyNum(params) != 0) return 0;
    try {
        return std::stoi(portal::GetFuncParamsValue(params, "qyNum"));
    } catch (...) {
        return 0;
    }
}

std::string InitFormat2(std::string text, const std::string& a, const std::string& b) {
    for (const std::string* v : {&a, &b}) {
        size_t at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, *v);
    }
    return text;
}

}  // namespace

bool HasMainEntity(std::string& id, std::string& mainCode) {
    id.clear();
    mainCode.clear();
    const std::string edition = basalt::GetAppVerTypeCode();
    auto account = GetOrvixAccountImp();
    nlohmann::json first;
    std::string json, params;
    try {
        if (edition == "50") {
            if (!InitFirstOf(account->GetAccountingList(json, params), json, first)) return false;
            id = InitJsonText(first, "userID");
            mainCode = InitJsonText(first, "mobile");
            return !id.empty() && InitCompanyNum(id) > 0;
        }
        if (edition == "100") {
            if (!InitFirstOf(account->GetAgentList(json, params), json, first)) return false;
            id = InitJsonText(first, "qyid");
            mainCode = InitJsonText(first, "nsrsbh");
            if (id.empty()) return false;
            std::string companies, p = portal::SetFuncParamsValue("", "qyType", "10");
            nlohmann::json one;
            return InitFirstOf(account->GetAgentCompanyList(id, companies, p), companies, one);
        }
        if (edition == "10") {
            params = portal::SetFuncParamsValue("", "qyType", "10");
            if (!InitFirstOf(account->GetCompanyList(json, params), json, first)) return false;
            id = InitJsonText(first, "qyid");
            mainCode = InitJsonText(first, "nsrsbh");
            return true;
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("HasMainEntity err :") + e.what());
    }
    return false;
}

bool NeedCompanyGuide() {
    std::string id, code;
    return !HasMainEntity(id, code);
}

bool NeedGuide(std::string& guideType, std::string& id, std::string& mainCode) {
    guideType = "0";
    if (!HasMainEntity(id, mainCode)) return true;
    if (basalt::GetSubAppIndividuationParam(InitMainAppCode(), "GatherPersonInfo", "1") != "1") return false;
    portal::TDataVO* user = basalt::GetUserInfoVO();
    const bool multi = basalt::GetAppVerTypeCode() == "50";
    const std::string mobile = user->getStringParameter("DHHM", "");
    if (user->getStringParameter("USERID", "").empty() || (mobile.empty() && multi)) {
        guideType = "2";
        return true;
    }
    if (user->getStringParameter("CZY_LB", "") == "0" || !mobile.empty() || multi) return false;
    guideType = "2";
    return true;
}

bool NeedMulGuideAddCompany() {
    if (basalt::GetAppVerTypeCode() != "50") return false;
    if (basalt::GetSubAppIndividuationParam(InitMainAppCode(), "MulGuidAddCompanyFunccode", "").empty())
        return false;
    std::string id, code;
    return !HasMainEntity(id, code);
}

void CallMulGuideAddCompany(bool guide) {
    const std::string funcCode = basalt::GetSubAppIndividuationParam(InitMainAppCode(), "MulGuidAddCompanyFunccode", "");
    if (funcCode.empty()) return;
    portal::TParamsBuffer buffer(portal::SetFuncParamsValue("", "isGuide", guide ? "1" : "0"), 10240);
    const int r = basalt::ExecuteFuncEx("", funcCode, buffer.Data(), buffer.Size());
    if (r != 0)
        basalt::WriteDebugLog("ExecuteFuncEx Err funncode:" + funcCode + ",iRet:" + std::to_string(r) +
                              ",ErrMsg:" + portal::GetFuncParamsValue(buffer.Text(), "ResultMsgStr"));
}

bool DoDealWithSvrCompany(std::string& nsrsbh, bool askBeforeCancel) {
    basalt::WriteDebugLog("begin DoDealWithSvrCompany ");
    bool result = false;
    try {
        const int mode = GetNsrRegMode();
        basalt::WriteDebugLog("DoDealWithSvrCompany.nsrMode: " + std::to_string(mode));
        if (mode == 0 || mode == 2) {
            result = true;
        } else if (mode != 1) {
            basalt::WriteDebugLog("DoDealWithSvrCompany 出现未支持的企业来源模式 :" + std::to_string(mode));
        } else {
            TCompanySvrListMgr servers;
            servers.LoadCompanies();
            portal::TCompanyAllInfo chosen{};
            bool have = false;
            if (servers.GetCount() == 0) {
                basalt::InfoMsgBox("获取服务端企业列表为空，无法登录！", 0x30);
            } else if (servers.GetCount() == 1) {
                chosen = *servers.GetItem(0);
                have = true;
            } else {
                int64_t checkMs = 0;
                const std::string confirm = askBeforeCancel ? "您确定要取消当前操作吗？点击确定软件将退出。" : "";
                have = OpenCompanySelectform(&servers, chosen, checkMs, confirm, true, false, "", false);
                if (!have) basalt::WriteDebugLog("OpenCompanySelectform Return False ,maybe user Cancel.");
            }
            if (have) {
                nsrsbh = chosen.main.base.QYSBH.Get();
                portal::TDataVO* frame = basalt::GetMainFrameDataVO();
                std::string swjgdm;
                for (int i = 0; i < servers.GetCount(); ++i)
                    if (servers.GetItem(i)->main.base.QYSBH.Get() == nsrsbh) {
                        swjgdm = servers.GetItem(i)->main.ext.SSSWJG.Get();
                        break;
                    }
                frame->setStringParameter("DLCS_regmode", "3");
                frame->setStringParameter("DLCS_RegNsrsbh", nsrsbh);
                frame->setStringParameter("DLCS_RegNsrmc", chosen.main.base.QYMC.Get());
                frame->setStringParameter("DLCS_RegSwjgdm", swjgdm);
                frame->setStringParameter("DLCS_SvrQysbh", nsrsbh);
                frame->setStringParameter("DLCS_SvrTraceNsrsbh", nsrsbh);
                basalt::WriteDebugLog("Recive RegSwjgdm From GetSwjgdmBySvrKzxx:[" + swjgdm + "]，nsrsbh:[" + nsrsbh + "]");
                result = true;
            }
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("DoDealWithSvrCompany err :") + e.what());
        result = false;
    }
    basalt::WriteDebugLog("end DoDealWithSvrCompany");
    return result;
}

bool InsertLocalCompanyOnInit(std::string& qyid) {
    if (basalt::GetAppVerTypeCode() != "10") return false;
    std::string data;
    bool fromDevice = false;
    const std::string regmode = InitFrameValue("DLCS_regmode");
    if (CompanySelTavrinSyncEnabled()) {
        fromDevice = CompanySelReadTavrinTaxpayer(data);
    } else if (regmode == "1") {
        data = portal::SetFuncParamsValue("", "nsrsbh", orvix::GetOrvixStaticParam("RegNsrsbh", ""));
        data = portal::SetFuncParamsValue(data, "nsrmc", orvix::GetOrvixStaticParam("RegNsrmc", ""));
        data = portal::SetFuncParamsValue(data, "zonecode", orvix::GetOrvixStaticParam("AreaCode", ""));
    } else if (regmode == "3") {
        TAutoRegCompany reg;
        if (ReadAutoRegCompany(reg)) {
            data = portal::SetFuncParamsValue("", "nsrsbh", reg.nsrsbh);
            data = portal::SetFuncParamsValue(data, "nsrmc", reg.nsrmc);
            data = portal::SetFuncParamsValue(data, "qytype_dm", reg.qytype_dm);
            data = portal::SetFuncParamsValue(data, "Regfddbrmc", reg.fddbrmc);
            data = portal::SetFuncParamsValue(data, "zonecode", orvix::GetOrvixStaticParam("AreaCode", ""));
        }
    } else {
        return false;
    }
    basalt::WriteDebugLog(std::string("bSyncFromTavrin :") + (fromDevice ? "True" : "False") + "|params:" + data);
    const std::string nsrsbh = winsys::Trim(portal::GetFuncParamsValue(data, "nsrsbh"));
    if (nsrsbh.empty()) return false;

    // Registration and the portal row go together (RegisterUnit removes the
    // account company again when the row cannot be stored).
    TCompanyMgr mgr;
    TUnitInfo unit;
    unit.QYSBH = nsrsbh;
    unit.QYMC = portal::GetFuncParamsValue(data, "nsrmc");
    std::string params;
    if (!mgr.RegisterUnit(TRegisterKind::Company, unit, params, !fromDevice)) {
        basalt::WriteDebugLog("InsertSingleQyInfo Err :" + portal::GetFuncParamsValue(params, "ResultMsgStr") +
                              mgr.ErrorText());
        return false;
    }
    qyid = unit.QYID;
    bool ok = true;
    const std::string fddbrmc = winsys::Trim(portal::GetFuncParamsValue(data, "Regfddbrmc"));
    if (!fddbrmc.empty() && !SetCompanyBsyOfficePhone(qyid, fddbrmc)) ok = false;
    if (ok && !SetAccountMainID(qyid)) ok = false;
    if (ok && (regmode == "3" || (regmode == "2" && !InitFrameValue("DLCS_RegMobile").empty()))) {
        std::string mobile = InitFrameValue("DLCS_RegMobile");
        if (regmode == "3" && !IsValidMobile(mobile)) mobile = GetDlcsRegMobile();
        std::string userKey;
        if (!doAddTaxPerson(mobile, qyid, userKey, true, GetDlcsRegBsyMC())) {
            basalt::WriteDebugLog("doAddTaxPerson Err :" + qyid);
            ok = false;
        }
    }
    if (!ok) {
        DeleteCompany(qyid, true, true, true);
        qyid.clear();
    }
    return ok;
}

bool LoadInitProcRun(intptr_t appHandle, std::string& params, bool& writeBack) {
    writeBack = false;
    try {
        if (svc::Ref<portal::ISysProcNode> step = FindCompanyProcNode("OrvixGuide");
            step && (!step->GetVisible() || !step->GetEnable()))
            return true;
        portal::TDataVO* frame = basalt::GetMainFrameDataVO();
        if (InitFrameValue("DLCS_CheckHZ", "0") == "1") {
            std::string old = InitFrameValue("DLCS_RegNsrsbh");
            if (old.empty()) old = InitFrameValue("DLCS_Qysbh");
            const std::string fresh = old.empty() ? std::string() : GetHZNewNsrsbh(old);
            if (!fresh.empty()) {
                std::string question = InitFrameValue("DLCS_RegNsrsbhAreadyHZTips");
                if (question.empty())
                    question = InitFormat2(
                        "尊敬的用户，您好：\r\n        经检测，您当前使用的税号[%s]已办理过“三证合一”业务，该税号对应的新税号为[%s]。\r\n"
                        "点击“确定”将使用新税号进行相关的业务操作，点击”取消“当前业务操作将被终止。",
                        old, fresh);
                if (basalt::InfoMsgBox(question, kInitMbOkCancelQuestion) != kInitIdOk) return false;
                frame->setStringParameter("DLCS_RegNsrsbh", fresh);
                params = portal::SetFuncParamsValue(params, "RealNsrsbh", fresh);
                writeBack = true;
                return true;
            }
        }
        std::string svrNsrsbh;
        if (!DoDealWithSvrCompany(svrNsrsbh, true)) return false;
        std::string message;
        CompanySelSyncCompanyData(message);

        if (portal::GetFuncParamsValue(params, "SimpleInit") == "1") {
            std::string id, code, qyid;
            if (basalt::GetAppVerTypeCode() == "10" && !HasMainEntity(id, code)) InsertLocalCompanyOnInit(qyid);
            portal::TDataVO* company = basalt::GetCompanyInfoVO();
            const bool agency = !GetAgentNsrsbh().empty();
            if (auto* entity = company->getObjectAs<TBaseAgencyMgr>(agency ? "DLJGXX" : "GRDLXX"))
                entity->Reload();
            if (auto* session = basalt::GetUserInfoVO()->getObjectAs<portal::TPSession>("TPSession"))
                session->ReloadPermissions();
            return true;
        }
        if (NeedMulGuideAddCompany()) CallMulGuideAddCompany(true);
        std::string guideType, id, mainCode;
        if (!NeedGuide(guideType, id, mainCode)) return true;
        std::string qyid;
        if (InsertLocalCompanyOnInit(qyid) && !NeedGuide(guideType, id, mainCode)) return true;

        params = portal::SetFuncParamsValue(params, "GuideType", guideType);
        params = portal::SetFuncParamsValue(params, "ID", id);
        params = portal::SetFuncParamsValue(params, "MainCode", mainCode);
        writeBack = true;
        std::string guideMessage;
        const portal::GuideAnswer answer = portal::RunShowGuideHook(appHandle, params, guideMessage);
        if (answer == portal::GuideAnswer::Ok) {
            params = portal::SetFuncParamsValue(params, "UserChange", "1");
            return true;
        }
        if (answer == portal::GuideAnswer::Error) {
            basalt::WriteDebugLog("ShowGuideProc:" + guideMessage);
            params = portal::SetFuncParamsValue(params, "ResultMsgStr", guideMessage);
        }
        return false;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("LoadInitProc err :") + e.what());
        return false;
    }
}

}  // namespace keelhub
