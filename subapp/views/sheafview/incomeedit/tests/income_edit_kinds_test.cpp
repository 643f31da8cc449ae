// The dialog kinds' own rules and the dialog's questions: the annuity's
// period, the virtual taxpayers of dividends, the summary declaration of
// incidental income, the question on closing with changes, and the
// specific-industry rows' locked standard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>

#include "contracts/services/kjsb_managers.h"
#include "subapp/views/sheafview/incomeedit/frm_income_edits.h"
#include "subapp/views/sheafview/incomeedit/frm_sdxm_zcgzxj.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"
#include "income_edit_fixture.h"

namespace incomeedittest {
namespace {

// Drives real edit dialogs through their widgets and signals, then checks the row, the recorded
// messages or the database table. Tests start in income month 201901, and those that save or work
// in other months add to that state themselves.
class IncomeEditKindsTest : public IncomeEditFixture {
protected:
    void SetUp() override {
        IncomeEditFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure is
        // checked again before UseMonth writes to the database.
        if (HasFatalFailure()) return;
        UseMonth("201901");
    }
    // Gives a prepared and shown dialog over the manager found by code. listRow is null when
    // adding and is the row to edit when modifying. A function with a return value cannot use
    // ASSERT, so an unknown code records a failure and gives an empty pointer, which callers test
    // before using the dialog. A failed Prepare is also recorded, but the dialog is still
    // returned.
    std::unique_ptr<sheafview::TFrmIncomeEditBase> Open(sheafview::TIncomeEditKind kind, const std::string& code,
                                                        svc::ITaxItem* listRow, int mode) {
        auto manager = svcbase::GetTaxService()->GetManagerBySDXM(code);
        EXPECT_TRUE(manager);
        if (!manager) return {};
        manager->Init(0);
        auto d = sheafview::CreateIncomeEditDialog(kind);
        d->SetManagers(manager.get(), listRow);
        EXPECT_TRUE(d->Prepare(mode));
        d->show();
        // Delivers the events that show() has queued, so the widgets have settled before a test
        // touches them.
        QCoreApplication::processEvents();
        return d;
    }
};

// A start date in 2009 widens to the whole year. From 2010 on the period is one month, taken from
// the date edit the user has just left. In the second case the start is left at 15 March 2012, so
// the earlier end of 10 February moves to 31 March; in the third the end is left at 10 April, so
// the January start moves to 1 April.
TEST_F(IncomeEditKindsTest, TheAnnuityPeriodCoversTheYearBefore2010AndOneMonthAfter) {
    auto d = Open(sheafview::TIncomeEditKind::Annuity, "0110", nullptr, sheafview::kIncomeEditAdd);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->dtpEdtQSRQ->isEnabled());
    struct Case {
        QDate start, end;
        bool startLeft;
        QDate wantStart, wantEnd;
    } cases[] = {
        {QDate(2009, 3, 15), QDate(2009, 3, 20), true, QDate(2009, 1, 1), QDate(2009, 12, 31)},
        {QDate(2012, 3, 15), QDate(2012, 2, 10), true, QDate(2012, 3, 1), QDate(2012, 3, 31)},
        {QDate(2012, 1, 5), QDate(2012, 4, 10), false, QDate(2012, 4, 1), QDate(2012, 4, 30)},
    };
    for (const auto& c : cases) {
        d->dtpEdtQSRQ->setDate(c.start);
        d->dtpEdtZZRQ->setDate(c.end);
        // setDate does not emit editingFinished, so leaving the field is imitated by hand. The
        // conditional picks the sender, because emit expands to nothing.
        emit(c.startLeft ? d->dtpEdtQSRQ : d->dtpEdtZZRQ)->editingFinished();
        EXPECT_EQ(d->dtpEdtQSRQ->date(), c.wantStart) << c.start.toString().toStdString();
        EXPECT_EQ(d->dtpEdtZZRQ->date(), c.wantEnd) << c.start.toString().toStdString();
    }
}

TEST_F(IncomeEditKindsTest, TheCreditCoopIsAVirtualTaxpayerOfDividends) {
    auto d = Open(sheafview::TIncomeEditKind::UnNormal, "0701", nullptr, sheafview::kIncomeEditAdd);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->SDXM(), "0701");
    ASSERT_TRUE(d->pnlXnnsr->isVisibleTo(d.get()));
    const int coop = d->cbbEdtXnnsr->findText("农村信用社");
    ASSERT_GE(coop, 0);
    d->cbbEdtXnnsr->SetItemIndex(coop);
    // Qt emits activated only for a choice made by the user, so selecting the index in code needs
    // the signal sent separately.
    emit d->cbbEdtXnnsr->activated(coop);
    EXPECT_EQ(d->edtEdtXM->text(), "农村信用社");
    EXPECT_EQ(d->edtEdtZZHM->text(), "NCXYS0000000000");
    EXPECT_EQ(d->edtEdtZZLX->text().toStdString(), svcbase::GetZZLXCodeDict()->GetSpecialName());
    EXPECT_FALSE(d->edtEdtXM->isEnabled());
    EXPECT_EQ(d->CurrentRow()->GetZZHM(), "NCXYS0000000000");
    // Entry 0 leads back to an ordinary taxpayer: the filled-in name is cleared and the field can
    // be typed in again.
    d->cbbEdtXnnsr->SetItemIndex(0);
    emit d->cbbEdtXnnsr->activated(0);
    EXPECT_EQ(d->edtEdtXM->text(), "");
    EXPECT_EQ(d->edtEdtXM->placeholderText(), "请输入姓名");
    EXPECT_TRUE(d->edtEdtXM->isEnabled());
}

TEST_F(IncomeEditKindsTest, TheSummaryDeclarationBuildsItsTaxpayerAndIsSelectedAgainOnEditing) {
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "HZSB", "1");
    if (!globalvars::GetSysConfig()->GetHZSB()) GTEST_SKIP() << "the configuration is read once per start";
    auto d = Open(sheafview::TIncomeEditKind::UnNormal, "1001", nullptr, sheafview::kIncomeEditAdd);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->pnlHZSB->isVisibleTo(d.get()));
    d->rBtnHZSB->setChecked(true);
    // setChecked does not emit clicked, so the click is sent by hand.
    emit d->rBtnHZSB->clicked();
    EXPECT_EQ(d->edtEdtZZHM->text(), "HZSB0000000000");
    EXPECT_EQ(d->edtEdtXM->text(), "");
    EXPECT_FALSE(d->edtEdtZZHM->isEnabled());
    // No save is called here; the second dialog below gets this row directly and has to recognise
    // the summary declaration from it.
    auto row = d->CurrentRow();
    EXPECT_EQ(row->GetZZHM(), "HZSB0000000000");
    // The same row opened for editing shows the summary declaration.
    auto again = Open(sheafview::TIncomeEditKind::UnNormal, "1001", row.get(), sheafview::kIncomeEditModify);
    EXPECT_TRUE(again->rBtnHZSB->isChecked());
}

TEST_F(IncomeEditKindsTest, ClosingWithChangesAsksToSaveAndCancelKeepsTheDialog) {
    auto wageRow = NewWageRow(true);
    ASSERT_EQ(wage->Init(0), 0);
    auto d = Open(sheafview::TIncomeEditKind::Normal, "0101", wageRow.get(), sheafview::kIncomeEditModify);
    ASSERT_TRUE(d);
    auto* f = qobject_cast<sheafview::Tfrm_zzgzxj*>(d->FrameManager()->CurrentFrame());
    ASSERT_TRUE(f);
    // An edit in the frame is what makes the dialog count as changed. The answer must be queued
    // before close(), because the question is asked during that call.
    f->edtEdtYLBX->setText("300");
    (*ui)->QueueAnswer(3);
    d->close();
    EXPECT_TRUE(d->isVisible());
    // Answers count the buttons from 1 in the order listed, so 3 is cancel and 2, used next,
    // closes without saving. The recorded line ends with the answer given.
    EXPECT_EQ(Shown().back(), "choice|提示消息|您的数据尚未保存,是否保存?|保存;不保存;取消|3");
    (*ui)->QueueAnswer(2);
    d->close();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB"), "0");
}

// The parameter is the number of months saved before the yearly row is opened; 11 and 12 lie on
// either side of the limit.
class IncomeYearRowTest : public IncomeEditKindsTest, public ::testing::WithParamInterface<int> {};

TEST_P(IncomeYearRowTest, TwelveWageRowsOfTheYearLockTheStandardOfASpecificIndustryRow) {
    // Months of 2019 of 张三's wages, saved month by month.
    const int months = GetParam();
    ASSERT_EQ(wage->Init(0), 0);
    for (int m = 1; m <= months; ++m) {
        char month[8];
        std::snprintf(month, sizeof month, "2019%02d", m);
        // SetUp has already inserted January's report through UseMonth, so only February onwards
        // needs one.
        if (m > 1)
            Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB, CBBZ, SBBZ) VALUES(?, ?, 'SB0603', 0, 0)",
                 {int64_t(sheaftest::kCompany), std::string(month)});
        globalvars::GetSBInfo()->SetSDYF(month);
        auto w = NewWageRow(true);
        w->SetSRE_CJ(Money("8000"));
        w->SetFYKCBZ(Money("5000"));
        ASSERT_EQ(w->CalcTax(""), 0);
        auto list = wage->CreateTaxItems();
        list->AddTaxItem(w.get());
        ASSERT_EQ(wage->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0) << month;
    }
    // Both runs end in December, so they differ only in the number of saved wage rows, not in the
    // current month.
    globalvars::GetSBInfo()->SetSDYF("201912");
    ASSERT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB WHERE NSRID='1001'"), std::to_string(months));
    auto year = svcbase::GetTaxService()->GetManagerBySDXM("0106");
    ASSERT_TRUE(year);
    year->Init(0);
    svc::Ref<svc::ITaxItem> row;
    ASSERT_EQ(year->NewTaxItem(row, "0106"), 0);
    year->UpdateNsrInfo("1001", row.get(), true);
    row->SetNSRID("1001");
    auto d = Open(sheafview::TIncomeEditKind::Year, "0106", row.get(), sheafview::kIncomeEditModify);
    ASSERT_TRUE(d);
    // The year's frame keeps the annual deduction out of the lists' reach
    // in any case; only the twelfth month locks the settlement months.
    EXPECT_EQ(d->CurrentRow()->GetTagParam(svc::kTaxTagReadOnly), months == 12 ? "FYKCBZ|QSYFQ|QSYFZ" : "FYKCBZ");
}

INSTANTIATE_TEST_SUITE_P(ElevenOrTwelve, IncomeYearRowTest, ::testing::Values(11, 12));

}  // namespace
}  // namespace incomeedittest

namespace incomeedittest {
namespace {

TEST_F(IncomeEditKindsTest, ACorrectedLabourRowWithAChangedWithheldTaxIsConfirmedFirst) {
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "CanEditLWBCYSBSE", "1");
    if (!globalvars::GetSysConfig()->GetCanEditLWBCYSBSE()) GTEST_SKIP() << "the configuration is read once per start";
    Exec("UPDATE SBZB SET SBLX=1 WHERE SDYF='201901' AND BBLB='SB0603'");
    // The report was changed by SQL behind the services, so their declaration data is refreshed
    // before the manager and the row are used.
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    auto labour = svcbase::GetTaxService()->GetManagerBySDXM("0401");
    ASSERT_TRUE(labour);
    labour->Init(0);
    svc::Ref<svc::ITaxItem> row;
    ASSERT_EQ(labour->NewTaxItem(row, "0401"), 0);
    ASSERT_EQ(labour->UpdateNsrInfo("1001", row.get(), true), 0);
    row->SetSRE_CJ(Money("3000"));
    ASSERT_EQ(row->CalcTax(""), 0);
    auto d = Open(sheafview::TIncomeEditKind::UnNormal, "0401", row.get(), sheafview::kIncomeEditModify);
    ASSERT_TRUE(d);
    // The withheld tax is changed on the dialog's current row after opening, so that it differs
    // from what the dialog started with.
    d->CurrentRow()->SetYSBSE(Money("100"));
    (*ui)->QueueAnswer(svc::kAnswerNo);
    // Answering no makes the verification fail, which is how the user gets back to the figures.
    EXPECT_FALSE(d->VerifyBeforeSave());
    EXPECT_EQ(Shown().back(),
              "question|更正申报[已缴税额]无需填写上次申报已缴纳的补退税额，请确认是否正确填写？|" +
                  std::to_string(svc::kAnswerNo));
}

}  // namespace
}  // namespace incomeedittest

namespace incomeedittest {
namespace {

TEST_F(IncomeEditKindsTest, AHousingFundTheManagerRefusesIsShownAndNotSaved) {
    // A local average wage of 6,000 makes the fund's cap 2,160.
    Exec("UPDATE PZB_NEW SET GZXX=? WHERE LXID='pjgzxxGz'",
         {std::string(R"({"ypjgzLb":[{"yxqq":"19940101","yxqz":"99991231","pjgz":"6000"}],"npjgzLb":[]})")});
    // The new average wage was written straight to the table, so the dictionary has to reload
    // before the cap is checked.
    ASSERT_EQ(svcbase::GetZHCSCodeDict()->UpdateDict(0), 0);
    ASSERT_EQ(wage->Init(0), 0);
    auto d = Open(sheafview::TIncomeEditKind::Normal, "0101", nullptr, sheafview::kIncomeEditAdd);
    ASSERT_TRUE(d);
    d->edtEdtXM->setFocus();
    KeyClicks(d->edtEdtXM, "张");
    // Only 张三 matches the typed surname among the recorded persons, and Return takes the match.
    KeyClick(d->edtEdtXM, Qt::Key_Return);
    auto* f = qobject_cast<sheafview::Tfrm_zzgzxj*>(d->FrameManager()->CurrentFrame());
    ASSERT_TRUE(f);
    f->edtEdtSRE->setText("20000");
    f->edtEdtZFGJJ->setText("3000");
    // 3,000 is above the cap of 2,160, so the save is refused and the table stays empty. 2,000 is
    // below it, and the same dialog then saves exactly one row.
    EXPECT_FALSE(d->DoSave());
    // back() on an empty list is undefined, so a missing message becomes an empty text and fails
    // the check normally.
    const std::string shown = Shown().empty() ? "" : Shown().back();
    EXPECT_NE(shown.find("message|您填写的公积金已超过本地可扣除上限2160.00元"), std::string::npos) << shown;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB"), "0");
    f->edtEdtZFGJJ->setText("2000");
    EXPECT_TRUE(d->DoSave());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZCGZXJMXB"), "1");
}

}  // namespace
}  // namespace incomeedittest

namespace incomeedittest {
namespace {

// Open is not used here, since this manager is found by its interface and serves several items,
// which the item box lists.
TEST_F(IncomeEditKindsTest, SwitchingTheItemWithChangesWhoseSaveFailsKeepsThePreviousItem) {
    auto china = svcbase::GetTaxService()->GetManagerByIID(svc::ITaxKJSBManager_China::kIID);
    ASSERT_TRUE(china);
    china->Init(0);
    auto d = sheafview::CreateIncomeEditDialog(sheafview::TIncomeEditKind::Chinese);
    d->SetManagers(china.get(), nullptr);
    ASSERT_GT(d->cbbEdtSDXM->count(), 1);
    EXPECT_TRUE(d->pnlSDXM->isVisibleTo(d.get()));
    ASSERT_TRUE(d->Prepare(sheafview::kIncomeEditAdd));
    d->show();
    QCoreApplication::processEvents();
    auto* frame = d->FrameManager()->CurrentFrame();
    ASSERT_TRUE(frame);
    // The control is looked up by its bound property, so the test does not depend on which frame
    // class the first item uses.
    auto* income = qobject_cast<viewfw::TITSEdit*>(frame->GetDataControl("SRE_CJ"));
    ASSERT_TRUE(income);
    income->setText("5000");
    const std::string before = d->SDXM();
    // Yes to saving; the save fails without a taxpayer.
    (*ui)->QueueAnswer(svc::kAnswerYes);
    d->cbbEdtSDXM->SetItemIndex(1);
    emit d->cbbEdtSDXM->activated(1);
    // The whole list is searched because the failed save may show a message of its own after the
    // question.
    EXPECT_NE(std::find(Shown().begin(), Shown().end(), "question|数据已修改，是否保存？|" + std::to_string(svc::kAnswerYes)),
              Shown().end());
    // The box had already moved to entry 1, so it must be set back to stay in step with the
    // unchanged item.
    EXPECT_EQ(d->cbbEdtSDXM->ItemIndex(), 0);
    EXPECT_EQ(d->SDXM(), before);
}

}  // namespace
}  // namespace incomeedittest
