// The start-up step routines of the shell.
#include "portal/shell/app/startup_steps.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/portal_side.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/date_time.h"
#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/scrambler.h"
#include "portal/netkit/proxy_settings.h"
#include "portal/shell/dbconfig/dbc_change_service.h"
#include "portal/shell/deploy/deploy_tavrin_store.h"
#include "portal/shell/eventbus/core_shared.h"
#include "portal/shell/eventbus/framework_debug_log.h"
#include "portal/shell/nettime/net_time_service.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/pubroutines/shell_files.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/startprogs/startup_apps.h"

namespace harrowport {
namespace {

namespace fs = std::filesystem;

std::atomic<int> g_stepsProcessId{0};
std::string g_stepsShellTempDir;

std::mutex g_stepsHookMutex;
std::function<void(const std::string&)> g_stepsIconSink;
std::function<void(const std::string&)> g_stepsInfoPresenter;
std::function<int(const std::string&)> g_stepsConfirmPresenter;
std::function<void()> g_stepsShutdownHandler;
std::atomic<bool> g_stepsShutdownRequested{false};
std::atomic<bool> g_stepsRefused{false};

bool StepsIsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(winsys::ToNativePath(path), ec);
}

std::string StepsWithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

// The micro portal's application code; empty without a record.
std::string StepsMicroPortalCode() {
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    return micro ? micro->appCode : std::string();
}

bool StepsTryIcon(const std::string& folder, const std::string& name, std::string& found) {
    if (name.empty() || folder.empty()) return false;
    std::string candidate = winsys::ToNativePath(StepsWithSlash(folder) + name);
    if (!StepsIsFile(candidate)) return false;
    found = candidate;
    return true;
}

}  // namespace

bool AllowWindowMessage(unsigned /*message*/, bool /*allow*/) { return false; }

int FrameProcessId() { return g_stepsProcessId.load(); }

void DetectTavrinDevice() {
    // Both run-time libraries answer "on the device" from this one check, so
    // the modules asking either of them agree.
    auto settle = [](int generation) {
        orvix::SetTavrinGeneration(generation);
        basalt::SetTavrinGeneration(generation);
    };
    // Only an installation configured with a device folder asks its library.
    if (deploy::ConfiguredTavrinDeviceFolder().empty()) return settle(0);
    const deploy::TTavrinGuardLookup guard = deploy::MakeTavrinGuardLookup();
    auto inserted = reinterpret_cast<int (*)()>(guard("TavrinIsInsert"));
    if (!inserted || inserted() != 1) return settle(0);
    auto fifth = reinterpret_cast<int (*)()>(guard("GetTavrin5Sign"));
    settle(fifth && fifth() == 1 ? 5 : 4);
    LogDebugText("程序运行于Tavrin设备");
}

bool SystemInit_GlobalParam() {
    g_stepsProcessId = static_cast<int>(::getpid());
    orvix::SetDebug(orvix::GetOrvixStaticParam("debug", "0") == "1");
    ResetTimeConsume("0 startup.......", true);
    // The command line may carry a password or a token: only the masked form is logged.
    ResetTimeConsume("1 CmdLine:[" + MaskedCommandLine(GetShellArguments()) + "].......", true);
    // The start parameters (operator, password, company, launch token, silent
    // mode, hand-over to a running copy) become the "DLCS_" values the later
    // steps read.
    LoadDLCSParams("", false);
    GetShellTempDir(g_stepsShellTempDir);

    std::string frameCode;
    GetCmdLineParam("FrameCode", frameCode);
    orvix::SetFrameAppCode(frameCode);
    ResetTimeConsume("1 gsFrameAppCode:[" + frameCode + "].......", true);
    if (frameCode != "A01" && frameCode != "A02" && frameCode != "A03") return false;
    DetectTavrinDevice();

    EnsureUserConfigFile();

    LogDebugText("begin Load Hexmoor .");
    const std::string appPath = orvix::GetAppPath();
    // An installation that ships no core library runs on the shell's own core.
    std::string coreFile = winsys::FindModuleFile("Hexmoor.dll", appPath);
    if (!coreFile.empty() && winsys::FileExists(coreFile))
        InitializeCoreLibrary(appPath, coreFile);
    else
        InitializeOwnCore(appPath);
    LoadCoreConfiguration("ApplicationInitialize.xml");
    LogDebugText("End Load Hexmoor .");
    return true;
}

void EnsureUserConfigFile() {
    try {
        const std::string real = orvix::GetRealFrameCode();
        const std::string folder = winsys::ToNativePath(orvix::GetAppPath() + "AppComs/Main/");
        const std::string target = folder + "UserConfig_" + real + ".ini";
        std::string source = folder + "DefaultUserConfig_" + real + ".ini";
        if (real == "A03" && StepsIsFile(folder + "UserConfig_A02.ini")) source = folder + "UserConfig_A02.ini";
        std::error_code ec;
        if (fs::exists(target, ec)) return;
        fs::create_directories(folder, ec);
        fs::copy_file(source, target, fs::copy_options::skip_existing, ec);
    } catch (...) {
    }
}

void initNetTime() {
    netkit::TProxyInfor info = netkit::GetProxyInfor(netkit::kPortalProxySection, "");
    TNetTimeProxy proxy;
    proxy.enabled = info.ProxyEnable ? "1" : "0";
    proxy.mode = std::to_string(info.ProxyMode);
    proxy.server = info.ProxyServer;
    proxy.port = std::to_string(info.ProxyPort);
    proxy.user = info.ProxyUser;
    proxy.password = info.ProxyPassword;
    TTimerSverice& service = TimerService(orvix::GetAppPath(), false);
    service.SetProxyInfo(&proxy);
    service.SetNoWait(true);
    service.SetOnServerTime(OnServerTimeReceived);
    // The login compares the local date with the server's; with no answer there is nothing to compare.
    basalt::SetServerTimeReader([] {
        TTimerSverice& s = TimerService(orvix::GetAppPath(), false);
        return s.Answered() ? static_cast<double>(s.GetServerTime()) : 0.0;
    });
    service.initNetServTime(true);
}

void OnServerTimeReceived(const std::string& url, portal::TDateTime time) {
    portal::TDataVO* bag = basalt::GetMainFrameDataVO();
    bag->setDateTimeParameter("Now", time);
    bag->setIntParameter("BeginTick", static_cast<int32_t>(NetTimeTickCount()));
    char stamp[64];
    {
        int y, mo, d;
        portal::DecodeDate(time, y, mo, d);
        double fraction = time - std::floor(time);
        long long msOfDay = std::llround(fraction * 86400000.0) % 86400000LL;
        int h = static_cast<int>(msOfDay / 3600000), mi = static_cast<int>(msOfDay / 60000 % 60),
            s = static_cast<int>(msOfDay / 1000 % 60), ms = static_cast<int>(msOfDay % 1000);
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d %03d", y, mo, d, h, mi, s, ms);
    }
    LogDebugText(std::string("Recive SaveServerTime Event: Now:") + stamp + ";Server URL:" + url);
    TServerDateCheck check =
        CheckServerDate(orvix::GetIndividuationValue("checkServerTime", "1"), time, NetTimeLocalNow());
    if (!check.mustEnd) return;
    RefuseToRun(check.message);
    // Ends through the normal shut-down, so temporary folders, connections
    // and the log are closed as on every other end.
    RequestShutdown("server date differs from the local date");
}

bool CheckOutsideExeCall() {
    if (orvix::GetSysConfigParam("individuation", "Check3rdExeCall", "0") != "1") return false;
    const std::string name = orvix::GetSysConfigParam("individuation", "3rdExeName", "");
    const std::string appPath = orvix::GetAppPath();
    if (StepsIsFile(appPath + name)) return true;
    return StepsIsFile(appPath + "../" + name);
}

namespace {
std::function<std::vector<TStartupSubAppDb>()> g_stepsDbRecords;
}

void ChangeDBC(const std::vector<std::string>* codes, bool copyDatabases) {
    if (!orvix::ISRunAtTavrin()) return;
    LogDebugText("begin TAppInitFrame.ChangeDBC ");
    try {
        std::vector<std::string> list;
        if (codes) {
            list = *codes;
        } else {
            list = basalt::GetALLSubAppCodeList();
            if (const basalt::SubAppInfo* main = basalt::GetMainFrameInfo()) list.push_back(main->appCode);
        }
        const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
        const std::string userRoot = basalt::GetSubAppUserPath(main ? main->appCode : std::string());
        std::vector<TStartupSubAppDb> records;
        {
            std::lock_guard<std::mutex> lock(g_stepsHookMutex);
            if (g_stepsDbRecords) records = g_stepsDbRecords();
        }
        for (const std::string& code : list) {
            const basalt::SubAppInfo* info = basalt::GetpSubAppInfo(code);
            if (!info) continue;
            std::string connFile;
            for (const auto& r : records)
                if (winsys::AsciiUpper(r.appCode) == winsys::AsciiUpper(code)) connFile = r.dbConnFile;
            const std::string relative = StepsWithSlash(winsys::ToNativePath(info->rootPath));
            TDBCChangeService service;
            service.SetNewRootPath(StepsWithSlash(userRoot) + relative);
            service.SetSourceRootPath(orvix::GetAppPath() + relative);
            service.SetConfigFile(orvix::GetAppPath() + relative + connFile);
            service.SetCopyDatabase(copyDatabases);
            if (!service.ChangeDBC())
                LogDebugText("subApp:[" + code + "] change dbc Fail!. LastErr:[" + service.LastError() + "]");
        }
    } catch (const std::exception& e) {
        LogDebugText(std::string("TAppInitFrame.ChangeDBC err :") + e.what());
    }
    LogDebugText("end TAppInitFrame.ChangeDBC");
}

void SetChangeDbcRecords(std::function<std::vector<TStartupSubAppDb>()> source) {
    std::lock_guard<std::mutex> lock(g_stepsHookMutex);
    g_stepsDbRecords = std::move(source);
}

bool IsChineseEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return std::string(v).rfind("zh", 0) == 0;
    }
    return false;
}

std::string DoChangeAppIcon() {
    std::string found;
    const std::string appPath = orvix::GetAppPath();
    const std::string micro = StepsMicroPortalCode();
    const std::string microFolder = micro.empty() ? std::string() : basalt::GetSubAppPath(micro);
    const std::string skinIcon = orvix::GetCustomSkinConfigParam("logoico", "");
    bool ok = StepsTryIcon(microFolder, skinIcon, found) || StepsTryIcon(appPath, skinIcon, found);
    if (!ok && !micro.empty())
        ok = StepsTryIcon(microFolder, basalt::GetSubAppSysConfigParam(micro, "SysCofig", "logoico", ""), found);
    if (!ok) ok = StepsTryIcon(appPath, orvix::GetIndividuationValue("appIco", ""), found);
    if (!ok) ok = StepsTryIcon(appPath, orvix::GetSysConfigParam("SysCofig", "logoico", ""), found);
    if (!ok) return {};
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(g_stepsHookMutex);
        sink = g_stepsIconSink;
    }
    try {
        if (sink) sink(found);
    } catch (...) {
    }
    return found;
}

void SetAppIconSink(std::function<void(const std::string& file)> sink) {
    std::lock_guard<std::mutex> lock(g_stepsHookMutex);
    g_stepsIconSink = std::move(sink);
}

std::vector<std::string> ProxyMigrationTargets() {
    return {winsys::ToNativePath(orvix::GetAppPath() + "AppComs/Main/UserConfig.ini"),
            basalt::GetSubAppUserConfigFile("")};
}

void MigrateProxySettings() {
    const std::vector<std::string> targets = ProxyMigrationTargets();
    const std::string common = netkit::GetCommonProxycfgfile();
    if (!StepsIsFile(common)) {
        for (const auto& t : targets) winsys::IniFile(t).EraseSection("NetWork");
        return;
    }
    for (const auto& t : targets) winsys::ForceDirectories(winsys::ExtractFileDir(t));
    winsys::IniFile source(common);
    for (const std::string& key : source.ReadSection("NetWork")) {
        std::string value = source.ReadString("NetWork", key, "");
        if (winsys::AsciiUpper(key) == "PROXYPASSWORD") {
            if (!value.empty()) {
                try {
                    // The proxy file's AES form (its key is a setting), re-enciphered
                    // into the scrambled form the user configuration keeps.
                    std::string plain = ciphers::DecryptString(value, netkit::ProxyPasswordKey(), true, ciphers::kb128);
                    value = "(*)" + ciphers::ScrambleShortText(plain);
                } catch (...) {
                    value.clear();
                }
            }
            for (const auto& t : targets) winsys::IniFile(t).WriteString("NetWork", "ProxyPassword", value);
            continue;
        }
        for (const auto& t : targets) winsys::IniFile(t).WriteString("NetWork", key, value);
    }
}

bool ShutdownRequested() { return g_stepsShutdownRequested.load(); }

void RequestShutdown(const std::string& reason) {
    bool first = !g_stepsShutdownRequested.exchange(true);
    if (first) LogDebugText("Harrowport.RequestShutdown:" + reason);
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(g_stepsHookMutex);
        handler = g_stepsShutdownHandler;
    }
    if (first && handler) handler();
}

void SetShutdownRequestHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(g_stepsHookMutex);
    g_stepsShutdownHandler = std::move(handler);
}

void ResetShutdownRequest() { g_stepsShutdownRequested = false; }

void InfoMsgBox(const std::string& text) {
    LogDebugText("InfoMsgBox:" + text);
    std::function<void(const std::string&)> presenter;
    {
        std::lock_guard<std::mutex> lock(g_stepsHookMutex);
        presenter = g_stepsInfoPresenter;
    }
    if (presenter) presenter(text);
}

void SetInfoMsgBoxPresenter(std::function<void(const std::string& text)> presenter) {
    std::lock_guard<std::mutex> lock(g_stepsHookMutex);
    g_stepsInfoPresenter = std::move(presenter);
}

void RefuseToRun(const std::string& reason) {
    g_stepsRefused = true;
    // The terminal hears it first: the box waits for a click, and without a
    // display only the terminal tells.
    std::string line;
    for (char c : reason)
        if (c != '\r') line.push_back(c);
    std::fprintf(stderr, "Harrowport: %s\n", line.c_str());
    std::fflush(stderr);
    InfoMsgBox(reason);
}

int ProgramExitStatus() { return g_stepsRefused ? kRefusedExitStatus : 0; }

void ResetProgramExitStatus() { g_stepsRefused = false; }

}  // namespace harrowport

namespace harrowport {

int ConfirmMsgBox(const std::string& text) {
    LogDebugText("ConfirmMsgBox:" + text);
    std::function<int(const std::string&)> presenter;
    {
        std::lock_guard<std::mutex> lock(g_stepsHookMutex);
        presenter = g_stepsConfirmPresenter;
    }
    return presenter ? presenter(text) : 0;
}

void SetConfirmMsgBoxPresenter(std::function<int(const std::string& text)> presenter) {
    std::lock_guard<std::mutex> lock(g_stepsHookMutex);
    g_stepsConfirmPresenter = std::move(presenter);
}

}  // namespace harrowport
