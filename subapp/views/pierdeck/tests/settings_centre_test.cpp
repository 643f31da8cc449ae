// Opening the portal's parameter centre for the withholding sub-application.
#include <gtest/gtest.h>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/window.h"
#include "subapp/views/pierdeck/settings/settings_centre.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

using namespace pierdeck::settings;

TEST(SettingsCentreMenus, HiddenMenusFollowTheRegionTheTicketLoginAndTheToken) {
    struct Case {
        const char* region;
        bool ticket, token;
        const char* hidden;
    } cases[] = {
        {"310000", false, false, "57100-04-07-00-00|57100-04-06-00-00|57100-04-03-00-00|"},
        {"330100", false, false,
         "57100-04-04-00-00|57100-04-07-00-00|57100-04-06-00-00|57100-04-03-00-00|"},
        {"110000", false, true, "57100-04-05-00-00|57100-04-07-00-00|57100-04-06-00-00|01003-01-02-00-00|"},
        {"110000", true, false,
         "57100-04-05-00-00|57100-04-03-00-00|57100-04-04-00-00|57100-04-07-00-00|57100-04-06-00-00|"
         "57100-04-03-00-00|"},
        {"", false, true, "57100-04-07-00-00|57100-04-06-00-00|01003-01-02-00-00|"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HiddenSettingMenus("57", c.region, c.ticket, c.token), c.hidden) << c.region << c.ticket << c.token;
}

TEST(SettingsCentreMenus, ParamsCarryTitleHiddenMenusAndSubApp) {
    const std::string p = SettingsCentreParams("57100-04-07-00-00|", "57");
    EXPECT_EQ(p.rfind("FunTitle=系统设置;", 0), 0u) << p;
    EXPECT_EQ(portal::GetFuncParamsValue(p, "NoVisibleMenus"), "57100-04-07-00-00|");
    EXPECT_EQ(portal::GetFuncParamsValue(p, "curSubApp"), "57");
}

class SettingsCentre : public pierdecktest::EntryFixture {};

TEST_F(SettingsCentre, TheRequestReachesThePlatformManagerAsTheCentresFunction) {
    StartServices();
    (*platform)->SetAnswer("GetCurrentXZQHDM", "330100");
    (*platform)->SetAnswer("OpenFunction:01010-01-09", "");
    (*platform)->ClearCalls();
    std::string message;
    ASSERT_TRUE(OpenSettingsCentre(message)) << message;
    std::string call;
    for (const auto& c : (*platform)->Calls())
        if (c.rfind("OpenFunction|", 0) == 0) call = c;
    ASSERT_FALSE(call.empty()) << ::testing::PrintToString((*platform)->Calls());
    EXPECT_EQ(call.substr(0, 25), "OpenFunction|01010-01-09|");
    const std::string params = call.substr(25);
    EXPECT_NE(portal::GetFuncParamsValue(params, "NoVisibleMenus").find("57100-04-04-00-00|"), std::string::npos)
        << params;
    EXPECT_EQ(portal::GetFuncParamsValue(params, "FunTitle"), "系统设置");
}

TEST_F(SettingsCentre, APortalWithoutTheCentreFailsWithItsReason) {
    StartServices();
    (*platform)->SetAnswer("OpenFunction:01010-01-09", "ExecuteMsg=门户未提供功能[01010-01-09]的执行;");
    std::string message;
    EXPECT_FALSE(OpenSettingsCentre(message));
    EXPECT_EQ(message, "门户未提供功能[01010-01-09]的执行");
}

// The shell answers 1 to its closing of the tabs when a form kept its
// unsaved work: the settings then do not open.
TEST_F(SettingsCentre, WhenAFormKeepsItsUnsavedWorkTheCentreDoesNotOpen) {
    StartServices();
    (*platform)->SetAnswer("OpenFunction:01010-01-09", "");
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        std::vector<uintptr_t> asked;
        const winsys::HWND shell = winsys::CreateWindowHandle(
            "Tfrm_MainFrame", "", [&](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM l) {
                if (msg != winsys::WM_COPYDATA) return winsys::LRESULT{0};
                asked.push_back(reinterpret_cast<const winsys::COPYDATASTRUCT*>(l)->dwData);
                return winsys::LRESULT{answer};
            });
        const winsys::HWND before = basalt::GetMainFrameHandle();
        basalt::SetMainFrameHandle(shell);
        (*platform)->ClearCalls();
        std::string message;
        EXPECT_TRUE(OpenSettingsCentre(message));
        EXPECT_EQ(message, "");
        basalt::SetMainFrameHandle(before);
        winsys::DestroyWindowHandle(shell);
        EXPECT_EQ(asked, std::vector<uintptr_t>{1316});
        bool opened = false;
        for (const auto& c : (*platform)->Calls()) opened = opened || c.rfind("OpenFunction|01010-01-09|", 0) == 0;
        EXPECT_EQ(opened, answer == 0);
    }
}

}  // namespace
