// The personal income statistics: the summed rows of declared months, the
// condition checks, the saved sort, the details hand-off, the list workbook
// with its totals row, one safe-named workbook per taxpayer in a dated
// folder, and the export settings kept in the user configuration.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "contracts/services/column_set_manager.h"
#include "contracts/services/user_config.h"
#include "portal/kit/kit_skin.h"
#include "platform/winsys/text.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/sheafview/query/tests/query_fixture.h"
#include "subapp/views/sheafview/stats/fxmtj_main.h"
#include "subapp/views/sheafview/stats/srtj_details.h"
#include "subapp/views/sheafview/stats/srtj_export_set.h"
#include "subapp/views/sheafview/stats/srtj_main.h"

namespace {

namespace fs = std::filesystem;
using sheafview::stats::TfrmSRTJMain;

// Runs the statistics views against a seeded database: SetUp writes three taxpayers with their
// declared income, a test opens the view, enters conditions and checks rows, messages, files or
// print calls. The fixture owns the open view and replaces its details dialog with a recorder, so
// nothing modal blocks a test. Answers to folder dialogs have to be queued before the export that
// asks for them. Workbooks are read back only where openpyxl is installed; without it those tests
// are skipped after checking that the files exist. FxmtjTest builds on the same data for the rates
// statistics.
class SrtjTest : public querytest::QueryViewTest {
protected:
    void SetUp() override {
        QueryViewTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so the failure has to be
        // asked for here before its database is used.
        if (HasFatalFailure()) return;
        // The third name carries "../" and "/" on purpose: the detail export has to turn it into
        // one plain file name.
        Person("P1", "110101199001011237", "张三", "2");
        Person("P2", "110101199002021230", "李四", "10");
        Person("P3", "110101199003031235", "../王/五", "5");
        auto nsrm = nsraccess::TaxNsrManager();
        ASSERT_TRUE(nsrm);
        // The taxpayers were written straight into the tables, so the manager's list is emptied
        // and loaded again before a view relies on it.
        nsrm->Clear();
        ASSERT_EQ(nsrm->Init(0, nullptr), 0) << nsrm->GetLastError()->GetErrorMsg();
        // January and February declared and accepted; December refused.
        Record("202401", "SB0603", 2, 3, 2, "0", "0");
        Record("202402", "SB0603", 2, 0, 2, "0", "0");
        Record("202312", "SB0603", 2, 4, 1, "0", "0");
        // P1 has two months, so its summed row must read 3000 income, 300 fees and 90 tax. P2 and
        // P3 have one month each in the queried period, which gives three different incomes to
        // sort and filter by.
        Row("P1", "202401", "1000", "100", "30");
        Row("P1", "202402", "2000", "200", "60");
        Row("P2", "202402", "500", "0", "5");
        Row("P3", "202402", "800", "0", "8");
        Row("P2", "202312", "9999", "0", "99");   // refused month: not counted
    }
    void TearDown() override {
        // The view goes before the base fixture takes down what the view was running on.
        view.reset();
        QueryViewTest::TearDown();
    }
    // Writes one taxpayer into both taxpayer tables under the same id. The ID type is fixed at
    // 201, which is why the exported file names in the tests end in "_201".
    void Person(const std::string& nsrid, const std::string& zzhm, const std::string& xm, const std::string& gh) {
        Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GH, GJ, XB, SFJWRY, SBZT, RZZT, GXSJ, GXBZ) "
             "VALUES(7, ?, '201', ?, ?, ?, '156', 1, 0, 0, 0, '2024-02-01 10:00:00', 1)",
             {nsrid, zzhm, xm, gh});
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
             "VALUES(7, ?, '202301', '999999', 0, 0, 1, 0, -1)",
             {nsrid});
    }
    // A declared withholding-report row of normal wages.
    void Row(const std::string& nsrid, const std::string& month, const std::string& sre, const std::string& fee,
             const std::string& tax) {
        // The record's id is built from taxpayer and month, such as "P1202401", so a test gives
        // each pair no more than one row through this helper. The item is always 0101, the rate 3
        // and the report SB0603.
        Exec("INSERT INTO KJSDSBGB(KJYWRID, WYID, NSRID, SDXM, SDYF, KJYF, SRE, YXKCSF, JMSE, SJYNSE, SL, FYKCBZ, "
             "CBBZ, BBLB) VALUES(7, ?, ?, '0101', ?, ?, ?, ?, 0, ?, 3, 5000, 0, 'SB0603')",
             {nsrid + month, nsrid, month, month, sre, fee, tax});
    }
    TfrmSRTJMain* Open() {
        std::string params = "MainFrameHandle=0;funccode=106-02-00-00-00;";
        // A zeroed buffer of the fixed parameter size, so the text copied to its front is followed
        // by zeros and ends properly.
        std::vector<char> buffer(sheafview::kShowParamsSize, 0);
        std::copy(params.begin(), params.end(), buffer.begin());
        char* p = buffer.data();
        sheafview::stats::ShowGRSRTJView(0, 0, &p);
        // Takes ownership of the view that the show function has just made; the unique_ptr deletes
        // it.
        view.reset(sheafview::stats::SRTJMainView());
        if (!view) return nullptr;
        // Replaces the modal dialog by a record such as "202401-202402|张三", which tests compare as
        // text.
        view->OpenDetails = [this](const std::string& s, const std::string& e, svc::ITaxItem* row) {
            details.push_back(s + "-" + e + "|" + (row ? row->GetXM() : std::string()));
        };
        view->resize(1200, 680);
        view->show();
        // Waits until the start timer has stopped and the first load has brought rows, so that a
        // test's own query doesn't mix with the one made on opening.
        querytest::WaitFor([this] { return !view->tmInit->isActive() && view->Items()->GetCount() > 0; });
        return view.get();
    }
    // Both month boxes over January to February and a query.
    void QueryJanFeb() {
        view->EdtSdyfQ->setEditText("2024-01");
        view->EdtSdyfZ->setEditText("2024-02");
        view->btn5Click();
    }
    // The queried row of a taxpayer; null when the grid lists none.
    svc::ITaxItem* RowOfTaxpayer(const std::string& nsrid) {
        // Searches by id because the grid's order depends on the saved sort.
        for (svc::IBusinessObject* o : view->Grid()->DataList)
            if (auto* row = dynamic_cast<svc::ITaxItem*>(o); row && row->GetNSRID() == nsrid) return row;
        return nullptr;
    }
    // The names in the grid's current order, so comparing them checks both which rows are listed
    // and how they are sorted.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (svc::IBusinessObject* o : view->Grid()->DataList)
            out.push_back(dynamic_cast<svc::ITaxItem*>(o)->GetXM());
        return out;
    }
    // The numbers are positions in the visible list, counted from 0, not taxpayers. Ticks add to
    // those already set, and the events are processed so that the view has reacted before the next
    // check.
    void Tick(const std::vector<int>& rows) {
        viewfw::TVSTStringTree* tree = view->Grid()->vstMain();
        for (int r : rows) tree->SetCheckState(tree->VisibleRow(r), Qt::Checked);
        QApplication::processEvents();
    }
    std::unique_ptr<TfrmSRTJMain> view;
    std::vector<std::string> details;
};

TEST_F(SrtjTest, ATaxpayersDeclaredMonthsSumToOneRowAndARefusedMonthIsLeftOut) {
    ASSERT_TRUE(Open());
    QueryJanFeb();
    ASSERT_EQ(view->Items()->GetCount(), 3);
    // Rows are recognised by taxpayer id, since the test makes no assumption about their order.
    for (int i = 0; i < view->Items()->GetCount(); ++i) {
        svc::Ref<svc::ITaxItem> row = view->Items()->GetTaxItem(i);
        if (row->GetNSRID() == "P1") {
            EXPECT_EQ(row->GetSRE().ToString(2), "3000.00");
            EXPECT_EQ(row->GetSJYNSE().ToString(2), "90.00");
            EXPECT_EQ(winsys::Currency::ParseOr(row->GetPropTextByName("YXKCSF")).ToString(2), "300.00");
        }
        if (row->GetNSRID() == "P2") EXPECT_EQ(row->GetSRE().ToString(2), "500.00");
    }
    // The label, the enabled export button and the stored period all change with the query, not
    // with typing in the month boxes alone.
    EXPECT_EQ(view->lblAllCount->text().toStdString(), "共3条记录");
    EXPECT_TRUE(view->btnDCQD->isEnabled());
    EXPECT_EQ(view->QueriedStart(), "202401");
    EXPECT_EQ(view->QueriedEnd(), "202402");
    // An income range applies to the summed income.
    view->edtSreQ->setText("2500");
    view->edtSreZ->setText("3000");
    view->btn5Click();
    // The sums are 3000, 500 and 800, so only the first lies in 2500 to 3000. It sits exactly on
    // the upper limit, which shows the limit is included, and neither of its months reaches 2500
    // alone.
    EXPECT_EQ(Names(), std::vector<std::string>{"张三"});
}

TEST_F(SrtjTest, TheConditionChecksNameTheFirstFault) {
    ASSERT_TRUE(Open());
    // Each case passes the checks before the one it names. "2024-1" and "202402" are both accepted
    // as months, so that case gets as far as the age; 2999-01 is a proper month and fails only for
    // lying in the future.
    struct Case {
        const char* from;
        const char* to;
        const char* ageFrom;
        const char* ageTo;
        const char* message;
    } cases[] = {
        {"", "2024-01", "", "", "message|起始所得月份不能为空，请输入！"},
        {"2024-01", "", "", "", "message|截止所得月份不能为空，请输入！"},
        {"2024-13", "2024-13", "", "", "message|请输入正确的所得月份，例如：2011-01。"},
        {"－请选择－", "2024-01", "", "", "message|请输入正确的所得月份，例如：2011-01。"},
        {"2999-01", "2999-01", "", "", "message|所得月份不得大于当前年月！"},
        {"2024-02", "2024-01", "", "", "message|起始所得月份不能大于截止所得月份，请重新输入！"},
        {"2024-1", "202402", "", "30", "message|请输入起始年龄！"},
        {"2024-01", "2024-02", "31", "30", "message|起始年龄不能大于截止年龄！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        (*ui)->ClearShown();
        // All four fields are set in every case and the shown messages cleared before it, so
        // neither a value nor a message left from an earlier case can decide the outcome.
        view->EdtSdyfQ->setEditText(QString::fromUtf8(c.from));
        view->EdtSdyfZ->setEditText(QString::fromUtf8(c.to));
        view->edtNlQ->setText(QString::fromUtf8(c.ageFrom));
        view->edtNlZ->setText(QString::fromUtf8(c.ageTo));
        EXPECT_FALSE(view->CheckConditions());
        EXPECT_TRUE(WasSaid(c.message));
    }
    // One empty month is refused, but two empty ones pass, and equal ages are a valid range: only
    // a start above the end is an error.
    view->EdtSdyfQ->setEditText("");
    view->EdtSdyfZ->setEditText("");
    view->edtNlQ->setText("30");
    view->edtNlZ->setText("30");
    EXPECT_TRUE(view->CheckConditions());
    // An empty month box disables the income range.
    EXPECT_FALSE(view->edtSreQ->isEnabled());
}

TEST_F(SrtjTest, TheConditionsReachTheProviderWithTheirDefaults) {
    ASSERT_TRUE(Open());
    view->VSTNSRLX->item(0)->setCheckState(Qt::Checked);   // 股东/投资者
    view->VSTNSRLX->item(2)->setCheckState(Qt::Checked);   // 外籍人
    view->cbxRYZT->setCurrentIndex(2);                     // 非正常
    QueryJanFeb();
    // The condition the view handed over is read directly, which shows what was asked for without
    // depending on the seeded rows.
    svc::INsrQueryCondition* nsr = view->LastNsrCondition();
    ASSERT_TRUE(nsr);
    EXPECT_EQ(view->edtNSRLX->text().toStdString(), "股东/投资者,外籍人");
    EXPECT_EQ(nsr->GetSFGD(), 1);
    EXPECT_EQ(nsr->GetSFJWRY(), 1);
    // Only says that a type left unticked is not asked for; the value used for "not asked" is left
    // open.
    EXPECT_NE(nsr->GetSFGY(), 1);
    EXPECT_EQ(nsr->GetNSRZT(), 1);
    // Ages left empty are sent as the range 0 to 400, the sex as -1 and the lower income limit as
    // -1, so these are the values that mean no restriction.
    EXPECT_EQ(nsr->GetAGE_Q(), 0);
    EXPECT_EQ(nsr->GetAGE_Z(), 400);
    EXPECT_EQ(nsr->GetXB(), -1);
    EXPECT_EQ(view->LastTaxCondition()->GetSRE_Q(), winsys::Currency::FromInt(-1));
}

TEST_F(SrtjTest, AHeaderClickSavesTheSortUnderGRSRTJHZAndOrdersLaterQueries) {
    ASSERT_TRUE(Open());
    QueryJanFeb();
    // The incomes are 500, 800 and 3000, so the first click must give 李四, ../王/五, 张三 and the
    // second the reverse.
    view->Grid()->MainViewer()->HeaderClick(4);   // "收入额", ascending
    QApplication::processEvents();
    EXPECT_EQ(Names(), (std::vector<std::string>{"李四", "../王/五", "张三"}));
    view->Grid()->MainViewer()->HeaderClick(4);   // descending
    QApplication::processEvents();
    EXPECT_EQ(Names(), (std::vector<std::string>{"张三", "../王/五", "李四"}));
    std::string field;
    // Looks at the stored setting itself, so a sort kept only in the open view's memory would fail
    // here.
    const svc::TColSortDirection direction = SavedSort("GRSRTJHZ", "收入额", "SRE", field);
    EXPECT_EQ(field, "SRE");
    EXPECT_EQ(direction, svc::sdDesc);
    // Drops the view so that the next one starts afresh and can take the descending order only
    // from the saved setting.
    view.reset();
    ASSERT_TRUE(Open());
    QueryJanFeb();
    EXPECT_EQ(Names(), (std::vector<std::string>{"张三", "../王/五", "李四"}));
}

TEST_F(SrtjTest, DetailsNeedATickedRowAndADoubleClickOpensTheClickedOne) {
    ASSERT_TRUE(Open());
    QueryJanFeb();
    // With nothing ticked and no row passed in, the call must end in the message without reaching
    // OpenDetails.
    view->ShowDetails();
    EXPECT_TRUE(WasSaid("message|请选择要查看的纳税人！"));
    EXPECT_TRUE(details.empty());
    Tick({0});
    // The first row is ticked but the second one is passed, so the result shows that the clicked
    // row goes before the ticked one.
    auto* second = dynamic_cast<svc::ITaxItem*>(view->Grid()->DataList[1]);
    view->ShowDetails(second);   // the grid's double-click
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0], "202401-202402|" + second->GetXM());
    // The same tick is used now that no row is passed: the details are those of the first row.
    view->ShowDetails();
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[1], "202401-202402|" + dynamic_cast<svc::ITaxItem*>(view->Grid()->DataList[0])->GetXM());
}

TEST_F(SrtjTest, TheDetailsDialogListsTheTaxpayersMonthlyRowsOfTheChosenReport) {
    ASSERT_TRUE(Open());
    QueryJanFeb();
    svc::ITaxItem* p1 = RowOfTaxpayer("P1");
    ASSERT_TRUE(p1);
    sheafview::stats::TfrmSRTJDetails dialog;
    std::vector<std::string> exported;
    // Stands in for the main view's export and records the period the dialog hands back.
    dialog.SetExportEvent([&exported](const std::string& s, const std::string& e) { exported.push_back(s + "-" + e); });
    // Prepare only sets up the dialog; the rows arrive with LoadData, so the two calls belong
    // together in this order.
    dialog.Prepare("202401", "202402", p1, sheafview::stats::DetailColumns());
    EXPECT_EQ(dialog.lblXm->text().toStdString(), "张三");
    ASSERT_TRUE(dialog.LoadData());
    // P1 was declared for January and February, one row each; the details are not summed the way
    // the main list is.
    ASSERT_EQ(dialog.Items()->GetCount(), 2);
    EXPECT_EQ(dialog.CellText(dialog.Grid()->DataList[0], 1), "扣缴所得税报告表");
    EXPECT_EQ(dialog.CellText(dialog.Grid()->DataList[0], 3), "1000.00");
    // No row of this report was seeded, so the same taxpayer and period must now give an empty
    // list.
    dialog.cbxBBLB->setCurrentIndex(2);   // 限售股转让所得报告表
    ASSERT_TRUE(dialog.LoadData());
    EXPECT_EQ(dialog.Items()->GetCount(), 0);
    // The export request goes out with the dialog's period even though its own list is empty at
    // this point.
    dialog.btnAdd->Click();
    EXPECT_EQ(exported, std::vector<std::string>{"202401-202402"});
}

// A declared royalty taxed 560.00 shows that tax to withhold in the details
// (the column 应扣缴税额), beside the tax still due.
TEST_F(SrtjTest, TheDetailsShowTheTaxToWithholdOfADeclaredRow) {
    // Written before the view opens, so the first load already finds it. It gives P2 a January row
    // next to the February wages, with item 0501 to tell the two apart.
    Exec("INSERT INTO KJSDSBGB(KJYWRID, WYID, NSRID, SDXM, SDYF, KJYF, SRE, YNSE, JMSE, YINGKJSE, SJYNSE, SL, CBBZ, "
         "BBLB) VALUES(7, 'G1', 'P2', '0501', '202401', '202401', 5000, 560, 0, 560, 560, 20, 0, 'SB0603')");
    ASSERT_TRUE(Open());
    QueryJanFeb();
    svc::ITaxItem* p2 = RowOfTaxpayer("P2");
    ASSERT_TRUE(p2);
    const auto columns = sheafview::stats::DetailColumns();
    // The columns are found by property because their positions can shift: the telephone allowance
    // is listed only when the configuration shows it.
    int withhold = -1, due = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].Prop == "YINGKJSE") withhold = int(i);
        if (columns[i].Prop == "SJYNSE") due = int(i);
    }
    ASSERT_GE(withhold, 0);
    sheafview::stats::TfrmSRTJDetails dialog;
    dialog.Prepare("202401", "202402", p2, columns);
    ASSERT_TRUE(dialog.LoadData());
    svc::IBusinessObject* royalty = nullptr;
    // P2 has a wage row in the same period, so the royalty is picked by its item code and not by
    // position.
    for (svc::IBusinessObject* o : dialog.Grid()->DataList)
        if (dynamic_cast<svc::ITaxItem*>(o)->GetSDXM() == "0501") royalty = o;
    ASSERT_TRUE(royalty);
    EXPECT_EQ(dialog.CellText(royalty, withhold), "560.00");
    EXPECT_EQ(dialog.CellText(royalty, due), "560.00");
}

TEST_F(SrtjTest, TheDetailsMonthBoxesHoldOnlyAMonthAndShowItAsYearDashMonthOnLeaving) {
    ASSERT_TRUE(Open());
    QueryJanFeb();
    sheafview::stats::TfrmSRTJDetails dialog;
    dialog.Prepare("202401", "202402", RowOfTaxpayer("P1"), sheafview::stats::DetailColumns());
    // Prepare gets months as six digits and the boxes show them with a dash.
    EXPECT_EQ(dialog.EdtSdyfQ->text().toStdString(), "2024-01");
    EXPECT_EQ(dialog.EdtSdyfZ->text().toStdString(), "2024-02");
    // "kept" is the text directly after it was set, "left" the text after the box loses the focus:
    // filtering happens at once, formatting only on leaving. "2024-3" therefore stays as typed
    // first and becomes "2024-03" later.
    struct Case {
        const char* put;
        const char* kept;
        const char* left;
    } cases[] = {
        {"2024-0a", "", ""},                // a letter empties the box
        {"２０２４-01", "", ""},             // so do double-byte digits
        {" 202403 ", "202403", "2024-03"},  // blanks go; leaving shows "yyyy-mm"
        {"2024-3", "2024-3", "2024-03"},
    };
    for (const Case& c : cases) {
        for (QLineEdit* box : {dialog.EdtSdyfQ, dialog.EdtSdyfZ}) {
            box->setText(QString::fromUtf8(c.put));
            EXPECT_EQ(box->text().toStdString(), c.kept) << c.put;
            // The focus event is sent directly, so the test doesn't depend on the window system
            // giving the box real focus.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
            EXPECT_EQ(box->text().toStdString(), c.left) << c.put;
        }
    }
}

TEST_F(SrtjTest, TheDetailsItemChoiceNarrowsTheRowsAndThePromptAsksForAReportFirst) {
    ASSERT_TRUE(Open());
    QueryJanFeb();
    svc::ITaxItem* p1 = RowOfTaxpayer("P1");
    ASSERT_TRUE(p1);
    sheafview::stats::TfrmSRTJDetails dialog;
    dialog.Prepare("202401", "202402", p1, sheafview::stats::DetailColumns());
    // The withholding report with no item: every code but 0904 and 0106.
    const std::string all = dialog.ChosenSDXM();
    EXPECT_NE(all.find("0101"), std::string::npos);
    EXPECT_EQ(all.find("0904"), std::string::npos);
    EXPECT_EQ(all.find("0106"), std::string::npos);
    // The dialog has to be shown, because a child widget of a hidden window is never reported as
    // visible.
    dialog.show();
    dialog.edtSDXMClick();
    ASSERT_TRUE(dialog.pnlItems->isVisible());
    ASSERT_GE(dialog.vstItems->topLevelItemCount(), 2);
    // The first entry stands for no particular item and is left out of the search below.
    EXPECT_EQ(dialog.vstItems->topLevelItem(0)->text(0).toStdString(), "－请选择－");
    // The row that stands for the normal wages, wherever the fill mode has it.
    QTreeWidgetItem* wages = nullptr;
    // Picks one leaf after another until the item manager's list is exactly "0101", so the test
    // holds for a flat list as well as for a tree. Groups have children and are passed over.
    const std::string wageName = NormalWageName();
    for (QTreeWidgetItemIterator it(dialog.vstItems); *it; ++it)
        if ((*it)->childCount() == 0 && dialog.vstItems->indexOfTopLevelItem(*it) != 0) {
            dialog.PickItem(*it);
            if (dialog.ItemManager() && dialog.ItemManager()->GetSDXMList() == "0101") {
                wages = *it;
                break;
            }
        }
    ASSERT_TRUE(wages);
    EXPECT_FALSE(dialog.pnlItems->isVisible());
    EXPECT_EQ(dialog.edtSDXM->text().toStdString(), wageName);
    // The choice has shrunk from the whole report to a single code; both of P1's rows carry it, so
    // the load still finds two.
    EXPECT_EQ(dialog.ChosenSDXM(), "0101");
    ASSERT_TRUE(dialog.LoadData());
    EXPECT_EQ(dialog.Items()->GetCount(), 2);
    // The first row takes the whole report again.
    dialog.edtSDXMClick();
    dialog.PickItem(dialog.vstItems->topLevelItem(0));
    // Going back to the first entry must bring back the very list noted at the start, not merely
    // clear the text.
    EXPECT_EQ(dialog.edtSDXM->text().toStdString(), "－请选择－");
    EXPECT_EQ(dialog.ChosenSDXM(), all);
    // Reset: no report, and the item box asks for one first.
    dialog.btnDel->Click();
    EXPECT_EQ(dialog.cbxBBLB->currentText().toStdString(), "－请选择－");
    dialog.edtSDXMClick();
    EXPECT_TRUE(WasSaid("message|请先选择申报表。"));
    EXPECT_FALSE(dialog.pnlItems->isVisible());
}

TEST_F(SrtjTest, TheDetailsPrintSaysAnEmptyListBeforeAnyPreviewAndHandsTheRowsOverOtherwise) {
    ASSERT_TRUE(Open());
    QueryJanFeb();
    svc::ITaxItem* p1 = RowOfTaxpayer("P1");
    ASSERT_TRUE(p1);
    sheafview::stats::TfrmSRTJDetails dialog;
    dialog.Prepare("202401", "202402", p1, sheafview::stats::DetailColumns());
    // Takes the print service's place and notes its calls, so nothing is printed and the arguments
    // can be compared as text.
    svctest::PlatformScript platform;
    ASSERT_TRUE(platform);
    platform->SetAnswer("PrintReport", "1");
    dialog.btnSearch->Click();   // nothing loaded yet
    EXPECT_TRUE(WasSaid("message|没有明细数据数据可打印！"));
    // The message alone would not be enough: the empty list must also be noticed before the print
    // service is called.
    EXPECT_TRUE(platform->Calls().empty()) << ::testing::PrintToString(platform->Calls());
    ASSERT_TRUE(dialog.LoadData());
    ASSERT_EQ(dialog.Items()->GetCount(), 2);
    // The table is checked by itself first, since the recorded call shows the row count but not
    // the contents.
    auto data = dialog.CreateDetailPrintTable();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->GetRecordCount(), 2);
    EXPECT_EQ(data->GetFieldText(0, data->IndexOfField("nsrxm")), "张三");
    EXPECT_EQ(data->GetFieldText(0, data->IndexOfField("bblb")), "扣缴所得税报告表");
    EXPECT_EQ(data->GetFieldText(0, data->IndexOfField("bs")), "正常");
    dialog.btnSearch->Click();
    // All recorded calls are searched for one with the right report files, the period's text and,
    // at its end, "|2" for the two rows.
    bool printed = false;
    for (const std::string& call : platform->Calls())
        if (call.rfind("PrintReport|nsrjcxxNJXX.rav|rpt_grsrtjmx.xml|PrinterSet.xml|", 0) == 0 &&
            call.find("sdyf=2024年01月至2024年02月") != std::string::npos && call.size() > 2 &&
            call.substr(call.size() - 2) == "|2")
            printed = true;
    EXPECT_TRUE(printed) << ::testing::PrintToString(platform->Calls());
}

TEST_F(SrtjTest, TheListWorkbookHasTheTickedRowsFromRowSixAndTotalsAtSixPlusN) {
    ASSERT_TRUE(Open());
    QueryJanFeb();
    // Nothing is ticked, so the export must stop at its message; no folder has been queued because
    // none may be asked for.
    view->ExportList();
    EXPECT_TRUE(WasSaid("message|请选择需要导出的记录"));
    // Two of the three rows are ticked, which separates an export of the selection from one of the
    // whole list.
    Tick({0, 1});
    const std::string folder = dir.file("lists");
    fs::create_directories(folder);
    (*ui)->QueueText(folder);
    view->ExportList();
    const std::string target = folder + "/纳税人收入统计清单.xlsx";
    ASSERT_TRUE(fs::exists(target));
    if (!querytest::HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed: the workbook is not read back";
    // Each line of the dump reads "row,column=value", the reverse of the column-then-row order in
    // the export's cell calls.
    const std::string dump = ReadBack(target);
    EXPECT_NE(dump.find("2,0=扣缴义务人编码：91310000MA1TEST07\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("3,0=所得月份起：2024-01-01\n"), std::string::npos) << dump;
    // The period's end is the last day of its month, and 2024 is a leap year, hence the 29th.
    EXPECT_NE(dump.find("3,4=所得月份止：2024-02-29\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("6,1="), std::string::npos) << dump;
    EXPECT_NE(dump.find("7,1="), std::string::npos) << dump;
    // Two taxpayers fill rows 6 and 7, so the totals stand in row 8 and nothing follows in row 9.
    EXPECT_NE(dump.find("8,1=合计\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("9,"), std::string::npos) << dump;
    // The totals row in red; the rows above in the default font.
    for (int col : {1, 3, 4, 5, 6})
        EXPECT_NE(dump.find("8," + std::to_string(col) + " color=FF0000\n"), std::string::npos) << col << dump;
    // A row above the totals must have no colour entry, so the red is shown to stay in its own
    // row.
    EXPECT_EQ(dump.find("7,1 color="), std::string::npos) << dump;
    bool named = false;
    for (const std::string& s : Shown())
        if (s.find("纳税人收入统计清单导出成功，共 2 人") != std::string::npos) named = true;
    EXPECT_TRUE(named);
}

TEST_F(SrtjTest, TheDetailExportWritesSafeNamedWorkbooksIntoADatedFolder) {
    ASSERT_TRUE(Open());
    QueryJanFeb();
    // Answers the settings dialog as if the user had pressed start at once; the saved or default
    // columns then apply.
    view->OpenExportSettings = [](const std::vector<std::string>&, bool& start) {
        start = true;
        return true;
    };
    const std::string folder = dir.file("details");
    fs::create_directories(folder);
    (*ui)->QueueText(folder);
    view->ExportDetailsOfQuery();
    // Exactly one entry may appear in the chosen folder: the dated one. A workbook that climbed
    // out through "../" would show up here as a second.
    std::vector<fs::path> made;
    for (const auto& e : fs::directory_iterator(folder)) made.push_back(e.path());
    ASSERT_EQ(made.size(), 1u);
    const std::string name = made[0].filename().string();
    ASSERT_EQ(name.rfind("个人收入纳税明细(", 0), 0u) << name;
    // The prefix, fourteen digits of date and time and one closing bracket. Sizes are in bytes,
    // which is why the prefix is measured and not counted in characters.
    ASSERT_EQ(name.size(), std::string("个人收入纳税明细(").size() + 14 + 1) << name;
    for (char c : name.substr(std::string("个人收入纳税明细(").size(), 14)) EXPECT_TRUE(std::isdigit(c)) << name;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(made[0])) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    // Nothing was ticked, so all three listed taxpayers are exported.
    EXPECT_EQ(files.size(), 3u);
    EXPECT_NE(std::find(files.begin(), files.end(), "张三110101199001011237_201.xlsx"), files.end());
    // "../王/五" neither climbs out of the folder nor makes a sub-folder.
    EXPECT_NE(std::find(files.begin(), files.end(), "___王_五110101199003031235_201.xlsx"), files.end());
    for (const std::string& f : files) EXPECT_EQ(f.find('/'), std::string::npos);
    if (!querytest::HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed: the workbook is not read back";
    const std::string dump = ReadBack((made[0] / "张三110101199001011237_201.xlsx").string());
    EXPECT_NE(dump.find("0,3=个人收入纳税明细表\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("5,0=所得月份\n"), std::string::npos) << dump;
    // P1's two months fill rows 6 and 7 under the captions in row 5, which puts the totals label
    // in row 8. It stays in column 0 because the month column has no total of its own.
    EXPECT_NE(dump.find("8,0=合计\n"), std::string::npos) << dump;
}

TEST_F(SrtjTest, TheFirstUseWritesTheExportColumnsAndAMovedEntryKeepsItsOwnTick) {
    sheafview::stats::TfrmSRTJExportSet dialog;
    const std::vector<std::string> captions = {"所得月份", "申报表", "所得项目", "收入额", "免税所得"};
    ASSERT_TRUE(dialog.Prepare(captions));
    // The file is read directly, not through the configuration service, so the test shows that the
    // columns really reached the disk.
    const std::string file = svc::QueryIntf<svc::IBusinessObject>(globalvars::GetSubAppInfo())->GetPropTextByName("UserConfigFile");
    std::ifstream in(file);
    std::stringstream raw;
    raw << in.rdbuf();
    // The configuration file is GBK.
    std::stringstream text(winsys::GbkToUtf8(raw.str()));
    // Prepare alone must have written these: no setting existed before, and nothing has been saved
    // by the test yet.
    EXPECT_NE(text.str().find("[COLUMN]"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Export=所得月份|申报表|所得项目|收入额|免税所得"), std::string::npos) << text.str();
    // Untick "免税所得" (the fifth), then move "收入额" (the fourth, ticked)
    // down over it: each keeps its own tick.
    dialog.SetTicked(4, false);
    dialog.Focus(3);
    dialog.MoveDown();
    ASSERT_EQ(dialog.Entries().size(), 5u);
    // The entries have changed places and the tick has moved with the caption; a tick tied to the
    // position would leave "免税所得" ticked.
    EXPECT_EQ(dialog.Entries()[3].Caption, "免税所得");
    EXPECT_FALSE(dialog.Entries()[3].Ticked);
    EXPECT_EQ(dialog.Entries()[4].Caption, "收入额");
    EXPECT_TRUE(dialog.Entries()[4].Ticked);
    // The first two stay ticked.
    dialog.SetTicked(0, false);
    // Unticking the first entry has no effect, so the saved columns keep it.
    EXPECT_TRUE(dialog.Entries()[0].Ticked);
    ASSERT_TRUE(dialog.SaveSettings());
    // The setting lists the ticked captions in the dialog's order; "免税所得" is missing because it
    // was unticked.
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("COLUMN", "Export", ""), "所得月份|申报表|所得项目|收入额");
}

TEST(SrtjExportSettings, OldCaptionsAreBroughtUpToDateAndBadKeysReadAsNone) {
    // Both texts start with a value, so the empty caption after the refused key shows that it was
    // cleared and not just left alone.
    std::string caption = "x", order = "y";
    // "up" is no known direction, and that makes the whole key invalid although its caption is a
    // proper one.
    EXPECT_FALSE(sheafview::stats::SplitSortKey("收入额|up", caption, order));
    EXPECT_EQ(caption, "");
    EXPECT_TRUE(sheafview::stats::SplitSortKey("收入额|desc", caption, order));
    EXPECT_EQ(caption, "收入额");
    EXPECT_EQ(order, "desc");
    // Blanks around the name are dropped and the slash in the number becomes an underscore.
    EXPECT_EQ(sheafview::stats::DetailFileName(" 张三 ", "1/2", "201"), "张三1_2_201.xlsx");
    // The two dots become two underscores, the empty number adds nothing, and the separator before
    // the type makes the third.
    EXPECT_EQ(sheafview::stats::DetailFileName("..", "", "201"), "___201.xlsx");
}

TEST(SrtjMonths, IncomeMonthTextsNormaliseAndCheck) {
    std::string out = "kept";
    // Without the flag the result is six digits, "2011-1" becoming "201101"; with it, the month's
    // first day as a date.
    sheafview::stats::NormalizeIncomeMonth("2011-1", false, out);
    EXPECT_EQ(out, "201101");
    sheafview::stats::NormalizeIncomeMonth("201102", true, out);
    EXPECT_EQ(out, "2011-02-01");
    std::string msg;
    // An empty month passes this check, as the view has messages of its own for a missing start or
    // end.
    EXPECT_TRUE(sheafview::stats::CheckIncomeMonth("", msg));
    EXPECT_TRUE(sheafview::stats::CheckIncomeMonth("201101", msg));
    EXPECT_FALSE(sheafview::stats::CheckIncomeMonth("2011-13", msg));
    EXPECT_EQ(msg, "请输入正确的所得月份，例如：2011-01。");
    // One character that can't belong to a month empties the whole text; the filter doesn't cut
    // out the single character.
    EXPECT_EQ(sheafview::stats::FilterMonthText("2024-0a"), "");
    EXPECT_EQ(sheafview::stats::FilterMonthText("2024-01"), "2024-01");
}

}  // namespace

namespace {

// Reuses the seeded declarations for the rates statistics. It keeps its own view next to the
// inherited one, which stays unset in these tests.
class FxmtjTest : public SrtjTest {
protected:
    sheafview::stats::TfrmFXMTJMain* OpenRates() {
        std::string params = "MainFrameHandle=0;funccode=106-03-00-00-00;";
        std::vector<char> buffer(sheafview::kShowParamsSize, 0);
        std::copy(params.begin(), params.end(), buffer.begin());
        char* p = buffer.data();
        sheafview::stats::ShowFXMFSLTJView(0, 0, &p);
        rates.reset(sheafview::stats::FXMTJMainView());
        if (!rates) return nullptr;
        rates->show();
        // The month boxes being filled is the sign that the view has finished its start; queries
        // before that would work on empty boxes.
        querytest::WaitFor([this] { return rates->cbx_sdyfQ->count() > 0; });
        return rates.get();
    }
    void TearDown() override {
        // This view is dropped before the inherited TearDown ends the services below it.
        rates.reset();
        SrtjTest::TearDown();
    }
    std::unique_ptr<sheafview::stats::TfrmFXMTJMain> rates;
};

TEST_F(FxmtjTest, TheRatesStatisticsGroupTheDeclaredRowsAndExportThem) {
    ASSERT_TRUE(OpenRates());
    rates->cbx_sdyfQ->setEditText("2024-02");
    rates->cbx_sdyfZ->setEditText("2024-01");
    // A period that runs backwards must stop the query and leave the export disabled, since there
    // is no result to write.
    EXPECT_FALSE(rates->DoQuery());
    EXPECT_TRUE(WasSaid("message|起始所得月份不能大于截止所得月份，请重新输入！"));
    EXPECT_FALSE(rates->btnExportReplace->isEnabled());
    rates->cbx_sdyfQ->setEditText("2024-01");
    rates->cbx_sdyfZ->setEditText("2024-02");
    ASSERT_TRUE(rates->DoQuery());
    ASSERT_TRUE(rates->StatItems());
    // One income item at one rate, then the totals; December was refused.
    ASSERT_EQ(rates->StatItems()->GetCount(), 2);
    svc::Ref<svc::ITaxRateStatItem> wage = rates->StatItems()->GetItem(0);
    // Counts rows, not taxpayers: P1 twice, P2 and P3 once each make 4. The income is 1000 + 2000
    // + 500 + 800 = 4300.
    EXPECT_EQ(wage->GetPersonTimes(), 4);
    EXPECT_EQ(wage->GetIncome().ToString(2), "4300.00");
    EXPECT_EQ(rates->StatItems()->GetItem(1)->GetName(), "合计");
    EXPECT_EQ(rates->vstInfoList->topLevelItemCount(), 2);
    // The name is queued without an extension; the export adds ".xlsx", as the path read back
    // below shows.
    const std::string target = dir.file("rates");
    (*ui)->QueueText(target);
    rates->DoExport();
    EXPECT_TRUE(WasSaid("message|导出汇总表成功。"));
    if (!querytest::HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed: the workbook is not read back";
    const std::string dump = ReadBack(target + ".xlsx");
    // Captions are in row 2, the single item with its count of 4 in row 3 and the totals in row 4.
    EXPECT_NE(dump.find("2,0=税目\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("3,1=4\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("4,0=合计\n"), std::string::npos) << dump;
}

// At the tab's size in the default window the grid lies inside the page,
// its own scroll bar in view, and scrolling it brings the tax column into
// sight; a larger page gives the grid the room.
TEST_F(FxmtjTest, AtTheDefaultTabSizeEveryColumnOfTheRatesGridIsInReach) {
    ASSERT_TRUE(OpenRates());
    rates->cbx_sdyfQ->setEditText("2024-01");
    rates->cbx_sdyfZ->setEditText("2024-02");
    ASSERT_TRUE(rates->DoQuery());
    rates->resize(810, 520);
    QApplication::processEvents();
    QTreeWidget* grid = rates->vstInfoList;
    // The grid's geometry is relative to its parent, so that is the widget it is first compared
    // with.
    QWidget* page = grid->parentWidget();
    EXPECT_TRUE(page->rect().contains(grid->geometry()))
        << grid->x() << "," << grid->y() << " " << grid->width() << "x" << grid->height() << " in " << page->width()
        << "x" << page->height();
    // The parent may itself reach beyond the view, so the grid's place is also mapped into the
    // view's coordinates.
    EXPECT_TRUE(rates->rect().contains(QRect(page->mapTo(rates.get(), grid->pos()), grid->size())));
    QScrollBar* bar = grid->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "six columns of 850 pixels fit a grid of " << grid->viewport()->width();
    EXPECT_TRUE(grid->rect().contains(QRect(bar->mapTo(grid, QPoint(0, 0)), bar->size())));
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    // Positions are relative to the visible part: a negative one lies to the left of it, and the
    // column's right edge must not pass its width.
    const int tax = grid->header()->sectionViewportPosition(5);
    EXPECT_GE(tax, 0);
    EXPECT_LE(tax + grid->header()->sectionSize(5), grid->viewport()->width()) << "the tax column stays out of sight";

    rates->resize(1200, 680);
    QApplication::processEvents();
    // With more room than the 850 pixels of its columns, the grid needs no scroll bar, and one
    // still showing would mean that it had not grown.
    EXPECT_GT(grid->width(), 850);
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}

// At the tab's width in the default window (about 810 pixels) every
// condition, the age's "至" box and the buttons included, lies inside the
// conditions panel, and the tip reads whole in the tool bar.
TEST_F(SrtjTest, AtTheDefaultTabWidthEveryConditionAndTheTipShowWhole) {
    ASSERT_TRUE(Open());
    view->resize(810, 520);
    QApplication::processEvents();
    const QRect panel = view->pnlInfo->rect();
    // Only direct children are checked, because their geometry is in the panel's own coordinates;
    // that of deeper ones would be relative to another widget.
    for (QWidget* w : view->pnlInfo->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Parts hidden on purpose take no room and may keep any position.
        if (w->isHidden()) continue;
        EXPECT_TRUE(panel.contains(w->geometry()))
            << w->objectName().toStdString() << " at " << w->x() << "+" << w->width() << " of " << panel.width();
    }
    EXPECT_TRUE(view->pnlInfo->rect().contains(view->edtNlZ->geometry()));
    // The panel below must start where the conditions end, so conditions wrapped onto a further
    // line can't be covered by it.
    EXPECT_GE(view->PlovaPanel2->y(), view->pnlInfo->geometry().bottom());
    const QLabel* tip = view->lblWXTS;
    QWidget* bar = tip->parentWidget();
    ASSERT_TRUE(tip->isVisible());
    EXPECT_LE(tip->geometry().right(), bar->rect().right()) << "the tip runs past its panel";
    // The tip may sit in a bar of its own or directly above the conditions; only in the second
    // case can the two overlap.
    if (bar == view->pnlInfo->parentWidget())
        EXPECT_LE(tip->geometry().bottom(), view->pnlInfo->y()) << "the tip lies over the conditions";
    // A wrapped tip is too long when its height runs out, an unwrapped one when its width does, so
    // each is measured in its own way.
    if (tip->wordWrap()) {
        EXPECT_LE(tip->heightForWidth(tip->width()), tip->height()) << "the wrapped tip is cut";
    } else {
        EXPECT_LE(QFontMetrics(tip->font()).horizontalAdvance(tip->text()), tip->width());
    }
    // Wide again, the single row of before.
    view->resize(1200, 680);
    QApplication::processEvents();
    // The query button on the same height as the first month box shows that the conditions are
    // back in one line.
    EXPECT_EQ(view->btn5->y(), view->EdtSdyfQ->y());
}

// Ticking rows selects them; the detail export then names the selection,
// and unticking the last one gives the caption back.
TEST_F(SrtjTest, TickingRowsCaptionsTheDetailExportForTheSelection) {
    ASSERT_TRUE(Open());
    QueryJanFeb();
    ASSERT_EQ(view->Items()->GetCount(), 3);
    // The caption without a selection is checked first, since the test is about changing it and
    // getting it back.
    EXPECT_EQ(view->btnDCSRNSMX->Caption().toStdString(), "导出收入纳税明细");
    viewfw::TVSTStringTree* tree = view->Grid()->vstMain();
    Tick({0});
    EXPECT_EQ(view->btnDCSRNSMX->Caption().toStdString(), "导出选中记录");
    Tick({1});
    EXPECT_EQ(view->btnDCSRNSMX->Caption().toStdString(), "导出选中记录");
    // Both rows are unticked before the check, as the caption may return only when no tick is
    // left.
    for (int r : {0, 1}) tree->SetCheckState(tree->VisibleRow(r), Qt::Unchecked);
    QApplication::processEvents();
    EXPECT_EQ(view->btnDCSRNSMX->Caption().toStdString(), "导出收入纳税明细");
    // Select-all and its undoing change every row at once.
    QTest::mouseClick(view->Grid()->Frame()->chkSelectAll, Qt::LeftButton, {}, QPoint(3, 3));
    // The number of checked rows is confirmed first, so a click that missed the box fails here and
    // not at the caption.
    ASSERT_EQ(view->Grid()->GetCheckedData().size(), 3u);
    EXPECT_EQ(view->btnDCSRNSMX->Caption().toStdString(), "导出选中记录");
    QTest::mouseClick(view->Grid()->Frame()->chkSelectAll, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(view->Grid()->GetCheckedData().empty());
    EXPECT_EQ(view->btnDCSRNSMX->Caption().toStdString(), "导出收入纳税明细");
    // A new query starts without a selection.
    Tick({2});
    ASSERT_EQ(view->btnDCSRNSMX->Caption().toStdString(), "导出选中记录");
    // The query's button is really clicked, and the tick set just before must not survive the
    // reload.
    QTest::mouseClick(view->btn5, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(view->btnDCSRNSMX->Caption().toStdString(), "导出收入纳税明细");
}

// The footer's cell under the name counts the rows, also when the query
// finds none; the amount columns then sum to zero.
TEST_F(SrtjTest, AnEmptyResultReadsRecordCountZeroInTheFooter) {
    ASSERT_TRUE(Open());
    // Asks the footer for a column's text the way its display does, with no row given.
    auto footerText = [this](int column) {
        QString text;
        view->Grid()->FooterViewer()->GetText(nullptr, column, text);
        return text.toStdString();
    };
    QueryJanFeb();
    EXPECT_EQ(footerText(2), "记录数：3");
    // The boxes are emptied first, because typed keys are added to the text already there.
    view->EdtSdyfQ->setEditText(QString());
    view->EdtSdyfZ->setEditText(QString());
    QTest::keyClicks(view->EdtSdyfQ, "2023-06");
    QTest::keyClicks(view->EdtSdyfZ, "2023-06");
    QTest::mouseClick(view->btn5, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(view->Items()->GetCount(), 0);
    EXPECT_EQ(view->lblAllCount->text().toStdString(), "共0条记录");
    EXPECT_EQ(footerText(2), "记录数：0");
    // The amounts must read as a real zero sum, while a column without a footer, such as column 1,
    // stays empty.
    for (int column : {4, 5, 6, 7}) EXPECT_EQ(footerText(column), "0.00") << column;
    EXPECT_EQ(footerText(1), "");
    EXPECT_FALSE(view->btnDYQD->isEnabled());
    EXPECT_FALSE(kit::SaveSnapshot(view.get(), dir.file("pictures"), "srtj_main_empty").empty());
}

// At the width the view gets in the program's start window and at the
// narrower tab, the query and reset buttons and the action buttons lie
// inside the view, clear of its right-hand panel, and answer a click.
TEST_F(SrtjTest, TheQueryResetAndActionButtonsLieInsideTheViewAtTheStartWidth) {
    ASSERT_TRUE(Open());
    for (int width : {1010, 810}) {
        view->resize(width, 600);
        QApplication::processEvents();
        // Starts as the whole view and loses the right-hand panel when that is visible. The 1 is
        // subtracted because a QRect's right edge still belongs to it.
        QRect free = view->rect();
        if (view->pnlRight1->isVisible())
            free.setRight(view->pnlRight1->mapTo(view.get(), QPoint(0, 0)).x() - 1);
        for (QWidget* b : std::initializer_list<QWidget*>{view->btn5, view->btnDel, view->btnCKMX, view->btnPrint,
                                                          view->btnDYQD, view->btnDCQD, view->btnDCSRNSMX}) {
            // Mapped into the view's coordinates, since the buttons lie in different panels.
            const QRect at(b->mapTo(view.get(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString() << " at " << width;
            EXPECT_TRUE(free.contains(at)) << b->objectName().toStdString() << " at " << at.x() << "+" << at.width()
                                           << " of " << free.width() << " (view " << width << ")";
        }
        // A picture of the form at that width (kept under CORVANE_SNAPSHOT_DIR
        // when set).
        EXPECT_FALSE(kit::SaveSnapshot(view.get(), dir.file("pictures"), "srtj_main_" + std::to_string(width)).empty());
        // A text is typed and reset by a real click, so a button covered by another widget would
        // fail even with the right geometry.
        QTest::keyClicks(view->EdtName, "Li");
        QTest::mouseClick(view->btnDel, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(view->EdtName->text().isEmpty()) << width;
    }
}

// "打印清单" previews the statistics list through the list's report
// files, as "打印预览" does, and says there is nothing to print while the
// list is empty, when the preview button is disabled.
TEST_F(SrtjTest, PrintListPreviewsTheStatisticsListAndSaysSoWithoutRows) {
    ASSERT_TRUE(Open());
    svctest::PlatformScript platform;
    ASSERT_TRUE(platform);
    platform->SetAnswer("PrintReport", "1");
    QueryJanFeb();
    EXPECT_EQ(view->btnPrint->Caption().toStdString(), "打印清单");
    QTest::mouseClick(view->btnPrint, Qt::LeftButton, {}, QPoint(5, 5));
    // The count is checked before the first call is read, as reading the front of an empty list
    // would be undefined.
    ASSERT_EQ(platform->Calls().size(), 1u) << ::testing::PrintToString(platform->Calls());
    const std::string call = platform->Calls().front();
    EXPECT_EQ(call.rfind("PrintReport|srnstj.rav|rpt_grsrnstj.xml|PrinterSet.xml|", 0), 0u) << call;
    EXPECT_NE(call.find("sdyf=2024年01月至2024年02月"), std::string::npos) << call;
    EXPECT_NE(call.find("nsrCount=3人"), std::string::npos) << call;
    // The last part of the recorded call is the number of rows, 3 here, the same as in the
    // nsrCount text.
    EXPECT_EQ(call.substr(call.size() - 2), "|3") << call;
    QTest::mouseClick(view->btnDYQD, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(platform->Calls().size(), 2u);
    // Both buttons must produce the identical call, arguments included.
    EXPECT_EQ(platform->Calls()[1], call);

    view->EdtSdyfQ->setEditText(QStringLiteral("2023-06"));
    view->EdtSdyfZ->setEditText(QStringLiteral("2023-06"));
    view->btn5Click();
    ASSERT_EQ(view->Items()->GetCount(), 0);
    EXPECT_FALSE(view->btnDYQD->isEnabled());
    // This button stays enabled over an empty list, unlike the preview, which is how the user gets
    // to see the message.
    ASSERT_TRUE(view->btnPrint->isEnabled());
    QTest::mouseClick(view->btnPrint, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(WasSaid("message|没有可以打印的纳税人收入数据！"));
    // Still the two calls from before: the empty list was noticed without calling the print
    // service.
    EXPECT_EQ(platform->Calls().size(), 2u) << ::testing::PrintToString(platform->Calls());
}

// The type picker opens on a click in the type edit and closes on its
// close button, on a press elsewhere in the view, on the program losing
// activation and on a query; a click inside it keeps it open.
TEST_F(SrtjTest, TheTypePickerClosesOnItsButtonAPressElsewhereAndLosingActivation) {
    ASSERT_TRUE(Open());
    QWidget* picker = view->plovapnlNSRLX;
    // Opens the picker by a click, as a user would, and tells whether it is visible, so each way
    // of closing starts from a picker known to be open.
    auto open = [&] {
        QTest::mouseClick(view->edtNSRLX, Qt::LeftButton, {}, QPoint(5, 5));
        return picker->isVisible();
    };
    ASSERT_TRUE(open());
    EXPECT_EQ(view->sBtnClose->toolTip().toStdString(), "关闭选择框");
    QTest::mouseClick(view->VSTNSRLX->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(picker->isVisible()) << "a click inside the picker closed it";
    QTest::mouseClick(view->edtNSRLX, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(picker->isVisible()) << "a second click in the type edit closed it";
    QTest::mouseClick(view->sBtnClose, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(picker->isVisible());

    ASSERT_TRUE(open());
    QTest::mouseClick(view->EdtName, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(picker->isVisible()) << "a press in another field left it open";

    ASSERT_TRUE(open());
    // The event is sent to the application object itself, so the test needs no second program to
    // take the activation away.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(picker->isVisible());

    ASSERT_TRUE(open());
    QTest::mouseClick(view->btn5, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(picker->isVisible());
}

// Leaving a month box shows its month as "yyyy-mm"; sex and person status
// share the end month's handlers, so leaving them does the same to the end
// month, and a text that is no month stays as typed.
TEST_F(SrtjTest, LeavingAMonthBoxShowsItsMonthAsYearDashMonth) {
    ASSERT_TRUE(Open());
    struct Case {
        const char* typed;
        const char* left;
    } cases[] = {{"202403", "2024-03"}, {"2024-3", "2024-03"}, {"2024-03", "2024-03"}, {"", ""}};
    // Sends the focus event directly, so the handlers run wherever the real focus happens to be.
    auto leave = [](QWidget* w) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    };
    for (const Case& c : cases) {
        for (QComboBox* box : {view->EdtSdyfQ, view->EdtSdyfZ}) {
            // Emptied first, then typed through the keyboard, so the text arrives the way a user
            // enters it.
            box->setEditText(QString());
            QTest::keyClicks(box, c.typed);
            leave(box);
            EXPECT_EQ(box->currentText().toStdString(), c.left) << c.typed;
        }
        for (QWidget* other : std::initializer_list<QWidget*>{view->cbxXB, view->cbxRYZT}) {
            // The text is put in without leaving the month box, so only the event sent to the
            // other field can have formatted it.
            view->EdtSdyfZ->setEditText(QString::fromUtf8(c.typed));
            leave(other);
            EXPECT_EQ(view->EdtSdyfZ->currentText().toStdString(), c.left) << c.typed;
        }
    }
    // Emptying a month box through the keyboard disables the income range.
    view->EdtSdyfQ->setEditText(QStringLiteral("2024-01"));
    view->EdtSdyfZ->setEditText(QStringLiteral("2024-02"));
    ASSERT_TRUE(view->edtSreQ->isEnabled());
    view->EdtSdyfZ->lineEdit()->selectAll();
    // Deletes by key press after selecting all, covering the typed path; the earlier check of the
    // conditions emptied the boxes by setting their text.
    QTest::keyClick(view->EdtSdyfZ, Qt::Key_Backspace);
    EXPECT_FALSE(view->edtSreQ->isEnabled());
    EXPECT_FALSE(view->edtSreZ->isEnabled());
}

// The details grid names a special-industry wage row by its ID type: the
// resident ID documents as normal wages, any other as the foreigners'
// wages; other items keep their own name.
TEST_F(SrtjTest, TheDetailsGridNamesSpecialIndustryWagesByTheRowsIdType) {
    ASSERT_TRUE(Open());
    QueryJanFeb();
    svc::ITaxItem* p1 = RowOfTaxpayer("P1");
    ASSERT_TRUE(p1);
    sheafview::stats::TfrmSRTJDetails dialog;
    const std::vector<sheafview::stats::TDetailColumn> columns = sheafview::stats::DetailColumns();
    dialog.Prepare("202401", "202402", p1, columns);
    int sdxm = -1;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].Prop == "SDXM") sdxm = int(i);
    ASSERT_GE(sdxm, 0);
    auto ids = svcbase::GetZZLXCodeDict();
    auto items = svcbase::GetSDXMCodeDict();
    ASSERT_TRUE(ids && items);
    // The fallback "?" stands for a name missing from the dictionary; if both were missing, the
    // comparison below would stop the test.
    const std::string wages = items->GetNameByCode("0101").value_or("?");
    const std::string foreign = items->GetNameByCode("0102").value_or("?");
    ASSERT_NE(wages, foreign);
    // Each case gives the item, the ID type and the expected name. Where the dictionary has no
    // code for GetCode40, that case is the same as an empty ID type and expects the foreigners'
    // wages. The 0101 case shows that the ID type doesn't matter for other items.
    struct Case {
        std::string sdxm, zzlx, shown;
    } cases[] = {{"0106", ids->GetCode10(), wages},
                 {"0106", ids->GetCode40(), ids->GetCode40().empty() ? foreign : wages},
                 {"0106", ids->GetCode208(), foreign},
                 {"0106", "", foreign},
                 {"0101", ids->GetCode208(), wages}};
    auto manager = svcbase::GetTaxService()->GetTaxKJSBManager();
    for (const Case& c : cases) {
        svc::Ref<svc::ITaxItem> row;
        // The rows are made in memory and given straight to CellText, so ID types that none of the
        // seeded taxpayers has can be tried without further records.
        ASSERT_EQ(manager->NewTaxItem(row, c.sdxm), 0);
        row->SetSDXM(c.sdxm);
        row->SetZZLX(c.zzlx);
        EXPECT_EQ(dialog.CellText(row.get(), sdxm), c.shown) << c.sdxm << " " << c.zzlx;
    }
}

}  // namespace
