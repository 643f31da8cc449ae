// Two installations started one after the other in the same process (another
// sub-application's copy, or a restart from another folder): each one's
// service library must make its objects with the module it loaded itself,
// never with a copy an earlier start left loaded.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "contracts/services/global_vars.h"
#include "contracts/services/service_factory.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace {

namespace ownfs = std::filesystem;

// The file of the module whose code an object runs: where its vtable lives.
std::string ModuleFileOfObject(const void* obj) {
    Dl_info info{};
    const void* vtable = *static_cast<const void* const*>(obj);
    if (!dladdr(vtable, &info) || !info.dli_fname) return {};
    return ownfs::path(info.dli_fname).lexically_normal().string();
}

TEST(OwnModule, EachInstallationMakesItsHubWithTheModuleItLoaded) {
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        testkit::ScratchDir scratch;
        std::string root = svctest::CopyInstallationForGlobalServices(scratch.path());
        svctest::StartGlobalServicesFrom(root);
        {
            svc::Ref<svc::IInterface> hub;
            ASSERT_TRUE(svcbase::GetServiceFactory()->CreateService(svc::GuidKey(svc::IGlobalVars::kIID),
                                                                    svc::IGlobalVars::kIID, hub));
            ASSERT_TRUE(hub);
            EXPECT_EQ(ModuleFileOfObject(hub.get()),
                      ownfs::path(root + "DKDJ/GSCORE/Globevault.so").lexically_normal().string());
        }
        svcbase::UnloadTollbury();
        winsys::SetInstallRoot("");
    }
}

}  // namespace
