// The left menu: items built from a menu tree (names, styles, headers, lazy
// children, the items' data), the select handler's modal rule, and the left
// column's presenter (title, width toggle, bottom bar, pixels).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <array>
#include <cstring>

#include "platform/basalt/frame.h"
#include "platform/basalt/skin.h"

#include "menus_test_util.h"
#include "portal/shell/menus/leftmenu_area.h"
#include "portal/shell/menus/leftmenu_view.h"

using namespace harrowport;
using menubar::TQoxMenuItem;
using menustest::MenusEnvTest;

namespace {
// All texts derive from the ID, so "A1" gets the comment "CA1" and the display name "名A1". The
// menu item made from a node is named comment|ID, here "CA1|A1", which is what the tests search
// for. The parameters are a string of key=value; pairs. The returned node belongs to the tree and
// is not deleted by the tests.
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
    // A and B are level 1, A's children level 2. The pointers are valid only as long as root, so a
    // presenter using this tree must not load after the tree is gone.
    LeftTree() {
        a = LeftAdd(&root, "A", 1);
        a1 = LeftAdd(a, "A1", 2, "funccode=F1;");
        a2 = LeftAdd(a, "A2", 2);
        b = LeftAdd(&root, "B", 1);
    }
};

}  // namespace

// The bar belongs to the fixture, while trees and presenters are local to a test. Items in the bar
// can therefore still exist when the tree they were built from is already destroyed.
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

TEST_F(LeftMenuTest, RootItemsCarryNamesHeadersAndTheirChildren) {
    LeftTree t;
    TMenuViewPresenter p(controls_);
    // The root is assigned directly, and LoadMenuView is then called with null, so the menu is
    // built from vCurAppMenuRoot.
    p.vCurAppMenuRoot = &t.root;
    ASSERT_TRUE(p.LoadMenuView(nullptr));
    auto& m = bar_.Menus();
    ASSERT_EQ(m.Count(), 2);
    TQoxMenuItem* a = m.Items(0);
    EXPECT_EQ(a->Name(), "CA|A");
    EXPECT_EQ(a->Title(), "名A");
    // Index 0 of a submenu is a header carrying the parent's title, so the real children start at
    // 1. The header is hidden in the wide column and shown when the column is narrow, where the
    // submenu pops up.
    ASSERT_EQ(a->SubMenus().Count(), 3);   // header + two children
    TQoxMenuItem* header = a->SubMenus().Items(0);
    EXPECT_FALSE(header->Visible());
    EXPECT_EQ(header->Title(), "名A");
    EXPECT_EQ(a->SubMenus().MenuContainer().DisplayStyle(), menubar::dsExpand);
    // The first level opens in place, but what lies below a second-level item pops up.
    EXPECT_EQ(a->SubMenus().Items(1)->SubMenus().MenuContainer().DisplayStyle(), menubar::dsPopup);
    EXPECT_EQ(p.Layout().FindItem("CA2|A2"), a->SubMenus().Items(2));
    EXPECT_EQ(a->Styles().NormalStyle().Size(), 40);
    EXPECT_EQ(a->SubMenus().Items(1)->Styles().NormalStyle().Size(), 30);
    // The node's number resolves back to the node.
    std::string id = GetMenuParam(t.a->ExecPropModel()->GetParams(), "TAppMenuNode");
    // Loading writes an identifier into the node's own parameters under "TAppMenuNode".
    // FindLeftMenuNode must turn it back into the same node.
    EXPECT_EQ(FindLeftMenuNode(id), t.a);
    // "0" means that no children are waiting to be loaded; the deferred load test below shows the
    // "1".
    EXPECT_EQ(GetMenuParam(t.a->ExecPropModel()->GetParams(), "Loaded"), "0");
}

// The code is the part of the item's name before the "|". The search goes through a whole branch
// before the next root item, so of two items with the code CA2 the one under A is found before the
// one under B.
TEST_F(LeftMenuTest, AnItemIsFoundByItsFunctionCodeDepthFirst) {
    LeftTree t;
    LeftAdd(t.b, "A2", 2);  // a second item of the same code, later in the tree
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &t.root;
    ASSERT_TRUE(p.LoadMenuView(nullptr));
    auto& m = bar_.Menus();
    EXPECT_EQ(FindLeftMenuItemByCode(m, "CA2"), p.Layout().FindItem("CA2|A2"));
    // Both matches have the same name, so the owner is what proves that the one under A was found.
    EXPECT_EQ(FindLeftMenuItemByCode(m, "CA2")->OwnerItem(), m.Items(0));
    EXPECT_EQ(FindLeftMenuItemByCode(m, "CB"), m.Items(1));
    // Only the whole first column counts.
    EXPECT_EQ(FindLeftMenuItemByCode(m, "C"), nullptr);
    // The full name with its separator is not a code and must not match, nor may an empty string
    // match anything.
    EXPECT_EQ(FindLeftMenuItemByCode(m, "CA2|A2"), nullptr);
    EXPECT_EQ(FindLeftMenuItemByCode(m, ""), nullptr);
}

TEST_F(LeftMenuTest, OnlyTheLastChildOfASecondLevelLosesItsBottomLine) {
    LeftTree t;
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &t.root;
    p.LoadMenuView(nullptr);
    auto& sub = bar_.Menus().Items(0)->SubMenus();
    const auto& first = sub.Items(1)->Styles().NormalStyle().Border();
    // Index 2 is the last real child, because index 0 is the header. Its border width of 0 removes
    // the line that the item before it draws at its bottom.
    const auto& last = sub.Items(2)->Styles().NormalStyle().Border();
    EXPECT_EQ(first.Width(), 1);
    EXPECT_EQ(first.Style(), menubar::psDot);
    EXPECT_EQ(first.BorderSides(), menubar::sdBottom);
    EXPECT_EQ(first.Color(), 13750737u);
    EXPECT_EQ(last.Width(), 0);
}

TEST_F(LeftMenuTest, AnIncludedAppMenuLoadsItsChildrenOnTheFirstClick) {
    TAppMenuNode root;
    // The include_appmenu parameter defers building the children although they are already in the
    // tree. Until the first click the item has only its header and a placeholder marked with Tag
    // -1.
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
    // "1" marks the node as still waiting for its children; the first click sets it to "0".
    EXPECT_EQ(GetMenuParam(lazy->ExecPropModel()->GetParams(), "Loaded"), "1");
    item->Click();
    // The count is 2 before and after the click, but for different reasons: header and placeholder
    // before, the two real children after. The names below tell the two states apart.
    ASSERT_EQ(item->SubMenus().Count(), 2);
    EXPECT_EQ(item->SubMenus().Items(0)->Name(), "CL1|L1");
    EXPECT_EQ(item->SubMenus().Items(1)->Name(), "CL2|L2");
    EXPECT_EQ(GetMenuParam(lazy->ExecPropModel()->GetParams(), "Loaded"), "0");
}

// The count is process-wide, so it is compared with the value at the start rather than with zero.
TEST_F(LeftMenuTest, EveryItemDataCloneIsFreedWithItsItem) {
    int before = TLeftMenuItemData::LiveCount();
    {
        LeftTree t;
        TMenuViewPresenter p(controls_);
        p.vCurAppMenuRoot = &t.root;
        p.LoadMenuView(nullptr);
        EXPECT_GT(TLeftMenuItemData::LiveCount(), before);
        // Each load replaces the whole menu. Were the old items' data kept, the count would grow
        // with each round.
        for (int i = 0; i < 3; ++i) p.LoadMenuView(nullptr);   // rebuilt three times
        // Two root items, two children and the header of the leaf root item
        // carry one clone each; rebuilding frees the old ones.
        EXPECT_EQ(TLeftMenuItemData::LiveCount(), before + 5);
        // The bar belongs to the fixture and outlives this block. Without clearing it, its items
        // would still hold their data when the count is compared below.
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
        // The handler allows the selection and at the same time marks the function as modal in the
        // item's own data. The presenter has to read that mark after the handler returns and then
        // take the selection back, so setting it before the click would not test the same path.
        data->Params = SetMenuParam(data->Params, "IsShowModal", "1");
    };
    p.LoadMenuView(nullptr);
    TQoxMenuItem* b = bar_.Menus().Items(1);
    b->Click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(b->Selected());
    // A modal function is over when the call returns, so nothing may be left recorded as running.
    EXPECT_EQ(p.Layout().RunningMenuItem, nullptr);
    EXPECT_EQ(p.Layout().ClickedMenuItem, nullptr);   // the check consumed it
}

TEST_F(LeftMenuTest, AnAllowedSelectionStaysAndIsRecordedAsRunning) {
    LeftTree t;
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &t.root;
    // Allowing without the modal mark is the ordinary case and the counterpart of the test above:
    // the mark stays, and the item is recorded as running and as last clicked.
    p.OnMenuSelect = [](TQoxMenuItem*, bool& allow) { allow = true; };
    p.LoadMenuView(nullptr);
    TQoxMenuItem* b = bar_.Menus().Items(1);
    b->Click();
    EXPECT_TRUE(b->Selected());
    EXPECT_EQ(p.Layout().RunningMenuItem, b);
    EXPECT_EQ(p.Layout().LastClickedItem(), b);
}

// The clerk chooses an entry, closes its page with the page's own button
// (the entry keeps its mark) and chooses the entry again: it runs again.
TEST_F(LeftMenuTest, AnEntryChosenAgainRunsItsFunctionAgain) {
    LeftTree t;
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &t.root;
    int asked = 0;
    p.OnMenuSelect = [&](TQoxMenuItem*, bool& allow) {
        ++asked;
        allow = true;
    };
    p.LoadMenuView(nullptr);
    // Rendering gives the items the rectangles from which the click position is taken.
    bar_.Render();
    TQoxMenuItem* b = bar_.Menus().Items(1);
    // The click goes through the bar as real mouse events, unlike item->Click() in other tests,
    // because the question is whether the bar's mouse handling passes on a click on an item
    // already selected. The move comes first to put the pointer on the item. As Qt reports it, the
    // left button is held during the press and no longer at the release.
    auto click = [&] {
        const vcl::TRect& r = b->ItemRect();
        const QPointF at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        for (auto type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, bar_.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&bar_, &e);
        }
    };
    // With an empty rectangle the events would miss the item, and the counts below would say
    // nothing.
    ASSERT_GT(b->ItemRect().Width(), 0);
    click();
    ASSERT_EQ(asked, 1);
    ASSERT_TRUE(b->Selected());
    click();
    EXPECT_EQ(asked, 2) << "the entry already marked did not run again";
    EXPECT_TRUE(b->Selected());
    // A third click rules out a selection that merely toggles, which would run the function on
    // every other click.
    click();
    EXPECT_EQ(asked, 3);
}

TEST_F(LeftMenuTest, AMissingRootIconFallsBackToTheDefaultPicture) {
    // The default picture lies in the Images folder of the sub-application "MP", the code passed
    // as the micro portal's third field on the next line.
    WritePng("AppComs/MP/Images/left_default.png", 20, 20, Qt::blue);
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"", "", "MP"});
    LeftTree t;
    // The icon is set and visible but its file does not exist, so the fallback is caused by the
    // missing file and not by a node without an icon.
    t.a->IconModel()->GetNormal()->SetImageFile("nothere.png");
    t.a->IconModel()->GetNormal()->SetVisible(true);
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &t.root;
    p.LoadMenuView(nullptr);
    // The process-wide setting is taken back as soon as the menu is loaded, before the checks, so
    // it does not reach later tests.
    basalt::SetMicroPortalInfo(std::nullopt);
    const auto& icon = bar_.Menus().Items(0)->Styles().NormalStyle().Icon();
    EXPECT_FALSE(icon.BackgroundImage().Picture().Empty());
    EXPECT_EQ(icon.Size(), 40);
}

// The pictures come from the micro portal's sub-application folder, else
// from the base application's; the program folder itself is not searched.
TEST_F(LeftMenuTest, PicturesAreLookedUpInTheMicroPortalsAndTheBaseApplicationsFolders) {
    // This picture is a decoy in the program folder. It has the right name, so finding it would
    // make the default icon appear and fail the check below.
    WritePng("Images/left_default.png", 20, 20, Qt::blue);
    WritePng("AppComs/BASE/Image/Expand.png", 8, 8, Qt::blue);
    basalt::SubAppInfo base;
    base.appCode = "BASE";
    basalt::SetMainFrameInfo(std::move(base));
    LeftTree t;
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &t.root;
    p.LoadMenuView(nullptr);
    basalt::SetMainFrameInfo(std::nullopt);
    const auto& normal = bar_.Menus().Items(0)->Styles().NormalStyle();
    EXPECT_TRUE(normal.Icon().BackgroundImage().Picture().Empty()) << "no micro portal, no default icon";
    // The sign takes its size from the picture, which is 8 pixels wide.
    EXPECT_EQ(normal.SubMenuSign().Size(), 8) << "the sign falls back on the base application's Image folder";
    EXPECT_FALSE(normal.SubMenuSign().BackgroundImage().Picture().Empty());
}

// A lazy load moves the items under the pointer: the bar is moved over the
// point 30 pixels lower and back when an item's block lies there, else the
// other way round, so the last move decides the hot item.
TEST_F(LeftMenuTest, AfterALazyLoadTheHoverIsEvaluatedAgainFromThePointer) {
    struct Case {
        bool itemBelow;
        // The expected result follows from the order of the two moves. With an item below, the
        // last move returns to the pointer at y 20 and L is hot again; with nothing below, the
        // last move is at y 50, outside L, and L is not hot.
        bool hotAfter;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemBelow ? "an item below" : "nothing below");
        menubar::TMenuBar bar;
        bar.resize(200, 400);
        TLeftMenuControls controls;
        controls.menuBar = &bar;
        TAppMenuNode root;
        TAppMenuNode* lazy = LeftAdd(&root, "L", 1, "include_appmenu=1;", 1);
        LeftAdd(lazy, "L1", 2);
        if (c.itemBelow) LeftAdd(&root, "B", 1);
        TMenuViewPresenter p(controls);
        p.vCurAppMenuRoot = &root;
        // This node has event type 1, so its click also asks for permission, and the handler
        // grants it.
        p.OnMenuSelect = [](TQoxMenuItem*, bool& allow) { allow = true; };
        p.LoadMenuView(nullptr);
        bar.Render();
        TQoxMenuItem* item = bar.Menus().Items(0);
        // L covers y 0 to 40. The pointer at 20 is inside it, and 30 pixels lower, at 50, is
        // outside; the two cases depend on that.
        ASSERT_EQ(item->BodyRect().Bottom, 40);
        // The hover is evaluated from the real pointer, so the pointer itself is moved. The next
        // check stops the test where the platform did not move it, since the result would then
        // depend on where it happened to be.
        QCursor::setPos(bar.mapToGlobal(QPoint(50, 20)));
        ASSERT_EQ(bar.mapFromGlobal(QCursor::pos()), QPoint(50, 20));
        // The bar is told about the position as well, so that L is hot before the click.
        bar.Menus().MouseMove(50, 20);
        ASSERT_EQ(bar.Menus().HotItem(), item);
        item->Click();
        EXPECT_EQ(GetMenuParam(lazy->ExecPropModel()->GetParams(), "Loaded"), "0");
        EXPECT_EQ(bar.Menus().HotItem() == item, c.hotAfter);
    }
}

// The detail tip pops up below the item's middle, aimed at the item's screen
// rectangle, with the text's line breaks and spaces decoded.
TEST_F(LeftMenuTest, TheDetailTipIsAimedAtTheItemsScreenRectangle) {
    std::vector<basalt::BalloonRequest> shown;
    std::vector<std::array<int32_t, 4>> targets;
    basalt::SetBalloonHooks(
        [&](const basalt::BalloonRequest& r) {
            shown.push_back(r);
            std::array<int32_t, 4> t{};
            // The target rectangle is copied while the hook runs, so the checks do not depend on
            // how long the memory behind block stays valid.
            if (r.block) std::memcpy(t.data(), r.block, sizeof t);
            targets.push_back(t);
        },
        nullptr);
    TAppMenuNode root;
    // In the parameter #13#10 stands for a line break and #32 for a space, which reaches the tip
    // as the full-width U+3000, not as an ordinary blank.
    LeftAdd(&root, "T", 1, "DETAILTIPS=第一行#13#10第#32二;");
    TMenuViewPresenter p(controls_);
    p.vCurAppMenuRoot = &root;
    p.LoadMenuView(nullptr);
    bar_.move(0, 0);
    bar_.Render();
    TQoxMenuItem* item = bar_.Menus().Items(0);
    item->MouseEnter();
    // The hooks capture local vectors by reference, so they are removed before the first ASSERT,
    // which could leave the test early.
    basalt::SetBalloonHooks(nullptr, nullptr);
    ASSERT_EQ(shown.size(), 1u);
    const auto& r = item->ItemRect();
    const QPoint tl = bar_.mapToGlobal(QPoint(r.Left, r.Top)), br = bar_.mapToGlobal(QPoint(r.Right, r.Bottom));
    EXPECT_EQ(shown[0].text, "第一行\n第\u3000二");
    EXPECT_EQ(shown[0].displayTimeMs, 2000);
    // The tip starts 30 pixels left of the item's middle. For an item from 0 to 200 the middle is
    // (200 - 0 + 1) / 2 = 100 in whole numbers, so the tip starts at 70. Its y is the item's lower
    // edge.
    EXPECT_EQ(shown[0].x, bar_.mapToGlobal(QPoint(r.Left + (r.Right - r.Left + 1) / 2, 0)).x() - 30);
    EXPECT_EQ(shown[0].y, br.y());
    EXPECT_EQ(targets[0], (std::array<int32_t, 4>{tl.x(), tl.y(), br.x(), br.y()}));
}

// ---- the column ----

// More groups open than the column holds: the column scrolls with the wheel
// and shows its bar, so the last group (系统管理 in the shipped menus) can be
// reached; turned back, it returns to the top.
TEST_F(MenusEnvTest, AColumnLongerThanTheWindowScrollsWithTheWheel) {
    TAppMenuNode root;
    for (int g = 0; g < 8; ++g) {
        TAppMenuNode* group = LeftAdd(&root, "G" + std::to_string(g), 1);
        for (int i = 0; i < 7; ++i) LeftAdd(group, "G" + std::to_string(g) + "_" + std::to_string(i), 2);
    }
    TLeftMenuArea area;
    area.resize(195, 420);
    area.show();
    TLeftMenuControls c;
    c.menuBar = area.mnbrLeftMenu;
    TMenuViewPresenter p(c);
    p.vCurAppMenuRoot = &root;
    ASSERT_TRUE(p.LoadMenuView(nullptr));
    auto& menus = area.mnbrLeftMenu->Menus();
    // Eight root items of 40 and two open groups with seven children of 30 need about 8 * 40 + 14
    // * 30 = 740 pixels, well above the column's 420.
    menus.Items(2)->SetExpanded(true);
    menus.Items(5)->SetExpanded(true);
    area.Realign();
    QApplication::processEvents();
    // The extent and the scroll bar are read only after the bar has been repainted with the two
    // groups open.
    area.mnbrLeftMenu->RepaintMenus();
    area.mnbrLeftMenu->grab();
    ASSERT_GT(menus.ContentExtent(), area.mnbrLeftMenu->height()) << "the fixture does not overflow the column";
    EXPECT_TRUE(menus.VBarShown()) << "the column shows no scroll bar";
    // A hundred notches are far more than the content needs, so the loop also checks that
    // scrolling stops at the end instead of running past it.
    for (int i = 0; i < 100; ++i) {
        QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.mnbrLeftMenu, &down);
    }
    // The items' rectangles move with the scroll position when the bar is painted, so it is
    // painted again before they are compared.
    area.mnbrLeftMenu->grab();
    EXPECT_GT(menus.VerScrollPostion(), 0);
    EXPECT_LE(menus.Items(7)->ItemRect().Bottom, area.mnbrLeftMenu->height()) << "the last group stays out of reach";
    for (int i = 0; i < 100; ++i) {
        QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.mnbrLeftMenu, &up);
    }
    // The surplus notches upwards must stop at exactly 0 and not go negative.
    EXPECT_EQ(menus.VerScrollPostion(), 0);
    area.mnbrLeftMenu->grab();
    EXPECT_EQ(menus.Items(0)->ItemRect().Top, 0);
}

TEST_F(MenusEnvTest, AnEmptyTitleIsKeptButNotShownAndANegativeMarginDoesNotMove) {
    TLeftMenuArea area;
    TAppMenuBarPresenter p(&area);
    p.SetMenuBarTitle("申报");
    // The property takes the empty text while the label keeps the previous one, so Title() and the
    // visible caption can differ.
    p.SetMenuBarTitle("");
    EXPECT_EQ(p.Title(), "");
    EXPECT_EQ(area.lblMenuCaption->text().toStdString(), "申报");
    p.SetMenuBarTitleLeftMargin(30);
    // A negative margin is stored as given, but the label stays where the last valid one, 30, put
    // it.
    p.SetMenuBarTitleLeftMargin(-1);
    EXPECT_EQ(p.TitleLeftMargin(), -1);
    EXPECT_EQ(area.lblMenuCaption->x(), 30);
}

TEST_F(MenusEnvTest, TheNarrowColumnAddsTheRightStripAndReturnsToItsCreationWidth) {
    TLeftMenuArea area;
    area.resize(200, 500);
    // The strip on the right has to be visible to count: the narrow width is 40 for the menu plus
    // 5 for the strip, 45 in all.
    area.pnlMenuRightMergin->resize(5, 500);
    area.pnlMenuRightMergin->show();
    // The presenter takes the width to return to at its creation, so the area must have its final
    // size of 200 before this line.
    TAppMenuBarPresenter p(&area);
    p.ToggleWidth();
    EXPECT_FALSE(p.Wide());
    EXPECT_EQ(area.width(), 45);
    p.ToggleWidth();
    EXPECT_TRUE(p.Wide());
    EXPECT_EQ(area.width(), 200);
}

// In the main window the area fills the column pnl_ListBox: the column
// itself narrows, where before the area shrank beside 155 px of empty column.
TEST_F(MenusEnvTest, TheNarrowColumnNarrowsTheMainWindowsColumnAndTheWideOneRestoresIt) {
    QWidget column;
    // The object name is the one the left column carries in the main window. An area standing
    // alone, as in the test above, is narrowed itself.
    column.setObjectName("pnl_ListBox");
    column.setFixedWidth(195);
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new TLeftMenuArea(&column);
    layout->addWidget(area);
    TAppMenuBarPresenter p(area);
    // The width to return to is the column's 195.
    EXPECT_EQ(p.WideWidth(), 195);
    p.ToggleWidth();
    EXPECT_EQ(column.width(), 40);
    // A fixed width sets the minimum as well as the maximum. Unless the toggle lowers the minimum
    // from 195, Qt would not let the column shrink to 40.
    EXPECT_EQ(column.minimumWidth(), 40);
    p.ToggleWidth();
    EXPECT_EQ(column.width(), 195);
}

TEST_F(MenusEnvTest, NarrowMenusPopUpAndTheWideLookDropsTheLeftBorder) {
    TLeftMenuArea area;
    TAppMenuBarPresenter p(&area);
    TLeftMenuControls c;
    c.menuBar = area.mnbrLeftMenu;
    TMenuViewPresenter view(c);
    LeftTree t;
    view.vCurAppMenuRoot = &t.root;
    // The menu is loaded before the toggle, so the presenter of the column has to change items
    // that the other presenter built. The two meet only in the bar they share.
    view.LoadMenuView(nullptr);
    TQoxMenuItem* a = area.mnbrLeftMenu->Menus().Items(0);
    p.ToggleWidth();
    EXPECT_EQ(a->SubMenus().MenuContainer().DisplayStyle(), menubar::dsPopup);
    EXPECT_TRUE(a->SubMenus().Items(0)->Visible());   // the header shows while narrow
    EXPECT_FALSE(a->Styles().NormalStyle().SubMenuSign().Visible());
    p.ToggleWidth();
    EXPECT_EQ(a->SubMenus().MenuContainer().DisplayStyle(), menubar::dsExpand);
    EXPECT_FALSE(a->SubMenus().Items(0)->Visible());
    // The left side is missing from the set, so an opened group has no line against the column's
    // left edge.
    EXPECT_EQ(a->SubMenus().MenuContainer().Border().BorderSides(),
              menubar::sdTop | menubar::sdRight | menubar::sdBottom);
}

TEST_F(MenusEnvTest, WithoutABottomBarTheBottomBlockStaysHiddenInBothWidths) {
    TLeftMenuArea area;
    TAppMenuBarPresenter p(&area);
    // No model was given, so there is no bottom bar. Both directions are toggled because each
    // width sets up the column anew and could show the block again.
    p.ToggleWidth();
    EXPECT_TRUE(area.plovapnlBottom->isHidden());
    p.ToggleWidth();
    EXPECT_TRUE(area.plovapnlBottom->isHidden());
}

TEST_F(MenusEnvTest, TheSkinColourPaintsTheColumnAndTheBottomLineIsGrey) {
    // The lookup returns colours as decimal text. Keys other than LeftMenuBgColor get the default
    // passed in, so only the background changes.
    SetMenusSkinLookup([](const std::string& key, const std::string& def) {
        return key == "LeftMenuBgColor" ? std::to_string(vcl::RGB(10, 120, 200)) : def;
    });
    TLeftMenuArea area;
    area.resize(200, 400);
    // The bottom block is shown before Realign so that it takes its place in the layout; the pixel
    // checks below need its position.
    area.plovapnlBottom->show();
    area.Realign();
    TAppMenuBarPresenter p(&area);
    p.ApplySkinColours();
    // The lookup is process-wide and is removed again before the picture is taken, as
    // ApplySkinColours has already set the colours.
    SetMenusSkinLookup(nullptr);
    QImage img = area.grab().toImage();
    EXPECT_EQ(img.size(), QSize(200, 400));
    EXPECT_EQ(img.pixelColor(100, 100), QColor(10, 120, 200));   // menu body
    int y = area.plovapnlBottom->y() + area.btnResize->height() / 2 + 5;
    EXPECT_EQ(img.pixelColor(100, y), QColor(229, 229, 229));
    // At x 2 the background must still show, while x 100 in the same row lies on the grey line.
    EXPECT_EQ(img.pixelColor(2, y), QColor(10, 120, 200));   // the wide line stops 5 from the edge
}

namespace {
// A menu-bar model with a caption, a bottom bar and an advertisement.
class BarModel : public portal::TCustomInfObject, public portal::IMenuBarViewModel {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::IMenuBarViewModel>(this, iid, out);
    }
    // The unique_ptr members own the parts, and the getters only hand out references to them, so
    // the model must outlive whoever holds it.
    svc::Ref<portal::IColorModel> GetBackColor() override { return color.get(); }
    svc::Ref<portal::IImageModel> GetBackImage() override { return nullptr; }
    bool GetEnabled() override { return true; }
    int32_t GetHeight() override { return 500; }
    bool GetVisible() override { return true; }
    int32_t GetWidth() override { return width; }
    // The setters ignore their argument; a test changes the model through its public members.
    void SetBackColor(const svc::Ref<portal::IColorModel>&) override {}
    void SetBackImage(const svc::Ref<portal::IImageModel>&) override {}
    void SetEnabled(bool) override {}
    void SetHeight(int32_t) override {}
    void SetVisible(bool) override {}
    void SetWidth(int32_t) override {}
    uint8_t GetHAlign() override { return 0; }
    uint8_t GetVAlign() override { return 0; }
    int32_t GetTop() override { return 0; }
    int32_t GetLeft() override { return 0; }
    void SetHAlign(uint8_t) override {}
    void SetVAlign(uint8_t) override {}
    void SetTop(int32_t) override {}
    void SetLeft(int32_t) override {}
    svc::Ref<portal::IImageProperty> GetCaption() override { return caption.get(); }
    svc::Ref<portal::IAction> GetCaptionAction() override { return captionAction.get(); }
    svc::Ref<portal::IActionList> GetCaptionBar() override { return nullptr; }
    svc::Ref<portal::IImageModel> GetBodyBar() override { return nullptr; }
    // There is no bottom bar in this model, which is why the loading test expects the bottom block
    // to be hidden.
    svc::Ref<portal::ISwitchAction> GetBottomBar() override { return nullptr; }
    int width = 180;
    std::unique_ptr<portal::TBaseColorModel> color = std::make_unique<portal::TBaseColorModel>();
    std::unique_ptr<portal::TBaseImageProperty> caption = std::make_unique<portal::TBaseImageProperty>();
    std::unique_ptr<TAppMenuNode> captionAction = std::make_unique<TAppMenuNode>();
};
}  // namespace

TEST_F(MenusEnvTest, LoadingTheMenuBarModelDressesTheColumn) {
    WritePng("sub/logo.png", 30, 30, Qt::blue);
    TLeftMenuArea area;
    area.resize(200, 500);
    BarModel model;   // outlives the presenter, which holds it
    TAppMenuBarPresenter p(&area);
    // The file name is relative and is completed with the path from SetSubAppPath, which therefore
    // has to be set before LoadMenuBar.
    model.caption->SetImageFile("logo.png");
    // The column's title comes from the display name of the caption's action, while the caption
    // itself supplies the picture.
    model.captionAction->SetDisplayName("扣缴申报");
    p.SetSubAppPath(scratch_.str() + "/sub/");
    p.SetViewModel(&model);
    // A result of 0 means that the model was loaded.
    EXPECT_EQ(p.LoadMenuBar(), 0);
    EXPECT_EQ(area.width(), 180);
    // The model changes the current width to 180 but not the remembered one, which stays at the
    // 200 the area had when the presenter was made.
    EXPECT_EQ(p.WideWidth(), 200);   // the toggle returns to the width at creation
    EXPECT_EQ(area.lblMenuCaption->text().toStdString(), "扣缴申报");
    EXPECT_FALSE(area.imgMenuLog->Picture().isNull());
    // No bottom bar: the bottom block hides; no QR picture: its block hides.
    EXPECT_TRUE(area.plovapnlBottom->isHidden());
    EXPECT_TRUE(area.plovapnlERWM->isHidden());
}

// A new login after 注销 loads the menu-bar model into the column the clerk
// had narrowed: the main window's column takes the model's width (it stayed
// 40 px with a wide menu clipped in it), the menus are wide again, and one
// click on the toggle narrows it.
TEST_F(MenusEnvTest, AModelLoadedIntoTheNarrowedColumnWidensTheColumnAndItsMenus) {
    QWidget column;
    column.setObjectName("pnl_ListBox");
    column.setFixedWidth(195);
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new TLeftMenuArea(&column);
    layout->addWidget(area);
    BarModel model;   // outlives the presenter, which holds it
    TAppMenuBarPresenter p(area);
    TLeftMenuControls c;
    c.menuBar = area->mnbrLeftMenu;
    TMenuViewPresenter view(c);
    LeftTree t;
    view.vCurAppMenuRoot = &t.root;
    view.LoadMenuView(nullptr);
    TQoxMenuItem* a = area->mnbrLeftMenu->Menus().Items(0);
    // The column is narrowed after the menu is built, so the items are in their pop-up state when
    // the model arrives, and loading has to bring the column, the state and the items back
    // together.
    p.ToggleWidth();
    ASSERT_EQ(column.width(), 40);
    p.SetViewModel(&model);
    p.LoadMenuBar();
    EXPECT_EQ(column.width(), model.width);
    EXPECT_TRUE(p.Wide());
    // The model alone is reloaded here, not the menu, so the existing items must be switched back
    // to opening in place.
    EXPECT_EQ(a->SubMenus().MenuContainer().DisplayStyle(), menubar::dsExpand);
    EXPECT_FALSE(a->SubMenus().Items(0)->Visible()) << "the narrow column's header still shows";
    EXPECT_TRUE(a->Styles().NormalStyle().SubMenuSign().Visible());
    EXPECT_EQ(area->btnResize->x(), 160);
    // One toggle has to narrow the column. If the state had stayed narrow while the column was
    // already wide, this click would only have changed the state to wide.
    p.ToggleWidth();
    EXPECT_FALSE(p.Wide());
    EXPECT_EQ(column.width(), 40);
}
