// The declaration overview query ("申报情况查询"): its grid, which records it
// lists and how, a failed load, the saved sort, the month checks, the
// export read back from the written workbook, the preview's pager, and the
// Show export of the built module.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <pugixml.hpp>

#include "contracts/services/column_set_manager.h"
#include "contracts/services/sys_config.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/winsys/module.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/views/sheafview/query/query_preview.h"
#include "subapp/views/sheafview/query/sbb_query.h"
#include "subapp/views/sheafview/query/tests/query_fixture.h"
#include "subapp/views/sheafview/testing/widget_pixels.h"

namespace {

using querytest::QueryViewTest;

// Holds one query view and the previews it asked for. A test stores its rows with Record, calls
// Open, usually picks months with Search, then compares what Column reads from the grid. The view
// is made by the show routine but owned and deleted here.
class SbbQueryTest : public QueryViewTest {
protected:
    // The form is deleted before the base class tears down, so no widget or timer of it is left
    // while the things it was opened on go away.
    void TearDown() override {
        view.reset();
        QueryViewTest::TearDown();
    }
    // Goes through the show routine instead of constructing the form, then picks up the form that
    // routine left behind. Returns null when it made none, so callers wrap the call in
    // ASSERT_TRUE. The pointer returned stays owned by the fixture.
    sheafview::query::TfrmSBBQuery* Open() {
        std::string params = "MainFrameHandle=0;funccode=106-01-00-00-00;";
        std::vector<char> buffer(sheafview::kShowParamsSize, 0);
        // Only the characters are copied, without a terminator; the zero-filled buffer supplies
        // it. The buffer has to be writable and of the full size because a show routine writes its
        // answer into it.
        std::copy(params.begin(), params.end(), buffer.begin());
        char* p = buffer.data();
        sheafview::query::ShowQueryRepView(0, 0, &p);
        // Ownership passes to the fixture here. A test that opens the view a second time resets
        // the member first, so that the old form is gone before the routine runs again.
        view.reset(sheafview::query::SBBQueryView());
        if (!view) return nullptr;
        // Stands in for the preview window and notes "title|manager name" instead. A null manager
        // leaves nothing after the bar.
        view->OpenPreview = [this](const std::string& title, svc::ITaxItemManager* m) {
            previews.push_back(title + "|" + (m ? m->GetManagerName() : std::string()));
        };
        view->resize(1100, 600);
        view->show();
        // The form finishes starting from a timer, so it is ready only when the timer has stopped
        // and the form is enabled. WaitFor gives up after 5000 ms without failing the test; a view
        // that never gets ready shows up in the expectations that follow.
        querytest::WaitFor([this] { return !view->tmInitSystem->isActive() && view->isEnabled(); });
        return view.get();
    }
    // The visible rows' cells of a column, in grid order (child rows
    // included).
    std::vector<std::string> Column(int c) {
        std::vector<std::string> out;
        viewfw::TVSTStringTree* tree = view->Grid()->vstMain();
        for (int i = 0; i < tree->VisibleRowCount(); ++i)
            out.push_back(tree->Model()->Text(tree->VisibleRow(i), c).toStdString());
        return out;
    }
    // The arguments are positions in the month boxes, not months: 0 is the prompt, 1 the newest
    // month, and higher numbers are older. A forward range therefore has the larger number first:
    // with 2024-01 and 2024-02 stored, Search(2, 1) means January to February.
    void Search(int from, int to) {
        view->cbbQSSBYF->setCurrentIndex(from);
        view->cbbZZSBYF->setCurrentIndex(to);
        view->btnSearch->Click();
        QApplication::processEvents();
    }
    // Null before Open and after a reset.
    std::unique_ptr<sheafview::query::TfrmSBBQuery> view;
    std::vector<std::string> previews;
};

TEST_F(SbbQueryTest, AnEmptyResultShowsTheHeadersAndZeroRecordsWithOutputsDisabled) {
    ASSERT_TRUE(Open());
    const std::vector<std::string> headers = {"报表名称", "所得月份", "申报时间", "申报类型",
                                              "报表状态", "收入额",   "纳税人数", "应补（退）税额"};
    // Fatal on purpose: the loop below indexes the columns by the expected headers and must not
    // run past a shorter list.
    ASSERT_EQ(view->Grid()->Columns.Count(), int(headers.size()));
    for (size_t i = 0; i < headers.size(); ++i) {
        EXPECT_EQ(view->Grid()->Columns.GetColumn(int(i))->Caption, headers[i]);
        // The caption is held by the grid's column and again by the tree's model, so both are
        // compared.
        EXPECT_EQ(view->Grid()->vstMain()->Model()->Column(int(i)).Text.toStdString(), headers[i]);
    }
    EXPECT_EQ(view->Grid()->vstMain()->VisibleRowCount(), 0);
    // Guards the access to index 1, where the record count stands.
    ASSERT_GE(view->Grid()->SummaryValues.size(), 2u);
    EXPECT_EQ(view->Grid()->SummaryValues[1], "记录数：0");
    EXPECT_FALSE(view->ToolBar->btn_Export->isEnabled());
    EXPECT_FALSE(view->ToolBar->btnCKMX->isEnabled());
    EXPECT_EQ(view->cbbQSSBYF->currentText().toStdString(), "－请选择－");
}

TEST_F(SbbQueryTest, OnlySentAndNotRefusedRecordsAreListedAndAWithholdingReportUnfoldsByManager) {
    // The repeated code 0101 must unfold into a single child row, not two.
    Record("202401", "SB0603", 2, 3, 2, "1000", "30", {"0101", "0101"});
    Record("202401", "SB0636", 2, 0, 1, "500", "100");
    // ZZZZ belongs to no manager, so this report gets only its wage row.
    Record("202402", "SB0603", 2, 5, 1, "800", "10", {"0101", "ZZZZ"});
    Record("202312", "SB0603", 2, 4, 1, "700", "5");   // refused
    Record("202311", "SB0603", 1, 0, 1, "700", "5");   // generated, not sent
    Record("202310", "SB0603", 2, 3, 0, "700", "5");   // no person-times
    Record("202309", "SB0639", 2, 0, 1, "600", "6");
    ASSERT_TRUE(Open());
    // Both boxes on the prompt: every month, in the service's order (newest
    // month first).
    Search(0, 0);
    const std::string wage = NormalWageName();
    const std::vector<std::string> names = Column(0);
    // Four of the seven records pass: sent (2), not refused (4) and with at least one person.
    // Within 2024-01 the withholding report comes before the SB0636 one. Each of the two
    // withholding reports adds one child row, which gives the six rows here.
    EXPECT_EQ(names, (std::vector<std::string>{"扣缴所得税报告表", wage, "扣缴所得税报告表", wage,
                                               "限售股转让所得报告表", "上市公司派发股息红利报告表"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"2024年02月", "----", "2024年01月", "----", "2024年01月",
                                                   "2023年09月"}));
    // The second index is the position among the visible rows, children included: 0 is the
    // February withholding report, 2 the January one and 4 the SB0636 report.
    EXPECT_EQ(Column(3)[0], "正常");
    EXPECT_EQ(Column(5)[2], "1000.00");
    EXPECT_EQ(Column(7)[4], "100.00");
    // The count takes in the child rows: 4 reports and 2 managers make 6.
    EXPECT_EQ(view->Grid()->SummaryValues[1], "记录数：6");
    EXPECT_TRUE(view->ToolBar->btn_Export->isEnabled());
    EXPECT_TRUE(view->ToolBar->btnCKMX->isEnabled());
}

// A form whose rows were not in the generated report (no persons in its
// detail row) is not listed under the report as if it had been declared.
TEST_F(SbbQueryTest, AReportUnfoldsOnlyIntoTheItemsItDeclared) {
    Record("202402", "SB0603", 2, 3, 1, "5000", "560", {"0501"});
    // Written directly because Record gives every detail row one person (RS 1), and this row needs
    // RS 0.
    Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(7, '202402', 'SB0603', '0803', 0, 0, 0)");
    // Record refreshes the declaration service itself, but the row above was added after that, so
    // the refresh is repeated before the view opens.
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    ASSERT_TRUE(Open());
    Search(0, 0);
    auto list = svcbase::GetTaxService()->GetTaxItemManagerList();
    const std::string royalty = list->GetItem(list->IndexOfSDXM("0501"))->GetManagerName();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"扣缴所得税报告表", royalty}));
}

// The clerk reads each report's whole state (a void included) and sees a
// correction as one, on screen and in the exported workbook.
TEST_F(SbbQueryTest, TheStateColumnShowsTheWholeStateAndACorrectionShowsAsOne) {
    // The fifth column of the grid is driven by the fourth argument: 3 reads as declared but not
    // debited, 0 as sent without feedback, 5 as in process. The trailing 1 on the March record is
    // SBLX, which turns the type from normal to correction.
    Record("202401", "SB0636", 2, 3, 1, "500", "100");
    Record("202402", "SB0636", 2, 0, 1, "600", "100");
    Record("202403", "SB0636", 2, 5, 1, "700", "100", {}, 1);
    Record("202404", "SB0636", 2, 3, 1, "800", "100");
    // The void is tied to the April report by its WYSBH, which has to be spelled as Record builds
    // it: "W", month, report code, so W202404SB0636. With it the state of a 3 changes from "not
    // debited" to "voided".
    Exec("INSERT INTO SBZFB(KJYWRID, WYSBH, ZFPCH, SDYF, KJYF, BBLB, ZFSJ, ZT) "
         "VALUES(7, 'W202404SB0636', 'P1', '202404', '202404', 'SB0636', '2024-05-01 08:00:00', 1)");
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    ASSERT_TRUE(Open());
    Search(0, 0);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"2024年04月", "2024年03月", "2024年02月", "2024年01月"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"申报成功,作废成功", "申报处理中", "已申报未反馈", "申报成功,未扣款"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"正常", "更正", "正常", "正常"}));

    // Given without an ending, since the export adds one; the loop below looks for the file under
    // either ending. The answer is queued before the export starts, because the export asks for
    // the name while it runs.
    const std::string target = dir.file("states");
    (*ui)->QueueText(target);
    view->DoToolBarExportClick();
    ASSERT_TRUE(WasSaid("message|导出成功。"));
    // The skip ends the test here, so the checks on the grid and on the export message come before
    // it and run even without openpyxl.
    if (!querytest::HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed: the workbook is not read back";
    std::string written;
    for (const char* ending : {".xlsx", ".xls"})
        if (std::filesystem::exists(target + ending)) written = target + ending;
    ASSERT_FALSE(written.empty());
    const std::string dump = ReadBack(written);
    // The dump counts from 0 and the records start at row 2. The sheet has an extra item column
    // after the name, so each later grid column moves one to the right: state is 4 in the grid and
    // 5 here, type is 3 and 4.
    EXPECT_NE(dump.find("2,5=申报成功,作废成功\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("3,4=更正\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("3,5=申报处理中\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("4,5=已申报未反馈\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("5,5=申报成功,未扣款\n"), std::string::npos) << dump;
}

TEST_F(SbbQueryTest, AFailedLoadLeavesNoRowTheProviderDiscarded) {
    Record("202401", "SB0636", 2, 0, 1, "500", "100");
    Record("202402", "SB0636", 2, 0, 1, "600", "100");
    ASSERT_TRUE(Open());
    Search(0, 0);
    // Proves that rows were on screen first; otherwise the empty grid at the end would show
    // nothing about the failed load.
    ASSERT_EQ(view->Grid()->vstMain()->VisibleRowCount(), 2);
    // With the table gone under its old name, the next read of the records fails.
    Exec("ALTER TABLE SBZB RENAME TO SBZB_GONE");
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    Search(0, 0);
    // The provider, the grid's list and the tree each hold rows of their own, so each is checked.
    // A grid row left over here would refer to a record the provider no longer has.
    EXPECT_EQ(view->Provider().GetCount(), 0);
    EXPECT_TRUE(view->Grid()->DataList.empty());
    EXPECT_EQ(view->Grid()->vstMain()->VisibleRowCount(), 0);
    EXPECT_EQ(view->Grid()->SummaryValues[1], "记录数：0");
    EXPECT_FALSE(view->ToolBar->btn_Export->isEnabled());
    EXPECT_TRUE(WasSaid("message|加载申报反馈信息失败！"));
}

TEST_F(SbbQueryTest, AHeaderClickSavesTheSortUnderSBQKCXAndReloadsInThatOrder) {
    // The person counts are chosen so that no order passes by chance: newest month first gives 9,
    // 2, 5, while ascending gives 2, 5, 9 and descending 9, 5, 2.
    Record("202401", "SB0636", 2, 0, 5, "500", "100");
    Record("202402", "SB0636", 2, 0, 2, "600", "100");
    Record("202403", "SB0636", 2, 0, 9, "700", "100");
    ASSERT_TRUE(Open());
    Search(0, 0);
    view->Grid()->MainViewer()->HeaderClick(6);   // "纳税人数", ascending
    // Lets the reload that follows the click finish before the rows are read.
    QApplication::processEvents();
    EXPECT_EQ(Column(6), (std::vector<std::string>{"2", "5", "9"}));
    view->Grid()->MainViewer()->HeaderClick(6);   // descending
    QApplication::processEvents();
    EXPECT_EQ(Column(6), (std::vector<std::string>{"9", "5", "2"}));
    // What the user's column set holds now, read afresh.
    std::string field;
    const svc::TColSortDirection direction = SavedSort("SBQKCX", "纳税人数", "NSRS", field);
    EXPECT_EQ(field, "NSRS");
    EXPECT_EQ(direction, svc::sdDesc);
    // A view opened again loads in the saved order.
    view.reset();
    // The first form is already destroyed, so the order found now can only come from the saved
    // column set and not from state left in the grid.
    ASSERT_TRUE(Open());
    Search(0, 0);
    EXPECT_EQ(Column(6), (std::vector<std::string>{"9", "5", "2"}));
}

TEST_F(SbbQueryTest, TheMonthChecksRefuseHalfARangeAndAReversedOne) {
    Record("202401", "SB0636", 2, 0, 1, "500", "100");
    Record("202403", "SB0636", 2, 0, 1, "700", "100");
    ASSERT_TRUE(Open());
    // Newest first: 2024-03 at 1, 2024-01 at 2.
    Search(0, 1);
    EXPECT_TRUE(WasSaid("message|请选择所得月份的起止时间！"));
    // Position 1 is March and 2 is January, so this asks for a range that ends before it starts.
    Search(1, 2);
    EXPECT_TRUE(WasSaid("message|终止所得月份不应小于开始所得月份！"));
    // The same month at both ends is a valid range and lists that month alone.
    Search(2, 2);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"2024年01月"}));
}

TEST_F(SbbQueryTest, ADoubleClickPreviewsTheRowsManagerForItsMonthButNotADividendReport) {
    Record("202401", "SB0603", 2, 3, 2, "1000", "30", {"0101"});
    Record("202309", "SB0639", 2, 0, 1, "600", "6");
    ASSERT_TRUE(Open());
    Search(0, 0);
    auto& rows = view->Grid()->DataList;
    // The list holds the two reports only, newest first. The wage manager's row is a child and not
    // in it, which is why it is fetched from the tree further down.
    ASSERT_EQ(rows.size(), 2u);
    view->EditFocusedRow(rows[1]);   // the dividend report
    EXPECT_TRUE(previews.empty());
    viewfw::TVSTStringTree* tree = view->Grid()->vstMain();
    // Visible row 0 is the January report and row 1 its unfolded wage row.
    view->EditFocusedRow(viewfw::RowOf(tree->VisibleRow(1)));   // the wage manager's row
    ASSERT_EQ(previews.size(), 1u);
    // The title already contains the manager's name; the part after the bar is added by the hook
    // in Open and shows that the right manager was handed over.
    EXPECT_EQ(previews[0], "查询2024年01月" + NormalWageName() + "数据|" + NormalWageName());
}

TEST_F(SbbQueryTest, ThePreviewsPagerArrowsShowTheirSignOnAButtonFace) {
    Record("202401", "SB0603", 2, 3, 1, "1000", "30", {"0101"});
    auto tax = svcbase::GetTaxService();
    auto list = tax ? tax->GetTaxItemManagerList() : svc::Ref<svc::ITaxItemManagers>();
    ASSERT_TRUE(list);
    const int at = list->IndexOfSDXM("0101");
    // A code that is not found gives a negative index, which must not reach GetItem.
    ASSERT_GE(at, 0);
    sheafview::query::TFrmShowQueryData preview(nullptr, list->GetItem(at).get());
    preview.show();
    querytest::WaitFor([&preview] { return !preview.tmInitSystem->isActive() && preview.isEnabled(); });
    for (kit::TPNGImageButtonEx* arrow : {preview.btnPagePrev, preview.btnPageNext}) {
        const std::string name = arrow->objectName().toStdString();
        EXPECT_TRUE(arrow->isVisible()) << name;
        EXPECT_GT(sheaftest::DarkInside(arrow), 4) << name << " shows no sign";
        // Faded while there is no other page, but there.
        EXPECT_GT(qAlpha(arrow->grab().toImage().pixel(12, 2)), 40) << name << " has no face";
    }
}

// The preview showed every column again, also those the clerk hid in the
// income list of that manager.
TEST_F(SbbQueryTest, ThePreviewKeepsTheColumnsTheClerkHidInTheManagersList) {
    Record("202401", "SB0603", 2, 3, 1, "1000", "30", {"0101"});
    auto tax = svcbase::GetTaxService();
    auto list = tax ? tax->GetTaxItemManagerList() : svc::Ref<svc::ITaxItemManagers>();
    ASSERT_TRUE(list);
    svc::Ref<svc::ITaxItemManager> manager = list->GetItem(list->IndexOfSDXM("0101"));
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->Init(0), 0);
    auto sets = svcbase::GetColumnSetManager();
    ASSERT_TRUE(sets);
    auto columns = svcbase::CreateColumnInfos();
    // The column set is loaded into a separate list filled from the manager's, and the hiding is
    // done on the items that come back. The manager's own list is not edited, which the end of the
    // test relies on.
    columns->Assign(manager->GetColumnInfos().get());
    auto items = sets->LoadColumnSet(manager->GetManagerName(), columns.get());
    ASSERT_TRUE(items);
    auto gh = items->FindByFieldName("GH");
    ASSERT_TRUE(gh);
    gh->SetIsVisible(false);
    // Saved under the manager's name before the preview is built, so the preview can learn of the
    // hidden column only from the stored set.
    ASSERT_EQ(sets->SaveColumnSetItems(manager->GetManagerName(), items.get()), 0);

    sheafview::query::TFrmShowQueryData preview(nullptr, manager.get());
    preview.show();
    querytest::WaitFor([&preview] { return !preview.tmInitSystem->isActive() && preview.isEnabled(); });
    bool found = false;
    for (int i = 0; i < preview.Grid()->Columns.Count(); ++i) {
        if (preview.Grid()->Columns[i]->PropName != "GH") continue;
        found = true;
        EXPECT_FALSE(preview.Grid()->Columns[i]->Visible) << "hidden in the list, hidden here";
    }
    // Without this the test would also pass if the preview had no GH column at all.
    EXPECT_TRUE(found);
    // The manager's own column list is left as it was.
    bool visibleInManager = false;
    auto own = manager->GetColumnInfos();
    for (int i = 0; i < own->GetCount(); ++i)
        if (own->GetItem(i)->GetPropName() == "GH") visibleInManager = own->GetItem(i)->GetVisible();
    EXPECT_TRUE(visibleInManager);
}

// Stored report rows without a period (no value, or an empty text) read as
// rows without a date: the preview lists them page by page, and printing
// hands over every loaded row, not only the page shown.
TEST_F(SbbQueryTest, ThePreviewListsReportRowsWithoutAStoredPeriodPageByPageAndPrintsThemAll) {
    struct Stored {
        const char* nsrid;
        const char* zzhm;
        const char* xm;
        const char* qsrq;   // null: no value
    } const rows[] = {{"P1", "110101199001011237", "张三", nullptr},
                      {"P2", "110101199002021230", "李四", ""},
                      {"P3", "110101199003031235", "王五", "2024-01-01"}};
    // Each person needs three rows joined by NSRID: two that make the person known and one report
    // row with the income.
    for (const Stored& r : rows) {
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GH, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(7, ?, '201', ?, ?, ?, '156', 1, 0, 0, 0, '2024-01-01 10:00:00', 1)",
             {std::string(r.nsrid), std::string(r.zzhm), std::string(r.xm), std::string(r.nsrid)});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(7, ?, '202301', '999999', 0, 0, 1, 0, -1)",
             {std::string(r.nsrid)});
        // Three cases for the period: a null pointer stores no value in both dates, an empty text
        // stores two empty texts, and a real start date gets 2024-01-31 as its end.
        Exec("INSERT INTO KJSDSBGB(KJYWRID, WYID, NSRID, SDXM, SDYF, KJYF, QSRQ, ZZRQ, SRE, JMSE, SJYNSE, SL, CBBZ, "
             "BBLB) VALUES(7, ?, ?, '0101', '202401', '202401', ?, ?, 6000, 0, 30, 3, 0, 'SB0603')",
             {std::string("W") + r.nsrid, std::string(r.nsrid),
              r.qsrq ? dormath::Param(std::string(r.qsrq)) : dormath::Param(sqldb::Null{}),
              r.qsrq ? dormath::Param(std::string(*r.qsrq ? "2024-01-31" : "")) : dormath::Param(sqldb::Null{})});
    }
    // The totals fit the three report rows above: 3 times 6000 is 18000 and 3 times 30 is 90.
    Record("202401", "SB0603", 2, 3, 3, "18000", "90", {"0101"});
    auto nsrm = nsraccess::TaxNsrManager();
    ASSERT_TRUE(nsrm);
    // The persons were added by plain SQL, so the person list is emptied and loaded again before
    // the preview needs their names.
    nsrm->Clear();
    ASSERT_EQ(nsrm->Init(0, nullptr), 0) << nsrm->GetLastError()->GetErrorMsg();
    // Three rows at two per page give two pages, of two rows and one.
    globalvars::GetSysConfig()->SetPageSize(2);
    svc::Ref<svc::ITaxItemManager> manager = svcbase::GetTaxService()->GetTaxKJSBManager();
    ASSERT_TRUE(manager);
    svc::Ref<svc::ITaxQueryCondition> condition = manager->GetQueryCondition();
    ASSERT_TRUE(condition);
    // Cleared first and then limited to January 2024 at both ends. This has to be in place before
    // the preview is shown, since the preview loads by the manager's condition.
    condition->DoClear(true);
    condition->SetSDYF_Q("202401");
    condition->SetSDYF_Z("202401");

    sheafview::query::TFrmShowQueryData preview(nullptr, manager.get());
    preview.show();
    querytest::WaitFor([&preview] { return !preview.tmInitSystem->isActive() && preview.isEnabled(); });
    viewfw::TVSTStringTree* tree = preview.Grid()->vstMain();
    int xm = -1, qsrq = -1;
    for (int i = 0; i < preview.Grid()->Columns.Count(); ++i) {
        if (preview.Grid()->Columns[i]->PropName == "XM") xm = i;
        if (preview.Grid()->Columns[i]->PropName == "QSRQ") qsrq = i;
    }
    ASSERT_GE(xm, 0);
    ASSERT_GE(qsrq, 0);
    EXPECT_TRUE(preview.Grid()->Columns[qsrq]->Visible);
    // Widths in characters become pixels as in the income lists (12 characters: 112).
    EXPECT_EQ(preview.Grid()->Columns[xm]->Width, 112);
    // Each page's names and periods, as the grid shows them.
    std::map<std::string, std::string> shown;
    // Adds the current page to the shared map and returns its row count. As the map is keyed by
    // name, a row shown on both pages would vanish in it; the counts of 2 and 1 are therefore
    // checked separately.
    auto readPage = [&] {
        for (int r = 0; r < tree->VisibleRowCount(); ++r)
            shown[tree->Model()->Text(tree->VisibleRow(r), xm).toStdString()] =
                tree->Model()->Text(tree->VisibleRow(r), qsrq).toStdString();
        return tree->VisibleRowCount();
    };
    EXPECT_EQ(preview.lblPageRecCount->text().toStdString(), "共3条记录");
    EXPECT_EQ(preview.lblPageInfo->text().toStdString(), "1/2");
    EXPECT_EQ(readPage(), 2);
    EXPECT_TRUE(preview.btnPageNext->isEnabled());
    EXPECT_FALSE(preview.btnPagePrev->isEnabled());
    QTest::mouseClick(preview.btnPageNext, Qt::LeftButton);
    // Turning the page may take several rounds of events, so the label is awaited instead of read
    // right after the click.
    querytest::WaitFor([&] { return preview.lblPageInfo->text() == QStringLiteral("2/2"); });
    EXPECT_EQ(preview.lblPageInfo->text().toStdString(), "2/2");
    EXPECT_FALSE(preview.btnPageNext->isEnabled());
    EXPECT_TRUE(preview.btnPagePrev->isEnabled());
    EXPECT_EQ(readPage(), 1);
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"张三", ""}, {"李四", ""}, {"王五", "2024-01-01"}}));

    // Printed from the second page: all three rows.
    (*platform)->SetAnswer("PrintReport", "1");
    (*ui)->ClearShown();
    // In the preview this button prints.
    QTest::mouseClick(preview.btnModify, Qt::LeftButton);
    std::string printed;
    for (const std::string& call : (*platform)->Calls())
        if (call.rfind("PrintReport|", 0) == 0) printed = call;
    // The last field of the recorded call is the number of rows handed over: 3, although the page
    // shown has only 1. If nothing was printed the text is empty, the comparison fails and the
    // calls made are listed.
    EXPECT_EQ(printed.substr(printed.rfind('|') + 1), "3") << ::testing::PrintToString((*platform)->Calls());
    for (const std::string& line : Shown()) EXPECT_EQ(line.find("2002020"), std::string::npos) << line;
}

TEST_F(SbbQueryTest, TheExportReadsBackWithTheTitleAndTheRowsFromRowTwo) {
    Record("202401", "SB0603", 2, 3, 2, "1000", "30", {"0101"});
    Record("202402", "SB0636", 2, 0, 1, "500.5", "100");
    ASSERT_TRUE(Open());
    Search(2, 1);   // 2024-01 to 2024-02 (the boxes list the newest first)
    const std::string target = dir.file("overview");
    (*ui)->QueueText(target);
    view->DoToolBarExportClick();
    EXPECT_TRUE(WasSaid("message|导出成功。"));
    // The workbook is Office Open XML and is named so.
    const std::string written = target + ".xlsx";
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_FALSE(std::filesystem::exists(target + ".xls"));
    if (!querytest::HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed: the workbook is not read back";
    const std::string dump = ReadBack(written);
    EXPECT_NE(dump.find("0,0=202401-202402申报情况\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("2,0=限售股转让所得报告表\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("2,2=2024年02月\n"), std::string::npos) << dump;
    // Whole amounts lose their decimal point in the dump, so 1000 appears without one while 500.5
    // keeps it.
    EXPECT_NE(dump.find("2,6=500.5\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("2,7=1\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("3,0=扣缴所得税报告表\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("3,6=1000\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("4,1=" + NormalWageName() + "\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("4,2=————\n"), std::string::npos) << dump;
    // Rows 2 to 4 are the two reports and the wage row, so nothing may follow in row 5. The search
    // covers the whole dump, so the test's own values must not contain "5," either.
    EXPECT_EQ(dump.find("5,"), std::string::npos) << dump;
    // A report row's name spans the name and item columns; an item row's
    // does not.
    EXPECT_NE(dump.find("merged=A3:B3\n"), std::string::npos) << dump;
    // Merged ranges count rows from 1, the dump lines from 0: A3 and A4 are the reports in rows 2
    // and 3, and A5 is the wage row in row 4.
    EXPECT_NE(dump.find("merged=A4:B4\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("merged=A5"), std::string::npos) << dump;
}

TEST_F(SbbQueryTest, AMissingTemplateStopsTheExportWithoutWritingAFile) {
    Record("202402", "SB0636", 2, 0, 1, "500", "100");
    ASSERT_TRUE(Open());
    Search(0, 0);
    // Removed only after the search, so the view opens and loads normally and the export is the
    // first step to miss it. The message names the template without its ending.
    std::filesystem::remove(globalvars::GetSubAppInfo()->GetTemplatesPath() + "申报情况查询导出模板.xlsx");
    const std::string target = dir.file("none.xls");
    (*ui)->QueueText(target);
    view->DoToolBarExportClick();
    EXPECT_TRUE(WasSaid("message|申报情况查询导出模板不存在，请联系服务提供商。"));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(SbbQueryTest, TheBuiltModuleExportsTheQueryAndStatisticsViews) {
    winsys::ModuleHandle module = winsys::LoadModule(SHEAFVIEW_MODULE);
    ASSERT_NE(module, nullptr);
    // The views the module makes go with the test: their start timers must
    // not run over the next test's services.
    const QWidgetList before = QApplication::topLevelWidgets();
    // The clean-up sits in a destructor because a failed ASSERT returns from the test at once, and
    // the windows made up to then must still be deleted.
    struct Sweep {
        QWidgetList before;
        ~Sweep() {
            // Deleting one window may take others with it.
            std::vector<QPointer<QWidget>> made;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!before.contains(w)) made.emplace_back(w);
            // A QPointer turns null when its window was deleted along with an earlier one, and
            // deleting null does nothing, so no window is deleted twice.
            for (QPointer<QWidget>& w : made) delete w.data();
        }
    } sweep{before};
    struct Case {
        const char* exportName;
        const char* code;
    } cases[] = {{"ShowQueryRep", "106-01-00-00-00"}, {"ShowGRSRTJ", "106-02-00-00-00"},
                 {"ShowFXMFSLTJ", "106-03-00-00-00"}, {"ShowQuerySbqk", "106-04-00-00-00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exportName);
        auto show = winsys::GetExportAs<sheafview::TShowViewProc>(module, c.exportName);
        ASSERT_NE(show, nullptr);
        const std::string given = std::string("MainFrameHandle=0;funccode=") + c.code + ";";
        std::vector<char> bytes(sheafview::kShowParamsSize, 0);
        // The extra byte copies the terminator.
        std::memcpy(bytes.data(), given.c_str(), given.size() + 1);
        char* data = bytes.data();
        show(0, 0, &data);
        const std::string answer(bytes.data());
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the answer begins with the given text. The routine must keep its parameters and append
        // the handle after them.
        EXPECT_EQ(answer.rfind(given + "UI_HANDLE=", 0), 0u) << answer;
    }
}

// The declaration view opens this query when the clerk clicks a report's
// name: the installation's function file configures that code as the
// query's form function of the module the sub-application's record names,
// and that module's routine shows the query for it.
TEST_F(SbbQueryTest, TheReportNameLinksCodeIsTheShippedQueryFunction) {
    // Uses EXPECT because gtest's ASSERT cannot be used in a function that returns a value. The
    // parse of the result is asserted by the callers.
    auto deciphered = [](const std::string& file) {
        std::string xml, reason;
        EXPECT_TRUE(ciphers::FileDecrypt(file, xml, reason)) << file << ": " << reason;
        return xml;
    };
    const std::string code = globalvars::GetSubAppInfo()->GetCode() + "101-03-02-00-00";
    pugi::xml_document funcs;
    ASSERT_TRUE(funcs.load_string(deciphered(root_ + "DKDJ/Funcs/DKDJFunc.fnc").c_str()));
    pugi::xml_node entry;
    for (const auto& f : funcs.select_nodes("//FUNCTION"))
        if (std::string(f.node().child_value("CODE")) == code) entry = f.node();
    ASSERT_TRUE(entry) << "no function " << code;
    EXPECT_EQ(std::string(entry.child_value("FUNC_NAME")), "ShowQueryRep");
    EXPECT_EQ(std::string(entry.child_value("ISFORM")), "true");
    pugi::xml_document app;
    ASSERT_TRUE(app.load_string(deciphered(svctest::LaidOutInstallation() + "AppComs/Main/DKDJ.app").c_str()));
    std::string dll;
    // The function entry names its module only by MODULECODE; the sub-application's record
    // translates that code into the file name.
    for (const auto& m : app.select_nodes("//MODULE"))
        if (std::string(entry.child_value("MODULECODE")) == m.node().child_value("MODULECODE"))
            dll = m.node().child_value("DLL_NAME");
    const std::string file = winsys::FindModuleFile(root_ + "DKDJ/" + dll);
    ASSERT_FALSE(file.empty()) << dll;
    winsys::ModuleHandle module = winsys::LoadModule(file);
    ASSERT_NE(module, nullptr);
    // The export is looked up by the name read from the function file, so the configuration and
    // the built module are tested against each other.
    auto show = winsys::GetExportAs<sheafview::TShowViewProc>(module, entry.child_value("FUNC_NAME"));
    ASSERT_NE(show, nullptr);
    const QWidgetList before = QApplication::topLevelWidgets();
    const std::string given = "MainFrameHandle=0;funccode=" + code + ";";
    std::vector<char> bytes(sheafview::kShowParamsSize, 0);
    std::memcpy(bytes.data(), given.c_str(), given.size() + 1);
    char* data = bytes.data();
    show(0, 0, &data);
    EXPECT_EQ(std::string(bytes.data()).rfind(given + "UI_HANDLE=", 0), 0u) << bytes.data();
    std::vector<QPointer<QWidget>> made;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w)) made.emplace_back(w);
    // Not fatal, so that the loop below still deletes whatever was made.
    EXPECT_FALSE(made.empty()) << "the routine made no view";
    for (QPointer<QWidget>& w : made) delete w.data();
}

}  // namespace
