// The parameter centre's rules without a window: opening, hidden menus,
// channel row layout, single-mode size, parameter callbacks, leave guard.
#include <gtest/gtest.h>

#include "portal/modules/paramcenter/param_center.h"

using namespace keelhub;

namespace {

struct Env {
    std::string edition = "50", channelId, auth, frame = "A03";
    int regMode = 0;
    bool micro = false, hideThird = true;
    TCenterEnv Make() {
        TCenterEnv e;
        e.editionCode = [this] { return edition; };
        e.mainFrameValue = [this](const std::string& k) { return k == "DLCS_ChannelId" ? channelId : std::string(); };
        e.regMode = [this] { return regMode; };
        e.authMode = [this] { return auth; };
        e.trackingOn = [] { return false; };
        e.hideSingleMenu = [] { return false; };
        e.microPortalExists = [this] { return micro; };
        e.frameCode = [this] { return frame; };
        e.hideThirdParty = [this] { return hideThird; };
        return e;
    }
};

}  // namespace

TEST(ParamCenterTest, OpeningAddsHiddenMenusByEditionAndLoginMode) {
    struct Case {
        std::string edition, channelId, auth;
        int regMode;
        std::string hidden;
    } cases[] = {
        {"50", "", "", 0, "A"},
        {"10", "zs", "", 0, "A|01003-01-07-00-00"},
        {"50", "zs", "", 0, "A"},
        {"50", "", "", 1, "A|01004-01-18-00-00|01003-01-02-00-00"},
        {"50", "", "gryh", 0, "A|01004-01-18-00-00|01003-01-02-00-00"},
        {"50", "", "DWYH", 0, "A|01004-01-18-00-00|01003-01-02-00-00"},
        {"50", "", "SJYH", 2, "A"},
    };
    for (const Case& c : cases) {
        Env env;
        env.edition = c.edition;
        env.channelId = c.channelId;
        env.auth = c.auth;
        env.regMode = c.regMode;
        EXPECT_EQ(OpenCenter("NoVisibleMenus=A;", env.Make()).hidden, c.hidden) << c.edition << c.auth << c.regMode;
    }
}

TEST(ParamCenterTest, OpeningTellsSingleModeAndTitle) {
    Env env;
    TCenterOpening o = OpenCenter("ConfigFuncCode=01003-01-01^x;caption=设置;curSubApp=DKDJ;", env.Make());
    EXPECT_TRUE(o.singleMode);
    EXPECT_EQ(o.funcCode, "01003-01-01^x");
    EXPECT_EQ(o.curSubApp, "DKDJ");
    EXPECT_EQ(o.title, "设置");
    EXPECT_EQ(OpenCenter("FunTitle=甲;caption=乙;", env.Make()).title, "甲");
    o = OpenCenter("", env.Make());
    EXPECT_FALSE(o.singleMode);
    EXPECT_EQ(o.title, "参数设置中心");
}

TEST(ParamCenterTest, ElevenChannelsInA900PixelRowLeaveThreeForThePopup) {
    EXPECT_EQ(FittingChannels(81, 20, 900, 11), 8);
    EXPECT_EQ(FittingChannels(81, 20, 900, 5), 5);
    EXPECT_EQ(FittingChannels(81, 20, 100, 3), 0);
    EXPECT_EQ(FittingChannels(81, 20, 0, 3), 0);
}

TEST(ParamCenterTest, PortalsHideTheirChannels) {
    Env env;
    EXPECT_FALSE(SkipChannel("00-0005", env.Make()));
    env.micro = true;
    env.frame = "A02";
    EXPECT_TRUE(SkipChannel("00-0005", env.Make()));
    EXPECT_FALSE(SkipChannel("00-0004", env.Make()));
    env.hideThird = false;
    EXPECT_FALSE(SkipChannel("00-0005", env.Make()));
    env.frame = "A01";
    EXPECT_TRUE(SkipChannel("00-0004", env.Make()));
    EXPECT_FALSE(SkipChannel("00-0001", env.Make()));
}

TEST(ParamCenterTest, SingleModeSizeTable) {
    struct Case {
        std::string answer, params;
        int width, height;
        bool resize;
    } cases[] = {
        {"", "", 820, 560, true},
        {"width=600;height=400;", "width=700;", 600, 400, true},
        {"width=820;", "width=700;", 700, 560, true},
        {"width=abc;height=0;", "height=300;", 820, 300, true},
        {"canResize=0;", "canResize=1;", 820, 560, false},
        {"canResize=1;", "canResize=false;", 820, 560, false},
        {"", "canResize=0;", 820, 560, false},
    };
    for (const Case& c : cases) {
        TSingleSize s = SingleModeSize(c.answer, c.params);
        EXPECT_EQ(s.width, c.width) << c.answer << "|" << c.params;
        EXPECT_EQ(s.height, c.height) << c.answer << "|" << c.params;
        EXPECT_EQ(s.canResize, c.resize) << c.answer << "|" << c.params;
    }
    EXPECT_EQ(SingleModeSize("caption=网络;", "").caption, "网络");
}

TEST(ParamCenterTest, RefusingPageKeepsBeingAskedUntilItAgrees) {
    TLeaveGuard guard;
    int asked = 0;
    bool answer = false;
    guard.SetCheck([&] {
        ++asked;
        return answer;
    });
    EXPECT_TRUE(guard.CanLeave());
    EXPECT_EQ(asked, 0);
    guard.Placed();
    EXPECT_FALSE(guard.CanLeave());
    EXPECT_FALSE(guard.CanLeave());
    EXPECT_EQ(asked, 2);
    answer = true;
    EXPECT_TRUE(guard.CanLeave());
    EXPECT_TRUE(guard.CanLeave());
    EXPECT_EQ(asked, 3);
    guard.Placed();
    EXPECT_TRUE(guard.CanLeave());
    EXPECT_EQ(asked, 4);
}
