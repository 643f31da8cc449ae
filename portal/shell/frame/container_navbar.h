// Navigation bar and menu bar loading: which application supplies the
// banner's and the menu bar's configuration files, reading them into view
// models through the module library, and handing them to the main window.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "contracts/portal/view_model_intf.h"
#include "platform/basalt/frame.h"

namespace harrowport {

struct TSubAppInfo;

// The application's main view entity (key = the app code) and its
// NAVBARCONFIG / MENUBARCONFIG; true when that value is set.
bool FindNavbarEntity(const std::string& appCode, std::string& file);
bool FindMenuBarEntity(const std::string& appCode, std::string& file);
// The supplying application: the first portal of PortalLookupCodes whose
// main view names the file, else the first entity (in table order) that
// names one. False when none does; file is the application's folder + the
// value.
bool ChooseNavbarFile(bool menuBar, std::string& appCode, std::string& file);
// The portals the banner, the menu bar and the default view are looked for
// in, in this order, each once: the micro portal, the default micro portal,
// the portal of run-time posture 1.
std::vector<std::string> PortalLookupCodes();
// The first of those portals whose main view names a view module or, failing
// that, a default child view; null when none does.
TSubAppInfo* GetNavigationPortalInfo();
// The application the main window loads after it is shown: the navigation
// portal, else the container's default sub-application.
std::string DefaultLoadingAppCode();
// A micro portal record the configuration loaded: it becomes the micro
// portal and the default one, and the portal of posture 1 when none is set.
void NoteMicroPortalRecord(const basalt::MicroPortalInfo& info);
// Forgets the default micro portal and the posture portal (a new load).
void ForgetPortalRecords();
// Codes of the container's micro-portal applications in table order.
std::vector<std::string> MicroPortalAppCodes();
// [individuation] canLoad3rd of the micro portal's own configuration when it
// holds the key, else of the global system configuration (default "0").
std::string GetCanLoad3rd();

// What the main window does with a loaded view model (banner and dispatch,
// or the menu bar presenter): the model and the supplying application's
// folder. Empty sinks make the loads fail with a message.
using TNavBarSink = std::function<bool(const svc::Ref<portal::INavigatorViewModel>& model, const std::string& folder)>;
using TMenuBarSink = std::function<bool(const svc::Ref<portal::IMenuBarViewModel>& model, const std::string& folder)>;
void SetNavBarSinks(TNavBarSink navBar, TMenuBarSink menuBar);

bool LoadAppNavBarView();
bool LoadAppMenuBarView();

// The banner class the navigator names ("AppBannerClass"): the value of the
// last loaded navigator, else read from the supplying application's
// navigation bar file; "TAppStandardBanner" when it names none. Loading the
// navigator also stores it as "AppBannerClass" of the main-frame values,
// which the main window reads when it builds its banner.
std::string GetAppBannerClass();
// The navigator last loaded by LoadAppNavBarView (null before).
svc::Ref<portal::INavigatorViewModel> LoadedNavigatorViewModel();
// Forgets the loaded navigator (the container is freed).
void ClearLoadedNavigator();
// Reads the supplying application's navigator (the same choice as
// LoadAppNavBarView) without handing it to the main window; null when none.
svc::Ref<portal::INavigatorViewModel> ReadNavigatorViewModel(std::string* folder = nullptr);

}  // namespace harrowport
