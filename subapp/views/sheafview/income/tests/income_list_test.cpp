// The normal-wage list over the real managers: the month's rows with totals
// and footers, the declared month kept read-only, the whole-column edit on
// 500 rows saved and recomputed through the manager, a zero divisor refused,
// and deleting a row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "subapp/views/framework/edit_col_dialog.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/search_frame.h"
#include "subapp/views/framework/vst_tree.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"
#include "subapp/views/sheafview/incomeedit/frm_income_edit_base.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/services/sb_info.h"

namespace {

using incometest::IncomeViewTest;
using incometest::OnModal;
using sheafview::income::TFrmIncomeNormalBase;

// Each test below opens its list with this id; the first one checks that it leads to the
// TfrmNormalIncome class.
constexpr char kNormalWages[] = "101-02-01-01-00";

class IncomeListTest : public IncomeViewTest {};

TEST_F(IncomeListTest, TheNormalWageListShowsTheMonthsRowsWithTotalsAndFooters) {
    AddPeopleWithWages(3);
    TFrmIncomeNormalBase* w = Open(kNormalWages);
    ASSERT_NE(w, nullptr) << answer;
    EXPECT_EQ(w->property("IncomeClass").toString().toStdString(), "TfrmNormalIncome");
    EXPECT_EQ(grid()->DataList.size(), 3u);
    EXPECT_EQ(w->lblPageRecCount->text().toStdString(), "共3条记录");
    EXPECT_EQ(w->lblPageInfo->text().toStdString(), "1/1");
    EXPECT_EQ(w->lblRS->text().toStdString(), "3");
    // Each seeded person earns 10,000, so three rows give 30,000. The label shows the plain
    // number, while the grid's footer groups the thousands.
    EXPECT_EQ(w->lblSRZE->text().toStdString(), "30000.00");
    EXPECT_EQ(w->LBYF->currentText().toStdString(), "2024年02月");
    EXPECT_EQ(Footer("SRE_CJ"), "30,000.00");
    // The name column has nothing to add up, so its footer carries the row count instead.
    EXPECT_EQ(Footer("XM"), "记录数：3");
    EXPECT_EQ(Footer("FYKCBZ"), "") << "the deduction standard is not summed";
    EXPECT_TRUE(w->BtnModify->isEnabled());
    EXPECT_TRUE(w->btn_Del->isEnabled()) << "the operation bar follows the tool buttons";
    EXPECT_TRUE(w->miMonthDelete->isVisible());
    EXPECT_FALSE(w->miZeroIncome->isVisible());
}

TEST_F(IncomeListTest, AnEmptyMonthLeavesOnlyAddAndImport) {
    TFrmIncomeNormalBase* w = Open(kNormalWages);
    ASSERT_NE(w, nullptr) << answer;
    EXPECT_EQ(w->lblPageRecCount->text().toStdString(), "共0条记录");
    // The buttons are cast to QWidget* because a braced list in a range-for needs one common
    // element type. These four work on existing rows, so an empty month turns them off, while add
    // and import can still bring rows in.
    for (QWidget* b : {static_cast<QWidget*>(w->BtnDel), static_cast<QWidget*>(w->BtnModify),
                       static_cast<QWidget*>(w->Btnexport), static_cast<QWidget*>(w->BtnPrint)})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(w->miEditCol->isEnabled());
    EXPECT_FALSE(w->miMonthDelete->isEnabled());
    EXPECT_TRUE(w->BtnAdd->isEnabled());
    EXPECT_TRUE(w->BtnImport->isEnabled());
}

TEST_F(IncomeListTest, ADeclaredMonthStaysReadOnlyAfterEveryRefresh) {
    AddPeopleWithWages(2);
    // The month is declared before the list opens, so the first load already has to find it locked
    // and tell the clerk.
    LockMonth();
    TFrmIncomeNormalBase* w = Open(kNormalWages);
    ASSERT_NE(w, nullptr) << answer;
    EXPECT_TRUE(controller()->Locked());
    EXPECT_EQ(CountSaid("message|您本月[2024年02月]数据已经申报，不能修改明细数据！"), 1);
    // Kept as a lambda so that the same state is checked after opening and again after a refresh.
    auto checkDisabled = [&] {
        for (QWidget* b : {static_cast<QWidget*>(w->BtnAdd), static_cast<QWidget*>(w->BtnDel),
                           static_cast<QWidget*>(w->BtnModify), static_cast<QWidget*>(w->BtnImport),
                           static_cast<QWidget*>(w->btn_Add), static_cast<QWidget*>(w->btn_Import)})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(w->miEditCol->isEnabled());
        EXPECT_FALSE(w->miMonthDelete->isEnabled());
        EXPECT_FALSE(w->miZeroIncome->isEnabled());
        EXPECT_FALSE(grid()->Editable);
    };
    checkDisabled();
    // The month has two rows, so a refresh that set the buttons by the row count alone would turn
    // them on again; the lock has to win.
    controller()->ShowGridData(false, false);
    checkDisabled();
    EXPECT_TRUE(w->Btnexport->isEnabled()) << "export stays";
}

TEST_F(IncomeListTest, TheWholeColumnEditOn500RowsIsSavedAndRecomputedByTheManager) {
    AddPeopleWithWages(500);
    TFrmIncomeNormalBase* w = Open(kNormalWages);
    ASSERT_NE(w, nullptr) << answer;
    ASSERT_EQ(w->lblPageRecCount->text().toStdString(), "共500条记录");
    const std::string caption = controller()->Manager()->GetColumnInfos()->CaptionOfProp("SRE_CJ");
    ASSERT_FALSE(caption.empty());
    bool offered = false;
    // The handler is set up before DoEditeCol, which does not come back until the dialog has been
    // dealt with.
    OnModal("viewfw::TFrmEditCol", [&](QWidget* d) {
        auto* dlg = static_cast<viewfw::TFrmEditCol*>(d);
        const int at = dlg->CBoxCol->findText(QString::fromStdString(caption));
        // findText gives -1 for a caption that is not in the box. The result is kept and checked
        // after the dialog, where the failure can name the caption.
        offered = at >= 0;
        dlg->CBoxCol->setCurrentIndex(at);
        dlg->CBoxColChange();
        // Operator 4 multiplies: 10,000 times 2 gives the 20,000 looked for in the table below.
        dlg->SetOperator(4);
        dlg->edtValue->setText(QStringLiteral("2"));
        dlg->rbAll->setChecked(true);
        dlg->btnOKClick();
        // A dialog still visible after OK has refused the input. The columns it offers are then
        // reported as failures, and it is cancelled so that the modal call can return.
        if (dlg->isVisible()) {
            for (int i = 0; i < dlg->CBoxCol->count(); ++i) ADD_FAILURE() << dlg->CBoxCol->itemText(i).toStdString();
            dlg->btnCancelClick();
        }
    });
    controller()->DoEditeCol();
    EXPECT_TRUE(offered) << caption;
    // Read from the database rather than the grid, so the edit must have been stored for all 500
    // rows and not merely shown.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF='202402' AND SRE_CJ=20000"), "500");
    // 20,000 less the 5,000 deduction: 15,000 at 20 % less 1,410.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF='202402' AND YNSE=1590"), "500");
    // 500 rows of 20,000 make 10,000,000, so the totals line has followed the edit as well.
    EXPECT_EQ(w->lblSRZE->text().toStdString(), "10000000.00");
}

TEST_F(IncomeListTest, AZeroDivisorIsRefusedAndNothingChanges) {
    AddPeopleWithWages(3);
    TFrmIncomeNormalBase* w = Open(kNormalWages);
    ASSERT_NE(w, nullptr) << answer;
    const std::string caption = controller()->Manager()->GetColumnInfos()->CaptionOfProp("SRE_CJ");
    (*ui)->ClearShown();
    bool stillOpen = false;
    OnModal("viewfw::TFrmEditCol", [&](QWidget* d) {
        auto* dlg = static_cast<viewfw::TFrmEditCol*>(d);
        dlg->CBoxCol->setCurrentIndex(dlg->CBoxCol->findText(QString::fromStdString(caption)));
        dlg->CBoxColChange();
        // Operator 5 divides, which makes the 0 typed below a divisor.
        dlg->SetOperator(5);
        dlg->edtValue->setText(QStringLiteral("0"));
        dlg->rbAll->setChecked(true);
        dlg->btnOKClick();
        // Noted before the cancel, which would hide the dialog and lose the answer.
        stillOpen = dlg->isVisible();
        dlg->btnCancelClick();
    });
    controller()->DoEditeCol();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(CountSaid("message|除数不能为零，请重新输入！"), 1);
    // All three rows still hold the 10,000 they were seeded with.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF='202402' AND SRE_CJ=10000"), "3");
}

TEST_F(IncomeListTest, DeletingTheSelectedRowAsksByNameAndTakesItOut) {
    AddPeopleWithWages(2);
    TFrmIncomeNormalBase* w = Open(kNormalWages);
    ASSERT_NE(w, nullptr) << answer;
    // Moves to the first row so that exactly one row is selected; the question can then ask for it
    // by name.
    grid()->Iterator()->First();
    ASSERT_EQ(grid()->GetSelectedData().size(), 1u);
    auto* row = dynamic_cast<svc::ITaxItem*>(grid()->GetFocusedData());
    ASSERT_NE(row, nullptr);
    // The name is copied now, because the row may be gone once the deletion has run and the
    // question's text is still to be compared.
    const std::string name = row->GetXM();
    (*ui)->QueueAnswer(svc::kAnswerYes);
    controller()->DoDeleteData();
    EXPECT_EQ(CountSaid("question|确认要删除[" + name + "]这条信息？|6"), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDYF='202402'"), "1");
    EXPECT_EQ(grid()->DataList.size(), 1u);
    EXPECT_EQ(w->lblRS->text().toStdString(), "1");
}

// The clerk clicks the first row, unticks it and ticks the second: 修改
// opens the ticked row, not the one the click left the focus on.
TEST_F(IncomeListTest, ModifyOpensTheTickedRowNotTheFocusedOne) {
    AddPeopleWithWages(2);
    TFrmIncomeNormalBase* w = Open(kNormalWages);
    ASSERT_NE(w, nullptr) << answer;
    viewfw::TVSTStringTree* tree = grid()->vstMain();
    viewfw::TVSTNode* first = tree->VisibleRow(0);
    viewfw::TVSTNode* second = tree->VisibleRow(1);
    ASSERT_TRUE(first && second);
    // The click puts the focus on the first row. The ticks are then set in code, which leaves the
    // focus there and so makes the focused and the ticked row differ.
    QTest::mouseClick(tree, Qt::LeftButton, {}, tree->CellRect(first, 2).center());
    ASSERT_EQ(tree->FocusedNode(), first);
    tree->SetCheckState(first, Qt::Unchecked);
    tree->SetCheckState(second, Qt::Checked);
    // The selection follows the ticks, not the focus; with exactly one entry, front() below is the
    // ticked row.
    ASSERT_EQ(grid()->GetSelectedData().size(), 1u);
    const std::string ticked = dynamic_cast<svc::ITaxItem*>(grid()->GetSelectedData().front())->GetXM();
    ASSERT_EQ(tree->FocusedNode(), first) << "a tick leaves the focus where it was";
    std::string opened;
    OnModal("sheafview::TFrmIncomeEditBase", [&](QWidget* d) {
        auto* dialog = static_cast<sheafview::TFrmIncomeEditBase*>(d);
        opened = dialog->edtEdtXM->text().toStdString();
        // Only the name is needed, so the dialog is closed at once and the click handler can
        // return.
        dialog->close();
    });
    w->BtnModify->OnClick(w->BtnModify);
    EXPECT_EQ(opened, ticked);
    EXPECT_EQ(tree->FocusedNode(), second) << "the focus moves to the row opened";
}

// A list left open in its tab while the month was declared elsewhere locks
// when it comes forward again, and opens again once a correction of the
// month started; one whose month is no longer the working month closes.
TEST_F(IncomeListTest, ShownAgainTheListLocksADeclaredMonthOpensACorrectedOneAndClosesOnAnotherMonth) {
    AddPeopleWithWages(2);
    TFrmIncomeNormalBase* w = Open(kNormalWages);
    ASSERT_NE(w, nullptr) << answer;
    w->show();
    ASSERT_TRUE(w->BtnModify->isEnabled());
    // Hidden first because show() does nothing on a window that is already visible; the list looks
    // at the month again when it comes forward.
    w->hide();
    LockMonth();
    w->show();
    // Waits, since the lock need not be in place by the time show() returns.
    EXPECT_TRUE(WaitFor([this] { return controller()->Locked(); }));
    EXPECT_EQ(CountSaid("message|您本月[2024年02月]数据已经申报，不能修改明细数据！"), 1);
    EXPECT_FALSE(w->BtnModify->isEnabled());
    EXPECT_FALSE(w->btn_Del->isEnabled());
    EXPECT_FALSE(grid()->Editable);
    // Hidden and shown with nothing changed in between: the list stays locked, but the message
    // must not come a second time.
    w->hide();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(CountSaid("message|您本月[2024年02月]数据已经申报，不能修改明细数据！"), 1) << "told once";

    // A correction of the month started elsewhere: the list opens again.
    w->hide();
    Exec("UPDATE SBZB SET SBBZ=0, SBLX=1, XZCS=1 WHERE KJYWRID=7 AND SDYF='202402'");
    // The statement above changed the table directly, so the declaration info has to be read again
    // before the list is shown.
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    w->show();
    // Waits for the window to be enabled too: in Qt a button inside a disabled window reports
    // itself disabled, and the checks below would fail although the month is open.
    EXPECT_TRUE(WaitFor([this] { return !controller()->Locked() && controller()->Host()->isEnabled(); }));
    EXPECT_TRUE(w->BtnModify->isEnabled());
    EXPECT_TRUE(w->BtnAdd->isEnabled());
    EXPECT_TRUE(w->btn_Del->isEnabled());
    EXPECT_TRUE(grid()->Editable);
    EXPECT_EQ(grid()->DataList.size(), 2u);

    // A QPointer turns null when its widget is deleted, so the wait below can tell a deleted
    // window from one merely hidden without touching freed memory.
    QPointer<TFrmIncomeNormalBase> open(w);
    w->hide();
    auto sb = globalvars::GetSBInfo();
    sb->SetCurDeclareInfo(nullptr);
    // The working month moves on to March while the hidden list still holds February's rows.
    sb->SetSDYF("202403");
    w->show();
    EXPECT_TRUE(WaitFor([&open] { return !open || !open->isVisible(); }));
    // If closing deleted the window, the fixture's own pointer is cleared so that it does not
    // dangle.
    if (!open) window = nullptr;
    // Puts the working month back to the one the test began with.
    sb->SetSDYF("202402");
}

TEST_F(IncomeListTest, APageSizeThatIsNoPositiveNumberShowsAThousandRows) {
    AddPeopleWithWages(3);
    TFrmIncomeNormalBase* w = Open(kNormalWages);
    ASSERT_NE(w, nullptr) << answer;
    // Three rows at two a page make two pages, the first with two rows and the second with one.
    w->edtPageNum->setText(QStringLiteral("2"));
    controller()->SetNewPageSize();
    EXPECT_EQ(w->lblPageInfo->text().toStdString(), "1/2");
    EXPECT_EQ(grid()->DataList.size(), 2u);
    controller()->NextPage();
    EXPECT_EQ(w->lblPageInfo->text().toStdString(), "2/2");
    EXPECT_EQ(grid()->DataList.size(), 1u);
    // -3 is not a usable size, so a thousand is taken and all three rows fit on one page. The list
    // was on page 2, which no longer exists, and must come back to 1/1.
    w->edtPageNum->setText(QStringLiteral("-3"));
    controller()->SetNewPageSize();
    EXPECT_EQ(w->lblPageInfo->text().toStdString(), "1/1");
    EXPECT_EQ(grid()->DataList.size(), 3u);
}

// A search shows the found rows from the grid's left edge; the footer
// follows the grid.
TEST_F(IncomeListTest, ASearchShowsTheRowsFromTheLeftEdge) {
    AddPeopleWithWages(3);
    TFrmIncomeNormalBase* w = Open(kNormalWages);
    ASSERT_NE(w, nullptr) << answer;
    // Made narrow so that the columns do not fit; otherwise there would be nothing to scroll and
    // the offset would stay at 0.
    w->resize(600, 500);
    QApplication::processEvents();
    viewfw::TVSTStringTree* tree = grid()->vstMain();
    // A negative offset moves the columns to the left, as when the clerk has scrolled right.
    tree->SetOffsetX(-300);
    ASSERT_LT(tree->OffsetX(), 0) << "the columns are wider than the grid";
    window->btn_Find->Click();
    // The test enters no search terms, so all three rows are found and the return to the left edge
    // comes from the search itself, not from a shorter list.
    controller()->SearchFrame()->btnSearch->Click();
    QApplication::processEvents();
    EXPECT_EQ(tree->OffsetX(), 0);
    EXPECT_EQ(grid()->DataList.size(), 3u);
}

}  // namespace
