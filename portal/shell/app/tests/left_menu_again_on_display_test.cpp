// The left menu of the real program on a virtual X display: a page the
// clerk opened from an entry and closed with the page's own close button
// opens again when the clerk chooses the same entry once more, with no
// other entry chosen in between; an entry that fails leaves the entry and
// the page chosen before.
#include <gtest/gtest.h>

#include "platform/winsys/text.h"
#include "portal/shell/app/tests/program_on_display.h"

namespace {

using shelltest::WidgetState;

constexpr char kReopenPassword[] = "Clerk#2026";

class LeftMenuAgainOnDisplayTest : public shelltest::ProgramOnDisplay {
protected:
    static std::optional<shelltest::ProbeEntry> Entry(const WidgetState& st, const std::string& title) {
        return st.Find([&title](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == title;
        });
    }
    // An open group's place takes in its entries below its caption; the
    // entries of a closed one may still be listed where they were.
    static bool GroupOpen(const WidgetState& st, const std::string& group) {
        auto g = Entry(st, group);
        return g && g->rect.height() > kCaptionHeight;
    }
    static constexpr int kCaptionHeight = 40;
    WidgetState LogIn() {
        Await("the login form", [](const WidgetState& st) {
            return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
        });
        TypeInto("frm_Login", "edtOperatorPwd", kReopenPassword, true);
        ClickUntil(Now().Widget("imgbtn_login", "frm_Login"), "the login button",
                   [](const WidgetState& st) { return !st.Window("frm_Login"); });
        return Await("the main window with its left menu", [](const WidgetState& st) {
            return st.Window("frm_MainFrame") && Entry(st, "系统管理").has_value();
        });
    }
    // The entry shown (its group opened when it is not) and chosen.
    WidgetState Choose(const std::string& group, const std::string& title,
                       const std::function<bool(const WidgetState&)>& opened) {
        WidgetState s = Now();
        if (!GroupOpen(s, group))
            s = ClickUntil(Entry(s, group), "the group " + group,
                           [&](const WidgetState& st) { return GroupOpen(st, group) && Entry(st, title); });
        return ClickUntil(Entry(s, title), "the entry " + title, opened);
    }
};

TEST_F(LeftMenuAgainOnDisplayTest, AnEntryOpensItsPageAgainAfterThePageClosedItself) {
    ASSERT_TRUE(install_.MakeStores(kReopenPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany("91110108MA01C4HN0X", "O'Neil 商贸", "1101", agency);
    // One other maker's program, so that the list page has a row.
    install_.SetIni("AppComs/Main/T01AppComs.trd",
                    winsys::Utf8ToGbk("<SUBAPP><SUBAPPNAME>账务软件</SUBAPPNAME><SUBAPPCODE>T01</SUBAPPCODE><ROOTPATH>"
                                      "AppModules\\T01Trd\\</ROOTPATH><ENABLE>TRUE</ENABLE><VISIBLE>TRUE</VISIBLE>"
                                      "<DESC>单位的记账程序</DESC></SUBAPP>"));
    install_.SetIni("AppModules/T01Trd/AppComs/T013rdPartCfg.xml",
                    winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><root><sysinfo><apppartname>账务软件"
                                      "</apppartname><visittype>10</visittype><entrypath>/bin/true</entrypath>"
                                      "<loginsetting>0</loginsetting></sysinfo></root>"));
    StartProgram();
    LogIn();

    // A window of its own, closed by the close button its skin draws (no
    // name), or a page of the main window, closed by the page's own close
    // or exit button.
    struct Case {
        const char *group, *entry, *window, *mark, *close;
    };
    const Case cases[] = {
        {"应用服务", "第三方软件", "", "lblAppCaption", "spToolPageClose"},
        {"系统服务", "历史消息", "frmHistoryMessage", "vstInfo", nullptr},
        {"系统管理", "用户管理", "", "tbtOperAdd", "tbtExit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        auto open = [&c](const WidgetState& st) {
            auto mark = st.Widget(c.mark, c.window);
            return mark && !mark->rect.isEmpty();
        };
        auto closed = [&c](const WidgetState& st) {
            auto mark = st.Widget(c.mark, c.window);
            return !mark || mark->rect.isEmpty();
        };
        auto close = [&](const WidgetState& st) {
            const std::string what = std::string("the page's close button of ") + c.entry;
            return c.close ? ClickUntil(st.Widget(c.close, c.window), what, closed)
                           : ClickSkinnedCloseUntil(c.window, what, closed);
        };
        WidgetState s = Choose(c.group, c.entry, open);
        s = close(s);
        // The same entry again, nothing else chosen in between.
        s = ClickUntil(Entry(s, c.entry), std::string("the entry ") + c.entry + " again", open);
        s = close(s);
        // The group closed again by its caption (an open group's place takes
        // in its entries), so that the next group fits in the column.
        auto entryGone = [&c](const WidgetState& st) { return !GroupOpen(st, c.group); };
        bool folded = false;
        for (int attempt = 0; attempt < 3 && !folded; ++attempt) {
            auto group = Entry(Now(), c.group);
            ASSERT_TRUE(group) << c.group;
            const QPoint caption(group->rect.center().x(), group->rect.top() + kCaptionHeight / 2);
            ASSERT_TRUE(display_.Click(caption.x(), caption.y()));
            folded = shelltest::WaitForState(state_, entryGone, shelltest::kShortWait, &s);
        }
        ASSERT_TRUE(folded) << "the group " << c.group << " stays open\n" << testkit::ScratchDir::read(state_);
    }
}

// An entry whose function fails (the help the installation does not ship)
// takes nothing away: the entry chosen before stays marked, its page stays
// in front, and the window takes clicks again.
TEST_F(LeftMenuAgainOnDisplayTest, AnEntryThatFailsLeavesTheEntryAndThePageChosenBefore) {
    ASSERT_TRUE(install_.MakeStores(kReopenPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany("91110108MA01C4HN0X", "O'Neil 商贸", "1101", agency);
    StartProgram();
    LogIn();
    auto marked = [](const WidgetState& st, const std::string& title) {
        auto e = Entry(st, title);
        return e && e->selected;
    };
    auto inFront = [](const WidgetState& st, const std::string& caption) {
        auto tab = st.Tab("pcWindows", caption);
        return tab && tab->flag;
    };
    WidgetState s = Choose("系统管理", "用户管理", [&](const WidgetState& st) {
        auto add = st.Widget("tbtOperAdd");
        return add && !add->rect.isEmpty() && marked(st, "用户管理") && inFront(st, "用户管理");
    });
    s = Choose("系统服务", "帮助", [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    AnswerMessage("本安装未附带系统帮助", "确定");
    s = Await("用户管理 marked again with its page in front", [&](const WidgetState& st) {
        auto column = st.Widget("pnl_ListBox", "frm_MainFrame");
        return marked(st, "用户管理") && !marked(st, "帮助") && inFront(st, "用户管理") && column && column->flag;
    });
    Picture("failed_entry_leaves_the_page_before");
    // The window takes the next click: the group folds by its caption.
    auto group = Entry(s, "系统服务");
    ASSERT_TRUE(group);
    ASSERT_TRUE(display_.Click(group->rect.center().x(), group->rect.top() + kCaptionHeight / 2));
    Await("the group 系统服务 folded", [](const WidgetState& st) { return !GroupOpen(st, "系统服务"); });
}

// "«" under the left menu narrowed the menu inside its column, leaving 155 px
// of empty column beside a page that did not grow; the column itself narrows
// now, and the page takes the room, until "»" widens it again.
TEST_F(LeftMenuAgainOnDisplayTest, TheResizeButtonNarrowsTheColumnAndThePageTakesTheRoom) {
    ASSERT_TRUE(install_.MakeStores(kReopenPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany("91110108MA01C4HN0X", "O'Neil 商贸", "1101", agency);
    StartProgram();
    WidgetState s = LogIn();
    auto column = s.Widget("pnl_ListBox", "frm_MainFrame");
    auto page = s.Widget("pnl_ClientParent", "frm_MainFrame");
    ASSERT_TRUE(column && page);
    const int wide = column->rect.width();
    const int pageWide = page->rect.width();
    ASSERT_GT(wide, 100);
    auto narrow = [](const WidgetState& st) {
        auto c = st.Widget("pnl_ListBox", "frm_MainFrame");
        return c && c->rect.width() <= 45;
    };
    s = ClickUntil(s.Widget("btnResize", "frm_MainFrame"), "the resize button", narrow);
    page = s.Widget("pnl_ClientParent", "frm_MainFrame");
    ASSERT_TRUE(page);
    EXPECT_GE(page->rect.width(), pageWide + wide - 45 - 2) << "the page took the column's room";
    s = ClickUntil(s.Widget("btnResize", "frm_MainFrame"), "the resize button again", [wide](const WidgetState& st) {
        auto c = st.Widget("pnl_ListBox", "frm_MainFrame");
        return c && c->rect.width() == wide;
    });
    page = s.Widget("pnl_ClientParent", "frm_MainFrame");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->rect.width(), pageWide);
}

}  // namespace
