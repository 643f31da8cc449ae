// The main window's system menu: the base application's entries the
// configuration allows, the fixed entries by edition, and what a click hands
// on.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "platform/basalt/frame.h"
#include "platform/winsys/text.h"
#include "portal/shell/menus/menus_system_menu.h"
#include "portal/shell/nav/nav_menu_model.h"

namespace {

using harrowport::TAppMenuNode;
using harrowport::TMainAppViewMenuLayout;

// The parent creates and owns the node. Returning it lets calls nest, so that an inner call
// supplies the parent of an outer one.
TAppMenuNode* SysAdd(TAppMenuNode* parent, const std::string& id, const std::string& name) {
    TAppMenuNode* n = parent->AddChild();
    n->SetID(id);
    n->SetDisplayName(name);
    return n;
}

// The captions of a menu, sub-menus as "caption[...]".
std::string SysCaptions(const QMenu& menu) {
    // A menu with sub-menu A holding B, then a separator, then C, gives "A[B];-;C". The text thus
    // fixes order and nesting in a single comparison.
    std::string out;
    for (QAction* a : menu.actions()) {
        if (!out.empty()) out += ";";
        if (a->isSeparator()) out += "-";
        else out += a->text().toStdString();
        if (a->menu()) out += "[" + SysCaptions(*a->menu()) + "]";
    }
    return out;
}

// The layout holds plain pointers to menu_ and root_, which are declared before it and are
// therefore destroyed after it.
class SystemMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The inner call makes the group and returns it as the parent of "F-1", so the top level
        // holds two entries: a sub-menu and a leaf.
        SysAdd(SysAdd(&root_, "G1NOFUNC", "日常扣缴"), "F-1", "扣缴申报");
        SysAdd(&root_, "F-2", "查询统计");
        layout_.Menu = &menu_;
        layout_.Root = &root_;
        layout_.OnClick = [this](const std::string& hint) { clicked_.push_back(hint); };
    }
    // The edition is set outside the fixture, so it is reset here to keep one test's choice from
    // reaching the next.
    void TearDown() override { basalt::SetAppVerTypeCode(""); }
    TAppMenuNode root_;
    QMenu menu_;
    TMainAppViewMenuLayout layout_;
    std::vector<std::string> clicked_;
};

// All rows build into the same menu, and the captions must match exactly, so Build has to replace
// the entries of the row before and not add to them. In the last row the group's id is not
// allowed, and its child "F-1" disappears with it.
TEST_F(SystemMenuTest, TheTreeComesFirstThenTheFixedEntriesOfTheEdition) {
    const struct {
        const char* edition;
        const char* allowed;
        const char* captions;
    } cases[] = {
        {"10", "", "日常扣缴[扣缴申报];查询统计;-;切换用户;退出"},
        {"50", "", "日常扣缴[扣缴申报];查询统计;-;切换企业;退出"},
        {"100", "", "日常扣缴[扣缴申报];查询统计;-;切换企业;切换用户;退出"},
        // Only the allowed ids, compared without regard to case.
        {"100", "f-2,appexit", "查询统计;-;退出"},
    };
    for (const auto& c : cases) {
        basalt::SetAppVerTypeCode(c.edition);
        layout_.AllowedIDs = c.allowed;
        layout_.Build();
        EXPECT_EQ(SysCaptions(menu_), c.captions) << c.edition << " " << c.allowed;
    }
}

// Every entry of the tree, a sub-menu too, carries its id as its hint.
TEST_F(SystemMenuTest, EveryTreeEntryHasItsIdAsHint) {
    // No edition is chosen here, so the check on the number of entries is only a lower bound:
    // fixed entries may follow the two of the tree.
    layout_.Build();
    const QList<QAction*> top = menu_.actions();
    ASSERT_GE(top.size(), 2);
    ASSERT_NE(top[0]->menu(), nullptr);
    EXPECT_EQ(top[0]->toolTip().toStdString(), "G1NOFUNC");
    EXPECT_EQ(top[0]->menu()->actions().at(0)->toolTip().toStdString(), "F-1");
    EXPECT_EQ(top[1]->toolTip().toStdString(), "F-2");
}

// Triggers the leaves only: a group's children stand in for the group, and separators are passed
// over. The recorded order is therefore the menu's order from top to bottom, first function codes,
// then commands.
TEST_F(SystemMenuTest, AClickHandsOnTheEntrysFunctionCodeOrCommand) {
    basalt::SetAppVerTypeCode("100");
    layout_.Build();
    for (QAction* a : menu_.actions()) {
        if (a->menu())
            for (QAction* sub : a->menu()->actions()) sub->trigger();
        else if (!a->isSeparator())
            a->trigger();
    }
    EXPECT_EQ(clicked_,
              (std::vector<std::string>{"F-1", "F-2", "AppChangeCompany", "AppLogout", "AppExit"}));
}

}  // namespace
