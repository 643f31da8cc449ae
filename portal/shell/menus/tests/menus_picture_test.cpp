// Pictures of the left column with a built menu and of the standard banner:
// sizes and the pixels where the selection, the lines and the badge must be.
#include <gtest/gtest.h>

#include "menus_test_util.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/menus/banner_standard.h"
#include "portal/shell/menus/leftmenu_area.h"
#include "portal/shell/menus/leftmenu_view.h"

using namespace harrowport;
using menustest::MenusEnvTest;

namespace {
TAppMenuNode* PictureAdd(TAppMenuNode* parent, const std::string& id, int level) {
    TAppMenuNode* n = parent->AddChild();
    n->SetID(id);
    n->SetComment(id);
    n->SetDisplayName(id);
    n->SetVisible(true);
    n->SetLevel(level);
    n->ExecPropModel()->SetEventType(1);
    n->FontModel()->SetName("微软雅黑");
    n->FontModel()->SetSize(10);
    return n;
}
}  // namespace

TEST_F(MenusEnvTest, TheLeftColumnShowsTheSelectedSecondLevelItemInItsColour) {
    QWidget window;
    TLeftMenuArea area(&window);
    area.resize(200, 400);
    TLeftMenuControls c;
    c.menuBar = area.mnbrLeftMenu;
    c.pnl_ListBox = &area;
    TMenuViewPresenter view(c);
    TAppMenuNode root;
    TAppMenuNode* a = PictureAdd(&root, "申报", 1);
    PictureAdd(a, "工资", 2);
    PictureAdd(a, "奖金", 2);
    PictureAdd(&root, "查询", 1);
    view.vCurAppMenuRoot = &root;
    view.OnMenuSelect = [](menubar::TQoxMenuItem*, bool& allow) { allow = true; };
    view.LoadMenuView(nullptr);
    auto& m = area.mnbrLeftMenu->Menus();
    m.Items(0)->Click();   // expands
    m.Items(0)->SubMenus().Items(1)->Click();   // selects the first child (after the header)
    area.Realign();
    QImage img = area.grab().toImage();
    kit::SaveSnapshot(&area, scratch_.str(), "left_menu");
    ASSERT_EQ(img.size(), QSize(200, 400));
    QPoint origin = area.mnbrLeftMenu->mapTo(&area, QPoint(0, 0));
    const auto& sel = m.Items(0)->SubMenus().Items(1)->BodyRect();
    const auto& other = m.Items(0)->SubMenus().Items(2)->BodyRect();
    ASSERT_EQ(sel.Bottom - sel.Top, 30);
    // Selected: the second-level select colour; the other child: white.
    EXPECT_EQ(img.pixelColor(origin + QPoint(sel.Right - 5, sel.Top + 5)), QColor(240, 245, 249));
    EXPECT_EQ(img.pixelColor(origin + QPoint(other.Right - 5, other.Top + 5)), QColor(Qt::white));
    // The root item's bottom line in the line colour (grey 229).
    const auto& root0 = m.Items(0)->BodyRect();
    EXPECT_EQ(img.pixelColor(origin + QPoint(100, root0.Bottom - 1)), QColor(229, 229, 229));
    // The second root item starts below the expanded children.
    EXPECT_EQ(m.Items(1)->BodyRect().Top, m.Items(0)->ItemRect().Bottom);
}

TEST_F(MenusEnvTest, TheStandardBannerPictureHasItsSizeAndABadgeOnItsToolButton) {
    QWidget window;
    window.resize(1010, 89);
    menustest::Navigator nav;   // outlives the banner, which holds it
    menustest::ScriptedDeal deal;   // outlives what holds it
    TAppStandardBanner banner(&window);
    banner.setGeometry(0, 0, 1010, 89);
    nav.toolbar = std::make_unique<menustest::NodeList>();
    nav.toolbar->Add("ORVIX-MESSAGE");
    deal.itemSize = 40;
    banner.SetNavigatorViewModel(&nav);
    banner.SetBannerDeal(svc::Ref<IBaseBannerDeal>(&deal));
    banner.SetViewModelToControls();
    window.show();
    banner.pnlAppBanner->Realign();
    auto& item = *banner.NavigatorToolBar->Menus().Items(0);
    item.SetFlashNum(3);
    QImage img = banner.grab().toImage();
    kit::SaveSnapshot(&banner, scratch_.str(), "standard_banner");
    EXPECT_EQ(img.size(), QSize(1010, 89));
    banner.NavigatorToolBar->Render();
    const auto& body = item.BodyRect();
    QPoint at = banner.NavigatorToolBar->mapTo(&banner, QPoint(body.Right - 20, body.Top + 7));
    QColor c = img.pixelColor(at);
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 80);
}
