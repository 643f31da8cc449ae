// Tests of the menu-entry visibility rules: installation override,
// AlwaysDisplay, function-code lists, product types, the deciding function
// and the editions.
#include "nav_test_util.h"

namespace navtest {
namespace {

using harrowport::CheckActionVisible;
using harrowport::CheckExecPropVisible;

class NavVisibilityTest : public NavEnvTest {
protected:
    void SetUp() override {
        NavEnvTest::SetUp();
        orvix::RegisterFuncNode("ON1", true);
        orvix::RegisterFuncNode("ON2", true);
        orvix::RegisterFuncNode("OFF1", false);
        orvix::RegisterFuncNode("OFF2", false);
    }
    static bool RuleVisible(const std::string& params, const std::string& app = "") {
        portal::TExecPropModel model;
        model.SetParams(params);
        model.SetAppCode(app);
        return CheckExecPropVisible(&model);
    }
};

TEST_F(NavVisibilityTest, FunctionCodeListsDecideAsTheirRulesSay) {
    struct Case {
        const char* params;
        const char* app;
        bool visible;
    } cases[] = {
        {"", "", true},
        {"reffunccodes=NOPE1,NOPE2;", "", false},           // only unconfigured codes: off
        {"reffunccodes=OFF1,ON1,OFF2;", "", true},          // one enabled code keeps it
        {"reffunccodes=OFF1,OFF2;", "", false},
        {"reffunccodes=OFF1;defunccodes=ON1;", "", true},   // defunccodes with no app shows it again
        {"defunccodes=OFF1,OFF2;", "A1", true},             // stands in for functions that are all off
        {"defunccodes=OFF1,ON1;", "A1", false},
        {"refAllfunccodes=ON1,ON2;", "", true},
        {"refAllfunccodes=ON1,NOPE;", "", false},           // one unconfigured code hides it
        {"refAllfunccodes=ON1,OFF1;", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(RuleVisible(c.params, c.app), c.visible) << c.params << " app " << c.app;
}

TEST_F(NavVisibilityTest, ProductTypesOfTheMicroPortal) {
    SetMicroPortalProductType("XGM");
    EXPECT_FALSE(RuleVisible("deRefProductType=XGM;"));
    EXPECT_TRUE(RuleVisible("deRefProductType=ABC;"));
    EXPECT_TRUE(RuleVisible("RefProductType=XGM;"));
    EXPECT_FALSE(RuleVisible("RefProductType=ABC;"));
    SetMicroPortalProductType("");
    EXPECT_FALSE(RuleVisible("RefProductType=XGM;"));
}

TEST_F(NavVisibilityTest, EditionsNamedInAppTypeVer) {
    struct Case {
        const char* edition;
        bool visible;
    } cases[] = {{"100", true}, {"50", true}, {"10", false}, {"70", false}};
    for (const Case& c : cases) {
        basalt::SetAppVerTypeCode(c.edition);
        EXPECT_EQ(RuleVisible("AppTypeVer=Agency,MUL;"), c.visible) << c.edition;
        EXPECT_TRUE(RuleVisible("")) << "no AppTypeVer shows in every edition " << c.edition;
    }
    basalt::SetAppVerTypeCode("70");
    EXPECT_FALSE(RuleVisible("AppTypeVer=normal;"));
    // A value of blanks is an empty one: every edition sees the entry.
    EXPECT_TRUE(RuleVisible("AppTypeVer=  ;"));
}

TEST_F(NavVisibilityTest, DecidingFunctionAnswersThroughChannelCanVisible) {
    struct Case {
        int result;
        const char* answer;  // ChannelCanVisible, empty for none
        bool visible;
    } cases[] = {{0, "1", true}, {0, "", false}, {0, "0", false}, {5, "1", false}};
    for (const Case& c : cases) {
        std::string seenParams, seenCode;
        harrowport::NavContainerHooks hooks;
        hooks.executeDiffAppsFunc = [&](const std::string& app, const std::string& code, std::string& params) {
            seenCode = code;
            seenParams = params;
            if (*c.answer) params = portal::SetFuncParamsValue(params, "ChannelCanVisible", c.answer);
            return c.result;
        };
        harrowport::SetNavContainerHooks(hooks);
        EXPECT_EQ(RuleVisible("CheckVisibleByFunccode=F01;"), c.visible) << c.result << " " << c.answer;
        EXPECT_EQ(seenCode, "F01");
        EXPECT_EQ(portal::GetFuncParamsValue(seenParams, "HideMenu"), "0");
    }
    // A function that throws leaves the visibility as it was.
    harrowport::NavContainerHooks throwing;
    throwing.executeDiffAppsFunc = [](const std::string&, const std::string&, std::string&) -> int {
        throw std::runtime_error("boom");
    };
    harrowport::SetNavContainerHooks(throwing);
    EXPECT_TRUE(RuleVisible("CheckVisibleByFunccode=F01;"));
    // Without a container nothing can answer: the entry is hidden.
    harrowport::SetNavContainerHooks({});
    EXPECT_FALSE(RuleVisible("CheckVisibleByFunccode=F01;"));
}

TEST_F(NavVisibilityTest, ActionOverridesInstallAndAlwaysDisplay) {
    harrowport::TAppMenuNode action;
    action.SetVisible(false);
    action.ExecPropModel()->SetAppCode(" ZZ ");
    action.ExecPropModel()->SetParams("reffunccodes=OFF1;");
    EXPECT_FALSE(CheckActionVisible(&action));

    harrowport::NavContainerHooks hooks;
    hooks.needAppTobeInstalled = [](const std::string& app) { return app == "ZZ"; };
    harrowport::SetNavContainerHooks(hooks);
    EXPECT_TRUE(CheckActionVisible(&action)) << "an application to be installed keeps its entry";

    harrowport::SetNavContainerHooks({});
    action.SetAlwaysDisplay(true);
    action.SetVisible(true);
    EXPECT_TRUE(CheckActionVisible(&action)) << "AlwaysDisplay keeps the action's own Visible";
    action.SetVisible(false);
    action.ExecPropModel()->SetParams("");
    EXPECT_FALSE(CheckActionVisible(&action));
    EXPECT_FALSE(action.GetVisible()) << "the rule does not change the action";
    // The tree rule has no AlwaysDisplay override.
    action.ExecPropModel()->SetParams("reffunccodes=OFF1;");
    EXPECT_FALSE(CheckExecPropVisible(action.ExecPropModel()));
}

}  // namespace
}  // namespace navtest
