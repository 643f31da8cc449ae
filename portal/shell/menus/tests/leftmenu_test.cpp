// The left menu: items built from a menu tree (names, styles, headers, lazy
// children, the items' data), the select handler's modal rule, and the left
// column's presenter (title, width toggle, bottom bar, pixels).
#include <gtest/gtest.h>

#include "menus_test_util.h"
#include "portal/shell/menus/leftmenu_area.h"
#include "portal/shell/menus/leftmenu_view.h"

using namespace harrowport;
using menubar::TQoxMenuItem;
using menustest::MenusEnvTest;

namespace {
TAppMenuNode* LeftAdd(TAppMenuNode* parent, const std::string& id, int level, const std::string& params = "",
                      int eventType = 1) {
    TAppMenuNode* n = parent->AddChild();
    n->SetID(id);
    n->SetComment("C" + id);
    n->SetDisplayName("名" + id);
    n->SetVisible(true);
    n->SetLevel(level);
    n->ExecPropModel()->SetEventType(uint8_t(eventType));
    n->ExecPropModel()->SetParams(params);
    return n;
}

// Root with "A" (two children) and "B" (a leaf).
struct LeftTree {
    TAppMenuNode root;
    TAppMenuNode *a, *a1, *a2, *b;
    LeftTree() {
        a = LeftAdd(&root, "A", 1);
        a1 = LeftAdd(a, "A1", 2, "funccode=F1;");
        a2 = LeftAdd(a, "A2", 2);
        b = LeftAdd(&root, "B", 1);
    }
};

class LeftMenuTest : public MenusEnvTest {
protected:
    void SetUp() override {
        MenusEnvTest::SetUp();
        controls_.menuBar = &bar_;
        bar_.resize(200, 400);
    }
    menubar::TMenuBar bar_;
    TLeftMenuControls controls_;
};
}  // namespace

TEST_F(LeftMenuTest, RootItemsCarryNamesHeadersAndTheirChildren) {
    LeftTree t;
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &t.root;
    ASSERT_TRUE(p.LoadMenuView(nullptr));
    auto& m = bar_.Menus();
    ASSERT_EQ(m.Count(), 2);
    TQoxMenuItem* a = m.Items(0);
    EXPECT_EQ(a->Name(), "CA|A");
    EXPECT_EQ(a->Title(), "名A");
    ASSERT_EQ(a->SubMenus().Count(), 3);   // header + two children
    TQoxMenuItem* header = a->SubMenus().Items(0);
    EXPECT_FALSE(header->Visible());
    EXPECT_EQ(header->Title(), "名A");
    EXPECT_EQ(a->SubMenus().MenuContainer().DisplayStyle(), menubar::dsExpand);
    EXPECT_EQ(a->SubMenus().Items(1)->SubMenus().MenuContainer().DisplayStyle(), menubar::dsPopup);
    EXPECT_EQ(p.Layout().FindItem("CA2|A2"), a->SubMenus().Items(2));
    EXPECT_EQ(a->Styles().NormalStyle().Size(), 40);
    EXPECT_EQ(a->SubMenus().Items(1)->Styles().NormalStyle().Size(), 30);
    // The node's number resolves back to the node.
    std::string id = GetMenuParam(t.a->ExecPropModel()->GetParams(), "TAppMenuNode");
    EXPECT_EQ(FindLeftMenuNode(id), t.a);
    EXPECT_EQ(GetMenuParam(t.a->ExecPropModel()->GetParams(), "Loaded"), "0");
}

TEST_F(LeftMenuTest, OnlyTheLastChildOfASecondLevelLosesItsBottomLine) {
    LeftTree t;
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &t.root;
    p.LoadMenuView(nullptr);
    auto& sub = bar_.Menus().Items(0)->SubMenus();
    const auto& first = sub.Items(1)->Styles().NormalStyle().Border();
    const auto& last = sub.Items(2)->Styles().NormalStyle().Border();
    EXPECT_EQ(first.Width(), 1);
    EXPECT_EQ(first.Style(), menubar::psDot);
    EXPECT_EQ(first.BorderSides(), menubar::sdBottom);
    EXPECT_EQ(first.Color(), 13750737u);
    EXPECT_EQ(last.Width(), 0);
}

TEST_F(LeftMenuTest, AnIncludedAppMenuLoadsItsChildrenOnTheFirstClick) {
    TAppMenuNode root;
    TAppMenuNode* lazy = LeftAdd(&root, "L", 1, "include_appmenu=1;", 2);
    LeftAdd(lazy, "L1", 2);
    LeftAdd(lazy, "L2", 2);
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &root;
    p.LoadMenuView(nullptr);
    TQoxMenuItem* item = bar_.Menus().Items(0);
    // Header at 0 and the visible placeholder.
    ASSERT_EQ(item->SubMenus().Count(), 2);
    EXPECT_EQ(item->SubMenus().Items(1)->Tag(), -1);
    EXPECT_TRUE(item->SubMenus().Items(1)->Visible());
    EXPECT_EQ(GetMenuParam(lazy->ExecPropModel()->GetParams(), "Loaded"), "1");
    item->Click();
    ASSERT_EQ(item->SubMenus().Count(), 2);
    EXPECT_EQ(item->SubMenus().Items(0)->Name(), "CL1|L1");
    EXPECT_EQ(item->SubMenus().Items(1)->Name(), "CL2|L2");
    EXPECT_EQ(GetMenuParam(lazy->ExecPropModel()->GetParams(), "Loaded"), "0");
}

TEST_F(LeftMenuTest, EveryItemDataCloneIsFreedWithItsItem) {
    int before = TLeftMenuItemData::LiveCount();
    {
        LeftTree t;
        TMenuViewPresenter p(controls_);
        p.vCurAppMenuRoot = &t.root;
        p.LoadMenuView(nullptr);
        EXPECT_GT(TLeftMenuItemData::LiveCount(), before);
        for (int i = 0; i < 3; ++i) p.LoadMenuView(nullptr);   // rebuilt three times
        // Two root items, two children and the header of the leaf root item
        // carry one clone each; rebuilding frees the old ones.
        EXPECT_EQ(TLeftMenuItemData::LiveCount(), before + 5);
        bar_.Menus().ClearItems();
    }
    EXPECT_EQ(TLeftMenuItemData::LiveCount(), before);
}

TEST_F(LeftMenuTest, AFunctionShownModallyLeavesNoItemSelected) {
    LeftTree t;
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &t.root;
    int asked = 0;
    p.OnMenuSelect = [&](TQoxMenuItem* item, bool& allow) {
        ++asked;
        allow = true;
        auto* data = dynamic_cast<TLeftMenuItemData*>(item->Data());
        data->Params = SetMenuParam(data->Params, "IsShowModal", "1");
    };
    p.LoadMenuView(nullptr);
    TQoxMenuItem* b = bar_.Menus().Items(1);
    b->Click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(b->Selected());
    EXPECT_EQ(p.Layout().RunningMenuItem, nullptr);
    EXPECT_EQ(p.Layout().ClickedMenuItem, nullptr);   // the check consumed it
}

TEST_F(LeftMenuTest, AnAllowedSelectionStaysAndIsRecordedAsRunning) {
    LeftTree t;
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &t.root;
    p.OnMenuSelect = [](TQoxMenuItem*, bool& allow) { allow = true; };
    p.LoadMenuView(nullptr);
    TQoxMenuItem* b = bar_.Menus().Items(1);
    b->Click();
    EXPECT_TRUE(b->Selected());
    EXPECT_EQ(p.Layout().RunningMenuItem, b);
    EXPECT_EQ(p.Layout().LastClickedItem(), b);
}

TEST_F(LeftMenuTest, AMissingRootIconFallsBackToTheDefaultPicture) {
    WritePng("Images/left_default.png", 20, 20, Qt::blue);
    LeftTree t;
    t.a->IconModel()->GetNormal()->SetImageFile("nothere.png");
    t.a->IconModel()->GetNormal()->SetVisible(true);
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &t.root;
    p.LoadMenuView(nullptr);
    const auto& icon = bar_.Menus().Items(0)->Styles().NormalStyle().Icon();
    EXPECT_FALSE(icon.BackgroundImage().Picture().Empty());
    EXPECT_EQ(icon.Size(), 40);
}

// ---- the column ----

TEST_F(MenusEnvTest, AnEmptyTitleIsKeptButNotShownAndANegativeMarginDoesNotMove) {
    TLeftMenuArea area;
    TAppMenuBarPresenter p(&area);
    p.SetMenuBarTitle("申报");
    p.SetMenuBarTitle("");
    EXPECT_EQ(p.Title(), "");
    EXPECT_EQ(area.lblMenuCaption->text().toStdString(), "申报");
    p.SetMenuBarTitleLeftMargin(30);
    p.SetMenuBarTitleLeftMargin(-1);
    EXPECT_EQ(p.TitleLeftMargin(), -1);
    EXPECT_EQ(area.lblMenuCaption->x(), 30);
}

TEST_F(MenusEnvTest, TheNarrowColumnAddsTheRightStripAndReturnsToItsCreationWidth) {
    TLeftMenuArea area;
    area.resize(200, 500);
    area.pnlMenuRightMergin->resize(5, 500);
    area.pnlMenuRightMergin->show();
    TAppMenuBarPresenter p(&area);
    p.ToggleWidth();
    EXPECT_FALSE(p.Wide());
    EXPECT_EQ(area.width(), 45);
    p.ToggleWidth();
    EXPECT_TRUE(p.Wide());
    EXPECT_EQ(area.width(), 200);
}

TEST_F(MenusEnvTest, NarrowMenusPopUpAndTheWideLookDropsTheLeftBorder) {
    TLeftMenuArea area;
    TAppMenuBarPresenter p(&area);
    TLeftMenuControls c;
    c.menuBar = area.mnbrLeftMenu;
    TMenuViewPresenter view(c);
    LeftTree t;
    view.vCurAppMenuRoot = &t.root;
    view.LoadMenuView(nullptr);
    TQoxMenuItem* a = area.mnbrLeftMenu->Menus().Items(0);
    p.ToggleWidth();
    EXPECT_EQ(a->SubMenus().MenuContainer().DisplayStyle(), menubar::dsPopup);
    EXPECT_TRUE(a->SubMenus().Items(0)->Visible());   // the header shows while narrow
    EXPECT_FALSE(a->Styles().NormalStyle().SubMenuSign().Visible());
    p.ToggleWidth();
    EXPECT_EQ(a->SubMenus().MenuContainer().DisplayStyle(), menubar::dsExpand);
    EXPECT_FALSE(a->SubMenus().Items(0)->Visible());
    EXPECT_EQ(a->SubMenus().MenuContainer().Border().BorderSides(),
              menubar::sdTop | menubar::sdRight | menubar::sdBottom);
}

TEST_F(MenusEnvTest, WithoutABottomBarTheBottomBlockStaysHiddenInBothWidths) {
    TLeftMenuArea area;
    TAppMenuBarPresenter p(&area);
    p.ToggleWidth();
    EXPECT_TRUE(area.plovapnlBottom->isHidden());
    p.ToggleWidth();
    EXPECT_TRUE(area.plovapnlBottom->isHidden());
}

TEST_F(MenusEnvTest, TheSkinColourPaintsTheColumnAndTheBottomLineIsGrey) {
    SetMenusSkinLookup([](const std::string& key, const std::string& def) {
        return key == "LeftMenuBgColor" ? std::to_string(vcl::RGB(10, 120, 200)) : def;
    });
    TLeftMenuArea area;
    area.resize(200, 400);
    area.plovapnlBottom->show();
    area.Realign();
    TAppMenuBarPresenter p(&area);
    p.ApplySkinColours();
    SetMenusSkinLookup(nullptr);
    QImage img = area.grab().toImage();
    EXPECT_EQ(img.size(), QSize(200, 400));
    EXPECT_EQ(img.pixelColor(100, 100), QColor(10, 120, 200));   // menu body
    int y = area.plovapnlBottom->y() + area.btnResize->height() / 2 + 5;
    EXPECT_EQ(img.pixelColor(100, y), QColor(229, 229, 229));
    EXPECT_EQ(img.pixelColor(2, y), QColor(10, 120, 200));   // the wide line stops 5 from the edge
}
