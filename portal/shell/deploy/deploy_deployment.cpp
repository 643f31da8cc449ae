// Deployment of an offered sub-application: the status cache, the centre's
// details over verified TLS, download and MD5 check, and the stand-in
// installer started with an argument vector while its progress block is read.
#include "portal/shell/deploy/deploy_deployment.h"


#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "contracts/portal/tavrin_device.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/common/shell_utils.h"
#include "portal/netkit/ie_proxy.h"
#include "portal/netkit/proxy_settings.h"
#include "portal/shell/deploy/deploy_app_centre.h"
#include "portal/shell/deploy/deploy_download.h"
#include "portal/shell/deploy/deploy_share_mem.h"

namespace harrowport::deploy {

namespace {

struct DeployState {
    TDeployEnv env = DefaultDeployEnv();
    std::unique_ptr<TAppUrlsHelper> urls;
    std::unique_ptr<TAppUrlCenterHelper> centre;
};

DeployState& DeployGlobals() {
    static DeployState s;
    return s;
}

std::string DeployProgramFolder() {
    const auto& env = DeployGlobals().env;
    return env.programFolder.empty() ? winsys::InstallRoot() : env.programFolder;
}

std::vector<std::string> DeployUrlCandidates() {
    const auto& env = DeployGlobals().env;
    if (!env.urlListFiles.empty()) return env.urlListFiles;
    // The micro portal's own list comes first, the program folder's after it.
    std::vector<std::string> files;
    if (const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo(); mp && !mp->appCode.empty())
        files.push_back(winsys::JoinPath(basalt::GetSubAppPath(mp->appCode), "AppComs/YYZX/AppUrls.json"));
    const std::string own = winsys::JoinPath(DeployProgramFolder(), "AppComs/YYZX/AppUrls.json");
    if (files.empty() || files.front() != own) files.push_back(own);
    return files;
}

TAppUrlsHelper& DeployUrlsHelper() {
    auto& g = DeployGlobals();
    if (!g.urls) g.urls = std::make_unique<TAppUrlsHelper>(DeployUrlCandidates());
    return *g.urls;
}

TAppUrlCenterHelper& DeployCentreHelper() {
    auto& g = DeployGlobals();
    if (!g.centre) {
        g.centre = std::make_unique<TAppUrlCenterHelper>(DeployUrlCandidates(), g.env.areaCode, g.env.taxNumber,
                                                         g.env.appCenterTemplate, g.env.caFile);
        g.centre->splash = [](const std::string& text) {
            if (const auto& show = DeployGlobals().env.splash) show(text);
        };
        g.centre->company = [](std::string& area, std::string& tax) {
            if (const auto& current = DeployGlobals().env.currentCompany) current(area, tax);
        };
    }
    return *g.centre;
}

bool DeploySubAppKnown(const std::string& code) {
    const auto& env = DeployGlobals().env;
    if (env.isSubAppKnown) return env.isSubAppKnown(code);
    return basalt::GetpSubAppInfo(code) != nullptr;
}

void DeployInform(const std::string& text) {
    const auto& env = DeployGlobals().env;
    winsys::LogLine(winsys::LogLevel::Warn, text);
    if (env.inform) env.inform(text);
}

void DeploySplash(const std::string& text) {
    const auto& env = DeployGlobals().env;
    if (env.splash) env.splash(text);
}

std::string DeployFormat(const std::string& pattern, const std::string& a, const std::string& b = {}) {
    std::string out = pattern;
    auto p = out.find("%s");
    if (p != std::string::npos) out.replace(p, 2, a);
    p = out.find("%s", p == std::string::npos ? 0 : p + a.size());
    if (p != std::string::npos) out.replace(p, 2, b);
    return out;
}

// The buffer the device's package store answers into.
constexpr size_t kTavrinAppBufferBytes = portal::tavrin::kAppPackageBufferBytes;

netkit::THttpProxy DeployCentreProxy() {
    const auto info = netkit::GetProxyInfor(netkit::kPortalProxySection, DeployGlobals().env.portalProxyFile);
    return AppCentreProxy(info.ProxyEnable, info.ProxyMode, info.ProxyServer, info.ProxyPort, info.ProxyUser,
                          info.ProxyPassword);
}

netkit::THttpProxy DeployDownloadProxy() {
    const auto& env = DeployGlobals().env;
    if (env.downloadProxy) return *env.downloadProxy;
    std::string text, host, bypass;
    uint8_t automatic = 0;
    int port = 0;
    const int answer = netkit::GetIEProxy(text, host, bypass, automatic, port);
    return DownloadSystemProxy(answer, host, port, bypass);
}

// The splash text of an installer or download progress report.
class TDeploymentProcess {
public:
    explicit TDeploymentProcess(std::string name) : name_(std::move(name)) {}
    void ShowProgress(int phase, int state, int percent) {
        std::string text;
        if (state == 2 || state == 3) {
            if (phase == 1) text = "正在下载「" + name_ + "」 " + std::to_string(percent) + "%";
            if (phase == 2) text = "正在安装「" + name_ + "」 " + std::to_string(percent) + "%";
            if (phase == 3) text = "正往Tavrin添加「" + name_ + "」";
        }
        if (text == last_) return;
        last_ = text;
        if (!text.empty()) DeploySplash(text);
    }

private:
    std::string name_, last_;
};

}  // namespace

TDeployEnv DefaultDeployEnv() {
    TDeployEnv env;
    env.appCenterTemplate = orvix::GetSysConfigParam("SysCofig", "AppCenterURL", kAppCenterDefaultTemplate);
    env.debugMode = orvix::IsDebug();
    env.runAtTavrin = orvix::ISRunAtTavrin();
    return env;
}

void SetDeployEnv(TDeployEnv env) {
    auto& g = DeployGlobals();
    g.env = std::move(env);
    g.urls.reset();
    g.centre.reset();
    GetDeploymentStatusCache().Clear();
}

TDeployEnv& GetDeployEnv() { return DeployGlobals().env; }

TAppDeploymentStatus* TDeploymentStatusCache::GetStatus(const std::string& appCode) {
    for (auto& s : statuses_) {
        if (winsys::SameText(s->AppCode, appCode)) return s.get();
    }
    statuses_.push_back(CreateStatus(appCode));
    return statuses_.back().get();
}

std::unique_ptr<TAppDeploymentStatus> TDeploymentStatusCache::CreateStatus(const std::string& appCode) {
    auto s = std::make_unique<TAppDeploymentStatus>();
    s->AppCode = appCode;
    if (DeploySubAppKnown(appCode)) {
        if (auto* info = basalt::GetpSubAppInfo(appCode)) s->AppId = info->productCode;
        s->State = 2;
        return s;
    }
    std::string id;
    if (const auto* e = DeployUrlsHelper().FindByAppCode(appCode, id); e && !id.empty()) {
        s->AppId = id;
        s->Version = e->ver();
        s->State = 1;
        s->Source = 3;
        s->Entry = *e;
        std::string ver, md5, path;
        if (DeployGlobals().env.runAtTavrin && GetPackageFromTavrin(id, ver, md5, path) == 1 &&
            winsys::FileExists(path)) {
            s->Version = ver;
            s->Md5 = md5;
            s->Source = 2;
            s->PackagePath = path;
        }
    }
    return s;
}

bool TDeploymentStatusCache::PrepareDeployment(TAppDeploymentStatus& status, std::string& error) {
    auto& centre = DeployCentreHelper();
    centre.proxy = DeployCentreProxy();
    std::string id;
    const TJsonAppUrlsType* e = centre.FindByAppCode(status.AppCode, id);
    if (!e || id.empty()) {
        error = centre.LastError;
        return false;
    }
    status.AppId = id;
    status.Version = e->ver();
    status.State = 1;
    status.Source = 3;
    status.Entry = *e;
    status.PackagePath.clear();
    status.Md5 = e->md5();
    if (!DeployGlobals().env.runAtTavrin) return true;
    std::string devVersion, devMd5, devPath;
    if (GetPackageFromTavrin(id, devVersion, devMd5, devPath) != 1) return true;
    const std::string centreVersion = portal::NormalizeVersionText(status.Version);
    const std::string deviceVersion = portal::NormalizeVersionText(devVersion);
    if (!winsys::SameText(centreVersion, deviceVersion)) {
        winsys::LogLine(winsys::LogLevel::Info, "发现TavrinproductCode[" + id + "]内部版本号[" + deviceVersion +
                                                    "], 与应用中心版本号[" + centreVersion +
                                                    "]不一致, 将采用应用中心在线下载模式!");
    } else if (!winsys::SameText(devMd5, status.Md5)) {
        winsys::LogLine(winsys::LogLevel::Info, "发现TavrinproductCode[" + id + "]开放区文件Md5[" + devMd5 +
                                                    "], 与应用中心Md5[" + status.Md5 +
                                                    "]不一致, 将采用应用中心在线下载模式!");
    } else if (!winsys::FileExists(devPath)) {
        winsys::LogLine(winsys::LogLevel::Info, "未找到TavrinproductCode[" + id + "]对应的文件[" + devPath +
                                                    "]将采用应用中心在线下载模式!");
    } else {
        status.Version = devVersion;
        status.Source = 2;
        status.PackagePath = devPath;
    }
    return true;
}

netkit::THttpProxy AppCentreProxy(bool enabled, int mode, const std::string& host, int port,
                                   const std::string& user, const std::string& password) {
    netkit::THttpProxy p;
    if (!enabled || winsys::Trim(host).empty()) return p;
    if (mode == 0)
        p.kind = netkit::THttpProxy::Http;
    else if (mode == 1)
        p.kind = netkit::THttpProxy::Socks4;
    else if (mode == 2)
        p.kind = netkit::THttpProxy::Socks5;
    else
        return p;
    p.host = host;
    p.port = port > 0 ? port : 80;
    if (!winsys::Trim(user).empty()) {
        p.user = user;
        p.password = password;
        p.basicAuth = p.kind == netkit::THttpProxy::Http;
    }
    return p;
}

netkit::THttpProxy DownloadSystemProxy(int answer, const std::string& host, int port, const std::string& bypass) {
    netkit::THttpProxy p;
    if (answer != 0 || winsys::Trim(host).empty()) return p;
    p.kind = netkit::THttpProxy::Http;
    p.host = host;
    p.port = port > 0 ? port : 80;
    p.bypass = bypass;
    return p;
}

int GetPackageFromTavrin(const std::string& appId, std::string& version, std::string& md5, std::string& path) {
    const auto& env = DeployGlobals().env;
    winsys::LogLine(winsys::LogLevel::Debug, "GetPackageFromTavrin begin: " + appId);
    int result = 0;
    if (!env.tavrinExistApp) {
        winsys::LogLine(winsys::LogLevel::Warn, "GetPackageFromTavrin: 门户未提供Tavrin应用包接口");
    } else {
        std::string reply;
        result = env.tavrinExistApp(appId, reply);
        // The device answers into a buffer of agreed size: more is no answer.
        if (reply.size() >= kTavrinAppBufferBytes) result = 0;
        if (result == 1) {
            path = portal::GetParamListValue(reply, "AppPath");
            version = portal::GetParamListValue(reply, "AppVersion");
            md5 = portal::GetParamListValue(reply, "MD5");
        }
    }
    winsys::LogLine(winsys::LogLevel::Debug, "GetPackageFromTavrin end: result=" + std::to_string(result));
    return result;
}

bool SetPackageToTavrin(const std::string& appId, const std::string& version, const std::string& path) {
    const auto& env = DeployGlobals().env;
    winsys::LogLine(winsys::LogLevel::Debug, "SetPackageToTavrin begin: " + appId + " " + version + " " + path);
    std::string params = portal::SetParamListValue("", "AppId", appId);
    params = portal::SetParamListValue(params, "AppVersion", version);
    params = portal::SetParamListValue(params, "AppPath", path);
    int result = -1;
    if (params.size() >= kTavrinAppBufferBytes) {
        winsys::LogLine(winsys::LogLevel::Warn, "SetPackageToTavrin: 参数超长");
    } else if (!env.tavrinAddApp) {
        winsys::LogLine(winsys::LogLevel::Warn, "SetPackageToTavrin: 门户未提供Tavrin应用包接口");
    } else {
        result = env.tavrinAddApp(params);
    }
    winsys::LogLine(winsys::LogLevel::Debug, "SetPackageToTavrin end: result=" + std::to_string(result));
    return result == 0;
}

TDeploymentStatusCache& GetDeploymentStatusCache() {
    static TDeploymentStatusCache cache;
    return cache;
}

bool NeedAppTobeInstalled(const std::string& appCode) {
    auto* s = GetDeploymentStatusCache().GetStatus(appCode);
    return s && s->State == 1;
}

std::string MakeUniqueFileName(const std::string& folder, const std::string& name) {
    constexpr uint32_t kSpan = 32u * 32u * 32u * 32u * 32u;
    static const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    std::random_device rd;
    const uint32_t start = rd() % kSpan;
    uint32_t n = start;
    do {
        std::string prefix(5, '0');
        for (int i = 4, v = static_cast<int>(n); i >= 0; --i, v /= 32) prefix[i] = digits[v % 32];
        std::string candidate = winsys::JoinPath(folder, prefix + name);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) return candidate;
        n = (n + 1) % kSpan;
    } while (n != start);
    throw std::runtime_error("由于文件夹“" + folder + "”中文件过多，无法在其中创建文件");
}

std::string GetFileMD5Hex(const std::string& path) { return portal::GetFileMD5(path); }

TCustomDeployment::~TCustomDeployment() {
    if (!DeployGlobals().env.debugMode && !DownloadedPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(DownloadedPath, ec);
    }
}

void TCustomDeployment::FinalReport() {
    if (!OnProgress) return;
    if (StepState == 4) OnProgress(Phase, 4, 0);
    if (StepState == 3) OnProgress(Phase, 3, 100);
}

bool TCustomDeployment::PerformDownload() {
    Phase = 1;
    StepState = 1;
    bool ok = false;
    try {
        const std::string url = status_.Entry.url();
        if (url.empty()) {
            StepState = 4;
        } else {
            std::string path = url.substr(0, url.find_first_of("?#"));
            std::string fileName = path.substr(path.find_last_of('/') + 1);
            if (fileName.empty() || path.find("://") == std::string::npos ||
                path.find_last_of('/') < path.find("://") + 3) {
                ErrorText = "下载文件[" + url + "]不存在。";
                winsys::LogLine(winsys::LogLevel::Debug, ErrorText);
                StepState = 4;
            } else {
                const std::string folder = winsys::JoinPath(DeployProgramFolder(), "TempDeploy");
                winsys::ForceDirectories(folder);
                const std::string target = MakeUniqueFileName(folder, fileName);
                TISDownloadHelper dl;
                dl.caFile = DeployGlobals().env.caFile;
                dl.proxy = DeployDownloadProxy();
                auto& model = dl.EnsureUIModel();
                dl.OnStatus = [&](int q) {
                    StepState = q + 1;
                    if (!OnProgress) return;
                    // A size the server did not tell gives no percentage.
                    int percent = 0;
                    if (model.FileProgress.max > 0) {
                        percent = static_cast<int>(
                            std::min<int64_t>(100, model.FileProgress.position * 100 / model.FileProgress.max));
                    }
                    StepState = 2;
                    OnProgress(Phase, 2, percent);
                };
                dl.AddFile(url, target, 0);
                if (dl.DownloadFiles() != 0) {
                    ErrorText = model.StatusText;
                    StepState = 4;
                    std::error_code ec;
                    std::filesystem::remove(target, ec);
                } else {
                    StepState = 3;
                    const std::string md5 = GetFileMD5Hex(target);
                    if (md5.empty() || !winsys::SameText(md5, status_.Md5)) {
                        ErrorText = "下载文件[" + target + "]Md5校验失败。";
                        winsys::LogLine(winsys::LogLevel::Warn, "下载文件MD5:[" + md5 + "],服务端返回MD5:[" +
                                                                    status_.Md5 + "],File:[" + target + "]");
                        StepState = 4;
                        DownloadedPath = target;  // removed with the deployment object
                    } else {
                        DownloadedPath = target;
                        ok = true;
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        winsys::LogLine(winsys::LogLevel::Debug, std::string("PerformDownload Exception: [") + e.what() + "].");
        StepState = 4;
        ok = false;
    }
    FinalReport();
    return ok;
}

void TCustomDeployment::ReadSetupProgress(void* block) {
    auto* mem = static_cast<TShareMemoryFile*>(block);
    int64_t value = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(portal::GetParamListValue(mem->ReadText(), "Per")), value)) value = 0;
    if (value >= 0 && OnProgress) OnProgress(Phase, StepState, static_cast<int>(std::min<int64_t>(value, 100)));
}

bool TCustomDeployment::PerformSetup() {
    Phase = 2;
    StepState = 1;
    LastExitCode = -1;
    const std::string package = status_.Source == 2 ? status_.PackagePath : DownloadedPath;
    if (package.empty() || !winsys::FileExists(package)) {
        ErrorText = "安装包[" + package + "]不存在。";
        StepState = 4;
        FinalReport();
        return false;
    }
    const auto& env = DeployGlobals().env;
    const std::string folder = DeployProgramFolder();
    const std::string installer =
        env.installerProgram.empty() ? winsys::JoinPath(folder, "DeploySetup") : env.installerProgram;
    bool ok = false;
    try {
        TShareMemoryFile block(InnoSharedMemoryName(package), 1024);
        // Each setting is one argument: no path is ever pasted into a command line.
        std::vector<std::string> args{package};
        if (env.debugMode) {
            const std::string logFolder = winsys::JoinPath(folder, "Log");
            winsys::ForceDirectories(logFolder);
            std::string stem = winsys::ExtractFileName(package);
            stem = stem.substr(0, stem.rfind('.'));
            args.push_back("/Log=" + winsys::JoinPath(logFolder, stem + "_" +
                                                                     std::to_string(winsys::CurrentProcessId()) +
                                                                     ".log"));
        }
        if (env.runAtTavrin) args.push_back("/FromTavrin");
        args.push_back("/VERYSILENT");
        args.push_back("/DIR=" + folder);
        std::string error;
        winsys::ProcessId pid = winsys::StartProcess(installer, args, winsys::ExtractFileDir(installer), &error);
        if (pid < 0) {
            ErrorText = "[-1]" + error;
            winsys::LogLine(winsys::LogLevel::Debug,
                            "TCustomDeployment.WinInnoExecAndWait32 CreateProcess Failed: " + ErrorText);
            StepState = 4;
        } else {
            int code = -1;
            winsys::WaitStatus ws;
            // At most 100 ms between two looks at the block; a new value
            // the installer signals is shown at once.
            while ((ws = winsys::WaitProcess(pid, 0, &code)) == winsys::WaitStatus::Timeout) {
                block.WaitFor(100);
                StepState = 2;
                ReadSetupProgress(&block);
            }
            StepState = 2;
            ReadSetupProgress(&block);
            LastExitCode = ws == winsys::WaitStatus::Exited ? code : -1;
            winsys::LogLine(winsys::LogLevel::Debug,
                            "TCustomDeployment.WinInnoExecAndWait32 GetExitCodeProcess: ExitCode=" +
                                std::to_string(LastExitCode));
            // An installer that reports an error has not installed the application.
            if (LastExitCode != 0) {
                ErrorText = "安装程序退出码[" + std::to_string(LastExitCode) + "]";
                StepState = 4;
            } else {
                StepState = 3;
                ok = true;
            }
        }
    } catch (const std::exception& e) {
        ErrorText = e.what();
        StepState = 4;
    }
    FinalReport();
    return ok;
}

TTavrinDeployment::~TTavrinDeployment() {
    if (!DeployGlobals().env.debugMode && !CopyPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(CopyPath, ec);
    }
}

bool TTavrinDeployment::PerformSetup() {
    if (status_.Source == 2) {
        Phase = 2;
        StepState = 1;
        const std::string folder = winsys::JoinPath(DeployProgramFolder(), "TempDeploy");
        winsys::ForceDirectories(folder);
        std::string copy;
        try {
            copy = MakeUniqueFileName(folder, winsys::ExtractFileName(status_.PackagePath));
        } catch (const std::exception& e) {
            ErrorText = e.what();
        }
        if (copy.empty() || !CopyFileBlocks(status_.PackagePath, copy)) {
            if (ErrorText.empty()) ErrorText = "安装包[" + status_.PackagePath + "]复制失败。";
            if (!copy.empty()) CopyPath = copy;
            StepState = 4;
            FinalReport();
            return false;
        }
        CopyPath = copy;
        status_.PackagePath = copy;
        // The device's own word on its package is not proof: the copy must
        // carry the digest the centre gave over its verified connection.
        if (!winsys::SameText(GetFileMD5Hex(copy), status_.Md5)) {
            ErrorText = "安装包[" + copy + "]Md5校验失败。";
            StepState = 4;
            FinalReport();
            return false;
        }
    }
    if (!TCustomDeployment::PerformSetup()) return false;
    if (DeployGlobals().env.runAtTavrin && !DownloadedPath.empty() && winsys::FileExists(DownloadedPath)) {
        Phase = 3;
        StepState = 1;
        if (OnProgress) OnProgress(3, 2, 0);
        try {
            if (!SetPackageToTavrin(status_.AppId, status_.Version, DownloadedPath)) {
                winsys::LogLine(winsys::LogLevel::Warn,
                                "TavrinAddApp Failed: " + status_.AppId + ", " + DownloadedPath + ".");
                StepState = 4;
            } else {
                StepState = 3;
            }
        } catch (const std::exception& e) {
            winsys::LogLine(winsys::LogLevel::Debug, std::string("SetPackageToTavrin Exception: [") + e.what() + "].");
            StepState = 4;
        }
    }
    return true;
}

bool PerformDeployment(const std::string& appCode) {
    auto& cache = GetDeploymentStatusCache();
    TAppDeploymentStatus* s = cache.GetStatus(appCode);
    if (!s) return false;
    if (s->State == 0) {
        if (!DeploySubAppKnown(appCode)) return false;
        s->State = 2;
        return true;
    }
    if (s->State == 2) return true;
    std::string name = s->Entry.desc();
    std::string error;
    if (!cache.PrepareDeployment(*s, error)) {
        DeployInform(error.empty() ? "获取应用中心「" + name + "」相关信息失败，请重试或联系服务提供商。" : error);
        return false;
    }
    name = s->Entry.desc();
    const auto& env = DeployGlobals().env;
    if (s->Source == 3) {
        if (!env.confirm) {
            winsys::LogLine(winsys::LogLevel::Warn, "门户未提供确认框，未安装「" + name + "」");
            return false;
        }
        if (!env.confirm("您确定要下载并安装「" + name + "」吗？")) return false;
    }
    bool result = false;
    {
        std::unique_ptr<TCustomDeployment> owned;
        if (env.runAtTavrin)
            owned = std::make_unique<TTavrinDeployment>(*s);
        else
            owned = std::make_unique<TCustomDeployment>(*s);
        TCustomDeployment& deployment = *owned;
        TDeploymentProcess process(name);
        deployment.OnProgress = [&](int p, int st, int n) { process.ShowProgress(p, st, n); };
        if (s->Source == 3 && !deployment.PerformDownload()) {
            DeployInform(DeployFormat("下载「%s」失败：%s", name, deployment.ErrorText));
        } else if (!deployment.PerformSetup()) {
            DeployInform(DeployFormat("安装「%s」失败：%s", name, deployment.ErrorText));
        } else {
            s->State = 2;
            DeploySplash("正在初始化「" + name + "」");
            if (!env.initChangedSubApps) {
                winsys::LogLine(winsys::LogLevel::Warn, "门户未提供子应用加载，「" + name + "」已安装，重启后可用");
            } else if (env.initChangedSubApps(appCode)) {
                result = true;
            }
        }
        DeploySplash({});
    }
    return result;
}

}  // namespace harrowport::deploy
