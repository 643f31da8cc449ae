// The main window's tabs in the real program on a virtual X display, as a
// clerk uses them: with the taxpayer view opened from the main view's step
// "人员信息采集" in front, a click on the tab "代扣代缴" brings the
// sub-application's main view back, a click on the view's tab takes the
// clerk to it again, and the channel button 扣缴申报 brings the main view
// back once more. The main window dragged aside stands centred again when
// it comes back to the front. Set CORVANE_KEEP_PICTURES to a folder to keep
// the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::WidgetState;

class MainViewTabOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    static bool InFront(const WidgetState& st, const std::string& tab) {
        auto t = st.Tab("pcWindows", tab);
        return t && t->flag;
    }
};

TEST_F(MainViewTabOnDisplayTest, TheTabOfTheMainViewBringsItBackFromAnotherPage) {
    WidgetState s = OpenWithholdingChannel("cellClerk");
    s = ClickUntil(s.Widget("cellClerk", "frm_MainFrame"), "the step 人员信息采集", [](const WidgetState& st) {
        return st.Window("frmGNSMView") || st.Widget("btnAdd", "frm_MainFrame");
    });
    // The view's first start brings its function description a moment after
    // the view shows: the clerk closes it.
    bool described = false;
    s = CloseBoxesUntil("the taxpayer view", [&described](const WidgetState& st) {
        described = described || st.Window("frmGNSMView");
        return described && st.Widget("btnAdd", "frm_MainFrame") && InFront(st, "人员信息采集") && !BoxShows(st);
    });
    shelltest::WaitForState(state_, [](const WidgetState& st) { return !st.Widget("cellClerk", "frm_MainFrame"); },
                            shelltest::kShortWait, &s);
    EXPECT_FALSE(s.Widget("cellClerk", "frm_MainFrame")) << "the main view lies behind the taxpayer view";

    // The program takes the click on the tab strip and shows the main view.
    s = ClickUntil(s.Tab("pcWindows", "代扣代缴"), "the tab 代扣代缴", [](const WidgetState& st) {
        return InFront(st, "代扣代缴") && st.Widget("cellClerk", "frm_MainFrame") && !st.Widget("btnAdd", "frm_MainFrame");
    });
    EXPECT_TRUE(s.Tab("pcWindows", "人员信息采集")) << "the other page stays open";
    PictureShowing(s, "main_view_tab", "frm_MainFrame", "cellClerk", 30, "the main view's step shows nothing");

    // And back to the taxpayer view by its tab.
    s = ClickUntil(s.Tab("pcWindows", "人员信息采集"), "the tab 人员信息采集", [](const WidgetState& st) {
        return InFront(st, "人员信息采集") && st.Widget("btnAdd", "frm_MainFrame");
    });

    // The channel button 扣缴申报, already chosen, brings the main view back
    // as well, and the taxpayer view stays open behind it.
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the channel 扣缴申报", [](const WidgetState& st) {
        return InFront(st, "代扣代缴") && st.Widget("cellClerk", "frm_MainFrame") && !st.Widget("btnAdd", "frm_MainFrame");
    });
    EXPECT_TRUE(s.Tab("pcWindows", "人员信息采集")) << "the channel closed the other page";
    PictureShowing(s, "main_view_channel", "frm_MainFrame", "cellClerk", 30, "the main view's step shows nothing");
    EXPECT_TRUE(s.Window("frm_MainFrame"));

    // The right button on a tab brings it to the front with the strip's
    // menu; 关闭所有其他窗口 leaves it and the home page, 关闭 closes it too.
    auto menuEntry = [](const WidgetState& st, const std::string& text) {
        return st.Find([&](const shelltest::ProbeEntry& e) {
            return e.kind == 'A' && e.cls == "popModuleWindows" && e.text == text;
        });
    };
    auto rightClickTab = [&](const std::string& tab) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto t = Now().Tab("pcWindows", tab);
            ASSERT_TRUE(t) << "no tab " << tab;
            ASSERT_TRUE(display_.RightClick(t->rect.center().x(), t->rect.center().y()));
            if (shelltest::WaitForState(state_, [&](const WidgetState& st) {
                    return InFront(st, tab) && menuEntry(st, "关闭所有其他窗口");
                }, attempt < 2 ? shelltest::kShortWait : shelltest::kLongWait, &s))
                return;
        }
        FAIL() << "no menu on the tab " << tab;
    };
    rightClickTab("人员信息采集");
    ASSERT_TRUE(menuEntry(s, "关闭") && menuEntry(s, "关闭所有窗口"));
    Picture("tab_strip_menu");
    s = ClickUntil(menuEntry(s, "关闭所有其他窗口"), "关闭所有其他窗口", [](const WidgetState& st) {
        return !st.Tab("pcWindows", "代扣代缴") && InFront(st, "人员信息采集");
    });
    EXPECT_TRUE(s.Tab("pcWindows", "首页"));
    rightClickTab("人员信息采集");
    ClickUntil(menuEntry(s, "关闭"), "关闭", [](const WidgetState& st) {
        return !st.Tab("pcWindows", "人员信息采集") && InFront(st, "首页");
    });
}


// The clerk drags the main window aside by its header, opens 关于 from the
// status line and closes what it shows: coming back to the front the main
// window stands centred on the screen again, as it opened.
TEST_F(MainViewTabOnDisplayTest, TheMainWindowDraggedAsideStandsCentredAgainWhenItComesBackToTheFront) {
    // The front comes back to the main window through a window manager: a
    // bare display gives no window the front once a dialog closed.
    if (!xtest::OnPath("openbox")) {
        if (std::getenv("CI") != nullptr) FAIL() << "openbox is missing: scripts/install-deps.sh installs it";
        GTEST_SKIP() << "no window manager (openbox) on this machine";
    }
    if (!display_.Managed()) {
        ASSERT_TRUE(display_.StartWindowManager("openbox")) << "openbox did not start";
    }
    WidgetState s = OpenWithholdingChannel("cellClerk");
    auto main = s.Window("frm_MainFrame");
    ASSERT_TRUE(main);
    const QRect opened = main->rect;
    auto banner = s.Widget("pnlBannerArea", "frm_MainFrame");
    ASSERT_TRUE(banner);
    // The banner's left end, beside its logo, away from the channel buttons
    // and from the window's sizing edge.
    const QPoint grip(banner->rect.left() + 60, banner->rect.top() + 30);
    // Slowly, as a hand drags: the outline follows the pointer at its own pace.
    auto at = [](int v) { return std::to_string(v); };
    ASSERT_EQ(xtest::RunWithDisplay(display_.Name(),
                                    {"xdotool", "mousemove", at(grip.x()), at(grip.y()), "mousedown", "1", "sleep", "0.3",
                                     "mousemove", at(grip.x() + 75), at(grip.y() + 20), "sleep", "0.3", "mousemove",
                                     at(grip.x() + 150), at(grip.y() + 40), "sleep", "0.5", "mouseup", "1"}),
              0);
    s = Await("the window dragged aside", [&](const WidgetState& st) {
        auto w = st.Window("frm_MainFrame");
        return w && w->rect.topLeft() == opened.topLeft() + QPoint(150, 40);
    });
    auto other = [](const WidgetState& st) {
        return st.Find([](const shelltest::ProbeEntry& e) { return e.kind == 'T' && e.name != "frm_MainFrame" && e.flag; });
    };
    s = ClickUntil(s.Widget("lblAbout", "frm_MainFrame"), "关于", [&](const WidgetState& st) { return other(st).has_value(); });
    const std::string shown = other(s)->name;
    for (int attempt = 0; attempt < 3 && Now().Window(shown); ++attempt) {
        ASSERT_TRUE(display_.Key(attempt == 0 ? "Escape" : "Return"));
        shelltest::WaitForState(state_, [&](const WidgetState& st) { return !st.Window(shown); }, shelltest::kShortWait, &s);
    }
    const QPoint centred((main->area.width() - opened.width()) / 2, (main->area.height() - opened.height()) / 2);
    s = Await("the main window centred again", [&](const WidgetState& st) {
        auto w = st.Window("frm_MainFrame");
        return w && w->flag && w->rect.topLeft() == centred;
    });
    Picture("main_window_centred_again");
}

}  // namespace
