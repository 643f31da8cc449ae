// Test fixture helper: the global services started from a copy of the
// installation folder the build lays out, as a fresh installation would be
// (service library, database service, Globevault, configuration). Header-only.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "contracts/services/global_vars.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_locator.h"

namespace svctest {

// The installation folder the build laid out, with a trailing slash.
inline std::string LaidOutInstallation() {
    std::string d = testkit::DistDir();
    if (d.empty()) d = winsys::ModuleDir(reinterpret_cast<const void*>(&winsys::LoadModule));
    return winsys::IncludeTrailingSlash(d);
}

// Copies what the global services need into `to` and points the portal's
// side at the copy: its folder, the current sub-application (57) and that
// sub-application's folder. Answers the copy's root with a trailing slash.
inline std::string CopyInstallationForGlobalServices(const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::path dist = LaidOutInstallation();
    fs::create_directories(to / "DKDJ" / "GSCORE");
    fs::create_directories(to / "DKDJ" / "Configs");
    fs::create_directories(to / "AppModules");
    for (const char* rel : {"Dormath.so", "DKDJ/Tollbury.so", "DKDJ/GSCORE/Globevault.so", "DKDJ/Configs", "DKDJ/Action.ini",
                            "AppModules"})
        fs::copy(dist / rel, to / rel, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string root = winsys::IncludeTrailingSlash(to.string());
    winsys::SetInstallRoot(root);
    basalt::SetCurSubAppCode("57");
    basalt::SetSubAppPath("57", root + "DKDJ/");
    return root;
}

// Loads the copy's service library and starts Globevault through it.
inline void StartGlobalServicesFrom(const std::string& root) {
    ASSERT_TRUE(svcbase::LoadTollbury(root + "DKDJ/Tollbury.so"));
    auto f = svcbase::GetServiceFactory();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Initialize(root + "DKDJ/", "[Services]\nModule=GSCORE\\Globevault.dll\n", nullptr))
        << f->GetLastErrorMsg();
}

// Undoes StartGlobalServicesFrom: the hub goes, the service library is
// unloaded and the portal's side no longer points at the copy.
inline void StopGlobalServices() {
    if (auto f = svcbase::GetServiceFactory()) f->UnregisterService(svc::IGlobalVars::kIID);
    svcbase::UnloadTollbury();
    winsys::SetInstallRoot("");
}

}  // namespace svctest
