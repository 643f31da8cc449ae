// Safe reads of the global services for the view framework.
#include "subapp/views/framework/view_services.h"

#include <exception>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace viewfw {

// Lets the views ask the global services without handling their absence. ServicesRunning gates
// GlobalVarsOrNull, and the other reads start from the hub it returns. A missing hub, a missing
// object behind it or a std::exception becomes an empty, false or null answer. Nothing is cached
// here, so each call asks again.
bool ServicesRunning() { return svcbase::TollburyLoaded(); }

svc::Ref<svc::IGlobalVars> GlobalVarsOrNull() {
    if (!ServicesRunning()) return {};
    try {
        return globalvars::GetGlobalVars();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[GetGlobalVars]") + e.what());
        return {};
    }
}

namespace {
// A sub-service of the hub, or nothing (after a log line).
template <class T>
svc::Ref<T> FromHub(const char* tag, svc::Ref<T> (svc::IGlobalVars::*get)()) {
    // get points to a method of the hub, so one guarded body serves several getters; tag begins
    // the log line.
    auto hub = GlobalVarsOrNull();
    if (!hub) return {};
    try {
        return ((*hub).*get)();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string(tag) + e.what());
        return {};
    }
}
}  // namespace

std::string RunMode() {
    auto hub = GlobalVarsOrNull();
    if (!hub) return {};
    try {
        auto pm = hub->GetPlatformManager();
        return pm ? pm->GetRunMode() : std::string();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[GetRunMode]") + e.what());
        return {};
    }
}

// A mode that could not be read is empty and so answers false.
bool IsTavrin2Mode() { return winsys::SameText(RunMode(), kRunModeTavrin2); }

bool IsTaxManagementMode() {
    auto hub = GlobalVarsOrNull();
    if (!hub) return false;
    try {
        auto info = hub->GetSubAppInfo();
        return info && info->GetSFNSGLRJ();
    } catch (const std::exception&) {
        // Unlike in RunMode, a failure here leaves no log line.
        return false;
    }
}

std::string ImagesPath() {
    auto hub = GlobalVarsOrNull();
    if (!hub) return {};
    try {
        auto info = hub->GetSubAppInfo();
        std::string p = info ? info->GetImagesPath() : std::string();
        // Either separator counts as present, so "C:\app\Image" becomes "C:\app\Image/". An empty
        // path stays empty, as a lone "/" would name the root folder.
        if (!p.empty() && p.back() != '/' && p.back() != '\\') p += '/';
        return p;
    } catch (const std::exception&) {
        return {};
    }
}

svc::Ref<svc::IUIService> UIServiceOrNull() { return FromHub("[GetUIService]", &svc::IGlobalVars::GetUIService); }

svc::Ref<svc::IBaseFuncs> BaseFuncsOrNull() { return FromHub("[GetBaseFuncs]", &svc::IGlobalVars::GetBaseFuncs); }

}  // namespace viewfw
