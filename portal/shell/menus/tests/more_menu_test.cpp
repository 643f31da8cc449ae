// The "more" pop-up on the kit's list menu: filled as the dispatch fills it
// and arranged by the main window.
#include <gtest/gtest.h>

#include "menus_test_util.h"
#include "platform/orvixlib/orvix_state.h"
#include "portal/kit/listmenu_items.h"
#include "portal/shell/menus/menus_frame.h"
#include "portal/shell/menus/menus_more_menu.h"
#include "portal/shell/nav/qt/nav_popup_adapter.h"

using namespace harrowport;
using menustest::MenusEnvTest;

TEST_F(MenusEnvTest, TheMoreMenuMirrorsTheChannelsThatDoNotFit) {
    orvix::SetRealFrameCode("A01");
    menustest::Navigator nav;   // outlives the window's banner, which holds it
    QWidget window;
    QWidget area(&window);
    area.resize(1010, 89);
    kit::listmenu::TCorvanePopupMenu popup(&window);
    TMoreMenu more(&popup);
    TNavListPopupMenu navMore(&popup);
    menustest::ScriptedDeal deal;   // outlives what holds it
    TMainFrameMenus menus(&window, &area);
    menus.SetMorePopupMenu(&more, &navMore);
    nav.channel = std::make_unique<menustest::NodeList>();
    for (int i = 0; i < 4; ++i) nav.channel->Add("c" + std::to_string(i));
    nav.channel->more->SetID("ORVIX-NAVMORE");
    IAppBannerIntf* banner = menus.GetAppBanner("");
    ASSERT_EQ(banner->GetMorePopupMenu(), &navMore);
    banner->SetNavigatorViewModel(&nav);
    banner->SetBannerDeal(svc::Ref<IBaseBannerDeal>(&deal));
    banner->SetViewModelToControls();
    // The dispatch fills one pop-up item per channel.
    navMore.Clear();
    for (int i = 0; i < 4; ++i) {
        INavPopupItem* item = navMore.AddItem();
        item->Fill().caption = "频道" + std::to_string(i);
        item->Apply();
    }
    ASSERT_EQ(more.ItemCount(), 4);
    EXPECT_EQ(popup.Menus().Item(2)->Caption(), "频道2");
    for (int i = 0; i < 4; ++i) menus.ChannelNames().push_back("c" + std::to_string(i));
    banner->GetPnlChannel()->resize(80 * 3 + 10, 70);   // room for two buttons beside the more button
    menus.ArrangeMoreMenu();
    auto& bar = banner->GetNavigatorChannelBar()->Menus();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bar.Items(i)->Visible(), i < 2) << i;
        EXPECT_EQ(more.ItemVisible(i), i >= 2) << i;
        EXPECT_EQ(more.ItemCanSelect(i), i >= 2) << i;
    }
    more.SetItemSize(3, 55);
    EXPECT_EQ(more.ItemSize(3), 55);
}
