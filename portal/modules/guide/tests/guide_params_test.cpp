// The guide's switches from their sources and the pages each edition and
// guide type shows.
#include <gtest/gtest.h>

#include "portal/modules/guide/guide_params.h"
#include "portal/modules/guide/tests/guide_test_env.h"

namespace {

using keelhub::BuildGuidePageKinds;
using keelhub::GuidePageCaption;
using keelhub::TConrtolParams;

// Tests the guide's set-up in two halves. The table test fills TConrtolParams by hand and compares
// the captions of the pages built from it, while the fixture tests run LoadGuideParams on written
// settings, an edition code and a replaced network probe. This helper joins the captions with
// commas, so one string comparison checks both which pages appear and their order, and a guide
// without pages gives an empty string.
std::string GuidePagesText(const TConrtolParams& p) {
    std::string out;
    for (auto kind : BuildGuidePageKinds(p)) out += (out.empty() ? "" : ",") + GuidePageCaption(kind);
    return out;
}

TEST(GuidePages, EachEditionAndGuideTypeShowsItsPagesInOrder) {
    // Neighbouring rows differ in few switches, to show what each one does. Edition 50 with type 0
    // shows two pages, and setting autoRegPerson leaves just 企业信息; edition 10 with type 0 loses
    // 联系人信息 once gather is false.
    struct Case {
        const char* edition;
        int guideType, regGuideMode;
        bool gather, autoRegPerson, loadAll;
        const char* pages;
    } cases[] = {
        {"50", 0, 0, true, false, false, "办税员信息,企业信息"},
        {"50", 0, 1, true, false, false, "企业信息,维护个人用户信息"},
        {"50", 0, 0, true, true, false, "企业信息"},
        {"50", 1, 0, true, false, false, "企业信息"},
        {"50", 2, 0, false, false, false, ""},
        {"10", 0, 0, true, false, false, "企业信息,联系人信息"},
        {"10", 0, 0, false, false, false, "企业信息"},
        {"10", 1, 0, true, false, false, ""},
        {"10", 2, 0, true, false, false, "联系人信息"},
        {"100", 0, 0, true, false, false, "代理机构信息,联系人信息,企业信息"},
        {"100", 0, 0, false, false, true, "代理机构信息"},
        {"100", 3, 0, true, false, false, "维护个人用户信息"},
        {"10", 3, 1, true, false, false, "维护个人用户信息"},
        {"19", 0, 0, true, false, false, ""},
    };
    for (const Case& c : cases) {
        TConrtolParams p;
        p.Edition = c.edition;
        p.GuideType = static_cast<uint8_t>(c.guideType);
        p.RegGuideMode = c.regGuideMode;
        p.GatherPersonInfo = c.gather;
        p.AutoRegPerson = c.autoRegPerson;
        p.LoadAllCompany = c.loadAll;
        EXPECT_EQ(GuidePagesText(p), c.pages) << c.edition << " type " << c.guideType << " mode " << c.regGuideMode;
    }
}

class GuideParamsTest : public guidetest::GuideEnv {};

TEST_F(GuideParamsTest, PhoneSwitchesFollowTheEdition) {
    // The key that counts depends on the edition: VerifyPhone=0 turns verification off for 10 but
    // not for 50, which needs VerifyPhone_MULCOMP=0. DisplayKTZT=0 keeps appInitPwd off even where
    // verification is off.
    struct Case {
        const char* edition;
        const char* settings;
        bool verify, allowEmpty, appInitPwd;
    } cases[] = {
        {"10", "", true, true, false},
        {"10", "VerifyPhone=0\r\n", false, true, true},
        {"50", "VerifyPhone=0\r\n", true, false, false},
        {"50", "VerifyPhone_MULCOMP=0\r\n", false, false, true},
        {"10", "VerifyPhone=0\r\nDisplayKTZT=0\r\n", false, true, false},
    };
    for (const Case& c : cases) {
        // Edition and settings must both be in place before LoadGuideParams runs.
        basalt::SetAppVerTypeCode(c.edition);
        Individuation(c.settings);
        TConrtolParams p = keelhub::LoadGuideParams("guideType=0");
        EXPECT_EQ(p.VerifyPhone, c.verify) << c.edition << " " << c.settings;
        EXPECT_EQ(p.AllowEmptyPhone, c.allowEmpty) << c.edition << " " << c.settings;
        EXPECT_EQ(p.DisplayAppInitPWD, c.appInitPwd) << c.edition << " " << c.settings;
    }
}

TEST_F(GuideParamsTest, WithoutNetworkThePersonIsNotCollectedUnlessVerificationIsForced) {
    // The value x is not a number, and PhoneVerifyType is expected to come out as 0.
    Individuation("RegGuideMode=1\r\nPhoneVerifyType=x\r\n");
    keelhub::SetGuideNetworkProbe([] { return false; });
    TConrtolParams p = keelhub::LoadGuideParams("guideType=2");
    EXPECT_TRUE(p.NetworkUnavailable);
    EXPECT_FALSE(p.GatherPersonInfo);
    EXPECT_EQ(p.RegGuideMode, 1);
    EXPECT_EQ(p.PhoneVerifyType, 0);
    EXPECT_EQ(p.Params, "guideType=2");
    // The probe still reports no network here, so the forced verification alone brings the person
    // data back.
    p = keelhub::LoadGuideParams("guideType=2;ForceVerifyYZM=1");
    EXPECT_TRUE(p.ForceVerifyYZM);
    EXPECT_TRUE(p.GatherPersonInfo);
}

TEST_F(GuideParamsTest, OwnUserDataWithoutVerificationSkipsTheNetworkTest) {
    Individuation("VerifyPhone=0\r\n");
    basalt::SetAppVerTypeCode("10");
    // The probe counts through a reference to this local; TearDown later drops the lambda.
    int probes = 0;
    keelhub::SetGuideNetworkProbe([&] {
        ++probes;
        return false;
    });
    TConrtolParams p = keelhub::LoadGuideParams("guideType=3");
    EXPECT_EQ(probes, 0);
    EXPECT_FALSE(p.NetworkUnavailable);
    frame_.setStringParameter("DLCS_regmode", "2");
    // Type 0 does ask the probe, which takes the count from 0 to 1.
    EXPECT_TRUE(keelhub::LoadGuideParams("guideType=0").AutoRegPerson);
    EXPECT_EQ(probes, 1);
}

}  // namespace
