// The normal-wage frame in the edit dialog, and the detail dialogs it
// opens: the row of the wage list entered through the frame's edits, the
// deduction standards with the ocean-shipping question, a stored standard
// the list does not offer, the other-deduction and tax-free details.
#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/testkit/qt_modal.h"
#include "platform/winsys/log.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/incomeedit/frm_income_edits.h"
#include "subapp/views/sheafview/incomeedit/frm_sdxm_zcgzxj.h"
#include "subapp/views/sheafview/incomeedit/income_detail_dialogs.h"
#include "income_edit_fixture.h"

namespace incomeedittest {
namespace {

// A missing child fails the test by name but does not stop it, and null is returned; Press checks
// for that.
template <class T>
T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(c) << name;
    return c;
}

// Runs the button's handler in place, without a mouse event, so its messages can be read on the
// next line.
void Press(QWidget* dialog, const char* button) {
    if (auto* b = Child<viewfw::TITSSpeedButton>(dialog, button)) b->OnClick(b);
}

class IncomeWageFrameTest : public IncomeEditFixture {
protected:
    void SetUp() override {
        IncomeEditFixture::SetUp();
        // A fatal failure in the base SetUp returns only from there, so it is asked for again
        // before the month is set.
        if (HasFatalFailure()) return;
        UseMonth("201901");
        ASSERT_EQ(wage->Init(0), 0);
    }
    // Opens the dialog on a list row, or on none when adding. It is shown and its events are
    // processed so that focus and key presses reach the edits. The caller owns the dialog, and a
    // frame taken from it is valid only while the dialog lives.
    std::unique_ptr<sheafview::TFrmIncomeEditBase> Open(svc::ITaxItem* listRow, int mode) {
        auto d = sheafview::CreateIncomeEditDialog(sheafview::TIncomeEditKind::Normal);
        d->SetManagers(wage.get(), listRow);
        EXPECT_TRUE(d->Prepare(mode));
        d->show();
        QCoreApplication::processEvents();
        return d;
    }
    // Null when the current frame is of another class, which the tests check before they use it.
    sheafview::Tfrm_zzgzxj* Frame(sheafview::TFrmIncomeEditBase* d) {
        return qobject_cast<sheafview::Tfrm_zzgzxj*>(d->FrameManager()->CurrentFrame());
    }
    // The old text is selected first, so the typed keys replace it instead of being added to it.
    // Keys are used rather than setText so that the edit reacts as it does to a clerk.
    void Retype(QLineEdit* e, const char* text) {
        e->setFocus();
        e->selectAll();
        KeyClicks(e, text);
    }
};

TEST_F(IncomeWageFrameTest, TheDialogShowsTheWageFrameAndSavesWhatTheClerkTypes) {
    auto d = Open(nullptr, sheafview::kIncomeEditAdd);
    auto* f = Frame(d.get());
    ASSERT_TRUE(f);
    // Typing the start of the name and pressing Return picks the person; the row must have number
    // 1001 before any amount is entered.
    d->edtEdtXM->setFocus();
    KeyClicks(d->edtEdtXM, "张");
    KeyClick(d->edtEdtXM, Qt::Key_Return);
    ASSERT_EQ(d->CurrentRow()->GetNSRID(), "1001");
    // The list of standards comes from the row, "不减除" first.
    ASSERT_GT(f->cbbEdtFYKCBZ->count(), 1);
    EXPECT_EQ(f->cbbEdtFYKCBZ->itemText(0), "不减除");
    // The standard is found by its text, because its position depends on what the list offers for
    // the month.
    const int at = f->cbbEdtFYKCBZ->findText("5000.00");
    ASSERT_GE(at, 0);
    f->cbbEdtFYKCBZ->SetItemIndex(at);
    Retype(f->edtEdtSRE, "10000");
    // 10000 less the standard of 5000 leaves 5000; the tax is 5000 × 10% - 210 = 290.
    EXPECT_EQ(d->CurrentRow()->GetYNSE(), Money("290"));
    EXPECT_EQ(f->edtEdtYNSE->text(), "290.00");
    ASSERT_TRUE(d->DoSave());
    // Adding 0.0 makes the database return a number, so the check does not depend on how many
    // decimals were stored.
    EXPECT_EQ(Scalar("SELECT YNSE + 0.0 FROM ZCGZXJMXB WHERE NSRID='1001'"), "290");
    EXPECT_EQ(Scalar("SELECT FYKCBZ + 0.0 FROM ZCGZXJMXB WHERE NSRID='1001'"), "5000");
}

// The same entry is chosen twice, with No and then with Yes. Only the Yes is remembered, and a
// later change of another field must not ask again.
TEST_F(IncomeWageFrameTest, TheOceanShippingStandardIsConfirmedOnce) {
    auto row = NewWageRow(true);
    auto d = Open(row.get(), sheafview::kIncomeEditModify);
    auto* f = Frame(d.get());
    ASSERT_TRUE(f);
    // The shipped rates offer no ocean-shipping addition this month: the
    // entry as a month with one lists it.
    int at = f->cbbEdtFYKCBZ->findText("4800.00");
    // findText returns -1 when the entry is missing. The added entry goes to the end, so its index
    // is count - 1.
    if (at < 0) {
        f->cbbEdtFYKCBZ->addItem("4800.00");
        at = f->cbbEdtFYKCBZ->count() - 1;
    }
    // No: back to "不减除" and 0.00; the question comes again.
    (*ui)->QueueAnswer(svc::kAnswerNo);
    // The question comes up inside this call, so its answer has to be queued beforehand.
    f->cbbEdtFYKCBZ->SetItemIndex(at);
    EXPECT_EQ(f->cbbEdtFYKCBZ->ItemIndex(), 0);
    EXPECT_EQ(d->CurrentRow()->GetFYKCBZ(), Money("0"));
    EXPECT_FALSE(f->OceanShippingConfirmed());
    (*ui)->QueueAnswer(svc::kAnswerYes);
    f->cbbEdtFYKCBZ->SetItemIndex(at);
    EXPECT_TRUE(f->OceanShippingConfirmed());
    EXPECT_EQ(d->CurrentRow()->GetFYKCBZ(), Money("4800"));
    // The number of messages so far; it must stay the same while another deduction is typed and
    // the row is worked out anew.
    const size_t asked = Shown().size();
    Retype(f->edtEdtYLBX, "100");
    EXPECT_EQ(Shown().size(), asked);
}

// Opening the dialog must not swap a stored 1234 for an entry of the list: the box shows it as
// text and the row keeps it.
TEST_F(IncomeWageFrameTest, AStoredStandardTheListDoesNotOfferIsKept) {
    auto row = NewWageRow(true);
    row->SetFYKCBZ(Money("1234"));
    auto d = Open(row.get(), sheafview::kIncomeEditModify);
    auto* f = Frame(d.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cbbEdtFYKCBZ->Text(), "1234.00");
    EXPECT_EQ(d->CurrentRow()->GetFYKCBZ(), Money("1234"));
}

TEST_F(IncomeWageFrameTest, DetailsAreRefusedWithoutADocumentType) {
    auto row = NewWageRow(false);
    auto d = Open(row.get(), sheafview::kIncomeEditModify);
    auto* f = Frame(d.get());
    ASSERT_TRUE(f);
    // The refusal comes before a detail dialog is opened, so no modal handler is registered here.
    f->btnQTClick();
    EXPECT_EQ(Shown().back(), "message|纳税人信息不全，不能编辑信息，请检查！");
    (*ui)->ClearShown();
    // The earlier messages were cleared just above, so this check cannot be met by the refusal of
    // the first button.
    f->btnMSSDMXClick();
    EXPECT_EQ(Shown().back(), "message|纳税人信息不全，不能编辑信息，请检查！");
}

TEST_F(IncomeWageFrameTest, TheOtherDeductionDetailSplitsQTAndRefusesANegativePart) {
    auto row = NewWageRow(true);
    bool refused = false;
    testkit::OnModal({.name = "frm_income_QTDetail"}, [&refused, this](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "其他收入明细表");
        auto* health = Child<viewfw::TITSEdit>(w, "edtEdtSYJKBX");
        auto* other = Child<viewfw::TITSEdit>(w, "edtEdtQTFY");
        health->setText("-1");
        Press(w, "btnSave");
        // Judged before the corrected values are typed; the refused save leaves the dialog open
        // for the second try.
        refused = !Shown().empty() && Shown().back() == "message|[商业健康保险费]不能小于0";
        health->setText("150");
        other->setText("50.5");
        // 150 + 50.5 = 200.50, already shown before saving. The same sum must end up in the row's
        // QT.
        EXPECT_EQ(Child<QLabel>(w, "lblQTSum")->text(), "200.50");
        Press(w, "btnSave");
    });
    ASSERT_TRUE(sheafview::ShowQTDetail("正常工资薪金", row.get(), true, 0));
    EXPECT_TRUE(refused);
    EXPECT_EQ(row->GetPropTextByName("QTSYJKBX"), "150.00");
    EXPECT_EQ(row->GetPropTextByName("QTQTFY"), "50.50");
    EXPECT_EQ(row->GetPropTextByName("QT"), "200.50");
}

// 80 is typed but the dialog is closed without saving, so the row's QT must still be zero.
TEST_F(IncomeWageFrameTest, ClosingTheOtherDeductionDetailChangesNothing) {
    auto row = NewWageRow(true);
    testkit::OnModal({.name = "frm_income_QTDetail"}, [](QWidget* w) {
        Child<viewfw::TITSEdit>(w, "edtEdtQTFY")->setText("80");
        Press(w, "ITSSpeedButton2");
    });
    EXPECT_FALSE(sheafview::ShowQTDetail("正常工资薪金", row.get(), true, 0));
    EXPECT_EQ(row->GetPropTextByName("QT"), "0.00");
}

// The limit is 10000 × 50% = 5000: one cent more is refused, the exact half is saved. The other
// allowance of 100 counts towards the total of 5100, not towards the limit.
TEST_F(IncomeWageFrameTest, TheCashAwardMayBeHalfTheIncomeAndNotMore) {
    auto row = NewWageRow(true);
    row->SetSRE_CJ(Money("10000"));
    testkit::OnModal({.name = "frm_income_zcgzxj_msmx"}, [this](QWidget* w) {
        auto* award = Child<viewfw::TITSEdit>(w, "edtKJRYXJJLMSBF");
        award->setText("5000.01");
        Press(w, "btnSave");
        EXPECT_EQ(Shown().back(), "message|科技人员现金奖励免税部分不能超过收入额50%。");
        award->setText("5000");
        Child<viewfw::TITSEdit>(w, "edtQTMSSR")->setText("100");
        EXPECT_EQ(Child<viewfw::TITSEdit>(w, "edtHJ")->text(), "5100.00");
        Press(w, "btnSave");
    });
    ASSERT_TRUE(sheafview::ShowZCGZXJMsmx(row.get(), true));
    EXPECT_EQ(row->GetPropTextByName("KJRYXJJLMSBF"), "5000.00");
    EXPECT_EQ(row->GetPropTextByName("MSSD"), "5100.00");
}

TEST_F(IncomeWageFrameTest, AReadOnlyFrameOpensTheDetailsReadOnly) {
    auto row = NewWageRow(true);
    // Starts as false, so the test also fails if the dialog never opens.
    bool readOnly = false;
    testkit::OnModal({.name = "frm_income_zcgzxj_msmx"}, [&readOnly](QWidget* w) {
        readOnly = Child<viewfw::TITSEdit>(w, "edtKJRYXJJLMSBF")->isReadOnly() &&
                   Child<viewfw::TITSEdit>(w, "edtQTMSSR")->isReadOnly();
        Press(w, "btnClose");
    });
    EXPECT_FALSE(sheafview::ShowZCGZXJMsmx(row.get(), false));
    EXPECT_TRUE(readOnly);
}

// The frame's list and edit writes log their entry and exit under its name.
TEST_F(IncomeWageFrameTest, TheFrameTracesItsListAndEditWrites) {
    auto d = Open(nullptr, sheafview::kIncomeEditAdd);
    auto* f = Frame(d.get());
    ASSERT_TRUE(f);
    auto debugger = svcbase::GetDebugger();
    ASSERT_TRUE(debugger);
    // The debug switch is shared beyond this test, so its old state is kept and put back.
    const bool was = debugger->DebugOn();
    debugger->SetDebugOn(true);
    // Read in binary, so that the length taken now is a true offset into the later text.
    auto logText = [] {
        std::ifstream in(winsys::LogFilePath("Tollbury"), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    // Opening the dialog may already have logged the same lines; only what is added after this
    // point counts.
    const size_t start = logText().size();
    f->SetDataToView();
    // Restored before the checks, so a failing one cannot leave the logging on.
    debugger->SetDebugOn(was);
    const std::string log = logText().substr(start);
    for (const char* line : {"Enter Tfrm_zzgzxj.WriteDataToLumaskinEdit", "Leave Tfrm_zzgzxj.WriteDataToLumaskinEdit",
                             "Enter Tfrm_zzgzxj.WriteDataToITSComboBox", "Leave Tfrm_zzgzxj.WriteDataToITSComboBox"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace incomeedittest
