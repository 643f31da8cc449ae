// The company selection after the login and the current company's global
// information.
#include "portal/modules/companysel/companysel_select.h"

#include <chrono>
#include <exception>
#include <memory>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_data.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/companysel/companysel_init_proc.h"
#include "portal/modules/companysel/companysel_login_check.h"
#include "portal/modules/companysel/companysel_outside.h"
#include "portal/modules/infra/company_list_json.h"
#include "portal/modules/login/login_runner.h"
#include "portal/modules/login/login_state.h"
#include "portal/modules/viewmodel/polymer_impl.h"

namespace keelhub {
namespace {

constexpr char kSelInitFailed[] = "[70019504]系统初始化企业信息失败。";

int64_t SelMillisNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool SelMultiOrAgency() {
    const std::string e = basalt::GetAppVerTypeCode();
    return e == "50" || e == "100";
}

bool SelFailWith(std::string& params, const std::string& text) {
    params = portal::SetFuncParamsValue(params, "ResultMsgStr", text);
    basalt::Error("1", text);
    return false;
}

// The chosen company's answer replaces the whole parameter string.
std::string SelChosen(const std::string& qyid, const std::string& nsrsbh) {
    return portal::SetFuncParamsValue(portal::SetFuncParamsValue("", "QYID", qyid), "QYSBH", nsrsbh);
}

// The system parameter with "%QYSBH%" and "%QYMC%", or the default with
// "[name|tax number]".
std::string SelDwyhMessage(const std::string& nsrsbh, const std::string& qymc) {
    std::string text = orvix::GetIndividuationValue("DWYHLoginErrMsg", "");
    if (text.empty()) return "[" + qymc + "|" + nsrsbh + "]未在本地添加，登录失败！请确认插入的CA是否正确";
    text = portal::ReplaceStrCase(text, "%QYSBH%", nsrsbh, false);
    return portal::ReplaceStrCase(text, "%QYMC%", qymc, false);
}

bool SelBidirectional() { return orvix::GetSysConfigParam("SysCofig", "OrvixBidirectional", "0") == "1"; }

}  // namespace

int GetNsrRegMode() {
    const std::string v = orvix::GetSysConfigParam("SysCofig", "NsrRegMode", "0");
    try {
        return std::stoi(v);
    } catch (...) {
        return 0;
    }
}

svc::Ref<portal::ISysProcNode> FindCompanyProcNode(const std::string& name) {
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    const std::string file = winsys::IncludeTrailingSlash(basalt::GetSubAppPath(micro ? micro->appCode : "")) +
                             "SysInitPrcoess.app";
    svc::Ref<portal::ISysProcess> process = GetSysProcess(file);
    svc::Ref<portal::ISysProcNode> node;
    if (!process) return node;
    try {
        if (process->FindNode(name, node) < 0) node = {};
    } catch (...) {
        node = {};
    }
    return node;
}

void CallSwitchCompayEvent(bool beforeSwitch) {
    using SwitchCompayEventFn = bool (*)(bool beforeSwitch, const char* text);
    basalt::WriteDebugLog(std::string("begin  SwitchCompayEvent bIsBeforeSwitch:") + (beforeSwitch ? "-1" : "0"));
    auto fn = winsys::GetExportAs<SwitchCompayEventFn>(winsys::ProgramModule(), "SwitchCompayEvent");
    if (fn)
        fn(beforeSwitch, "");
    else
        basalt::WriteDebugLog("SwitchCompayEvent未提供：主框架没有切换企业事件，跳过");
    basalt::WriteDebugLog("End  SwitchCompayEvent");
}

bool CheckCANsrInLocalList(std::string& nsrsbh, std::string& qymc) {
    try {
        const std::string json = OnlineLoginCompanyListText();
        portal::TCompanyAllInfoList list;
        if (!portal::JsonToCompanyAllInfoList(json, list)) {
            basalt::WriteDebugLog("服务端企业列表格式转化失败 QyJson: " + json);
            return false;
        }
        if (list.empty()) {
            basalt::WriteDebugLog("获取到在线登录列表为空!");
            return false;
        }
        const std::string sbh = list.front().main.base.QYSBH.Get();
        const std::string mc = list.front().main.base.QYMC.Get();
        const std::string djxh = list.front().main.base.QYDJXH.Get();
        basalt::WriteDebugLog("检测到当前CA登录 sQysbh:[" + sbh + "],sQyMC:[" + mc + "],sDJXH:[" + djxh + "]");
        std::string error;
        auto con = basalt::GetDBConnection("MainAppCon", error);
        std::string sql = djxh.empty() ? "SELECT QYID,QYSBH,QYMC FROM Orvix_QYKZXX WHERE QYSBH=?"
                                       : "SELECT QYID,QYSBH,QYMC FROM Orvix_QYKZXX WHERE QYSBH=? OR ZSID=?";
        std::vector<sqldb::Value> values = {sbh};
        if (!djxh.empty()) values.push_back(djxh);
        if (!con) {
            basalt::WriteDebugLog("ExecADOQueryMsg err: " + error + ";sql:" + sql);
            return false;
        }
        auto q = con->CreateQuery();
        if (!q->Open(sql, values)) {
            basalt::WriteDebugLog("ExecADOQueryMsg err: " + q->LastError() + ";sql:" + sql);
            return false;
        }
        for (; !q->Eof(); q->Next()) {
            std::string account = portal::SetFuncParamsValue("", "qyid", q->FieldByName("QYID")->AsString());
            if (GetOrvixAccountImp()->GetCompany(account) != 0) continue;
            nsrsbh = q->FieldByName("QYSBH")->AsString();
            qymc = q->FieldByName("QYMC")->AsString();
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("CheckCANsrInLocalList err :") + e.what());
        return false;
    }
}

bool LoadSelectCompanyFormRun(std::string& params) {
    const int64_t start = SelMillisNow();
    int64_t formMs = 0, checkMs = 0;
    bool result = false;
    ClearCompanyCheckExit();
    auto finish = [&](bool r) {
        const int64_t spent = (SelMillisNow() - start) - formMs + checkMs;
        params = portal::SetFuncParamsValue(params, "LoadSelectCompanyTime", std::to_string(spent < 0 ? 0 : spent));
        // An installation unfit for any company ends the program: the caller
        // must not offer the login again (the fitness test runs once a run).
        if (!r && CompanyCheckDemandsExit()) params = portal::SetFuncParamsValue(params, kLoginEndsProgramKey, "1");
        return r;
    };
    const bool first = portal::GetFuncParamsValue(params, "pamIsFirst") == "1";
    const int mode = GetNsrRegMode();
    if (!first) {
        if (mode == 1) {
            std::string nsrsbh;
            if (!DoDealWithSvrCompany(nsrsbh, false)) return finish(false);
            std::string message;
            if (!CompanySelSyncCompanyData(message)) basalt::WriteDebugLog("waring DoSyncCompanyBusiness Fail...");
            params = portal::SetFuncParamsValue(params, "pamQysbh", nsrsbh);
            params = portal::SetFuncParamsValue(params, "pamtraceNsrsbh", "0");
            result = SelectLoginCompany(params, formMs, checkMs);
            return finish(result);
        }
        if (mode != 0) return finish(false);
    } else if (mode != 0) {
        return finish(SelectLoginCompany(params, formMs, checkMs));
    }
    // Mode 0: a unit-user certificate login must find its company locally.
    if (GetLoginUserConfigParam("LoginInfo", "AuthMode", "") != "DWYH")
        return finish(SelectLoginCompany(params, formMs, checkMs));
    std::string nsrsbh, qymc;
    if (CheckCANsrInLocalList(nsrsbh, qymc)) {
        params = portal::SetFuncParamsValue(params, "pamQysbh", nsrsbh);
        params = portal::SetFuncParamsValue(params, "pamtraceNsrsbh", "0");
        return finish(SelectLoginCompany(params, formMs, checkMs));
    }
    // The certificate's company, as the online list names it.
    portal::TCompanyAllInfoList list;
    std::string caNsrsbh, caName;
    if (portal::JsonToCompanyAllInfoList(OnlineLoginCompanyListText(), list) && !list.empty()) {
        caNsrsbh = list.front().main.base.QYSBH.Get();
        caName = list.front().main.base.QYMC.Get();
    }
    const std::string text = SelDwyhMessage(caNsrsbh, caName);
    basalt::InfoMsgBox(text, 0x30);
    params = portal::SetFuncParamsValue(params, "ResultMsgStr", text);
    return finish(false);
}

bool SelectLoginCompany(std::string& params, int64_t& formMs, int64_t& checkMs) {
    if (SelBidirectional()) return false;
    const std::string czyDm = portal::GetFuncParamsValue(params, "CZY_DM");
    const std::string czyLb = portal::GetFuncParamsValue(params, "CZY_LB");
    const std::string pamQysbh = portal::GetFuncParamsValue(params, "pamQysbh");
    const std::string trace = portal::GetFuncParamsValue(params, "pamtraceNsrsbh");
    const std::string ignoreQyid = portal::GetFuncParamsValue(params, "ignoreQyid");
    const std::string changeMenu = portal::GetFuncParamsValue(params, "ChangeCompanyMenu");
    portal::TDataVO* user = basalt::GetUserInfoVO();
    const std::string edition = basalt::GetAppVerTypeCode();
    if (czyDm.empty() || czyLb.empty())
        return SelFailWith(params, "[70019503]选择对应企业失败：无法获取到操作员名称或操作员类别。");
    orvix::TraceTimeConsumeEx("LoadSelectCompanyForm:GetCompanyBaseInfo  ");
    TCompanyListMgr list(czyDm, czyLb, user->getStringParameter("MAINID", ""), false, false, true);
    TCompanyMgr mgr;
    if (SelMultiOrAgency() && !mgr.SetGlobalMainInfo()) {
        basalt::InforMsgA(106003, "", "", 0);
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", basalt::GetMsgA(106003, "", "", 0));
        return false;
    }

    // Direct login to a given tax number.
    if (!pamQysbh.empty() && trace != "1") {
        const std::string qyid = GetQyidByNsrsbh(pamQysbh, false);
        if (qyid.empty()) return SelFailWith(params, "[70019509]所登录企业不存在。");
        portal::TCompanyMainInfo info;
        if (!mgr.GetCompanyMainInfo(qyid, info)) return SelFailWith(params, kSelInitFailed);
        orvix::TraceTimeConsumeEx("LoadSelectCompanyForm:LoadCheckCompanyOnLogin begin");
        std::string checked = params;
        const bool ok = LoadCheckCompanyOnLogin(qyid, info.base.QYSBH.Get(), info.base.QYMC.Get(), checked);
        orvix::TraceTimeConsumeEx("LoadSelectCompanyForm:LoadCheckCompanyOnLogin end");
        if (!ok) {
            params = portal::SetFuncParamsValue(params, "ResultMsgStr",
                                                portal::GetFuncParamsValue(checked, "ResultMsgStr"));
            return false;
        }
        params = SelChosen(qyid, info.base.QYSBH.Get());
        LinkCurUserToCompany(&list, qyid);
        if (edition == "10" && user->getStringParameter("MAINID", "") != qyid) {
            params = portal::SetFuncParamsValue(params, "CZY_MAINID", qyid);
            params = portal::SetFuncParamsValue(params, "CZY_DM", user->getStringParameter("CZY_DM", ""));
            if (!InitGlobalUserInfoText(params)) {
                basalt::WriteDebugLog("InitOpertalUserInfo Fail Detail:" + params);
                basalt::Error("1", kSelInitFailed);
                return false;
            }
            orvix::TraceTimeConsumeEx("LoadSelectCompanyForm:InitOpertalUserInfo  ");
        }
        return true;
    }

    int count = list.GetCompanyCount(false, "");
    orvix::TraceTimeConsumeEx("LoadSelectCompanyForm:getAllQyCountFromDB   ");
    if (edition == "10" && count > 1) count = 1;
    portal::TCompanyAllInfo preset{};
    bool havePreset = false;
    if (count > 0) {
        svc::Ref<portal::ISysProcNode> step = FindCompanyProcNode("OrvixCommanySwitch");
        if (step && !step->GetVisible()) {
            count = 1;
            portal::TDataVO* company = basalt::GetCompanyInfoVO();
            if (company && !company->getStringParameter("QYID", "").empty()) {
                preset.main.base.QYID.Set(company->getStringParameter("QYID", ""));
                preset.main.base.QYSBH.Set(company->getStringParameter("QYSBH", ""));
                preset.main.base.QYMC.Set(company->getStringParameter("QYMC", ""));
                havePreset = true;
            }
        }
    }
    const bool forced =
        (!ignoreQyid.empty() && changeMenu == "1" && orvix::GetFrameAppCode() != "A01") ||
        (edition == "50" && orvix::GetSysConfigParam("SysCofig", "ShowSelectCompFormInMul", "0") == "1");

    if (count == 1 && !forced) {
        if (!list.LoadCompanies() || list.GetCount() == 0) return true;
        portal::TCompanyAllInfo chosen = *list.GetItem(0);
        if (havePreset) chosen = preset;
        const std::string qyid = chosen.main.base.QYID.Get();
        const std::string nsrsbh = chosen.main.base.QYSBH.Get();
        std::string checked = params;
        orvix::TraceTimeConsumeEx("LoadSelectCompanyForm:LoadCheckCompanyOnLogin begin");
        const bool ok = LoadCheckCompanyOnLogin(qyid, nsrsbh, chosen.main.base.QYMC.Get(), checked);
        orvix::TraceTimeConsumeEx("LoadSelectCompanyForm:LoadCheckCompanyOnLogin end");
        if (!ok) {
            params = portal::SetFuncParamsValue(params, "ResultMsgStr",
                                                portal::GetFuncParamsValue(checked, "ResultMsgStr"));
            return false;
        }
        params = SelChosen(qyid, nsrsbh);
        LinkCurUserToCompany(&list, qyid);
        return true;
    }
    if (count > 1 || forced) {
        portal::TCompanyAllInfo rec{};
        if (!pamQysbh.empty()) rec.main.base.QYSBH.Set(pamQysbh);
        const int64_t formStart = SelMillisNow();
        const bool ok = OpenCompanySelectform(&list, rec, checkMs, "", false, true, ignoreQyid, count > 500);
        formMs = SelMillisNow() - formStart;
        if (!ok) {
            if (CompanyCheckDemandsExit())
                params = portal::SetFuncParamsValue(params, "ResultMsgStr", CompanyCheckExitMessage());
            return false;
        }
        const std::string qyid = rec.main.base.QYID.Get();
        params = SelChosen(qyid, rec.main.base.QYSBH.Get());
        LinkCurUserToCompany(&list, qyid);
        return true;
    }
    return true;
}

bool InitGlobalCompanyInfoRun(std::string& params, bool& writeBack) {
    writeBack = false;
    const std::string qyid = portal::GetFuncParamsValue(params, "QYID");
    if (qyid.empty()) return true;
    const std::string occasion = portal::GetFuncParamsValue(params, "occasion");
    svc::Ref<portal::ISysProcNode> step = FindCompanyProcNode("OrvixCommpanyInit");
    if (step && !step->GetEnable()) {
        svc::Ref<portal::ISysProcNodePro> prop = step->GetProcProp();
        if (prop && winsys::SameText(portal::GetFuncParamsValue(prop->GetParams(), "occasion"), occasion)) {
            TCompanyMgr mgr;
            basalt::GetCompanyInfoVO()->setStringParameter("ZONECODE", GetCompanySSSWJG(&mgr, qyid));
            mgr.SetGlobalMainInfo();
            return true;
        }
    }
    bool ok = false;
    try {
        TCompanyMgr mgr;
        ok = mgr.ChangeGlobalCompanyInfo(qyid);
        if (!ok) {
            params = portal::SetFuncParamsValue(params, "ResultMsgStr", kSelInitFailed);
            basalt::Error("1", std::string(kSelInitFailed) + mgr.ErrorText());
        } else if (SelMultiOrAgency()) {
            mgr.SetGlobalMainInfo();
        }
        if (ok) {
            portal::TDataVO* c = basalt::GetCompanyInfoVO();
            basalt::WriteDebugLog("InitGlobalCompanyInfo QYID:[" + c->getStringParameter("QYID", "") + "] QYSBH:[" +
                                  c->getStringParameter("QYSBH", "") + "] QYMC:[" +
                                  c->getStringParameter("QYMC", "") + "] XZQHDM:[" +
                                  c->getStringParameter("XZQHDM", "") + "]");
        }
    } catch (const std::exception& e) {
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", kSelInitFailed);
        basalt::Error("1", std::string(kSelInitFailed) + e.what());
        ok = false;
    }
    CallSwitchCompayEvent(false);
    writeBack = true;
    return ok;
}

bool RefreshCurrentCompanyInfoRun() {
    try {
        const std::string qyid = basalt::GetCompanyInfoVO()->getStringParameter("QYID", "");
        if (qyid.empty()) return false;
        TCompanyMgr mgr;
        return mgr.ChangeGlobalCompanyInfo(qyid);
    } catch (...) {
        return false;
    }
}

bool CallBackToWriteRun(char kind, const std::string& qyid, portal::TDataVO* vo) {
    const char* name = kind == 'D' ? "CallBackToWriteQYDSXX" : kind == 'G' ? "CallBackToWriteQYGSXX"
                                                                             : "CallBackToWriteQYJCXX";
    if (kind == 'D') basalt::WriteDebugLog("begin CallBackToWriteQYDSXX ");
    if (kind == 'J') basalt::WriteDebugLog("begin CallBackToWriteQYJCXX....");
    bool ok = false;
    try {
        if (!qyid.empty() && vo) {
            TCompanyMgr mgr;
            std::string error;
            ok = kind == 'D' ? mgr.CallBackToWriteQYDSXX(qyid, vo, error)
                 : kind == 'G' ? mgr.CallBackToWriteQYGSXX(qyid, vo, error)
                               : mgr.CallBackToWriteQYJCXX(qyid, vo, error);
            if (!ok) basalt::Warn("1", error.empty() ? mgr.ErrorText() : error);
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string(name) + " err :" + e.what());
        ok = false;
    }
    if (kind == 'D') basalt::WriteDebugLog("end CallBackToWriteQYDSXX");
    if (kind == 'J') basalt::WriteDebugLog("End CallBackToWriteQYJCXX....");
    return ok;
}

}  // namespace keelhub
