// Deployment before entering a sub-application: the deployment's environment
// is completed from the container (known applications, loading what an
// installation added, the questions and the splash, the device's package
// store), and the .app files that appeared after start are loaded.
#include <algorithm>
#include <filesystem>

#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/deploy/deploy_deployment.h"
#include "portal/shell/deploy/deploy_tavrin_store.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_common.h"
#include "portal/shell/splash/splash_status.h"

namespace harrowport {

namespace {

constexpr int kDeployMbYesNo = 4;
constexpr int kDeployIdYes = 6;

// Brings what an installation added up to date and refreshes the channel
// buttons. A failure ends the deployment without a message: the routine
// that loads the changed sub-applications logs its own.
bool DeployInitChangedSubApps(const std::string& appCode) {
    TAppContainer& c = GetAppContainer();
    if (TAppFrameWork& fw = GetAppFrameWork(); fw.InitChangesSunApp) {
        if (!fw.InitChangesSunApp()) return false;
    } else {
        std::vector<std::string> codes;
        std::string error;
        if (!c.DynLoadSubAppInfo(codes, error)) {
            cntr::Log("[InitChangesSunApp] DynLoadSubAppInfo: " + error);
            return false;
        }
    }
    cntr::Log("PerformDeployment LoadAppNavBarView begin");
    c.FastRefreshAppNavBar();
    cntr::Log("PerformDeployment LoadAppNavBarView end");
    // The new application's channel may now give the left menu its title.
    std::string caption;
    GetAppFrameWork().SetMenuCaptionForApp(appCode, caption);
    // The application must be there now, else it cannot be entered.
    return c.GetSubAppInfo(appCode) != nullptr;
}

// Fills what the deployment's environment leaves open with the container's
// routines; routines a caller set stay.
void DeployCompleteEnv() {
    deploy::TDeployEnv& env = deploy::GetDeployEnv();
    if (!env.isSubAppKnown)
        env.isSubAppKnown = [](const std::string& code) { return GetAppContainer().GetSubAppInfo(code) != nullptr; };
    if (!env.initChangedSubApps) env.initChangedSubApps = DeployInitChangedSubApps;
    if (!env.confirm)
        env.confirm = [](const std::string& q) { return basalt::InfoMsgBox(q, kDeployMbYesNo) == kDeployIdYes; };
    if (!env.inform) env.inform = [](const std::string& text) { basalt::InfoMsgBox(text); };
    if (!env.splash)
        env.splash = [](const std::string& text) {
            if (text.empty()) CloseSplash();
            else SplashStatus(text);
        };
    // From the portable device, packages may come from its store and go back to it.
    if (basalt::IsRunAtTavrin()) env.runAtTavrin = true;
    if (env.runAtTavrin) deploy::InstallTavrinStore(env);
    // The centre is asked for the company current at each query: the clerk
    // may have changed company since the last one.
    if (!env.currentCompany && env.taxNumber.empty() && env.areaCode.empty())
        env.currentCompany = [](std::string& area, std::string& tax) {
            portal::TDataVO* vo = basalt::GetCompanyInfoVO();
            tax = vo ? vo->getStringParameter("QYSBH", "") : std::string();
            area.clear();
            GetAppFrameWork().GetAreaCode(area);
        };
}

}  // namespace

bool TAppContainer::PerformDeployment(const std::string& appCode) {
    DeployCompleteEnv();
    return deploy::PerformDeployment(appCode);
}

bool TAppContainer::LoadNewAppCfgFiles(std::vector<std::string>& codes, std::string& error) {
    codes.clear();
    error.clear();
    const std::string folder = winsys::ToNativePath(winsys::InstallRoot() + "AppComs/Main/");
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        if (name.size() <= 4 || !winsys::SameText(name.substr(name.size() - 4), ".app") ||
            winsys::SameText(name, "application.app") || winsys::SameText(name, "SysInitPrcoess.app") ||
            IsOtherFrameBaseCfg(name))
            continue;
        const std::string path = folder + name;
        const bool known = std::any_of(apps_.begin(), apps_.end(), [&](const auto& a) {
            return winsys::SameText(winsys::ToNativePath(a->FileName), path);
        });
        if (!known) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) {
        if (!LoadSubAppCfgFile(path, error)) return false;
        for (const auto& a : apps_)
            if (winsys::SameText(winsys::ToNativePath(a->FileName), path)) codes.push_back(a->SubAppCode);
    }
    for (const std::string& code : codes) {
        if (!LoadAppDbConfig(code, error)) return false;
        if (LoadAppRefConfigs(code, error) == 2) return false;
    }
    if (!codes.empty()) SortSubAppInfos();
    return true;
}

bool TAppContainer::DynLoadSubAppInfo(std::vector<std::string>& codes, std::string& error) {
    if (!LoadNewAppCfgFiles(codes, error)) return false;
    if (!codes.empty()) PublishAppLists();
    return true;
}

}  // namespace harrowport
