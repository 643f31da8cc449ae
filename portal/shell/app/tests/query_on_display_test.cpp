// The query views in the real program on a virtual X display, as a clerk
// reaches them: the main view's step "扣缴报告表查询" opens "申报情况查询"
// with the declared reports of the month and their income items, and a
// double-click on a report previews its rows of the month; the left
// menu's "个人收入统计" opens the personal income statistics, which list
// each taxpayer's declared income; its "申报明细查询" opens the detail query,
// which lists the declared rows once "查询" is pressed; its
// "分项目分税率统计" keeps its grid inside the page. Set
// CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::WidgetState;

class QueryOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // Two persons and, in every month around today's, a declared and
    // accepted withholding report with their wage rows.
    void SeedDeclarations() {
        SeedDeclaredMonths({{"P1", "110101199001011237", "张三", "1", "12000", 1},
                            {"P2", "110101199002021230", "李四", "2", "8500", 1}},
                           3);
    }
};

TEST_F(QueryOnDisplayTest, AClerkOpensTheDeclarationOverviewFromTheMainViewAndTheIncomeStatisticsFromTheMenu) {
    WidgetState s = OpenWithholdingChannel("cellIncomeQuery", [this] { SeedDeclarations(); });
    s = CloseTheFirstNotice();
    s = OpenTheDeclarationOverview(s);
    PictureShowing(s, "query_overview", "frm_MainFrame", "tbcClientPanel", 100, "the overview shows no row");
    // A double-click on the first row (the month's report, under the header
    // line, in its month's cell) previews the report's rows of that month:
    // both persons' rows show in its grid.
    auto overview = s.Widget("vstMain", "frm_MainFrame");
    ASSERT_TRUE(overview);
    ASSERT_TRUE(display_.DoubleClick(overview->rect.x() + 240, overview->rect.y() + 27));
    s = Await("the preview of the report", [](const WidgetState& st) {
        auto count = st.Widget("lblPageRecCount", "FrmShowQueryData");
        return count && count->text == "共2条记录" && st.Widget("vstMain", "FrmShowQueryData");
    });
    const QImage preview = PictureShowing(s, "query_preview", "FrmShowQueryData", "tbcClientPanel", 100,
                                          "the preview shows nothing");
    auto previewGrid = s.Widget("vstMain", "FrmShowQueryData");
    ASSERT_TRUE(previewGrid);
    // Below the header: the rows' texts.
    EXPECT_GT(shelltest::CountPixels(preview, previewGrid->rect.adjusted(0, 40, 0, 0), shelltest::IsDark), 100)
        << "the preview lists no row";
    s = ClickUntil(s.Widget("btnSearch", "FrmShowQueryData"), "the preview's 关闭",
                   [](const WidgetState& st) { return !st.Window("FrmShowQueryData"); });
    s = OpenTheIncomeStatistics(s, 2);
    PictureShowing(s, "income_statistics", "frm_MainFrame", "PlovaPanel2", 100, "the statistics show no row");
    // In the window of the program's start size the conditions' buttons and
    // the action strip lie inside the statistics' page and the window.
    auto window = s.Window("frm_MainFrame");
    auto page = s.Widget("frmSRTJMain", "frm_MainFrame");
    ASSERT_TRUE(window && page);
    for (const char* name : {"btn5", "btnDel", "btnCKMX", "btnPrint", "btnDYQD", "btnDCQD", "btnDCSRNSMX"}) {
        auto button = s.Find([&](const shelltest::ProbeEntry& e) {
            return e.kind == 'W' && e.name == name && e.window == "frm_MainFrame" && page->rect.intersects(e.rect);
        });
        ASSERT_TRUE(button) << name << " is not on the statistics' page";
        EXPECT_TRUE(page->rect.contains(button->rect) && window->rect.contains(button->rect))
            << name << " at " << button->rect.x() << "+" << button->rect.width() << " of the page's "
            << page->rect.x() << "+" << page->rect.width();
    }
    // The detail query shows nothing until "查询"; then the month's declared
    // wage rows of both persons.
    s = SearchTheDeclaredRows(s);
    PictureShowing(s, "query_detail", "frm_MainFrame", "tbcClientPanel", 100, "the detail query shows no row");
    // Its income-item picker opens under 所得项目 inside the window, its
    // close image in reach.
    s = ClickUntil(s.Widget("edtSDXM", "frm_MainFrame"), "所得项目", [](const WidgetState& st) {
        return st.Widget("pnlReportTree", "frm_MainFrame").has_value();
    });
    auto picker = s.Widget("pnlReportTree", "frm_MainFrame");
    auto mainWindow = s.Window("frm_MainFrame");
    ASSERT_TRUE(picker && mainWindow);
    EXPECT_TRUE(mainWindow->rect.contains(picker->rect))
        << "the picker at " << picker->rect.x() << "," << picker->rect.y() << " " << picker->rect.width() << "x"
        << picker->rect.height() << " leaves the window";
    ExpectFitsTheScreen(s, "the detail query's income-item picker");
    Picture("query_detail_item_picker");
    // The statistics by item and rate: their grid lies inside the page of
    // the window's start size, its scroll bar with it.
    s = OpenMenuEntry(CloseBoxes(), "分项目分税率统计", [](const WidgetState& st) {
        return st.Widget("vstInfoList", "frm_MainFrame").has_value() && st.Widget("cbx_sdyfQ", "frm_MainFrame");
    });
    auto rates = s.Widget("frmFXMTJMain", "frm_MainFrame");
    auto grid = s.Widget("vstInfoList", "frm_MainFrame");
    auto frame = s.Window("frm_MainFrame");
    ASSERT_TRUE(rates && grid && frame);
    EXPECT_TRUE(rates->rect.contains(grid->rect) && frame->rect.contains(grid->rect))
        << "the grid at " << grid->rect.x() << "," << grid->rect.y() << " " << grid->rect.width() << "x"
        << grid->rect.height() << " in the page at " << rates->rect.x() << "," << rates->rect.y() << " "
        << rates->rect.width() << "x" << rates->rect.height();
    Picture("query_rates_statistics");
}

}  // namespace
