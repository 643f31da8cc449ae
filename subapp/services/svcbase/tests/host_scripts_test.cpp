// The test helper of the host stand-ins' scripts: a guard scripts the fake
// portal and the user's answers for its scope only.
#include <gtest/gtest.h>

#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"

namespace {

class HostScripts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(svcbase::LoadTollbury(std::string(SVCBASE_DIST_DIR) + "/DKDJ/Tollbury.so")); }
    void TearDown() override { svcbase::UnloadTollbury(); }
};

TEST_F(HostScripts, GuardsScriptTheHostServicesForTheirScopeOnly) {
    {
        svctest::PlatformScript portal;
        svctest::UIScript user;
        ASSERT_TRUE(portal);
        ASSERT_TRUE(user);
        portal->SetAnswer("GetStartParam:nsrsbh", "913100AA");
        user->QueueAnswer(svc::kAnswerYes);
        EXPECT_EQ(svctest::NewHostService<svc::IPlatformManager>()->GetStartParam("nsrsbh"), "913100AA");
        EXPECT_EQ(svctest::NewHostService<svc::IUIService>()->ShowQuestion("继续？", svc::kQuestionYesNo),
                  svc::kAnswerYes);
    }
    EXPECT_EQ(svctest::NewHostService<svc::IPlatformManager>()->GetStartParam("nsrsbh"), "");
    EXPECT_EQ(svctest::NewHostService<svc::IUIService>()->ShowQuestion("继续？", svc::kQuestionYesNo),
              svc::kAnswerCancel);
}

}  // namespace
