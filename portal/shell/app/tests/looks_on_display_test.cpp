// What a clerk sees of the withholding views in the real program on a
// virtual X display without a window manager (so without compositing), at
// the screen's 1366 x 768 and the main window's first size: the taxpayer
// list's search panel whole inside its view, an error bubble that shows the
// form behind its corners instead of black. Set CORVANE_KEEP_PICTURES to a
// folder to keep the pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kShortWait;
using shelltest::WidgetState;

using LooksOnDisplayTest = shelltest::WithholdingOnDisplay;

bool Black(const QColor& c) { return c.red() < 24 && c.green() < 24 && c.blue() < 24; }

// 展开查询条件 opens the search panel with every field, 查询 and 重置 on
// the screen inside the view beside the help panel; the grid starts under
// it. Then, in 添加, an identity number the check refuses marks its field,
// and entering the field again shows the error bubble: its corners and the
// sides of its arrow show the form behind it, not black.
TEST_F(LooksOnDisplayTest, TheSearchPanelFitsTheTaxpayerViewAndAnErrorBubbleShowsTheFormBehindIt) {
    ASSERT_FALSE(display_.Managed()) << "this test looks at a display without a window manager";
    WidgetState s = OpenWithholdingChannel("cellClerk");
    s = OpenTaxpayerView(s);
    s = ClickUntil(s.Widget("btnSearch", "frm_MainFrame"), "展开查询条件", [](const WidgetState& st) {
        auto b = st.Widget("btn6", "frm_MainFrame");
        return b.has_value() && st.Widget("edtZZHM_search", "frm_MainFrame").has_value();
    });
    s = PointerAway();
    auto grid = s.Widget("pnlGrid", "frm_MainFrame");
    auto help = s.Widget("pnlRight1", "frm_MainFrame");
    auto area = s.Widget("pnlSearchArea", "frm_MainFrame");
    ASSERT_TRUE(grid && area);
    // The view's right edge: where the help panel begins, else the area's.
    const int right = area->rect.right();
    for (const char* name : {"edtGH_search", "edtXM_search", "cbxZZLX_search", "edtZZHM_search", "dtGXSJ_Z",
                             "cbxNSRZT_search", "cbxSFGY_search", "btn1", "btn6"}) {
        auto w = s.Widget(name, "frm_MainFrame");
        ASSERT_TRUE(w) << name << " does not show";
        EXPECT_LE(w->rect.right(), right) << name << " lies beyond the view's right edge";
        EXPECT_TRUE(area->rect.contains(w->rect)) << name << " lies outside the search panel";
    }
    EXPECT_GE(grid->rect.top(), area->rect.bottom()) << "the grid lies under the search panel";
    if (help) EXPECT_FALSE(help->rect.intersects(area->rect)) << "the help panel lies over the search panel";
    // The grid's last columns (出生日期 among them) scroll into sight left of
    // the help panel, never under it.
    auto tree = s.Widget("vstMain", "frm_MainFrame");
    ASSERT_TRUE(tree);
    if (help) EXPECT_LE(tree->rect.right(), help->rect.left()) << "the grid lies under the help panel";
    Picture("looks_nsr_search_panel");
    ExpectFitsTheScreen(s, "the taxpayer view with its search panel");

    // 添加: a number the identity check refuses, then back into the field.
    s = ClickUntil(s.Widget("btnAdd", "frm_MainFrame"), "添加",
                   [](const WidgetState& st) { return st.Widget("edtEdtZZHM", "frmNsrEditView").has_value(); });
    TypeInto("frmNsrEditView", "edtEdtXM", "张三");
    TypeInto("frmNsrEditView", "edtEdtZZHM", "12345X");
    EXPECT_TRUE(display_.Key("Tab"));
    s = ClickUntil(Now().Widget("edtEdtZZHM", "frmNsrEditView"), "the refused number's field",
                   [](const WidgetState& st) { return st.Window("ControlMsgHint").has_value(); });
    const QRect bubble = s.Window("ControlMsgHint")->rect;
    ASSERT_GT(bubble.width(), 20);
    // Beside the arrow (its top corners) and the body's rounded bottom
    // corners: what the form shows there, never black.
    QImage shot = Picture("looks_error_bubble");
    const std::vector<QRect> corners = {QRect(bubble.left(), bubble.top(), 4, 4),
                                        QRect(bubble.right() - 3, bubble.top(), 4, 4),
                                        QRect(bubble.left(), bubble.bottom() - 1, 2, 2),
                                        QRect(bubble.right() - 1, bubble.bottom() - 1, 2, 2)};
    auto blackCorners = [&corners](const QImage& img) {
        int n = 0;
        for (const QRect& r : corners) n += shelltest::CountPixels(img, r, Black);
        return n;
    };
    // Its first paint may come a moment after it maps.
    for (int waited = 0; waited < kShortWait && blackCorners(shot) > 0; waited += 300) {
        ::usleep(300 * 1000);
        shot = Picture("looks_error_bubble");
    }
    EXPECT_EQ(blackCorners(shot), 0) << "the bubble's corners show black";
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        shot.copy(bubble.adjusted(-60, -60, 60, 60)).save(QString::fromUtf8(keep) + "/looks_error_bubble_close.png", "PNG");
}

// The main window made as small as it goes (800 x 600) by the display:
// the main view still shows every step whole, the declaration step's state
// line and the three schedule links among them.
TEST_F(LooksOnDisplayTest, AtTheSmallestMainWindowTheMainViewShowsEveryStepsLines) {
    WidgetState s = OpenWithholdingChannel("cellDeclare");
    const std::string title = s.Window("frm_MainFrame")->text;
    ASSERT_EQ(xtest::RunWithDisplay(display_.Name(), {"xdotool", "search", "--name", "^" + title + "$", "windowsize",
                                                      "800", "600"}),
              0);
    s = Await("the main window at 800 x 600", [](const WidgetState& st) {
        auto w = st.Window("frm_MainFrame");
        auto cell = st.Widget("cellDeclare", "frm_MainFrame");
        return w && w->rect.width() <= 800 && w->rect.height() <= 600 && cell && cell->rect.right() < w->rect.right();
    });
    s = PointerAway();
    const QRect window = s.Window("frm_MainFrame")->rect;
    for (const char* cell : {"cellClerk", "cellIncomeFill", "cellSuffix", "cellDeclare", "cellPayTax", "cellIncomeQuery"}) {
        auto c = s.Widget(cell, "frm_MainFrame");
        ASSERT_TRUE(c) << cell;
        EXPECT_TRUE(window.contains(c->rect)) << cell << " leaves the window";
    }
    QImage shot = Picture("looks_main_view_800x600");
    // Pixel rows with text under a step's title, right of its picture.
    auto inkRows = [&shot, &s](const char* cell) {
        const QRect r = s.Widget(cell, "frm_MainFrame")->rect;
        const QRect lower(r.left() + 64, r.top() + r.height() / 3, r.width() - 72, r.height() * 2 / 3 - 6);
        int rows = 0;
        for (int y = lower.top(); y <= lower.bottom(); ++y) {
            bool ink = false;
            for (int x = lower.left(); x <= lower.right() && !ink; ++x) ink = qGray(shot.pixel(x, y)) < 200;
            rows += ink ? 1 : 0;
        }
        return rows;
    };
    // The schedules step's three links, one under another; the declaration
    // step's description and its report's state line. The repaint after the
    // display's resize may come a moment after the new geometry shows.
    for (int waited = 0; waited < kShortWait && (inkRows("cellSuffix") <= 30 || inkRows("cellDeclare") <= 20);
         waited += 300) {
        ::usleep(300 * 1000);
        shot = Picture("looks_main_view_800x600");
    }
    EXPECT_GT(inkRows("cellSuffix"), 30) << "the schedules step shows fewer than its three links";
    EXPECT_GT(inkRows("cellDeclare"), 20) << "the declaration step shows no state line";
}

}  // namespace
