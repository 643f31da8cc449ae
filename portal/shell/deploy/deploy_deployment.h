#pragma once
// Deployment of a sub-application that the application URL list offers but
// that is not installed: status cache, the centre query, download with MD5
// check, the silent installer run with its progress block, and the hooks the
// container and the user interface plug in.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/export.h"
#include "portal/netkit/http_client.h"
#include "portal/shell/deploy/deploy_app_urls.h"
#include "portal/shell/deploy/deploy_share_mem.h"

namespace harrowport::deploy {

// What the deployment needs from its surroundings. The default hooks that no
// one has wired fail with a logged "未提供" message instead of answering yes.
struct TDeployEnv {
    std::string programFolder;          // the installation folder (empty: winsys::InstallRoot())
    std::vector<std::string> urlListFiles;  // AppUrls.json candidates, first existing wins (empty: the micro
                                            // portal's folder, then the program folder)
    std::string appCenterTemplate;      // empty: the built-in template
    std::string areaCode;               // the current company's area code (raw)
    std::string taxNumber;              // QYSBH
    // Asked at each centre query for the company current then (area code,
    // tax number); unset: the two values above.
    std::function<void(std::string& areaCode, std::string& taxNumber)> currentCompany;
    std::string caFile;                 // certificate authorities to trust (tests); empty: the system's
    std::string installerProgram;       // empty: "<program folder>/DeploySetup"
    bool debugMode = false;             // keeps the package and passes /Log=
    std::function<bool(const std::string& question)> confirm;
    std::function<void(const std::string& text)> inform;
    std::function<void(const std::string& text)> splash;  // empty text closes it
    std::function<bool(const std::string& appCode)> isSubAppKnown;
    // Loads the sub-applications that changed and refreshes the navigation.
    std::function<bool(const std::string& appCode)> initChangedSubApps;
    // The proxy file whose "PortalNetWork" settings the application centre
    // uses (empty: the common proxy file).
    std::string portalProxyFile;
    // The downloads' proxy; unset: the system proxy as GetIEProxy gives it.
    std::optional<netkit::THttpProxy> downloadProxy;
    // The portal runs from the portable device (packages may come from it).
    bool runAtTavrin = false;
    // The device's package store: TavrinExistApp(AppId, "", reply buffer)
    // answering 1 with "AppPath", "AppVersion" and "MD5" in the reply, and
    // TavrinAddApp(parameter string) answering 0. Unset: the device offers
    // none (logged).
    std::function<int(const std::string& appId, std::string& reply)> tavrinExistApp;
    std::function<int(const std::string& params)> tavrinAddApp;
};

// The environment from the installation: [SysCofig] AppCenterURL of the
// system configuration, the debug switch, the program folder's URL list.
// The company's area code and tax number are the caller's to fill.
TDeployEnv DefaultDeployEnv();

// Replaces the environment (drops cached statuses and centre answers); a
// seam only tests need, the program keeps DefaultDeployEnv.
void SetDeployEnv(TDeployEnv env);
// The current environment (DefaultDeployEnv() until one is set).
TDeployEnv& GetDeployEnv();

struct TAppDeploymentStatus {
    std::string AppCode, Version, AppId;
    int State = 0;   // 0 not known, 1 offered and not installed, 2 installed
    int Source = 0;  // 0 none, 2 device package, 3 download
    std::string PackagePath;
    TJsonAppUrlsType Entry;
    std::string Md5;
};

class TDeploymentStatusCache {
public:
    virtual ~TDeploymentStatusCache() = default;
    TAppDeploymentStatus* GetStatus(const std::string& appCode);
    virtual std::unique_ptr<TAppDeploymentStatus> CreateStatus(const std::string& appCode);
    virtual bool PrepareDeployment(TAppDeploymentStatus& status, std::string& error);
    void Clear() { statuses_.clear(); }

private:
    std::vector<std::unique_ptr<TAppDeploymentStatus>> statuses_;
};

TDeploymentStatusCache& GetDeploymentStatusCache();

// True exactly when the code stands for an offered application that is not
// installed (creates the status on first call).
bool NeedAppTobeInstalled(const std::string& appCode);

// The container's entry point before it enters a sub-application: true when
// the application is installed afterwards (or already was).
bool PerformDeployment(const std::string& appCode);

// A name in folder not yet taken: five base-32 digits before name.
std::string MakeUniqueFileName(const std::string& folder, const std::string& name);

// Upper-case hexadecimal MD5 of a file; empty when it cannot be read.
std::string GetFileMD5Hex(const std::string& path);

// The application centre's proxy from the portal's proxy settings: only when
// switched on; mode 0 an HTTP proxy (basic authentication when the trimmed
// user name is not empty), 1 and 2 SOCKS 4 and 5 (user authentication when
// the trimmed user name is not empty).
netkit::THttpProxy AppCentreProxy(bool enabled, int mode, const std::string& host, int port,
                                   const std::string& user, const std::string& password);
// The downloads' proxy from the system proxy answer: host:port (80 when the
// setting names no port) when the answer is 0 with a host; none otherwise.
netkit::THttpProxy DownloadSystemProxy(int answer, const std::string& host, int port, const std::string& bypass);

// The portable device's package of a product: 1 with its version, MD5 and
// path when the device holds it; anything else when not.
int GetPackageFromTavrin(const std::string& appId, std::string& version, std::string& md5, std::string& path);
// Hands a package over to the device's store; true when it took it.
bool SetPackageToTavrin(const std::string& appId, const std::string& version, const std::string& path);

class TCustomDeployment {
public:
    explicit TCustomDeployment(TAppDeploymentStatus& status) : status_(status) {}
    virtual ~TCustomDeployment();
    virtual bool PerformSetup();
    virtual bool PerformDownload();

    std::string ErrorText;
    std::string DownloadedPath;
    int Phase = 0;
    int StepState = 0;
    // (phase, state, percent)
    std::function<void(int, int, int)> OnProgress;
    // The installer's exit code of the last run (-1 when it did not run).
    int LastExitCode = -1;

protected:
    void ReadSetupProgress(void* block);
    void FinalReport();
    TAppDeploymentStatus& status_;
};

// The deployment when the portal runs from the portable device: a device
// package is copied into "TempDeploy" and checked against the centre's MD5
// before it is installed; a downloaded one is handed to the device after.
class TTavrinDeployment : public TCustomDeployment {
public:
    using TCustomDeployment::TCustomDeployment;
    ~TTavrinDeployment() override;
    bool PerformSetup() override;
    std::string CopyPath;
};

}  // namespace harrowport::deploy

// The same answer as an export of the program (zero-terminated UTF-8 code).
CORVANE_EXPORT bool NeedAppTobeInstalled(const char* appCode);
