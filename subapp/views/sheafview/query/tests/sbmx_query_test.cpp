// The declaration detail query ("申报明细查询"): nothing before the first
// search, the declared rows of the three managers, a failed load that leaves
// no stale row, the report and income-item choice with its filters, the
// saved sort, the export read back, the print, and the Show export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>
#include <filesystem>
#include <set>

#include "contracts/services/column_set_manager.h"
#include "contracts/services/tax_query_condition.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/views/framework/grid_viewer.h"
#include "subapp/views/sheafview/income/income_form_base.h"
#include "subapp/views/sheafview/nsr/frm_tool_bar.h"
#include "subapp/views/sheafview/query/sbmx_query.h"
#include "subapp/views/sheafview/query/tests/query_fixture.h"

namespace {

namespace fs = std::filesystem;
using sheafview::query::TfrmSBMXQuery;
using sheafview::query::TSBMXReportChoice;

// Drives the declaration detail view through its Show export and checks what a user would meet:
// rows, filters, messages, exported files and print calls. Each test starts from two taxpayers put
// into the test database, adds declaration records and income rows where it needs them, calls
// Open, and then works the view by setting its boxes and clicking search. Results are read from
// the view's widgets and the grid's DataList, from the recorded messages, or from written files.
// Open must come before Search, because it sets window and hands back the controller the other
// steps use.
class SbmxQueryTest : public querytest::QueryViewTest {
protected:
    void SetUp() override {
        QueryViewTest::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so without this check the
        // inserts below would run against a fixture that was not set up.
        if (HasFatalFailure()) return;
        Person("P1", "110101199001011237", "张三", "201");
        Person("P2", "110101199002021230", "李四", "201");
    }
    void TearDown() override {
        // The view goes before the base fixture is torn down. The QPointer yields null when no
        // view was opened or it has already gone, and deleting null does nothing.
        delete window.data();
        QueryViewTest::TearDown();
    }
    // A taxpayer takes one row in each of two tables, tied by the same NSRID. The first statement
    // binds zzlx ahead of zzhm, following its column list and not the order of the parameters.
    void Person(const std::string& nsrid, const std::string& zzhm, const std::string& xm, const std::string& zzlx) {
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GH, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(7, ?, ?, ?, ?, '1', '156', 1, 0, 0, 0, '2024-02-01 10:00:00', 1)",
             {nsrid, zzlx, zzhm, xm});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(7, ?, '202301', '999999', 0, 0, 1, 0, -1)",
             {nsrid});
    }
    // An income row of a table (the report kind in BBLB).
    void Row(const std::string& table, const std::string& nsrid, const std::string& sdxm, const std::string& month,
             const std::string& bblb, const std::string& sre) {
        // The table name has to be joined into the text, since SQL placeholders stand for values
        // only. WYID is built from table, taxpayer, item and month, such as KJSDSBGBP10101202401,
        // so two rows that agree in all four would share an id. The month is bound twice, for SDYF
        // and KJYF.
        Exec("INSERT INTO " + table +
                 "(KJYWRID, WYID, NSRID, SDXM, SDYF, KJYF, SRE, JMSE, SJYNSE, SL, FYKCBZ, CBBZ, BBLB) "
                 "VALUES(7, ?, ?, ?, ?, ?, ?, 0, 10, 3, 5000, 0, ?)",
             {table + nsrid + sdxm + month, nsrid, sdxm, month, month, sre, bblb});
    }
    // January declared for all three reports (accepted, not yet answered,
    // being processed), February's withholding report refused.
    void SeedThreeReports() {
        // The fourth argument tells the records apart: 3, 0 and 5 for January, 4 for February.
        // Five income rows follow, and only the four of January are expected in a search, so the
        // February row proves that the record and not the mere presence of a row decides.
        Record("202401", "SB0603", 2, 3, 2, "0", "0");
        Record("202401", "SB0636", 2, 0, 1, "0", "0");
        Record("202401", "SB0611", 2, 5, 1, "0", "0");
        Record("202402", "SB0603", 2, 4, 1, "0", "0");
        Row("KJSDSBGB", "P1", "0101", "202401", "SB0603", "10000");
        Row("KJSDSBGB", "P2", "0101", "202401", "SB0603", "8000");
        Row("KJSDSBGB", "P1", "0101", "202402", "SB0603", "10000");
        Row("XSGZRSDB", "P1", "0904", "202401", "SB0636", "50000");
        Row("TSHYGZXJB", "P2", "0106", "202401", "SB0611", "30000");
    }
    TfrmSBMXQuery* Open() {
        std::string params = "MainFrameHandle=0;funccode=106-04-00-00-00;";
        std::vector<char> buffer(sheafview::kShowParamsSize, 0);
        std::copy(params.begin(), params.end(), buffer.begin());
        char* p = buffer.data();
        sheafview::query::ShowQuerySbqkView(0, 0, &p);
        window = sheafview::query::SBMXQueryWindow();
        TfrmSBMXQuery* c = sheafview::query::SBMXQueryController();
        // The ASSERT macros of gtest cannot be used in a function that returns a value, so a
        // failed opening comes back as null and each test asserts the pointer itself.
        if (!window || !c) return nullptr;
        window->resize(1200, 640);
        window->show();
        querytest::WaitFor([c] { return c->FirstLoadDone(); });
        return c;
    }
    // The arguments are positions in the boxes, not months or report codes; report 0 is the prompt
    // entry, which lists the rows of all three reports. The boxes are set before the click because
    // the click starts the search.
    void Search(TfrmSBMXQuery* c, int report, int from = 0, int to = 0) {
        c->Frame()->cbbQSSBYF->setCurrentIndex(from);
        c->Frame()->cbbZZSBYF->setCurrentIndex(to);
        c->Frame()->cbxSBB->setCurrentIndex(report);
        c->Frame()->btnSearch->Click();
        QApplication::processEvents();
    }
    // The shown rows' income-item codes and months, as "code month".
    std::multiset<std::string> Shown(TfrmSBMXQuery* c) {
        // A multiset keeps duplicates: both taxpayers have a 0101 row for 202401, and a plain set
        // would fold the two into one and hide a lost row. The order of the grid does not matter
        // to the comparison.
        std::multiset<std::string> out;
        for (svc::IBusinessObject* o : c->Grid()->DataList)
            if (auto* row = dynamic_cast<svc::ITaxItem*>(o)) out.insert(row->GetSDXM() + " " + row->GetSDYF());
        return out;
    }
    using QueryViewTest::Shown;
    QPointer<sheafview::income::TFrmIncomeBase> window;
};

TEST_F(SbmxQueryTest, OpeningShowsNoRowUntilTheSearchAndStartsOnTheWithholdingReportWithEveryItem) {
    SeedThreeReports();
    TfrmSBMXQuery* c = Open();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->Grid()->DataList.empty());
    EXPECT_FALSE(c->ToolBar()->btn_Export->isEnabled());
    QStringList reports;
    for (int i = 0; i < c->Frame()->cbxSBB->count(); ++i) reports << c->Frame()->cbxSBB->itemText(i);
    EXPECT_EQ(reports, (QStringList{"－请选择－", "扣缴所得税报告表", "限售股转让所得报告表", "特定行业工资薪金报告表"}));
    EXPECT_EQ(c->Frame()->cbxSBB->currentText().toStdString(), "扣缴所得税报告表");
    // Before the drop-down is opened the edit names every manager of the
    // tax service, and the filter holds every enabled report item's code.
    std::string all;
    for (const auto& m : svcbase::GetTaxService()->GetTaxItemManagers()) all += (all.empty() ? "" : ",") + m->GetManagerName();
    EXPECT_EQ(c->Frame()->edtSDXM->text().toStdString(), all);
    uint8_t sfjwry = 0;
    const std::string filter = c->Choice().IncomeItemFilter(sfjwry);
    EXPECT_NE(filter.find("0101"), std::string::npos) << filter;
    EXPECT_EQ(sfjwry, TSBMXReportChoice::kAllPersons);
    // focusWidget names the child that last took the focus even when the window is not the active
    // one, which a test run cannot rely on.
    EXPECT_EQ(window->focusWidget(), c->Frame()->edtEdtXM);
}

TEST_F(SbmxQueryTest, EachReportListsOnlyRowsOfDeclaredReportsAndThePromptListsAllThree) {
    SeedThreeReports();
    TfrmSBMXQuery* c = Open();
    ASSERT_TRUE(c);
    struct Case {
        int report;
        std::multiset<std::string> rows;
    } cases[] = {
        {0, {"0101 202401", "0101 202401", "0904 202401", "0106 202401"}},
        {1, {"0101 202401", "0101 202401"}},   // February's report was refused
        {2, {"0904 202401"}},
        {3, {"0106 202401"}},
    };
    // One view serves all cases, so each search also has to replace the rows of the search before;
    // the move from four rows to two would show a leftover.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.report);
        Search(c, k.report);
        EXPECT_EQ(Shown(c), k.rows);
        EXPECT_TRUE(c->ToolBar()->btn_Export->isEnabled());
    }
    // A name narrows the rows to that taxpayer.
    c->Frame()->edtEdtXM->setText(QStringLiteral("李四"));
    Search(c, 0);
    EXPECT_EQ(Shown(c), (std::multiset<std::string>{"0101 202401", "0106 202401"}));
}

TEST_F(SbmxQueryTest, AFailedLoadLeavesNeitherTheListNorTheGridWithRowsOfTheLoadBefore) {
    SeedThreeReports();
    TfrmSBMXQuery* c = Open();
    ASSERT_TRUE(c);
    Search(c, 0);
    // Four rows must be there first, otherwise the empty checks further down would pass without a
    // failed load having removed anything.
    ASSERT_EQ(c->Grid()->DataList.size(), 4u);
    // With one of the three tables gone the load fails although the other two could still deliver
    // rows, which is the case where a partial list might show.
    Exec("ALTER TABLE TSHYGZXJB RENAME TO TSHYGZXJB_GONE");
    (*ui)->ClearShown();
    Search(c, 0);
    // Emptiness is checked in the grid's data, in its visible rows and in the manager's own list,
    // since each could keep old rows separately.
    EXPECT_TRUE(c->Grid()->DataList.empty());
    EXPECT_EQ(c->Grid()->vstMain()->VisibleRowCount(), 0);
    EXPECT_EQ(c->Manager()->GetTaxItems()->GetCount(), 0);
    EXPECT_FALSE(c->ToolBar()->btn_Export->isEnabled());
    bool told = false;
    for (const std::string& s : Shown())
        if (s.rfind("result|查询结果|", 0) == 0 || s.rfind("message|", 0) == 0) told = true;
    EXPECT_TRUE(told) << ::testing::PrintToString(Shown());
}

TEST_F(SbmxQueryTest, TheItemChoiceSetsTheFilterAndUntickingEverythingMatchesNoItem) {
    TfrmSBMXQuery* c = Open();
    ASSERT_TRUE(c);
    // The prompt has nothing to pick from.
    c->Frame()->cbxSBB->setCurrentIndex(0);
    c->ToggleReportTree();
    EXPECT_TRUE(WasSaid("message|请先选择申报表。"));
    EXPECT_FALSE(c->Picker()->Panel()->isVisible());
    EXPECT_EQ(c->Frame()->edtSDXM->text().toStdString(), "－请选择－");

    c->Frame()->cbxSBB->setCurrentIndex(1);
    c->ToggleReportTree();
    ASSERT_TRUE(c->Picker()->Panel()->isVisible());
    QTreeWidgetItem* root = c->Picker()->Tree()->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0).toStdString(), "扣缴所得税报告表");
    // Unticking the root reaches the items beneath it: the filter becomes 0000, the code that
    // matches no item, where an empty filter text could be taken for no restriction.
    root->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(c->Frame()->edtSDXM->text().toStdString(), "－请选择－");
    uint8_t sfjwry = 0;
    EXPECT_EQ(c->Choice().IncomeItemFilter(sfjwry), "0000");
    root->setCheckState(0, Qt::Checked);
    EXPECT_NE(c->Choice().IncomeItemFilter(sfjwry), "0000");
    // A press elsewhere closes the drop-down.
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, window->pnlClient->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->pnlClient, &press);
    EXPECT_FALSE(c->Picker()->Panel()->isVisible());

    // The special-industry report with the foreigners only.
    c->Frame()->cbxSBB->setCurrentIndex(3);
    c->ToggleReportTree();
    QTreeWidget* tree = c->Picker()->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // This report has two top-level entries. With the first unticked, the filter reads 0106 and
    // sfjwry becomes kOverseas, so the person flag and not the item code is what narrows the
    // result to the second entry.
    tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(c->Choice().IncomeItemFilter(sfjwry), "0106");
    EXPECT_EQ(sfjwry, TSBMXReportChoice::kOverseas);
    EXPECT_EQ(c->Frame()->edtSDXM->text().toStdString(),
              svcbase::GetTaxService()->GetTaxWJRYGZXJManager()->GetManagerName());
    tree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(c->Choice().IncomeItemFilter(sfjwry), "0000");
}

TEST_F(SbmxQueryTest, ItemsOfOneCodeContributeItOnceAndASingleItemCategoryIsALeaf) {
    auto tax = svcbase::GetTaxService();
    TSBMXReportChoice choice;
    choice.SetCategories({{"工资", {{"正常工资薪金", tax->GetTaxZCGZXJManager(), true},
                                    {"正常工资薪金（重复）", tax->GetTaxZCGZXJManager(), true}}},
                          {"劳务", {{"劳务报酬", tax->GetManagerBySDXM("0401"), true}}},
                          {"空", {}}});
    choice.SetReport("扣缴所得税报告表");
    uint8_t sfjwry = 0;
    // Two enabled items of code 0101 give the code once, so the text is 0101,0401 and not
    // 0101,0101,0401.
    EXPECT_EQ(choice.IncomeItemFilter(sfjwry), "0101,0401");
    // Categories hands out the stored list itself, so the change takes effect in the next filter
    // without setting the categories again.
    choice.Categories()[1].items[0].enable = false;
    EXPECT_EQ(choice.IncomeItemFilter(sfjwry), "0101");

    TfrmSBMXQuery* c = Open();
    ASSERT_TRUE(c);
    // The view's own choice gets the categories with 劳务报酬 already disabled; ReportChanged then
    // runs by hand, because setting the categories does not go through the report box.
    c->Choice().SetCategories(choice.Categories());
    c->ReportChanged();
    c->ToggleReportTree();
    QTreeWidgetItem* root = c->Picker()->Tree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 3);
    // The tree counts items, not codes: both wage items appear although they share 0101.
    EXPECT_EQ(root->child(0)->childCount(), 2);
    EXPECT_EQ(root->child(1)->text(0).toStdString(), "劳务报酬");
    EXPECT_EQ(root->child(1)->childCount(), 0);
    EXPECT_EQ(root->child(1)->checkState(0), Qt::Unchecked);   // as the choice holds it
    EXPECT_FALSE(root->child(2)->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(SbmxQueryTest, AHeaderClickSavesTheSortUnderKJSDSBGB) {
    SeedThreeReports();
    TfrmSBMXQuery* c = Open();
    ASSERT_TRUE(c);
    Search(c, 1);
    int sreColumn = -1;
    for (int i = 0; i < c->Grid()->Columns.Count(); ++i)
        if (c->Grid()->Columns.GetColumn(i)->PropName == "SRE") sreColumn = i;
    ASSERT_GE(sreColumn, 0);
    c->Grid()->MainViewer()->HeaderClick(sreColumn);
    QApplication::processEvents();
    std::string field;
    const svc::TColSortDirection direction = SavedSort("KJSDSBGB", "收入额", "SRE", field);
    EXPECT_EQ(field, "SRE");
    EXPECT_NE(direction, svc::sdNull);
}

TEST_F(SbmxQueryTest, TheExportProposesTheMonthsAndReportAndReadsBackTheRows) {
    SeedThreeReports();
    TfrmSBMXQuery* c = Open();
    ASSERT_TRUE(c);
    Search(c, 0);
    const std::string target = dir.file("details");
    (*ui)->QueueText(target);
    (*ui)->ClearShown();
    c->DoToolBarExportClick();
    // The prompt report proposes the withholding report's name.
    bool asked = false;
    for (const std::string& s : Shown())
        if (s == "save|导出扣缴所得税报告表|" + target) asked = true;
    EXPECT_TRUE(asked) << ::testing::PrintToString(Shown());
    const std::string written = target + ".xlsx";
    ASSERT_TRUE(fs::exists(written)) << ::testing::PrintToString(Shown());
    if (!querytest::HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed: the workbook is not read back";
    const std::string dump = ReadBack(written);
    EXPECT_NE(dump.find("=张三\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("=李四\n"), std::string::npos) << dump;
    // 50000 comes from the 0904 row, so the file carries more than the withholding rows its
    // proposed title names.
    EXPECT_NE(dump.find("=50000\n"), std::string::npos) << dump;
}

TEST_F(SbmxQueryTest, PrintNeedsRowsAndHandsTheRowsToTheReportPrinter) {
    SeedThreeReports();
    TfrmSBMXQuery* c = Open();
    ASSERT_TRUE(c);
    c->DoPrint();
    EXPECT_TRUE(WasSaid("message|当前列表中没有纳税人信息，无法打印！"));
    Search(c, 1);
    svctest::PlatformScript platform;
    ASSERT_TRUE(platform);
    platform->SetAnswer("PrintReport", "1");
    c->DoPrint();
    bool printed = false;
    for (const std::string& call : platform->Calls())
        if (call.rfind("PrintReport|nsrjcxxNJXX.rav|rpt_nsgl_sbmx.xml|PrinterSet.xml|", 0) == 0 &&
            call.find("rowcount=2") != std::string::npos)
            printed = true;
    EXPECT_TRUE(printed) << ::testing::PrintToString(platform->Calls());
}

}  // namespace

// The drop-down opens under its edit and stays inside the view, its close
// image too, at the main window's first size as at a wide one.
TEST_F(SbmxQueryTest, TheItemPickerOpensInsideTheViewWithItsCloseImage) {
    TfrmSBMXQuery* c = Open();
    ASSERT_TRUE(c);
    c->Frame()->cbxSBB->setCurrentIndex(1);
    // The panel is closed at the end of each pass, so each width opens it afresh and its place is
    // worked out for the new size.
    for (const int width : {1200, 805, 700}) {
        SCOPED_TRACE(width);
        window->resize(width, 600);
        QApplication::processEvents();
        c->ToggleReportTree();
        QWidget* panel = c->Picker()->Panel();
        ASSERT_TRUE(panel->isVisible());
        QWidget* host = panel->parentWidget();
        EXPECT_TRUE(host->rect().contains(panel->geometry()))
            << panel->x() << "," << panel->y() << " " << panel->width() << "x" << panel->height() << " in "
            << host->width() << "x" << host->height();
        // A child's own position is relative to its parent, so it is mapped into the host before
        // the comparison.
        for (QWidget* w : panel->findChildren<QWidget*>())
            if (w->isVisible())
                EXPECT_TRUE(host->rect().contains(QRect(w->mapTo(host, QPoint(0, 0)), w->size())))
                    << w->metaObject()->className() << " " << w->objectName().toStdString();
        const QRect edit(c->Frame()->edtSDXM->mapTo(host, QPoint(0, 0)), c->Frame()->edtSDXM->size());
        EXPECT_FALSE(panel->geometry().intersects(edit)) << "the drop-down leaves its edit in sight";
        c->ToggleReportTree();
        EXPECT_FALSE(panel->isVisible());
    }
}
