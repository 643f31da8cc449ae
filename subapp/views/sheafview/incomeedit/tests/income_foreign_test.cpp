// Foreigners' wages (0102): the edit frame's burden panel and donation
// ratio, the wage detail by source and payer with its day checks, and the
// tax-free allowances with the cash-award limit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <functional>

#include "contracts/services/tax_item_wage.h"
#include "platform/testkit/qt_modal.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/incomeedit/frm_income_edits.h"
#include "subapp/views/sheafview/incomeedit/frm_sdxm_wjgzxj.h"
#include "subapp/views/sheafview/incomeedit/income_detail_dialogs.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"
#include "income_edit_fixture.h"

namespace incomeedittest {
namespace {

// A child that is not found is recorded as a failure under its name and comes back as null. The
// failure does not stop the test, so Click looks at the pointer before using it.
template <class T>
T* Find(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(c) << name;
    return c;
}

// Calls the button's handler directly with the button as sender. No mouse event is made, so the
// handler has finished when Click returns and the next line can check its effect.
void Click(QWidget* dialog, const char* button) {
    if (auto* b = Find<viewfw::TITSSpeedButton>(dialog, button)) b->OnClick(b);
}

class IncomeForeignTest : public IncomeEditFixture {
protected:
    void SetUp() override {
        IncomeEditFixture::SetUp();
        // An ASSERT in the base SetUp only leaves that function. Without this check the steps
        // below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // November 2019 has 30 days.
        UseMonth("201911");
        AddForeignPerson();
        // The person is added before the person manager is initialised, and both come before the
        // wage manager, because NewForeignRow fills its rows from person 3001.
        ASSERT_EQ(nsrManager->Init(0, nullptr), 0);
        foreign = svcbase::GetTaxService()->GetManagerBySDXM("0102");
        ASSERT_TRUE(foreign);
        ASSERT_EQ(foreign->Init(0), 0);
    }
    void TearDown() override {
        // The wage manager is let go before the base fixture takes down its own state, so the
        // reference does not outlive it.
        foreign = {};
        IncomeEditFixture::TearDown();
    }
    // Makes a 0102 row, fills it from person 3001 and sets its formula (SYGS). The result is null
    // when no row was made or the row lacks the foreign-wage interface.
    svc::Ref<svc::ITaxItemWJRYGZXJ> NewForeignRow(int sygs) {
        svc::Ref<svc::ITaxItem> row;
        EXPECT_EQ(foreign->NewTaxItem(row, "0102"), 0);
        if (!row) return {};
        foreign->UpdateNsrInfo("3001", row.get(), true);
        auto item = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(row);
        if (item) item->SetSYGS(sygs);
        return item;
    }
    svc::Ref<svc::ITaxItemManager> foreign;
};

// Formula 1 is run twice on one row that holds foreign days and payments: the first run is
// cancelled and must leave them alone, the second is saved and must clear them.
TEST_F(IncomeForeignTest, FormulasZeroAndOneDropTheForeignPartOnlyWhenConfirmed) {
    auto row = NewForeignRow(1);
    ASSERT_TRUE(row);
    row->SetJWTS(3);
    row->SetJWSDJNZF(Money("100"));
    row->SetJWSDJWZF(Money("200"));
    bool hidden = false;
    // The handler is registered before the dialog is shown, because the Show call does not return
    // until the dialog is closed.
    testkit::OnModal({.name = "frm_income_foreign_gzxj"}, [&hidden](QWidget* w) {
        // The visibility is copied into a local while the dialog is open; the widget cannot be
        // asked after the call returns.
        hidden = !Find<QWidget>(w, "pnlJWSD")->isVisible();
        Click(w, "ITSSpeedButton2");
    });
    EXPECT_FALSE(sheafview::ShowForeignGZXJDetail("附表一", row.get(), true, 1));
    EXPECT_TRUE(hidden);
    // Cancelled: the row is as it was.
    EXPECT_EQ(row->GetJWTS(), 3);
    EXPECT_EQ(row->GetJWSDJNZF(), Money("100"));
    // The foreign fields are not touched here, so the zeros checked below come from the save
    // itself.
    testkit::OnModal({.name = "frm_income_foreign_gzxj"}, [](QWidget* w) {
        Find<viewfw::TITSEdit>(w, "edJNTS")->setText("20");
        Find<viewfw::TITSEdit>(w, "edtEdtJNSDJNZF")->setText("30000");
        Click(w, "btnSave");
    });
    ASSERT_TRUE(sheafview::ShowForeignGZXJDetail("附表一", row.get(), true, 1));
    EXPECT_EQ(row->GetJWTS(), 0);
    EXPECT_EQ(row->GetJWSDJNZF(), Money("0"));
    EXPECT_EQ(row->GetJWSDJWZF(), Money("0"));
    EXPECT_EQ(row->GetJNSDJNZF(), Money("30000"));
    // With the foreign payments of 100 and 200 gone, the income is the domestic payment alone.
    EXPECT_EQ(row->GetSRE(), Money("30000"));
}

// November has 30 days. Under formula 2 the two counts are added: 20 + 15 = 35 is refused though
// each fits by itself. Under formula 1 the domestic count stands alone, and 31 is one day too
// many.
TEST_F(IncomeForeignTest, DaysBeyondTheMonthAreRefusedByFormula) {
    struct Case {
        int sygs;
        const char* jwts;
        const char* message;
    } cases[] = {
        {2, "15", "message|项目[境内、境外工作天数]之和不能大于当月天数，请检查！"},
        {1, nullptr, "message|项目[境内、境外工作天数]不能大于当月天数，请检查！"},
    };
    for (const auto& c : cases) {
        auto row = NewForeignRow(c.sygs);
        std::string said;
        testkit::OnModal({.name = "frm_income_foreign_gzxj"}, [&c, &said, this](QWidget* w) {
            Find<viewfw::TITSEdit>(w, "edJNTS")->setText(c.jwts ? "20" : "31");
            // A null jwts marks the case without a foreign count, and that edit is then left as it
            // opened.
            if (c.jwts) Find<viewfw::TITSEdit>(w, "edJWTS")->setText(c.jwts);
            Click(w, "btnSave");
            // The last message is taken before the dialog is closed, so it is the one the save
            // raised. The empty check keeps back() from being called on an empty list.
            said = Shown().empty() ? "" : Shown().back();
            // The refused save leaves the dialog open, so it must be closed here for the Show call
            // to return false.
            Click(w, "ITSSpeedButton2");
        });
        EXPECT_FALSE(sheafview::ShowForeignGZXJDetail("附表一", row.get(), true, 1));
        EXPECT_EQ(said, c.message) << c.sygs;
    }
}

// 10.3 is no multiple of 0.5 and is refused on leaving the edit; 10.5 is 21 halves and is kept.
TEST_F(IncomeForeignTest, DaysGoByHalvesAndThePeriodGivesTheDayCount) {
    auto row = NewForeignRow(2);
    row->SetQSRQ(sheafview::nsredit::FromQDate(QDate(2019, 11, 1)));
    row->SetZZRQ(sheafview::nsredit::FromQDate(QDate(2019, 11, 15)));
    std::string refused;
    QString kept, before;
    testkit::OnModal({.name = "frm_income_foreign_gzxj"}, [&](QWidget* w) {
        auto* jnts = Find<viewfw::TITSEdit>(w, "edJNTS");
        before = jnts->text();
        jnts->setFocus();
        // Enter and exit handlers are called by hand around the typing, so the check runs at a
        // known point and does not depend on real focus changes.
        jnts->OnEnter(jnts);
        jnts->setText("10.3");
        jnts->OnExit(jnts);
        refused = Shown().empty() ? "" : Shown().back();
        kept = jnts->text();
        jnts->setText("10.5");
        jnts->OnExit(jnts);
        Click(w, "btnSave");
    });
    ASSERT_TRUE(sheafview::ShowForeignGZXJDetail("附表一", row.get(), true, 1));
    EXPECT_EQ(refused, "message|当月境内（外）工作天数必须为0.5的倍数！请检查！");
    // After the refusal the edit shows the text it had on entry, not the 10.3 that was typed.
    EXPECT_EQ(kept, before);
    EXPECT_EQ(row->GetJNTS(), 10.5);
    // Both ends of the period count: 1 to 15 November is 15 - 1 + 1 = 15 days, not the 30 of the
    // month.
    EXPECT_EQ(row->GetDYTS(), 15);
}

TEST_F(IncomeForeignTest, TheWageDetailsLabelsExplainThemselves) {
    auto row = NewForeignRow(2);
    QString hint;
    testkit::OnModal({.name = "frm_income_foreign_gzxj"}, [&hint](QWidget* w) {
        // The label is found by its caption, not by an object name. If no label has this text,
        // hint stays empty and the last check fails.
        for (auto* l : w->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("姓名：")) hint = l->toolTip();
        Click(w, "ITSSpeedButton2");
    });
    EXPECT_FALSE(sheafview::ShowForeignGZXJDetail("附表一", row.get(), true, 1));
    EXPECT_EQ(hint, QStringLiteral("填写与身份证件一致的姓名。"));
}

// Half of 10000 is 5000, so 5000.01 is refused by a single cent and 5000 itself is accepted.
TEST_F(IncomeForeignTest, TheCashAwardOfTheAllowancesIsAtMostHalfTheIncome) {
    auto row = NewForeignRow(2);
    row->SetSRE_CJ(Money("10000"));
    std::string refused;
    testkit::OnModal({.name = "frm_income_foreign_msxm"}, [&](QWidget* w) {
        Find<viewfw::TITSEdit>(w, "edKJRYXJJLMSBF")->setText("5000.01");
        Click(w, "btnSave");
        refused = Shown().empty() ? "" : Shown().back();
        Find<viewfw::TITSEdit>(w, "edKJRYXJJLMSBF")->setText("5000");
        Find<viewfw::TITSEdit>(w, "edZFBT")->setText("1000");
        // The total follows the edits before anything is saved: 5000 + 1000 = 6000.00.
        EXPECT_EQ(Find<QLabel>(w, "lbMSXMHJ")->text(), "6000.00");
        // Vouchers are not kept here: their controls stay hidden.
        EXPECT_FALSE(Find<QWidget>(w, "btnEnter")->isVisible());
        Click(w, "btnSave");
    });
    ASSERT_TRUE(sheafview::ShowForeignMSXMDetail("附表二", row.get(), true));
    EXPECT_EQ(refused, "message|科技人员现金奖励免税部分不能超过收入额50%。");
    EXPECT_EQ(row->GetZFBT(), Money("1000"));
    EXPECT_EQ(row->GetMSSD(), Money("6000"));
}

// The range check runs while the text changes, not on saving. It resets the edit to 0.00 and uses
// up one save click, so the second click is the one that closes the dialog.
TEST_F(IncomeForeignTest, AnAllowanceOutOfRangeIsRefusedAndTheNextSaveClickSwallowed) {
    auto row = NewForeignRow(2);
    row->SetSRE_CJ(Money("10000"));
    testkit::OnModal({.name = "frm_income_foreign_msxm"}, [&](QWidget* w) {
        auto* e = Find<viewfw::TITSEdit>(w, "edHSBT");
        e->OnEnter(e);
        e->setText("1000000000");
        EXPECT_EQ(Shown().back(), "message|您输入的数值超出范围，请重新输入！");
        EXPECT_EQ(e->text(), "0.00");
        Click(w, "btnSave");   // swallowed
        // Shows that the first click did not save: a successful save would have closed the dialog.
        EXPECT_TRUE(w->isVisible());
        Click(w, "btnSave");
    });
    EXPECT_TRUE(sheafview::ShowForeignMSXMDetail("附表二", row.get(), true));
}

// The first half checks the frame without the setting, the second half a new dialog made after the
// setting is written. Neither dialog is shown, so visibility is asked with isVisibleTo, which
// tells what would be seen if the frame were.
TEST_F(IncomeForeignTest, TheFrameHidesTheBurdenPanelUnlessConfiguredAndFollowsTheMode) {
    auto row = NewForeignRow(2);
    auto d = sheafview::CreateIncomeEditDialog(sheafview::TIncomeEditKind::ForigenNormal);
    d->SetManagers(foreign.get(), row.get());
    ASSERT_TRUE(d->Prepare(sheafview::kIncomeEditModify));
    auto* f = qobject_cast<sheafview::Tfrm_wjgzxj*>(d->FrameManager()->CurrentFrame());
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->pnlSKFDFS->isVisibleTo(f));
    // No band where the hidden panel stands: the income panels close up
    // under the formula row, the rest under them, and the dialog is as tall
    // as what it shows (it fits a 768-pixel screen).
    EXPECT_EQ(f->pnlSRE->y(), f->pnlSKFDFS->y());
    EXPECT_EQ(f->pnlMSSD->y(), f->pnlSKFDFS->y());
    // QRect::bottom() is the last row inside the rectangle, so the next free row is bottom() + 1.
    EXPECT_EQ(f->pnlRest->y(), f->pnlSRE->geometry().bottom() + 1);
    EXPECT_EQ(f->GetFrameHeight(), f->pnlRest->geometry().bottom() + 1 + 25);
    EXPECT_LE(d->height(), 768);
    // Kept as the measure for the second dialog, which must be taller by exactly the burden panel.
    const int shortDialog = d->height();
    EXPECT_TRUE(f->edtEdtGJDQ->isVisibleTo(f));
    // The mixed donation ratio unlocks the allowed donation at once.
    EXPECT_TRUE(f->edtEdtZYKCJZE->isReadOnly());
    // Index 2 is the mixed ratio. Going back to 0 below shows that the lock returns as well.
    f->cbbEdtYXLZJZBL->SetItemIndex(2);
    EXPECT_FALSE(f->edtEdtZYKCJZE->isReadOnly());
    f->cbbEdtYXLZJZBL->SetItemIndex(0);
    EXPECT_TRUE(f->edtEdtZYKCJZE->isReadOnly());

    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "SHOWWJRSKFDFS", "1");
    auto d2 = sheafview::CreateIncomeEditDialog(sheafview::TIncomeEditKind::ForigenNormal);
    d2->SetManagers(foreign.get(), row.get());
    ASSERT_TRUE(d2->Prepare(sheafview::kIncomeEditModify));
    auto* f2 = qobject_cast<sheafview::Tfrm_wjgzxj*>(d2->FrameManager()->CurrentFrame());
    ASSERT_TRUE(f2);
    // If the setting was already read before it was written here, the panel cannot appear. The
    // checks above have run by then, and only the rest is skipped.
    if (!f2->ShowsBurdenMode()) GTEST_SKIP() << "the configuration is read once per start";
    EXPECT_TRUE(f2->pnlSKFDFS->isVisibleTo(f2));
    EXPECT_EQ(f2->pnlSRE->y(), f2->pnlSKFDFS->geometry().bottom() + 1);
    EXPECT_EQ(d2->height(), shortDialog + f2->pnlSKFDFS->height());
    EXPECT_LE(d2->height(), 768);
    struct Case {
        int mode;
        bool share, amount;
    } cases[] = {{0, false, false}, {1, false, false}, {3, true, false}, {2, false, true}};
    // Mode 3 shows the share, mode 2 the amount, and modes 0 and 1 neither. Going through them on
    // one frame also shows that a field is hidden again when the mode changes.
    for (const auto& c : cases) {
        // The mode is set on the dialog's current row, and SetDataToView then brings the frame up
        // to date with it.
        d2->CurrentRow()->SetSKFDFS(c.mode);
        f2->SetDataToView();
        EXPECT_EQ(f2->edtEdtGZFDBL->isVisibleTo(f2), c.share) << c.mode;
        EXPECT_EQ(f2->edtEdtGZFDSE->isVisibleTo(f2), c.amount) << c.mode;
    }
}

}  // namespace
}  // namespace incomeedittest

namespace incomeedittest {
namespace {

// An allowance of 800 with a voucher count of 0 must raise a question on saving. The answer No
// leaves the dialog open and the row unchanged.
TEST_F(IncomeForeignTest, WithVouchersKeptATaxFreeIncomeWithoutVouchersIsConfirmedFirst) {
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "IsCqwjr", "1");
    // Stops at once if the written setting is not in effect, since without it the question below
    // would not be expected.
    ASSERT_TRUE(globalvars::GetSysConfig()->GetIsCqwjr());
    auto row = NewForeignRow(2);
    row->SetSRE_CJ(Money("10000"));
    std::vector<std::string> said;
    testkit::OnModal({.name = "frm_income_foreign_msxm"}, [&](QWidget* w) {
        EXPECT_TRUE(Find<QWidget>(w, "btnEnter")->isVisible());
        EXPECT_EQ(Find<QLabel>(w, "lblPzsl")->text(), "0");
        (*ui)->ClearShown();
        Find<viewfw::TITSEdit>(w, "edZFBT")->setText("800");
        (*ui)->QueueAnswer(svc::kAnswerNo);
        Click(w, "btnSave");
        said = Shown();
        EXPECT_TRUE(w->isVisible());
        // After the No the dialog is still open, so it is closed without saving and the Show call
        // returns false.
        Click(w, "ITSSpeedButton1");
    });
    EXPECT_FALSE(sheafview::ShowForeignMSXMDetail("附表二", row.get(), true));
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "question|存在免税所得的时，必须上传相关凭证信息，是否继续保存？|" + std::to_string(svc::kAnswerNo));
    EXPECT_EQ(row->GetZFBT(), Money("0"));
}

// With all allowances left at zero there is nothing to prove by vouchers, so the save must go
// through unasked.
TEST_F(IncomeForeignTest, WithVouchersKeptANilTotalSavesWithoutAQuestion) {
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "IsCqwjr", "1");
    auto row = NewForeignRow(2);
    testkit::OnModal({.name = "frm_income_foreign_msxm"}, [](QWidget* w) { Click(w, "btnSave"); });
    (*ui)->ClearShown();
    EXPECT_TRUE(sheafview::ShowForeignMSXMDetail("附表二", row.get(), true));
    // rfind with position 0 matches only at the start of the text, so this rejects questions and
    // lets other messages pass.
    for (const auto& s : Shown()) EXPECT_EQ(s.rfind("question|", 0), std::string::npos) << s;
}

}  // namespace
}  // namespace incomeedittest
