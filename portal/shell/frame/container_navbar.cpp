// The banner's and the menu bar's view models: the micro portal, the default
// micro portal or the posture portal supplies their files when its main view
// names them, else the first application that does; the view-model layer of
// the module library reads them.
#include "portal/shell/frame/container_navbar.h"

#include <algorithm>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/text.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_common.h"
#include "portal/shell/viewmodel/orvix_polymer.h"

namespace harrowport {

namespace {

TNavBarSink g_navBarSink;
TMenuBarSink g_menuBarSink;
svc::Ref<portal::INavigatorViewModel> g_navbarLoaded;

// The navigator's banner class; an empty name is the standard banner.
std::string NavbarBannerClassOf(portal::INavigatorViewModel* model) {
    std::string cls = model ? winsys::Trim(model->GetAppBannerClass()) : std::string();
    return cls.empty() ? std::string("TAppStandardBanner") : cls;
}

// Written where the main window reads it when it builds its banner.
void NavbarRememberBannerClass(portal::INavigatorViewModel* model) {
    if (portal::TDataVO* vo = basalt::GetMainFrameDataVO())
        vo->setStringParameter("AppBannerClass", NavbarBannerClassOf(model));
}

bool NavbarEntityValue(const std::string& appCode, bool menuBar, std::string& value) {
    const TAppViewEntity* e = GetAppContainer().GetAppViewEntity(appCode);
    value = e ? (menuBar ? e->MenuBarConfig : e->NavbarConfig) : std::string();
    return !value.empty();
}

}  // namespace

bool FindNavbarEntity(const std::string& appCode, std::string& file) { return NavbarEntityValue(appCode, false, file); }
bool FindMenuBarEntity(const std::string& appCode, std::string& file) { return NavbarEntityValue(appCode, true, file); }

std::vector<std::string> PortalLookupCodes() {
    std::vector<std::string> codes;
    for (const basalt::MicroPortalInfo* p : {basalt::GetMicroPortalInfo(), basalt::GetDefaultMicroPortalInfo(),
                                             basalt::GetPortalInfoByRTPosture(kAppKindMicroPortal)}) {
        if (!p || p->appCode.empty()) continue;
        const bool seen = std::any_of(codes.begin(), codes.end(),
                                      [&](const std::string& c) { return winsys::SameText(c, p->appCode); });
        if (!seen) codes.push_back(p->appCode);
    }
    return codes;
}

TSubAppInfo* GetNavigationPortalInfo() {
    TAppContainer& c = GetAppContainer();
    for (const std::string& code : PortalLookupCodes()) {
        // The settings entity when one was made, else the application's own main view.
        const TAppViewEntity* e = c.GetMainAppViewEntity(code, false);
        if (!e) e = c.GetAppViewEntity(code);
        if (e && (!e->ViewModuleCode.empty() || !e->DefaultChildViewID.empty()))
            if (TSubAppInfo* info = c.GetSubAppInfo(code)) return info;
    }
    return nullptr;
}

std::string DefaultLoadingAppCode() {
    if (const TSubAppInfo* nav = GetNavigationPortalInfo()) return nav->SubAppCode;
    return GetAppContainer().GetDefaultSubAppCode();
}

void NoteMicroPortalRecord(const basalt::MicroPortalInfo& info) {
    basalt::SetMicroPortalInfo(info);
    basalt::SetDefaultMicroPortalInfo(info);
    if (!basalt::GetPortalInfoByRTPosture(kAppKindMicroPortal)) basalt::SetPortalInfoByRTPosture(kAppKindMicroPortal, info);
}

void ForgetPortalRecords() {
    basalt::SetDefaultMicroPortalInfo(std::nullopt);
    basalt::SetPortalInfoByRTPosture(kAppKindMicroPortal, std::nullopt);
}

bool ChooseNavbarFile(bool menuBar, std::string& appCode, std::string& file) {
    std::string value;
    appCode.clear();
    for (const std::string& code : PortalLookupCodes())
        if (NavbarEntityValue(code, menuBar, value)) {
            appCode = code;
            break;
        }
    if (appCode.empty()) {
        for (const auto& app : GetAppContainer().SubAppInfos())
            if (NavbarEntityValue(app->SubAppCode, menuBar, value)) {
                appCode = app->SubAppCode;
                break;
            }
        if (appCode.empty()) return false;
    }
    file = basalt::GetSubAppPath(appCode) + value;
    return true;
}

std::vector<std::string> MicroPortalAppCodes() {
    std::vector<std::string> codes;
    for (const auto& app : GetAppContainer().SubAppInfos())
        if (app->MicroPortal || app->AppKind == kAppKindMicroPortal) codes.push_back(app->SubAppCode);
    return codes;
}

std::string GetCanLoad3rd() {
    // The current micro portal first, then the other micro portals in table
    // order; a key present but empty does not count, the global file decides.
    std::vector<std::string> codes;
    if (const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo()) codes.push_back(mp->appCode);
    for (std::string& code : MicroPortalAppCodes()) codes.push_back(std::move(code));
    for (const std::string& code : codes) {
        if (code.empty()) continue;
        const std::string v = basalt::GetSubAppSysConfigParam(code, "individuation", "canLoad3rd", "");
        if (!v.empty()) return v;
    }
    return basalt::GetSysConfigParam("individuation", "canLoad3rd", "0");
}

void SetNavBarSinks(TNavBarSink navBar, TMenuBarSink menuBar) {
    g_navBarSink = std::move(navBar);
    g_menuBarSink = std::move(menuBar);
}

svc::Ref<portal::INavigatorViewModel> ReadNavigatorViewModel(std::string* folder) {
    std::string app, file;
    if (!ChooseNavbarFile(false, app, file)) return {};
    try {
        GetPolymer().InitVelquartParams("canLoad3rd=" + GetCanLoad3rd());
        auto model = GetPolymer().GetVelquartNavbarView(file);
        if (model && folder) *folder = basalt::GetSubAppPath(app);
        return model;
    } catch (const std::exception& e) {
        cntr::ErrorLog(std::string("LoadAppNavBarView Err:") + e.what());
        return {};
    }
}

svc::Ref<portal::INavigatorViewModel> LoadedNavigatorViewModel() { return g_navbarLoaded; }

std::string GetAppBannerClass() {
    auto model = g_navbarLoaded ? g_navbarLoaded : ReadNavigatorViewModel();
    return NavbarBannerClassOf(model.get());
}

void ClearLoadedNavigator() { g_navbarLoaded = {}; }

bool LoadAppNavBarView() {
    std::string app, file;
    if (!ChooseNavbarFile(false, app, file)) return false;
    try {
        GetPolymer().InitVelquartParams("canLoad3rd=" + GetCanLoad3rd());
        auto model = GetPolymer().GetVelquartNavbarView(file);
        if (!model) return false;
        g_navbarLoaded = model;
        NavbarRememberBannerClass(model.get());
        if (!g_navBarSink) {
            cntr::ErrorLog("LoadAppNavBarView Err:主窗口未提供导航栏");
            return false;
        }
        return g_navBarSink(model, basalt::GetSubAppPath(app));
    } catch (const std::exception& e) {
        cntr::ErrorLog(std::string("LoadAppNavBarView Err:") + e.what());
        return false;
    }
}

bool LoadAppMenuBarView() {
    std::string app, file;
    if (!ChooseNavbarFile(true, app, file)) return false;
    try {
        auto model = GetPolymer().GetVelquartMenuBarView(file);
        if (!model || !g_menuBarSink) return false;
        return g_menuBarSink(model, basalt::GetSubAppPath(app));
    } catch (const std::exception& e) {
        cntr::ErrorLog(std::string("LoadAppMenuBarView Err:") + e.what());
        return false;
    }
}

}  // namespace harrowport
