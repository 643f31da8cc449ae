// Login, automatic login, re-login and restart: what the shell hands the
// module library's login and company forms, and from where.
#include "portal/shell/bridge/login_flow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <sys/stat.h>
#include <unistd.h>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/message_table.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/process.h"
#include "platform/winsys/process_exit.h"
#include "portal/common/param_list.h"
#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/crypt_settings.h"
#include "portal/shell/bridge/app_compent_mgr.h"
#include "portal/shell/instance/orvix_share_memory.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/pubroutines/shell_files.h"

namespace harrowport {
namespace {

IReLoginHost* g_reLoginHost = nullptr;

std::string LoginFrameValue(const char* key, const char* def = "") {
    return basalt::GetMainFrameDataVO()->getStringParameter(key, def);
}

std::string LoginReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

// Keys a restart leaves out of the arguments (any letter case).
bool RestartDroppedKey(const std::string& name) {
    static const char* const kDropped[] = {"Token", "PWD", "Password", "PwdCrypted"};
    for (const char* key : kDropped)
        if (winsys::SameText(name, key)) return true;
    return false;
}

// The stored password a restart left in a file of its own (PwdFile): taken
// only from a regular file of this user that nobody else may read, and the
// file is removed once read.
bool TakeRestartPasswordFile(const std::string& path, std::string& password) {
    if (path.empty()) return false;
    const std::string native = winsys::ToNativePath(path);
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 0077) != 0) {
        basalt::WriteDebugLog("重启口令文件不可用，已忽略：" + path);
        return false;
    }
    ReadFileText(native, password);
    std::remove(native.c_str());
    return !password.empty();
}

// Message boxes answer with the pressed button; only OK or Yes goes on.
bool LoginConfirmed(int answer) { return answer == 1 || answer == 6; }
constexpr int kLoginQuestionStyle = 4 | 0x20;  // Yes/No with the question icon
// "There is no other company to switch to."
constexpr int kNoOtherCompanyMsg = 101043;

std::string LoginGrantFromModuleLibrary(const std::string& user) {
    std::string grant, error;
    GetAppCompentMgr()->IssueAutoLoginGrant(user, grant, error);
    return grant;
}

int64_t LoginMillisNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string LoginTokenKey() { return ciphers::LaunchTokenKey(); }

int64_t LoginUnixNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string EncodeLoginToken(const std::string& user, const std::string& password, const std::string& nsrsbh,
                             int64_t unixTime) {
    std::string plain = portal::SetParamListValue("", "user", user);
    plain = portal::SetParamListValue(plain, "pwd", password);
    plain = portal::SetParamListValue(plain, "nsrsbh", nsrsbh);
    plain = portal::SetParamListValue(plain, "Time", std::to_string(unixTime));
    return ciphers::EncryptString(plain, LoginTokenKey(), true, ciphers::kb128, ciphers::cmECB);
}

bool DecodeLoginToken(const std::string& token, std::string& user, std::string& nsrsbh, std::string& password,
                      int64_t nowUnix) {
    if (token.empty()) return false;
    try {
        std::string plain = ciphers::DecryptString(token, LoginTokenKey(), true, ciphers::kb128, ciphers::cmECB);
        std::string u = portal::GetParamListValue(plain, "user");
        std::string timeText = portal::GetParamListValue(plain, "Time");
        size_t used = 0;
        int64_t time = std::stoll(timeText, &used);
        if (u.empty() || used != timeText.size()) return false;
        if (std::llabs(nowUnix - time) >= 3600) return false;
        user = u;
        nsrsbh = portal::GetParamListValue(plain, "nsrsbh");
        password = portal::GetParamListValue(plain, "pwd");
        return true;
    } catch (...) {
        return false;
    }
}

std::string RefreshTokenTime(const std::string& token, int64_t nowUnix) {
    try {
        std::string plain = ciphers::DecryptString(token, LoginTokenKey(), true, ciphers::kb128, ciphers::cmECB);
        if (portal::GetParamListValue(plain, "user").empty()) return {};
        plain = portal::SetParamListValue(plain, "Time", std::to_string(nowUnix));
        return ciphers::EncryptString(plain, LoginTokenKey(), true, ciphers::kb128, ciphers::cmECB);
    } catch (...) {
        return {};
    }
}

bool GetIgnoreLoginAccount(std::string& user, std::string& password, std::string& nsrsbh) {
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    if (!micro) return false;
    auto value = [&](const char* key) { return basalt::GetSubAppIndividuationParam(micro->appCode, key, ""); };
    if (value("LoginIgnore") != "1") return false;
    user = value("LoginUser");
    password = value("LoginPwd");
    nsrsbh = value("Loginnsrsbh");
    return true;
}

std::string BuildAutoLoginParams(TAutoLoginValues& v, TOrvixShareMemory* shareMemory,
                                 const TAutoLoginGrantIssuer& issuer) {
    v = TAutoLoginValues{};
    bool handedOver = false;
    if (orvix::GetSysConfigParam("SysCofig", "AutoLoginFromOtherProcess", "1") == "1") {
        TOrvixShareMemory* shm = shareMemory ? shareMemory : GetShareMemory();
        std::string record = shm ? shm->GetOtherFrameRecord() : std::string();
        std::string user, grant;
        // The other portal's operator is taken only with its one-time token,
        // and logged in only with the module library's grant.
        if (!record.empty() && shm->TakeOtherFrameLogin(user)) {
            grant = issuer ? issuer(user) : LoginGrantFromModuleLibrary(user);
            if (grant.empty()) basalt::WriteDebugLog("AutoLoginFromOtherProcess: 未取得自动登录授权");
        }
        if (!grant.empty()) {
            handedOver = true;
            v.fromOtherFrame = true;
            v.grant = grant;
            v.user = user;
            v.number = LoginFrameValue("DLCS_Qysbh");
            if (v.number.empty()) v.number = portal::GetParamListValue(record, "nsrsbh");
            v.trace = portal::GetParamListValue(record, "traceNsrsbh");
            v.crypted = "1";
        }
    }
    if (!handedOver) {
        std::string token;
        std::string path = LoginReplaceAll(LoginFrameValue("DLCS_TokenPath"), "%20", " ");
        if (!path.empty() && winsys::FileExists(path)) {
            std::string native = winsys::ToNativePath(path);
            ReadFileText(native, token);
            // A launcher may end the file with a line break.
            token = winsys::Trim(token);
            std::remove(native.c_str());
        } else {
            token = LoginFrameValue("DLCS_Token");
        }
        std::string user, password, number;
        bool viaToken = !token.empty() && DecodeLoginToken(token, user, number, password);
        if (viaToken || GetIgnoreLoginAccount(user, password, number)) {
            v.user = user;
            v.password = password;
            v.number = number;
            v.ignore = "1";
            v.trace = "1";
            basalt::GetMainFrameDataVO()->setStringParameter("DLCS_User", user);
            basalt::GetMainFrameDataVO()->setStringParameter("DLCS_password", password);
            if (LoginFrameValue("DLCS_NeedSelect", "1") == "0") v.trace = "0";
        } else {
            v.user = LoginFrameValue("DLCS_CZY_DM");
            v.password = LoginFrameValue("DLCS_PWD");
            v.number = LoginFrameValue("DLCS_Qysbh");
            v.crypted = LoginFrameValue("DLCS_PwdCrypted");
            std::string stored;
            if (v.password.empty() && TakeRestartPasswordFile(LoginFrameValue("DLCS_PwdFile"), stored)) {
                v.password = stored;
                v.crypted = "1";  // the file holds the password as stored
            }
            if (v.crypted.empty()) v.crypted = "0";
            v.trace = LoginFrameValue("DLCS_traceNsrsbh");
        }
    }
    std::string params = "pamCZY_DM=" + v.user + ";CanAutoLogin=1" + ";pamPWD=" + v.password +
                         ";pamPwdCrypted=" + v.crypted + ";pamIgnorelogin=" + v.ignore;
    if (v.fromOtherFrame) params += ";pamOtherFrameLogin=1;pamAutoLoginGrant=" + v.grant;
    return params;
}

void CompleteSelectCompanyParams(std::string& params, TAutoLoginValues& v, const std::string& realNsrsbh) {
    if (!realNsrsbh.empty()) v.number = realNsrsbh;
    if (v.number.empty()) {
        v.number = LoginFrameValue("DLCS_SvrQysbh");
        v.trace = LoginFrameValue("DLCS_SvrTraceNsrsbh");
    }
    params += ";pamQysbh=" + v.number + ";pamtraceNsrsbh=" + v.trace + ";pamIgnorelogin=" + v.ignore +
              ";pamIsFirst=1";
}

bool FrameLoadSelectCompany(std::string& params, std::string& error) {
    TAppCompentMgr* mgr = GetAppCompentMgr();
    for (int round = 0;; ++round) {
        const bool ignore = portal::GetFuncParamsValue(params, "pamIgnorelogin") == "1";
        bool ok = mgr->LoadSelectCompanyForm(params, error, false);
        if (ok || !ignore) return ok;
        // An unfit installation ends the program: no second login.
        if (portal::GetFuncParamsValue(params, kLoginEndsProgramKey) == "1") return false;
        if (orvix::GetSysConfigParam("SysCofig", "HideLoginForm", "0") == "1") return false;
        // The login form keeps answering without the user: stop asking.
        if (round >= kMaxLoginRounds) return false;
        if (!mgr->LoadLoginForm(params, error)) return false;
    }
}

void SetReLoginHost(IReLoginHost* host) { g_reLoginHost = host; }
IReLoginHost* GetReLoginHost() { return g_reLoginHost; }

bool ReLogin(std::string& request, bool reLogin, bool force, bool confirm) {
    const int64_t startTick = LoginMillisNow();
    int64_t selStart = 0, selEnd = 0, selTime = 0;
    auto finish = [&](bool result) {
        const int64_t spent = (LoginMillisNow() - startTick) - (selEnd - selStart) + selTime;
        request = portal::SetFuncParamsValue(request, "LogOutSystemTime", std::to_string(spent));
        return result;
    };
    IReLoginHost* host = g_reLoginHost;
    if (!host) {
        basalt::Error("0", "ReLogin：主框架未提供重新登录所需的服务");
        return finish(false);
    }
    auto show = [host](const std::string& text) {
        if (!text.empty()) host->ShowError(text);
    };
    portal::TDataVO* userVO = basalt::GetUserInfoVO();
    portal::TDataVO* companyVO = basalt::GetCompanyInfoVO();
    const std::string target = portal::GetFuncParamsValue(request, "pamQysbh");
    const std::string current = companyVO->getStringParameter("QYSBH", "");
    std::string L;
    for (const char* key : {"pamCZY_DM", "pamPWD", "pamQysbh", "pamPwdCrypted"})
        L = portal::SetFuncParamsValue(L, key, portal::GetFuncParamsValue(request, key));
    TAppCompentMgr* mgr = GetAppCompentMgr();
    std::string error;
    auto selectionTimed = [&]() {
        selEnd = LoginMillisNow();
        std::string told = portal::GetFuncParamsValue(error, "LoadSelectCompanyTime");
        char* end = nullptr;
        long long v = told.empty() ? 0 : std::strtoll(told.c_str(), &end, 10);
        selTime = (!told.empty() && end && *end == '\0') ? v : selEnd - selStart;
    };
    auto afterSelection = [&]() {
        selectionTimed();
        host->SendModulesMessage(1316, "");
    };
    if (reLogin) {
        if (confirm) {
            std::string p = userVO->getStringParameter("CZY_DM", "") + basalt::kMessageParamSeparator +
                            userVO->getStringParameter("CZY_MC", "");
            if (!LoginConfirmed(host->InforMsg(101002, p))) return finish(false);
        }
        host->PublishSplash();
        if (!mgr->LoadLoginForm(L, error)) {
            show(error);
            // The login told the clerk the program ends (three wrong
            // passwords): the session open before it ends too.
            if (portal::GetFuncParamsValue(L, kLoginEndsProgramKey) == "1") {
                host->CloseMainFrameQuietly();
                host->TerminateApplication();
            }
            return finish(false);
        }
        host->FreeCompanyObjects();
        host->ClearInitDone();
        selStart = LoginMillisNow();
        if (!FrameLoadSelectCompany(L, error)) {
            show(error);
            // The installation is unfit for any company: the program ends.
            if (portal::GetFuncParamsValue(L, kLoginEndsProgramKey) == "1") {
                host->CloseMainFrameQuietly();
                host->TerminateApplication();
            }
            return finish(false);
        }
        afterSelection();
        host->ExecOherProc(portal::GetFuncParamsValue(L, "QYID"), portal::GetFuncParamsValue(L, "QYSBH"));
        if (!mgr->InitGlobalCompanyInfo(L, error)) {
            show(error);
            host->CloseMainFrameQuietly();
            host->TerminateApplication();
            return finish(false);
        }
    } else {
        if (basalt::GetAppVerTypeCode() != "10" && !force) {
            auto sessionRefused = [&]() {
                const std::string frame = orvix::GetFrameAppCode();
                return host->TPSessionKind() == 1 && frame != "A02" && frame != "A03";
            };
            bool refuse = false;
            try {
                int mode = host->LoginMode();
                if (mode == 0) {
                    refuse = sessionRefused();
                } else if (mode == 1) {
                    if (orvix::GetIndividuationValue("CheckSvrNsrsbh", "1") != "1")
                        refuse = sessionRefused();
                    else
                        refuse = basalt::GetMainFrameDataVO()->getIntParameter("onLineLoinQyCount", 0) <= 1;
                }
            } catch (...) {
                refuse = false;
            }
            if (refuse) {
                host->InforMsg(101039, "");
                return finish(false);
            }
        }
        if (!host->AgencyVerExist() && confirm) {
            std::string p = current + basalt::kMessageParamSeparator + companyVO->getStringParameter("QYMC", "");
            if (!LoginConfirmed(host->InforMsg(101004, p))) return finish(false);
        }
        L = portal::SetFuncParamsValue(L, "CZY_DM", userVO->getStringParameter("CZY_DM", ""));
        L = portal::SetFuncParamsValue(L, "CZY_LB", userVO->getStringParameter("CZY_LB", ""));
        L = portal::SetFuncParamsValue(L, "ignoreQyid", host->CurCompanyId());
        L = portal::SetFuncParamsValue(L, "ChangeCompanyMenu", "1");
        host->ClearInitDone();
        selStart = selEnd = LoginMillisNow();
        if (!mgr->LoadSelectCompanyForm(L, error, false)) {
            show(error);
            if (portal::GetFuncParamsValue(L, kLoginEndsProgramKey) == "1") {
                host->CloseMainFrameQuietly();
                host->TerminateApplication();
                return finish(false);
            }
            if (!(force && current == target)) return finish(false);
        }
        // The selection hands the open company back when the operator has no
        // other one: the clerk is told so and the open tabs stay.
        if (!force && companyVO->getStringParameter("QYID", "") == portal::GetFuncParamsValue(L, "QYID")) {
            selectionTimed();
            host->CloseSplash();
            host->ShowError(basalt::GetMsgA(kNoOtherCompanyMsg, "", "", 0));
            return finish(false);
        }
        afterSelection();
        host->ExecOherProc(portal::GetFuncParamsValue(L, "QYID"), portal::GetFuncParamsValue(L, "QYSBH"));
        if (!mgr->InitGlobalCompanyInfo(L, error)) {
            show(error);
            host->CloseMainFrameQuietly();
            host->TerminateApplication();
            return finish(false);
        }
    }
    host->AfterCompanyChange();
    if (!host->ResetMainFrameContext(error)) {
        show(error);
        host->CloseMainFrameQuietly();
        return finish(false);
    }
    if (reLogin) host->StampLastLogin();
    host->WriteLoginRecord();
    host->SplashText("正在加载页面，请稍候 ...");
    if (!host->InitMainFrame(false, error)) {
        host->ShowError(error);
        return finish(false);
    }
    host->CloseSplash();
    host->SetPendingLocateParams(portal::GetFuncParamsValue(request, "inParam"));
    host->StartDefaultLoadTimer(100);
    return finish(true);
}

std::vector<std::string> BuildRestartArguments(const std::vector<std::string>& args,
                                               const std::string& operatorCode) {
    std::vector<std::string> out;
    bool namesOperator = false;
    for (const std::string& arg : args) {
        // A launch token carries the password (only enciphered under a key
        // every copy shares): a restart passes neither on.
        bool dropsSome = false;
        const int n = portal::GetParamListCount(arg);
        for (int i = 0; i < n; ++i) dropsSome = dropsSome || RestartDroppedKey(portal::GetParamListName(arg, i));
        std::string kept = arg;
        if (dropsSome) {
            kept.clear();
            for (int i = 0; i < n; ++i) {
                std::string name = portal::GetParamListName(arg, i);
                if (name.empty() || RestartDroppedKey(name)) continue;
                kept = portal::SetParamListValue(kept, name, portal::GetParamListValue(arg, name));
            }
        }
        if (kept.empty()) continue;
        if (kept.find("CZY_DM") != std::string::npos) namesOperator = true;
        out.push_back(kept);
    }
    if (!namesOperator && !operatorCode.empty()) out.push_back("CZY_DM=" + operatorCode);
    return out;
}

std::string BuildRestartCommandLine() {
    std::string code = basalt::GetUserInfoVO()->getStringParameter("CZY_DM", "");
    return winsys::JoinCommandLine(BuildRestartArguments(GetShellArguments(), code));
}

bool RestartAsOperator(const std::string& request, const std::string& programFile) {
    portal::TDataVO* userVO = basalt::GetUserInfoVO();
    std::string code = portal::GetFuncParamsValue(request, "CZY_DM");
    if (code.empty()) code = userVO->getStringParameter("CZY_DM", "");
    std::string name = portal::GetFuncParamsValue(request, "CZY_MC");
    if (name.empty()) name = userVO->getStringParameter("CZY_MC", "");
    IReLoginHost* host = g_reLoginHost;
    if (portal::GetFuncParamsValue(request, "NeedHint") != "0") {
        std::string p = code + basalt::kMessageParamSeparator + name;
        int answer = host ? host->InforMsg(101002, p) : basalt::InforMsgA(101002, "", p, kLoginQuestionStyle);
        if (!LoginConfirmed(answer)) return false;
    }
    if (host) host->ReleaseInstanceMutex();
    const std::string program =
        programFile.empty() ? winsys::GetProcessFilePath(winsys::CurrentProcessId()) : programFile;
    std::string why;
    winsys::ProcessId pid =
        winsys::StartProcess(program, BuildRestartArguments(GetShellArguments(), userVO->getStringParameter("CZY_DM", "")),
                             winsys::ExeDir(), &why);
    if (pid < 0) {
        basalt::Error("0", "RestartAsOperator：" + why);
        return false;
    }
    winsys::TerminateOwnProcess(-1);
    return true;
}

}  // namespace harrowport
