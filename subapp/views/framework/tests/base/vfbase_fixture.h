// Test fixture of the base forms, frames and skins: the global services
// started once per suite from a copy of the laid-out installation (service
// library, Globevault, the host's scripted platform manager and user
// interface), as the sub-application's views find them when they run.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/tests/vf_test_util.h"

namespace vfbasetest {

using vftest::Pump;
using vftest::PumpUntil;
using vftest::Px;
using vftest::Rgb;
using vftest::SnapshotFolder;

class ServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new testkit::ScratchDir();
        root_ = svctest::CopyInstallationForGlobalServices(scratch_->path());
        svctest::StartGlobalServicesFrom(root_);
        auto hub = globalvars::GetGlobalVars();
        ASSERT_EQ(hub->Init("STARTTYPE=1;"), 0) << hub->GetErrorInfo()->GetErrorMsg();
    }
    static void TearDownTestSuite() {
        svctest::StopGlobalServices();
        delete scratch_;
        scratch_ = nullptr;
    }
    void SetUp() override {
        platform_ = std::make_unique<svctest::PlatformScript>();
        ui_ = std::make_unique<svctest::UIScript>();
        ASSERT_TRUE(*platform_);
        ASSERT_TRUE(*ui_);
    }
    void TearDown() override {
        ui_.reset();
        platform_.reset();
        auto info = globalvars::GetSubAppInfo();
        if (info) info->SetMainViewHandle(0);
    }

    void SetRunMode(const std::string& mode) { (*platform_)->SetAnswer("GetRunMode", mode); }
    // What the user interface showed, in order ("message|text", ...).
    std::vector<std::string> Shown() { return (*ui_)->Shown(); }
    static std::string ImagesFolder() { return globalvars::GetSubAppInfo()->GetImagesPath(); }

public:
    static std::string ImagesFolderPublic() { return ImagesFolder(); }

protected:
    static inline testkit::ScratchDir* scratch_ = nullptr;
    static inline std::string root_;
    std::unique_ptr<svctest::PlatformScript> platform_;
    std::unique_ptr<svctest::UIScript> ui_;
};

}  // namespace vfbasetest
