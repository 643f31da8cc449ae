// The left column's width toggle of the real program on a virtual X display,
// across a new login. Set CORVANE_KEEP_PICTURES to a folder to keep the
// pictures.
#include <gtest/gtest.h>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::WidgetState;

class LeftColumnOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    static int ColumnWidth(const WidgetState& st) {
        auto c = st.Widget("pnl_ListBox", "frm_MainFrame");
        return c ? c->rect.width() : -1;
    }
    static std::optional<shelltest::ProbeEntry> Entry(const WidgetState& st, const std::string& title) {
        return st.Find([&title](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == title;
        });
    }
};

// "«" narrowed the column, then 注销 and a new login: the column came back
// 40 px wide with the new login's wide menu clipped in it (a group opened
// its entries in place, cut off) and "«" on its button. The new login's
// column is wide again, a group shows its entries in it, and one click on
// the button narrows it.
TEST_F(LeftColumnOnDisplayTest, ANewLoginAfterTheColumnWasNarrowedShowsItWideWithItsEntries) {
    WidgetState s = StartToTheHomePage();
    const int wide = ColumnWidth(s);
    ASSERT_GT(wide, 100);
    auto narrow = [](const WidgetState& st) { return ColumnWidth(st) > 0 && ColumnWidth(st) <= 45; };
    s = ClickUntil(s.Widget("btnResize", "frm_MainFrame"), "the resize button", narrow);

    s = LogOutAndInAgain(s);
    WidgetState last("");
    const bool wideAgain = shelltest::WaitForState(
        state_, [wide](const WidgetState& st) { return ColumnWidth(st) == wide; }, shelltest::kShortWait, &last);
    Picture("new_login_after_narrow_column");
    ASSERT_TRUE(wideAgain) << "the new login's column is " << ColumnWidth(last) << " px wide";

    // A group's entries open below its caption, inside the column.
    auto group = Entry(last, "系统管理");
    ASSERT_TRUE(group);
    auto column = last.Widget("pnl_ListBox", "frm_MainFrame");
    ASSERT_TRUE(column);
    s = ClickUntil(group, "the group 系统管理", [](const WidgetState& st) {
        auto e = Entry(st, "用户管理");
        return e && !e->rect.isEmpty();
    });
    auto entry = Entry(s, "用户管理");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(column->rect.contains(entry->rect)) << "the entry lies outside the column";
    Picture("new_login_group_open");

    s = ClickUntil(s.Widget("btnResize", "frm_MainFrame"), "the resize button after the new login", narrow);
}

// In the narrow column a group's entries drop out beside it when the
// pointer rests on the group; the pointer moved on into them closed them at
// once, so no entry of the narrow column could be chosen. Now it keeps them,
// and the entry chosen there opens its page.
TEST_F(LeftColumnOnDisplayTest, InTheNarrowColumnAGroupsEntriesBesideItCanBeChosen) {
    WidgetState s = StartToTheHomePage();
    s = Await("the left menu", [](const WidgetState& st) { return Entry(st, "系统管理").has_value(); });
    s = ClickUntil(s.Widget("btnResize", "frm_MainFrame"), "the resize button",
                   [](const WidgetState& st) { return ColumnWidth(st) > 0 && ColumnWidth(st) <= 45; });
    auto group = Entry(s, "系统管理");
    ASSERT_TRUE(group);
    const QPoint rest = group->rect.center();
    ASSERT_TRUE(display_.Move(rest.x(), rest.y()));
    s = Await("the group's entries beside it", [&](const WidgetState& st) {
        auto e = Entry(st, "用户管理");
        return e && !e->rect.isEmpty() && e->rect.left() >= group->rect.right() - 1;
    });
    const QRect entry = Entry(s, "用户管理")->rect;
    // Across to the entries and down to the entry, as a hand moves a mouse.
    for (int x = rest.x(); x < entry.center().x(); x += 3) ASSERT_TRUE(display_.Move(x, rest.y()));
    for (int y = rest.y(); y < entry.center().y(); y += 3) ASSERT_TRUE(display_.Move(entry.center().x(), y));
    ASSERT_TRUE(display_.Move(entry.center().x(), entry.center().y()));
    s = Await("the entries still beside the group", [&](const WidgetState& st) {
        auto e = Entry(st, "用户管理");
        return e && e->rect == entry;
    });
    Picture("narrow_column_entries");
    ASSERT_TRUE(display_.Click(entry.center().x(), entry.center().y()));
    Await("用户管理 open", [](const WidgetState& st) {
        auto add = st.Widget("tbtOperAdd");
        return add && !add->rect.isEmpty();
    });
}

}  // namespace
