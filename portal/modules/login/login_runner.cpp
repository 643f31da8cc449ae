// The login runner: silent login or the form, then the current user. The
// hidden login and the automatic login never let anyone in without a
// password unless a one-time grant says someone already checked it.
#include "portal/modules/login/login_runner.h"

#include <atomic>

#include <exception>
#include <mutex>
#include <utility>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/modules/login/login_state.h"
#include "portal/modules/login/session.h"
#include "portal/modules/viewmodel/polymer_impl.h"

namespace keelhub {
namespace {

TLoginFormOpener& RunnerFormOpener() {
    static TLoginFormOpener opener;
    return opener;
}

bool RunnerHasToken() {
    portal::TDataVO* frame = basalt::GetMainFrameDataVO();
    return !frame->getStringParameter("DLCS_Token", "").empty() ||
           !frame->getStringParameter("DLCS_TokenPath", "").empty();
}

std::string RunnerMicroAppCode() {
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    return micro ? micro->appCode : std::string();
}

}  // namespace

// Defined with the form; the real modal dialog.
bool ShowLoginFormModal(TOperatorInfo& record, bool formAuto);

std::string GetSysSkinConfigParam(const std::string& section, const std::string& key, const std::string& def) {
    std::string code, file;
    FindSkinConfigFile(code, file);
    return winsys::IniFile(file).ReadString(section, key, def);
}

bool IsHaveGuide() { return IsGuideNeeded(0); }

bool IsMulLoginModeEnabled() {
    const bool on = GetSysSkinConfigParam("MulLoginMode", "EnableMulLoginMode", "0") == "1";
    if (!IsHaveGuide()) return on;
    return on && GetSysSkinConfigParam("MulLoginMode", "EnableWhenHaveGuide", "1") == "1";
}

bool IsOnlineLoginMode() { return basalt::GetSysConfigParam("individuation", "LoginMode", "0") == "1"; }

std::string GetDefaultLoginPwdTips() {
    return basalt::GetSubAppIndividuationParam(RunnerMicroAppCode(), "defaultLoginPwdTips", "");
}

void SetLoginFormOpener(TLoginFormOpener opener) { RunnerFormOpener() = std::move(opener); }

bool OpenLoginform(TOperatorInfo& record, bool formAuto) {
    try {
        if (RunnerFormOpener()) return RunnerFormOpener()(record, formAuto);
        return ShowLoginFormModal(record, formAuto);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[OpenLoginform]") + e.what());
        return false;
    }
}

bool IsLoginStepVisible() {
    try {
        const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
        std::string folder = basalt::GetSubAppPath(micro ? micro->appCode : std::string());
        svc::Ref<portal::ISysProcess> process = GetSysProcess(folder + "SysInitPrcoess.app");
        if (!process) return true;
        svc::Ref<portal::ISysProcNode> node;
        if (process->FindNode("OrvixLogin", node) < 0 || !node) return true;
        return node->GetVisible();
    } catch (...) {
        return true;
    }
}

bool RunLogin(const std::string& code, const std::string& password, bool digest, bool automatic, bool formAuto,
              TOperatorInfo& record, std::string& message, const std::string& grant) {
    TPrivilegeMgr mgr;
    bool silent = false;
    if (!code.empty()) {
        if (RunnerHasToken())
            silent = true;
        else
            silent = !IsMulLoginModeEnabled() && !IsOnlineLoginMode();
    }
    bool ok = false;
    if (silent) {
        ok = mgr.Login(code, password, digest, automatic, record, message, grant);
    } else {
        if (!IsLoginStepVisible()) return true;
        ok = OpenLoginform(record, formAuto);
    }
    if (ok && !mgr.SetGlobalUserInfo(record, false)) {
        ok = false;
        GetLoginErrorMsg(2, message);
    }
    return ok;
}

namespace {
std::mutex g_forcedLock;
TForcedPasswordCheck g_forcedCheck;
std::atomic<bool> g_loginEndsProgram{false};
}  // namespace

void SetLoginEndsProgram(bool ends) { g_loginEndsProgram = ends; }

void SetForcedPasswordCheck(TForcedPasswordCheck check) {
    std::lock_guard<std::mutex> lock(g_forcedLock);
    g_forcedCheck = std::move(check);
}

bool LoadLoginFormText(const std::string& params, std::string& answer) {
    basalt::WriteDebugLog("LoadLoginForm  ..0");
    std::string code = portal::GetParamListValue(params, "pamCZY_DM");
    std::string password = portal::GetParamListValue(params, "pamPWD");
    const bool digest = portal::GetParamListValue(params, "pamPwdCrypted") == "1";
    bool automatic = portal::GetParamListValue(params, "pamIgnorelogin") == "1";
    const bool canAuto = portal::GetParamListValue(params, "CanAutoLogin") == "1";
    const std::string grant = portal::GetParamListValue(params, "pamAutoLoginGrant");
    if (automatic && grant.empty()) {
        // A login without password needs a grant from whoever checked the
        // operator; the flag alone is refused and the password decides.
        basalt::WriteDebugLog("LoadLoginForm pamIgnorelogin refused: no grant");
        automatic = false;
    }
    basalt::WriteDebugLog("LoadLoginForm  ..1");
    SetLoginEndsProgram(false);

    TOperatorInfo record;
    ClearRecord(record);
    std::string message;
    bool ok = false;
    bool handedOver = false;
    if (portal::GetParamListValue(params, "pamOtherFrameLogin") == "1") {
        // The other frame code's portal handed its operator over; the shell
        // checked that portal's token and asked for the grant.
        TPrivilegeMgr mgr;
        handedOver = mgr.LoginHandedOver(code, grant, record, message) && mgr.SetGlobalUserInfo(record, false);
        basalt::WriteDebugLog(handedOver ? "LoadLoginForm other-frame login of [" + code + "]"
                                         : "LoadLoginForm other-frame login refused: " + message);
        if (!handedOver) {
            // The password decides as in any other login.
            message.clear();
            ClearRecord(record);
        }
    }
    if (handedOver) {
        ok = true;
    } else if (basalt::GetSysConfigParam("SysCofig", "HideLoginForm", "") == "1") {
        // The hidden login still needs the operator's password: it logs in
        // the first system account only with credentials that check out.
        TPrivilegeMgr mgr;
        TOperatorBaseInfoList list;
        if (!mgr.Operators().GetOperatorBaseList(list, true) || list.empty()) {
            ok = false;
        } else {
            const std::string first = list.front().account.Get();
            ok = mgr.Login(first, password, digest, automatic && !grant.empty(), record, message, grant) &&
                 mgr.SetGlobalUserInfo(record, false);
            if (!ok && message.empty()) GetLoginErrorMsg(2, message);
        }
    } else {
        bool remember = false, autoRemembered = false;
        if (code.empty() && canAuto) {
            std::string rememberedCode, rememberedPwd;
            ReadRememberedLogin(remember, autoRemembered, rememberedCode, rememberedPwd, false);
            if (remember && autoRemembered) {
                code = rememberedCode;
                password = rememberedPwd;
            }
        }
        basalt::WriteDebugLog("LoadLoginForm  ..2");
        ok = RunLogin(code, password, digest, automatic, false, record, message, grant);
        if (!ok && !code.empty()) basalt::WriteDebugLog("LoadLoginForm silent login of [" + code + "] failed: " + message);
        if (!ok && (!code.empty() || (remember && autoRemembered)) && (!IsMulLoginModeEnabled() || IsOnlineLoginMode())) {
            message.clear();
            ClearRecord(record);
            ok = RunLogin("", "", digest, automatic, canAuto, record, message, grant);
        }
    }
    basalt::WriteDebugLog("LoadLoginForm  ..3");
    if (ok && !handedOver) {
        TForcedPasswordCheck check;
        {
            std::lock_guard<std::mutex> lock(g_forcedLock);
            check = g_forcedCheck;
        }
        if (check && !check()) {
            ok = false;
            message = "连续三次修改密码均未成功，本软件将退出。";
            SetLoginEndsProgram(true);
        }
    }
    if (ok) {
        // The operation log keeps who logged in and when: the line carries
        // the operator's code (the user data holds it by now) and nothing
        // of the person or the password. A hidden login step logs no one in.
        if (!record.base.account.Get().empty()) basalt::Info("1", "登录系统。");
        answer = portal::SetParamListValue("", "CZY_DM", record.base.account.Get());
        answer = portal::SetParamListValue(answer, "CZY_LB", record.role.JS_DM.Get());
    } else {
        answer = portal::SetParamListValue("", "ResultMsgStr", message);
        if (g_loginEndsProgram) answer = portal::SetParamListValue(answer, kLoginEndsProgramKey, "1");
    }
    basalt::WriteDebugLog("LoadLoginForm  ..4");
    return ok;
}

bool InitGlobalUserInfoText(const std::string& params) {
    const std::string code = portal::GetParamListValue(params, "CZY_DM");
    const std::string mainID = portal::GetParamListValue(params, "CZY_MAINID");
    if (code.empty()) return false;
    try {
        TPrivilegeMgr mgr;
        return mgr.InitGlobalUserInfo(code, mainID);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("InitGlobalUserInfo err :") + e.what());
        return false;
    }
}

void ShowLogoutFormRun() {
    try {
        TOperatorInfo record;
        ClearRecord(record);
        std::string message;
        RunLogin("", "", false, false, false, record, message);
    } catch (...) {
    }
}

}  // namespace keelhub
