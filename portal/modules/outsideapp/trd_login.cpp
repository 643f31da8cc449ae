// The outside-application logins.
#include "portal/modules/outsideapp/trd_login.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/des_text.h"
#include "portal/modules/ca/cert_services.h"
#include "portal/modules/outsideapp/credential_scrambler.h"
#include "portal/modules/outsideapp/excute_logon_step.h"
#include "portal/modules/outsideapp/trd_users.h"
#include "portal/modules/outsideapp/web_login_client.h"

namespace keelhub {

bool ShowPopupUser(bool editMode, TUserLoginparms& user, bool portalUserChoice, const T3rdPartConfig* config);

namespace {

std::string OperatorCode() {
    portal::TDataVO* vo = basalt::GetUserInfoVO();
    return vo ? vo->getStringParameter("CZY_DM", "") : std::string();
}

// The company key of the mapping rows.
std::string CompanyKey() {
    portal::TDataVO* vo = basalt::GetCompanyInfoVO();
    if (!vo) return {};
    const std::string key = vo->getStringParameter("QYSBH", "");
    return key.empty() ? vo->getStringParameter("NSRSBH", "") : key;
}

// A stored Windows path or a native one, as a native path.
std::string Native(const std::string& path) { return winsys::ToNativePath(path); }

bool HasDrive(const std::string& path) {
    return (path.size() > 1 && path[1] == ':') || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

// A secret text is overwritten before its memory is given back.
struct WipeOnExit {
    std::string& text;
    ~WipeOnExit() { std::fill(text.begin(), text.end(), '\0'); }
};

// The CA information of the application's certificate type for the
// company: whether there is any, and the key's password.
bool ReadCaInfo(const T3rdPartConfig& config, std::string& keyPassword) {
    keyPassword.clear();
    if (winsys::Trim(config.catype).empty()) return false;
    const std::string cfgFile = basalt::GetSubAppPath(config.code) + "AppComs\\crypt\\cryptConfig.xml";
    std::string answer;
    if (!QueryCryptInfo(cfgFile, config.catype, CompanyKey(), answer)) return false;
    TCryptInfo info;
    ParseCryptInfo(answer, info);
    keyPassword = info.EncKeyPwd;
    std::fill(answer.begin(), answer.end(), '\0');
    return !info.EncKeyPwd.empty() || !info.EncCertFile.empty();
}

// The outside user of the current operator; asks for one when none is
// stored, the application has login users and no CA logs in instead. False
// when asking was cancelled or the row could not be stored.
bool TakeOutsideUser(const T3rdPartConfig& config, TUserLoginparms& user, bool mayAsk) {
    const std::string company = CompanyKey();
    if (LoadOutsideUser(OperatorCode(), config.code, company, user) != 0 || !config.loginsetting || !mayAsk)
        return true;
    user = TUserLoginparms{};
    user.CZY_DM = OperatorCode();
    user.XT_DM = config.code;
    user.isDefault = true;
    basalt::CloseSplash();
    const auto& prompt = OutsideLoginHooks().promptUser;
    if (!prompt || !prompt(user, config)) return false;
    std::string error;
    if (!InsertMapping(user, company, error)) {
        basalt::WriteDebugLog("保存第三方系统用户失败：" + error);
        return false;
    }
    return true;
}

// The web login in the default browser: the site's key, then the address
// with the enciphered login text.
bool OpenSiteInBrowser(const T3rdPartConfig& config, const TUserLoginparms& user, std::string& message) {
    if (config.absolutepath) {
        // That form puts the password into the address as it stands.
        message = "[" + config.apppartname + "]的登录方式会在网址中明文传递密码，已停止登录。";
        return false;
    }
    TWebLoginClient client;
    client.url = config.entrypath;
    client.caFile = OutsideLoginHooks().caFile;
    std::string answer;
    if (client.Login(answer) != 0) {
        message = "网站无法连接，请检查网站设置是否正确。\r\n" + portal::GetFuncParamsValue(answer, "fkxx");
        return false;
    }
    const std::string address =
        WebLoginAddress(config.entrypath, user.A3RD_DM, user.A3RD_PWD, portal::GetFuncParamsValue(answer, "secretKey"));
    std::string error;
    if (!OutsideLoginHooks().openUrl || !OutsideLoginHooks().openUrl(address, error)) {
        message = "无法打开网站：" + error;
        return false;
    }
    WriteSearchLog(config.apppartname + " 已打开登录网址");
    return true;
}

// Visit type 20, web mode 0.
bool WebLogin(const T3rdPartConfig& config, std::string& message, bool& continueFlag) {
    std::string keyPassword;
    const WipeOnExit wipeKey{keyPassword};
    const bool hasCa = ReadCaInfo(config, keyPassword);
    TUserLoginparms user;
    if (!TakeOutsideUser(config, user, !hasCa)) return false;
    continueFlag = !config.bybrowser;
    if (config.bybrowser) return OpenSiteInBrowser(config, user, message);
    const std::string sub = config.code;
    const bool ok = basalt::SetSubAppUserConfigParam(sub, "3rdlogin", "username", ScrambleCredential(user.A3RD_DM)) &&
                    basalt::SetSubAppUserConfigParam(sub, "3rdlogin", "userpass", ScrambleCredential(user.A3RD_PWD)) &&
                    basalt::SetSubAppUserConfigParam(sub, "3rdlogin", "useca", hasCa ? "1" : "0");
    if (!ok) message = "无法写入子系统的用户配置。";
    return ok;
}

// Visit type 20, web mode other than 0: the portal's browser opens the
// configured address and runs the action's script.
bool PortalWebLogin(const T3rdPartConfig& config, std::string& out) {
    TUserLoginparms user;
    if (!TakeOutsideUser(config, user, true)) return false;
    const std::string subPath = winsys::ReplaceAll(basalt::GetSubAppPath(config.code), "\\", "/");
    auto fill = [&](std::string text, bool withPassword) {
        text = winsys::ReplaceAll(text, "%username%", user.A3RD_DM, true);
        if (withPassword) text = winsys::ReplaceAll(text, "%password%", user.A3RD_PWD, true);
        return winsys::ReplaceAll(text, "%subAppPath%", subPath, true);
    };
    std::string url = config.entrypath, script;
    if (config.HasWebLoginActions()) {
        const std::string action = fill(config.webActions.GetAction(user.loginMode), true);
        script = fill(config.webActions.GetScript(user.loginMode), true);
        const std::string actionUrl = config.webActions.GetUrl(user.loginMode);
        url = actionUrl.empty() ? url + action : actionUrl + action;
    }
    // The address travels and is logged as text: never with the password.
    if (winsys::AsciiLower(url).find("%password%") != std::string::npos) {
        out = portal::SetFuncParamsValue(out, "ResultMsgStr",
                                         "[" + config.apppartname + "]的登录地址含明文密码，已停止登录。");
        return false;
    }
    url = fill(url, false);
    out = portal::SetFuncParamsValue(out, "webmode", std::to_string(config.webmode));
    out = portal::SetFuncParamsValue(out, "appcaption", config.apppartname);
    out = portal::SetFuncParamsValue(out, "url", url);
    out = portal::SetFuncParamsValue(out, "script", script);
    return true;
}

// The login library of the application: only a file inside the
// installation folder. True when its routine answers true.
bool CallLoginLibrary(const T3rdPartConfig& config, const std::string& params) {
    std::string file = config.otherdll;
    if (!winsys::FileExists(file)) file = basalt::GetSubAppPath(config.code) + config.otherdll;
    if (!winsys::IsPathInside(Native(winsys::InstallRoot()), Native(file))) {
        basalt::WriteDebugLog("登录库不在安装目录中，未加载：" + config.otherdll);
        return false;
    }
    std::string error;
    winsys::ModuleHandle h = winsys::LoadModule(Native(file), &error);
    if (!h) {
        basalt::WriteDebugLog("登录库加载失败：" + error);
        return false;
    }
    using Fn = bool (*)(int, int, char**);
    Fn fn = winsys::GetExportAs<Fn>(h, config.otherfunc.c_str());
    bool ok = false;
    if (fn) {
        std::string buffer(500, '\0');
        std::copy_n(params.begin(), std::min<size_t>(params.size(), 499), buffer.begin());
        char* p = buffer.data();
        try {
            ok = fn(0, 0, &p);
        } catch (...) {
            ok = false;
        }
        std::fill(buffer.begin(), buffer.end(), '\0');
    }
    winsys::FreeModule(h);
    return ok;
}

std::unique_ptr<deskwin::Desktop> OpenDesktopFor(const T3rdPartConfig& config) {
    std::string error;
    const auto& open = OutsideLoginHooks().openDesktop;
    std::unique_ptr<deskwin::Desktop> desktop = open ? open(error) : nullptr;
    if (!desktop) WriteSearchLog(config.apppartname + " " + error);
    return desktop;
}

// A window of the program that shows it is logged in already: brought
// forward and told, and the login ends there.
bool AlreadyLoggedIn(deskwin::Desktop& desktop, const T3rdPartConfig& config) {
    for (const std::string& entry : config.tagWnds) {
        const size_t eq = entry.find('=');
        const std::string caption = entry.substr(0, eq);
        const std::string className = eq == std::string::npos ? std::string() : entry.substr(eq + 1);
        const deskwin::WindowId w = deskwin::FindWindow(desktop, className, caption);
        if (!w) continue;
        desktop.BringToFront(w);
        desktop.PostMessage(w, kLoggedInMessage, 0, 0);
        return true;
    }
    return false;
}

// PATH's entries, in order.
std::vector<std::string> PathEntries() {
    const char* value = std::getenv("PATH");
    std::vector<std::string> out;
    if (!value) return out;
    const std::string text = value;
    for (size_t start = 0; start <= text.size();) {
        const size_t sep = std::min(text.find(':', start), text.size());
        out.push_back(text.substr(start, sep - start));
        start = sep + 1;
    }
    return out;
}

std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Takes the folder off PATH; false when it was not on it.
bool RemoveFromPath(const std::string& folder) {
    const std::string wanted = WithoutTrailingSlash(folder);
    std::string kept;
    bool removed = false, first = true;
    for (const std::string& e : PathEntries()) {
        if (!e.empty() && WithoutTrailingSlash(e) == wanted) {
            removed = true;
            continue;
        }
        kept += (first ? "" : ":") + e;
        first = false;
    }
    if (removed) ::setenv("PATH", kept.c_str(), 1);
    return removed;
}

// Puts the folder at the end of PATH.
void AddToPath(const std::string& folder) {
    const char* value = std::getenv("PATH");
    const std::string text = value ? value : "";
    ::setenv("PATH", (text.empty() ? folder : text + ":" + folder).c_str(), 1);
}

// Starts the program that does not run yet; false with the message when it
// cannot be.
bool StartProgram(const T3rdPartConfig& config, const TUserLoginparms& user, bool oldPortal, std::string& message) {
    std::string program = config.entrypath, folder = config.startpath;
    if (!HasDrive(program) && config.absolutepath) program = IncludeBackslash(config.apppath) + program;
    if (!config.absolutepath) {
        program = basalt::GetSubAppPath(config.code) + program;
        if (!folder.empty()) folder = basalt::GetSubAppPath(config.code) + folder;
    }
    if (!winsys::FileExists(program)) {
        const std::string& name = config.apppartname;
        message = "启动系统[" + name + "]失败，可能有以下原因：\r\n1、如果[" + name +
                  "]未安装，请先安装后再次启动；\r\n2、程序启动路径不存在，请在系"
                  "统设置检查中重新设置。";
        basalt::InfoMsgBox(message);
        return false;
    }
    std::string params = config.runparams;
    // The old portal takes the operator from its parameters; its password
    // is never put on a command line, so it asks for it itself.
    if (oldPortal) params = "CZY_DM=" + user.A3RD_DM + ";" + params;
    std::string error;
    const std::string workDir = oldPortal ? folder : config.apppath;
    // The old portal must not find this installation's modules in place of
    // its own: their folder is off PATH while it starts.
    const std::string modules = oldPortal ? Native(basalt::GetAppPath() + "Modules") : std::string();
    const bool offPath = oldPortal && RemoveFromPath(modules);
    const int started = winsys::ShellExecute("open", Native(program), params, workDir.empty() ? "" : Native(workDir), &error);
    if (offPath) AddToPath(modules);
    if (started < 0) {
        message = "启动系统[" + config.apppartname + "]失败：" + error;
        return false;
    }
    return true;
}

// The desktop program.
bool DesktopLogin(const T3rdPartConfig& config, std::string& message) {
    const std::string exeName = winsys::AsciiLower(winsys::ExtractFileName(winsys::Trim(config.entrypath)));
    const bool oldPortal = exeName == "harbrook.exe";
    std::unique_ptr<deskwin::Desktop> desktop = OpenDesktopFor(config);
    if (desktop && AlreadyLoggedIn(*desktop, config)) return false;
    const TRunningProgram running = FindRunningProgram(desktop.get(), config.entrypath);
    if (running.mainWindow) {
        desktop->BringToFront(running.mainWindow);
        desktop->Restore(running.mainWindow);
    }
    desktop.reset();
    std::string keyPassword, lib;
    const WipeOnExit wipeKey{keyPassword}, wipeLib{lib};
    const bool hasCa = ReadCaInfo(config, keyPassword);
    TUserLoginparms user;
    if (!TakeOutsideUser(config, user, !hasCa)) return false;
    if (!running.running) {
        if (!StartProgram(config, user, oldPortal, message)) return false;
        if (!winsys::Trim(config.catype).empty() && hasCa) {
            lib = portal::SetFuncParamsValue(lib, "catype", config.catype);
            lib = portal::SetFuncParamsValue(lib, "keypass", keyPassword);
        }
        if (!config.otherdll.empty() && !config.otherfunc.empty()) {
            lib = portal::SetFuncParamsValue(lib, "username", user.A3RD_DM);
            lib = portal::SetFuncParamsValue(lib, "password", user.A3RD_PWD);
            return CallLoginLibrary(config, lib);
        }
    }
    if (config.loginsetting && !config.loginSteps.empty())
        TExcuteLogonStep::Start(portal::TOrvixThread::Create<TExcuteLogonStep>(
            true, config, user, running.running, OutsideLoginHooks().openDesktop));
    return true;
}

bool LoadConfig(std::string& params, T3rdPartConfig& config) {
    config.code = winsys::Trim(portal::GetFuncParamsValue(params, "AppCode"));
    std::string message;
    if (config.code.empty())
        message = "获取第三方集成系统编码出错。";
    else if (config.LoadByCode(message))
        return true;
    params = portal::SetFuncParamsValue(params, "ResultMsgStr", message);
    return false;
}

bool DefaultOpenUrl(const std::string& url, std::string& error) {
    return winsys::ShellExecute("open", url, "", "", &error) >= 0;
}

bool DefaultPrompt(TUserLoginparms& user, const T3rdPartConfig& config) {
    return ShowPopupUser(false, user, false, &config);
}

std::unique_ptr<deskwin::Desktop> DefaultOpenDesktop(std::string& error) { return deskwin::OpenDesktop(&error); }

}  // namespace

TOutsideLoginHooks& OutsideLoginHooks() {
    static TOutsideLoginHooks hooks{DefaultOpenUrl, DefaultPrompt, {}, DefaultOpenDesktop};
    return hooks;
}

std::string WebLoginAddress(const std::string& entry, const std::string& userCode, const std::string& password,
                            const std::string& secretKey) {
    const std::string login = ciphers::DesEncryptTextHex("userid=" + userCode + "&&password=" + password, secretKey);
    return entry + (entry.find('?') != std::string::npos ? "&loginStr=" : "?loginStr=") + login;
}

bool Login3rdPartSysExText(std::string& params) {
    T3rdPartConfig config;
    if (!LoadConfig(params, config)) return false;
    params = portal::SetFuncParamsValue(params, "visittype", std::to_string(config.visittype));
    if (config.visittype == 20 && config.webmode != 0) {
        std::string out;
        const bool ok = PortalWebLogin(config, out);
        params = out;
        return ok;
    }
    std::string message;
    bool ok = false, continueFlag = false;
    basalt::SplashStatus("正在打开，请稍候 ...");
    try {
        ok = config.visittype == 20 ? WebLogin(config, message, continueFlag) : DesktopLogin(config, message);
    } catch (const std::exception& e) {
        message = e.what();
        ok = false;
    }
    basalt::CloseSplash();
    if (ok && continueFlag) params = portal::SetFuncParamsValue(params, "continue", "1");
    params = portal::SetFuncParamsValue(params, "ResultMsgStr", message);
    return ok;
}

bool Login3rdPartSysText(std::string& params) {
    T3rdPartConfig config;
    if (!LoadConfig(params, config)) return false;
    std::string message;
    bool ok = false;
    try {
        ok = DesktopLogin(config, message);
    } catch (const std::exception& e) {
        message = e.what();
    }
    params = portal::SetFuncParamsValue(params, "ResultMsgStr", message);
    return ok;
}

bool RunExternalExeText(const std::string& params, std::string* error) {
    const std::string program = Native(
        winsys::ReplaceAll(portal::GetFuncParamsValue(params, "ExePath"), "%OrvixPath%", winsys::InstallRoot(), true));
    const std::string args = portal::GetFuncParamsValue(params, "CmdLine");
    bool allowed = winsys::IsPathInside(Native(winsys::InstallRoot()), program);
    std::vector<T3rdAppInfo> apps;
    std::string message;
    if (!allowed && Load3rdAppInfoList(apps, message))
        for (const T3rdAppInfo& a : apps) {
            T3rdPartConfig c;
            c.code = a.code;
            if (!c.LoadByCode(message)) continue;
            std::string configured = c.entrypath;
            if (!HasDrive(configured)) configured = IncludeBackslash(c.apppath) + configured;
            if (Native(configured) == program) allowed = true;
        }
    if (!allowed) {
        const std::string why = "未配置的程序不能启动：" + program;
        basalt::WriteDebugLog(why);
        if (error) *error = why;
        return false;
    }
    std::string err;
    const std::string folder = winsys::ExtractFileDir(program);
    if (winsys::SameText(portal::GetFuncParamsValue(params, "WaitForSingle"), "true")) {
        const winsys::ProcessId pid = winsys::StartProcess(program, winsys::SplitCommandLine(args), folder, &err);
        if (pid < 0) {
            basalt::WriteDebugLog("[" + err + "]");
            if (error) *error = err;
            return false;
        }
        winsys::WaitProcess(pid, -1);
        return true;
    }
    basalt::WriteDebugLog("ShellExecute:file:" + program);
    if (winsys::ShellExecute("open", program, args, folder, &err) < 0) {
        if (error) *error = err;
        return false;
    }
    return true;
}

}  // namespace keelhub
