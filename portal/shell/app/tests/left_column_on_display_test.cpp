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

}  // namespace
