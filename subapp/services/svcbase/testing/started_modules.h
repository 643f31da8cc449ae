// Test fixture: the service library loaded from the installation folder and
// its factory started with the named service modules, as the
// sub-application's entry module does. Header-only, for tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "contracts/services/service_factory.h"
#include "subapp/services/svcbase/service_locator.h"

namespace svctest {

// The installation folder: where the platform libraries the test links live.
inline std::string Dist() { return winsys::ModuleDir(reinterpret_cast<const void*>(&winsys::LoadModule)); }

class StartedModules : public ::testing::Test {
protected:
    // The service configuration the factory starts with.
    virtual std::string ServiceConfig() const { return "[Services]\nModule=GSCORE\\Globevault.dll\n"; }

    void SetUp() override {
        ASSERT_TRUE(svcbase::LoadTollbury(Dist() + "DKDJ/Tollbury.so"));
        factory_ = svcbase::GetServiceFactory();
        ASSERT_TRUE(factory_);
        ASSERT_TRUE(factory_->Initialize(Dist() + "DKDJ/", ServiceConfig(), nullptr)) << factory_->GetLastErrorMsg();
    }
    void TearDown() override {
        factory_.reset();
        svcbase::UnloadTollbury();
    }
    // A new instance of the class registered under T's GUID, or none.
    template <class T>
    svc::Ref<T> Create() {
        svc::Ref<svc::IInterface> obj;
        if (!factory_->CreateService(svc::GuidKey(T::kIID), T::kIID, obj)) return {};
        return svc::QueryIntf<T>(obj);
    }

    svc::Ref<svc::IServiceFactory> factory_;
};

}  // namespace svctest
