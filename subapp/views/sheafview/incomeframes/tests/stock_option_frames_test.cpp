// Stock-option exercise income (0109) over real rows of the tax service:
// one exercise edited in its dialog (its income computed, the kind
// switching its page and resetting its figures, change and browse modes,
// the close question), and the income frame's list of exercises (adding
// sums the income, deleting asks once, cancelling changes nothing, a
// declared month locks the list).
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "contracts/services/tax_item_stock_annuity.h"
#include "contracts/services/tax_service.h"
#include "platform/testkit/qt_modal.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/incomeedit/tests/income_edit_fixture.h"
#include "subapp/views/sheafview/incomeframes/frm_sdxm_gpqqxq.h"

namespace {

using sheafview::Tfrm_gpqqxq;
using sheafview::Tfrm_gpqqxq_mx;
using sheafview::Tframe_gpqqxq_mx;

// Shared fixture for the tests below. It holds one 0109 row of taxpayer 1001 in month 201901 and
// owns at most one exercise dialog and one income frame through raw pointers. Both windows work on
// the service objects held here, so a test can act on the screen and then read the result from row
// or from its own detail.
class StockOptionFramesTest : public incomeedittest::IncomeEditFixture {
protected:
    void SetUp() override {
        IncomeEditFixture::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so the failure has to
        // be checked here before its services are used.
        if (HasFatalFailure()) return;
        // The month is chosen before the row is created; NewDetail later copies the month from
        // that row.
        UseMonth("201901");
        manager = svcbase::GetTaxService()->GetManagerBySDXM("0109");
        ASSERT_TRUE(manager);
        ASSERT_EQ(manager->Init(0), 0);
        svc::Ref<svc::ITaxItem> item;
        ASSERT_EQ(manager->NewTaxItem(item, "0109"), 0);
        ASSERT_EQ(manager->UpdateNsrInfo("1001", item.get(), true), 0);
        // The tests need the stock-option interface of the new item, since GetMXItems, which holds
        // the exercises, is reached through it.
        row = svc::QueryIntf<svc::ITaxItemGPQQXQSR>(item);
        ASSERT_TRUE(row);
    }
    // The windows go first because they refer to the row, then the service references are dropped,
    // and the base fixture closes down last. Deleting a null pointer does nothing, so a test may
    // open either window, both or none.
    void TearDown() override {
        delete frame;
        delete dialog;
        row = {};
        manager = {};
        IncomeEditFixture::TearDown();
    }
    // Makes an exercise with the row's taxpayer and month but does not add it to the row's list. A
    // test that wants it listed calls AddItem itself.
    svc::Ref<svc::IGPQQXQSRMXItem> NewDetail() {
        auto d = row->GetMXItems()->NewItem();
        d->SetNSRID(row->GetNSRID());
        d->SetSDYF(row->GetSDYF());
        return d;
    }
    // The exercise dialog shown without its modal loop.
    Tframe_gpqqxq_mx* OpenDialog(int mode, svc::IGPQQXQSRMXItem* detail) {
        // The pointer is overwritten, so a test that opens a second dialog must delete the first
        // one beforehand.
        dialog = new Tfrm_gpqqxq_mx(mode, detail);
        dialog->show();
        // Lets the pending show events run, so that the frame is settled before a test types into
        // it or asks what is visible.
        QCoreApplication::processEvents();
        return dialog->Frame();
    }
    // A stock option as the clerk types it in an open exercise frame.
    static void TypeStockOption(Tframe_gpqqxq_mx* f, const char* shares, const char* price, const char* paid) {
        // The fields are filled through the widgets, so the frame's own change handling runs as it
        // does for a clerk. The share count goes in last, and the income can be read straight
        // afterwards: 1000 shares at 12.5000 with 10.0000 paid give 1000 x 2.5 = 2500.00.
        f->edtSQR->SetDate(QDate(2018, 1, 2));
        f->edtXQR->SetDate(QDate(2019, 1, 10));
        f->edtGPMC->setText(QStringLiteral("测试股份"));
        f->edtGPDM->setText(QStringLiteral("600001"));
        f->cbb_GPLX->SetItemIndex(f->cbb_GPLX->findText(QStringLiteral("A股")));
        f->edtGPQQXQGPMGJG->setText(QString::fromLatin1(price));
        f->edtGPQQZFMGSQJG->setText(QString::fromLatin1(paid));
        f->edtGPQQGPSL->setText(QString::fromLatin1(shares));
    }
    // Builds the list frame in add mode over the fixture's own row. The data is assigned before
    // Init, and SetDataToView fills the controls before the frame is shown. Exercises that a test
    // puts into the row by hand must be there before this call.
    Tfrm_gpqqxq* OpenFrame() {
        frame = viewfw::TFrameBase::Create<Tfrm_gpqqxq>(nullptr);
        frame->Data = svc::Ref<svc::IBusinessObject>(row.get());
        frame->AfterDataAssign();
        frame->Init(viewfw::kEditModeAdd, manager->GetItemCaption());
        frame->SetDataToView();
        frame->show();
        return frame;
    }
    // Adds an exercise through the frame's "添加" and its modal dialog.
    void AddThroughDialog(const char* shares, const char* price, const char* paid, bool confirm = true) {
        // The handler is registered before the click, because btnAddClick runs the modal dialog
        // and comes back only when that has closed. Nothing could drive the dialog after the
        // click.
        testkit::OnModal<Tfrm_gpqqxq_mx>([=](Tfrm_gpqqxq_mx* d) {
            if (confirm) {
                TypeStockOption(d->Frame(), shares, price, paid);
                d->btnSaveClick();
            } else {
                d->btnCancel->OnClick(d->btnCancel);
            }
        });
        frame->btnAddClick();
    }
    // Replaces the selection with the given top-level rows, counted from 0. Clearing first keeps
    // rows left selected by an earlier step out of the next change or delete.
    void SelectRows(std::initializer_list<int> rows) {
        auto* tree = frame->grid->vstMain();
        tree->ClearSelection();
        for (int r : rows) tree->SetSelected(tree->Model()->Root(uint32_t(r)), true);
    }

    svc::Ref<svc::ITaxItemManager> manager;
    svc::Ref<svc::ITaxItemGPQQXQSR> row;
    Tfrm_gpqqxq* frame = nullptr;
    Tfrm_gpqqxq_mx* dialog = nullptr;
};

// The list frame and the frame inside the exercise dialog are looked up by code: 0109 gives the
// list, 010999 the single exercise.
TEST_F(StockOptionFramesTest, BothFramesAreRegistered) {
    EXPECT_EQ(sheafview::IncomeFrameClassName("0109"), "Tfrm_gpqqxq");
    EXPECT_EQ(sheafview::IncomeFrameClassName("010999"), "Tframe_gpqqxq_mx");
}

TEST_F(StockOptionFramesTest, AStockOptionComputesItsIncomeAfterTheLastChange) {
    auto detail = NewDetail();
    auto* f = OpenDialog(viewfw::kEditModeAdd, detail.get());
    ASSERT_TRUE(f);
    // Opening in add mode already picks the first kind and writes its code GPQQ to the detail,
    // before anything is typed.
    EXPECT_EQ(f->cbb_GPQQLX->currentText(), "股票期权");
    EXPECT_EQ(detail->GetGPQQSRLB(), "GPQQ");
    EXPECT_EQ(f->pcSRMS->currentIndex(), 0);
    TypeStockOption(f, "1000", "12.5000", "10.0000");
    // 1000 x (12.5000 - 10.0000) = 2500. The text and the detail are both checked, since the
    // figure must reach the data without a save.
    EXPECT_EQ(f->edtBCXQSR->text(), "2500.00");
    EXPECT_EQ(detail->GetBCXQSR(), incomeedittest::Money("2500"));
}

TEST_F(StockOptionFramesTest, SwitchingTheKindResetsTheFiguresAndShowsItsPage) {
    auto detail = NewDetail();
    auto* f = OpenDialog(viewfw::kEditModeAdd, detail.get());
    ASSERT_TRUE(f);
    // Real figures are typed first, otherwise the zeros and the empty name checked below would
    // prove nothing.
    TypeStockOption(f, "1000", "12.5000", "10.0000");
    f->cbb_GPQQLX->SetItemIndex(f->cbb_GPQQLX->findText(QStringLiteral("限制性股票")));
    // The page follows the kind: 0 for 股票期权, 1 for 股票增值权 and 2 for 限制性股票. For the last one edtJJR
    // is shown and edtXQR is hidden.
    EXPECT_EQ(f->pcSRMS->currentIndex(), 2);
    EXPECT_TRUE(f->pnlXZXExtras->isVisibleTo(f));
    EXPECT_TRUE(f->edtJJR->isVisibleTo(f));
    EXPECT_FALSE(f->edtXQR->isVisibleTo(f));
    EXPECT_EQ(f->edtGPMC->text(), "");
    EXPECT_EQ(f->edtGPQQGPSL->text(), "0");
    EXPECT_EQ(f->edtBCXQSR->text(), "0.00");
    EXPECT_EQ(detail->GetGPQQSRLB(), "XZXGP");
    // The reset must reach the detail too; clearing only the controls would leave the old 1000
    // shares in the data.
    EXPECT_EQ(detail->GetGPQQGPSL(), 0);
    f->cbb_GPQQLX->SetItemIndex(f->cbb_GPQQLX->findText(QStringLiteral("股票增值权")));
    EXPECT_EQ(f->pcSRMS->currentIndex(), 1);
    EXPECT_FALSE(f->pnlStock->isVisibleTo(f));
    EXPECT_EQ(f->lblXQR->toolTip(), "员工购买股票行使权利的当日。");
}

TEST_F(StockOptionFramesTest, ChangeModeKeepsTheKindAndBrowseModeChangesNothing) {
    auto detail = NewDetail();
    // The kind differs from the add mode default, so the test shows that the dialog takes it from
    // the detail and does not fall back to GPQQ.
    detail->SetGPQQSRLB("GPZZQ");
    auto* f = OpenDialog(viewfw::kEditModeEdit, detail.get());
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->cbb_GPQQLX->isEnabled());
    EXPECT_EQ(f->cbb_GPQQLX->currentText(), "股票增值权");
    // The same detail is opened again in another mode, so the first dialog is deleted here. The
    // pointer is cleared to keep TearDown from deleting it twice.
    delete dialog;
    dialog = nullptr;
    f = OpenDialog(viewfw::kEditModeBrowse, detail.get());
    ASSERT_TRUE(f);
    EXPECT_FALSE(dialog->btnSave->isEnabled());
    EXPECT_FALSE(f->edtXQR->isEnabled());
    EXPECT_FALSE(f->edtSQR->isEnabled());
    (*ui)->ClearShown();
    // Closing in browse mode must not ask about saving. The list of shown messages was emptied
    // just before, so any question would appear in it.
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(StockOptionFramesTest, ClosingAModifiedExerciseAndAnsweringNoLeavesItUnchanged) {
    auto detail = NewDetail();
    detail->SetGPQQSRLB("GPQQ");
    detail->SetGPMC("原名称");
    // The exercise is listed before the frame opens, so the frame counts it as existing data and
    // ChangeCount starts at 0.
    row->GetMXItems()->AddItem(detail.get());
    OpenFrame();
    SelectRows({0});
    // GetFrameString serves as a snapshot of the frame's content, compared again after the dialog
    // has closed.
    const QString before = frame->GetFrameString();
    std::vector<std::string> said;
    testkit::OnModal<Tfrm_gpqqxq_mx>([&](Tfrm_gpqqxq_mx* d) {
        d->Frame()->edtGPMC->setText(QStringLiteral("新名称"));
        (*ui)->ClearShown();
        (*ui)->QueueAnswer(svc::kAnswerNo);
        d->btnCancel->OnClick(d->btnCancel);
        // The messages are taken inside the handler, right after the cancel click, so that they
        // hold what this close asked and nothing from later steps.
        said = Shown();
        EXPECT_FALSE(d->isVisible());
    });
    frame->btnModClick();
    EXPECT_EQ(said, std::vector<std::string>{"question|您是否保存当前的修改？|" + std::to_string(svc::kAnswerNo)});
    // The dialog edited a copy: the listed exercise and the count stay.
    EXPECT_EQ(row->GetMXItems()->GetMXItem(0)->GetGPMC(), "原名称");
    EXPECT_EQ(frame->ChangeCount(), 0);
    EXPECT_EQ(frame->GetFrameString(), before);
    // The opener answers -1 and nothing saved.
    bool saved = true;
    // A second handler is needed for the direct call of ShowGPQQXQMX below. saved starts as true,
    // so the final false shows that the call really wrote it.
    testkit::OnModal<Tfrm_gpqqxq_mx>([this](Tfrm_gpqqxq_mx* d) {
        d->Frame()->edtGPMC->setText(QStringLiteral("新名称"));
        (*ui)->QueueAnswer(svc::kAnswerNo);
        d->btnCancel->OnClick(d->btnCancel);
    });
    auto copy = NewDetail();
    // Works on a copy, which leaves the exercise listed in the row out of this second edit.
    copy->AssignFrom(detail.get());
    EXPECT_EQ(sheafview::ShowGPQQXQMX(viewfw::kEditModeEdit, copy.get(), saved), -1);
    EXPECT_FALSE(saved);
}

TEST_F(StockOptionFramesTest, AnExerciseThatFailsItsCheckStaysInTheDialog) {
    auto detail = NewDetail();
    auto* f = OpenDialog(viewfw::kEditModeAdd, detail.get());
    ASSERT_TRUE(f);
    TypeStockOption(f, "1000", "12.5000", "10.0000");
    // The exercise is complete apart from its name, so the name check is the one that can stop the
    // save.
    f->edtGPMC->setText(QString());
    (*ui)->ClearShown();
    dialog->btnSaveClick();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->Saved());
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "message|股票名称（简称）不能为空。");
}

// Follows the list from empty through two adds, a cancelled add and a delete of both rows, and
// checks the sum, the count and the buttons on the way.
TEST_F(StockOptionFramesTest, AddedExercisesMakeTheMonthsIncomeAndDeletingAsksOnce) {
    OpenFrame();
    EXPECT_TRUE(frame->btnAdd->isEnabled());
    // With an empty list there is nothing to change, so the button stays disabled until an
    // exercise has been added.
    EXPECT_FALSE(frame->btnMod->isEnabled());
    AddThroughDialog("4000", "12.5000", "10.0000");  // 10,000
    EXPECT_EQ(frame->edtEdtSRE->text(), "10000.00");
    AddThroughDialog("2000", "12.5000", "10.0000");  // 5,000
    // The income is the sum over the list: 4000 x 2.5 = 10000 and 2000 x 2.5 = 5000 make 15000.
    EXPECT_EQ(frame->edtEdtSRE->text(), "15000.00");
    EXPECT_EQ(row->GetMXItems()->GetCount(), 2);
    EXPECT_EQ(frame->ChangeCount(), 2);
    EXPECT_TRUE(frame->btnMod->isEnabled());
    // Column 1 shows the kind as its caption, column 2 the exercise date and column 4 the income
    // of that one exercise.
    EXPECT_EQ(Tfrm_gpqqxq::CellText(row->GetMXItems()->GetMXItem(0).get(), 1), "股票期权");
    EXPECT_EQ(Tfrm_gpqqxq::CellText(row->GetMXItems()->GetMXItem(0).get(), 2), "2019-01-10");
    EXPECT_EQ(Tfrm_gpqqxq::CellText(row->GetMXItems()->GetMXItem(1).get(), 4), "5000.00");
    // Cancelling an add changes neither the list nor the count.
    AddThroughDialog("1", "1", "1", false);
    EXPECT_EQ(row->GetMXItems()->GetCount(), 2);
    EXPECT_EQ(frame->ChangeCount(), 2);
    const QString before = frame->GetFrameString();
    // Two rows are selected, yet one answer is queued and one question expected: the delete asks
    // for the whole selection, not per row.
    SelectRows({0, 1});
    (*ui)->ClearShown();
    (*ui)->QueueAnswer(svc::kAnswerYes);
    frame->btnDelClick();
    EXPECT_EQ(Shown(), std::vector<std::string>{"question|是否确认删除所选数据项？|" + std::to_string(svc::kAnswerYes)});
    EXPECT_EQ(row->GetMXItems()->GetCount(), 0);
    EXPECT_EQ(frame->edtEdtSRE->text(), "0.00");
    EXPECT_NE(frame->GetFrameString(), before);
    EXPECT_FALSE(frame->btnDel->isEnabled());
}

// The clerk types the month's exercise income over the rows' sum: the
// row is taxed on what is typed, and 含税收入额 shows it; the next exercise
// added makes the income the rows' sum again.
TEST_F(StockOptionFramesTest, ATypedExerciseIncomeIsTheIncomeTaxedUntilAnExerciseIsAdded) {
    OpenFrame();
    AddThroughDialog("4000", "12.5000", "10.0000");  // 10,000
    ASSERT_EQ(frame->edtSRZE->text(), "10000.00");
    QApplication::setActiveWindow(frame);
    // Focus events depend on the window being active, and activation may arrive later. The loop
    // gives it up to 50 rounds of events, and the ASSERT stops the test if it never comes.
    for (int i = 0; i < 50 && QApplication::activeWindow() != frame; ++i) QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), frame);
    frame->edtEdtLJXQSR->setFocus(Qt::TabFocusReason);   // the clerk comes from another field
    QApplication::processEvents();
    frame->edtEdtSRE->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(frame->edtEdtSRE->hasFocus());
    // Entering with Tab selects the whole text. The keys typed next therefore replace 10000.00;
    // without the selection they would be inserted into it.
    EXPECT_EQ(frame->edtEdtSRE->selectedText(), "10000.00");
    incomeedittest::KeyClicks(frame->edtEdtSRE, "1000");
    // Leaving the field is what takes over the typed text, so the focus moves on before the
    // results are read.
    frame->edtEdtLJXQSR->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(frame->edtEdtSRE->text(), "1000.00");
    EXPECT_EQ(frame->edtSRZE->text(), "1000.00");
    // The typed 1000 must be in both amounts of the row, although the list still holds an exercise
    // worth 10000.
    EXPECT_EQ(row->GetSRE_CJ(), incomeedittest::Money("1000"));
    EXPECT_EQ(row->GetSRE(), incomeedittest::Money("1000"));
    AddThroughDialog("2000", "12.5000", "10.0000");  // 5,000
    // The sum is formed anew from the rows, 10000 + 5000. Adding to the typed figure would have
    // given 6000.
    EXPECT_EQ(frame->edtEdtSRE->text(), "15000.00");
    EXPECT_EQ(frame->edtSRZE->text(), "15000.00");
}

TEST_F(StockOptionFramesTest, WithoutASelectionChangeAndDeleteSaySo) {
    OpenFrame();
    AddThroughDialog("4000", "12.5000", "10.0000");
    // The exercise is there but not selected, so the two messages come from the missing selection
    // and not from an empty list.
    frame->grid->vstMain()->ClearSelection();
    (*ui)->ClearShown();
    frame->btnModClick();
    frame->btnDelClick();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message|请选择需要修改的数据项。", "message|请选择需要删除的数据项。"}));
}

TEST_F(StockOptionFramesTest, ADeclaredMonthLocksTheExerciseListAndOpensItForReading) {
    auto detail = NewDetail();
    detail->SetGPQQSRLB("GPQQ");
    row->GetMXItems()->AddItem(detail.get());
    // The month is marked as declared in the table and the declaration records are then refreshed.
    // Both come before OpenFrame, so the frame finds the month declared when it sets its lock.
    Exec("UPDATE SBZB SET SBBZ=2 WHERE KJYWRID=? AND SDYF='201901' AND BBLB='SB0603'", {int64_t(sheaftest::kCompany)});
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    OpenFrame();
    ASSERT_TRUE(frame->Locked());
    EXPECT_FALSE(frame->btnAdd->isEnabled());
    EXPECT_FALSE(frame->btnMod->isEnabled());
    EXPECT_FALSE(frame->btnDel->isEnabled());
    bool browsed = false;
    testkit::OnModal<Tfrm_gpqqxq_mx>([&](Tfrm_gpqqxq_mx* d) {
        browsed = !d->btnSave->isEnabled() && !d->Frame()->edtXQR->isEnabled();
        d->reject();
    });
    SelectRows({0});
    // The handler is called directly because the button is disabled. It must still open the
    // exercise, but in browse mode; browsed stays false if no dialog appears.
    frame->btnModClick();
    EXPECT_TRUE(browsed);
}

}  // namespace
