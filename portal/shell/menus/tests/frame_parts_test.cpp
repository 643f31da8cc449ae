// The routines the main window takes its banner, left column and button
// exports from.
#include <gtest/gtest.h>

#include "menus_test_util.h"
#include "platform/basalt/config.h"
#include "portal/shell/menus/banner_standard.h"
#include "portal/shell/menus/leftmenu_area.h"
#include "portal/shell/menus/leftmenu_view.h"
#include "portal/shell/menus/menus_frame_parts.h"

using namespace harrowport;
using menustest::MenusEnvTest;

namespace {
// A window with a standard banner whose channel bar has "c0", "c1" and
// whose tool bar has "t0".
struct PartsWindow {
    menustest::Navigator nav;   // outlives the window's banner, which holds it
    menustest::ScriptedDeal deal;   // outlives what holds it
    QWidget window;
    QWidget* banner = nullptr;
    // The order matters: the model and the deal are set before the controls are filled, and only
    // then is the window shown, the panel realigned and both bars rendered. Item rectangles come
    // from rendering, so the bounds tests would otherwise have nothing valid to compare.
    PartsWindow() {
        window.resize(1010, 688);
        banner = MakeMenusBanner(kAppStandardBannerClass, &window);
        banner->setGeometry(0, 0, 1010, 89);
        nav.channel = std::make_unique<menustest::NodeList>();
        nav.channel->Add("c0");
        nav.channel->Add("c1");
        nav.toolbar = std::make_unique<menustest::NodeList>();
        nav.toolbar->Add("t0");
        // The banner is handed over as a plain QWidget, and its interface is a different base
        // class, so the change from one to the other needs a dynamic_cast.
        auto* b = dynamic_cast<IAppBannerIntf*>(banner);
        b->SetNavigatorViewModel(&nav);
        b->SetBannerDeal(svc::Ref<IBaseBannerDeal>(&deal));
        b->SetViewModelToControls();
        window.show();
        // The static_cast holds because the banner was made from the standard class name a few
        // lines above.
        static_cast<TAppStandardBanner*>(b)->pnlAppBanner->Realign();
        b->GetNavigatorChannelBar()->Render();
        b->GetNavigatorToolBar()->Render();
    }
    IAppBannerIntf* Intf() { return dynamic_cast<IAppBannerIntf*>(banner); }
};
}  // namespace

TEST_F(MenusEnvTest, AnUnknownBannerClassMakesNoBanner) {
    QWidget parent;
    // An unknown name gives null here, without the fallback to the standard banner that
    // CreateAppBanner has.
    EXPECT_EQ(MakeMenusBanner("TNoSuchBanner", &parent), nullptr);
    QWidget* b = MakeMenusBanner("tappstandardbanner", &parent);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parentWidget(), &parent);
    EXPECT_NE(dynamic_cast<IAppBannerIntf*>(b), nullptr);
}

TEST_F(MenusEnvTest, TheLeftColumnComesWithItsPresenters) {
    QWidget parent;
    QWidget* col = MakeMenusLeftColumn(&parent);
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->objectName(), "pnl_ListBox");
    ASSERT_NE(GetMenuViewPresenter(), nullptr);
    // The presenter made along with the column works on that column's own menu bar.
    EXPECT_EQ(GetMenuViewPresenter()->MenuBar(), static_cast<TLeftMenuArea*>(col)->mnbrLeftMenu);
    ASSERT_NE(GetAppMenuBarPresenter(), nullptr);
    // The two presenters are reached through global getters and are not freed with the widget.
    // They are released here while parent, and with it the column they refer to, is still alive.
    FreeMenuViewPresenter();
    FreeAppMenuBarPresenter();
}

TEST_F(MenusEnvTest, ButtonBoundsAreInTheWindowsCoordinatesForBothBars) {
    PartsWindow w;
    int l = -1, t = -1, r = -1, b = -1;
    // "T0" finds "t0", so names are compared without case, and the search covers the tool bar as
    // well as the channel bar.
    ASSERT_TRUE(MenusBannerItemBounds(w.banner, "T0", l, t, r, b));
    auto* tool = w.Intf()->GetNavigatorToolBar();
    QPoint origin = tool->mapTo(&w.window, QPoint(0, 0));
    const auto& rect = tool->Menus().Items(0)->ItemRect();
    // An item's rectangle is relative to its bar. Adding the bar's origin in the window gives
    // window coordinates, while width and height stay as they are.
    EXPECT_EQ(l, origin.x() + rect.Left);
    EXPECT_EQ(t, origin.y() + rect.Top);
    EXPECT_EQ(r - l, rect.Right - rect.Left);
    ASSERT_TRUE(MenusBannerItemBounds(w.banner, "c1", l, t, r, b));
    EXPECT_FALSE(MenusBannerItemBounds(w.banner, "none", l, t, r, b));
}

TEST_F(MenusEnvTest, TheChannelBadgeExportSearchesOnlyTheChannelBar) {
    PartsWindow w;
    // "t0" exists, but on the tool bar, so the result is 0. A match on the channel bar returns 1
    // and sets the number on that item.
    EXPECT_EQ(MenusSetChannelMsgNum(w.banner, "t0", 3), 0);
    EXPECT_EQ(MenusSetChannelMsgNum(w.banner, "C1", 3), 1);
    EXPECT_EQ(w.Intf()->GetNavigatorChannelBar()->Menus().Items(1)->FlashNum(), 3);
}

TEST_F(MenusEnvTest, AMissingStateIconFallsBackToTheNormalIcon) {
    PartsWindow w;
    // File names in the style text are relative to the folder registered for its AppCode, here GS.
    basalt::SetSubAppPath("GS", scratch_.str() + "/GS/");
    WritePng("GS/n.png", 16, 16, Qt::red);
    WritePng("GS/f.png", 16, 16, Qt::green);
    // gone.png is never written, so the selected state must show the normal icon's red. The
    // focused state has its own file and stays green, so the fallback is made for each state
    // separately.
    EXPECT_TRUE(MenusSetCustomNavMenuStyle(w.banner, "c0",
                                           "AppCode=GS;NormalIcoImg=n.png;FocusedIcoImg=f.png;SelectedIcoImg=gone.png;"));
    auto& S = w.Intf()->GetNavigatorChannelBar()->Menus().Items(0)->Styles();
    EXPECT_EQ(S.SelectedStyle().Icon().IconImage().Picture().Image().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(S.FocusedStyle().Icon().IconImage().Picture().Image().pixelColor(1, 1), QColor(Qt::green));
    // An unknown button returns false, and the log names the ID that was searched for.
    EXPECT_FALSE(MenusSetCustomNavMenuStyle(w.banner, "zz", "AppCode=GS;"));
    EXPECT_NE(DebugLog().find("未找到Id:[zz] 对应的频道菜单按钮! 样式设置将取消."), std::string::npos);
}
