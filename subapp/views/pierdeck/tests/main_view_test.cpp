// The main view against the started services of a copy of the installation:
// the month's declaration states and the feedback it fetches, the reminders
// per report kind with their values bound, the cross-company check, the
// add-report-month step, the month change that offers it, the flow of steps
// with its six cells and the refusal of a function not yet configured, the
// end request of copy-data "49144", the declaration security kind and the
// new-application notice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

#include "contracts/services/data_access.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/user_config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "platform/vcl/qt_color.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "platform/winsys/window.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/pierdeck/add_report_month.h"
#include "subapp/views/pierdeck/ca_kind.h"
#include "subapp/views/pierdeck/chuanhao_check.h"
#include "subapp/views/pierdeck/forms/frm_add_wsb.h"
#include "subapp/views/pierdeck/forms/frm_app_notice.h"
#include "subapp/views/pierdeck/forms/frm_select_ca.h"
#include "subapp/views/pierdeck/forms/main_viewer.h"
#include "subapp/views/pierdeck/main_frame_business.h"
#include "subapp/views/pierdeck/report_reminders.h"
#include "subapp/views/pierdeck/shell_bindings.h"
#include "main_view_fixture.h"

namespace {

using pierdecktest::kCompany;
using pierdecktest::kCompanyCode;
using pierdecktest::MainViewServices;
using vftest::Pump;
using vftest::PumpUntil;

// The match is on the whole string, so a recorded call such as "OpenFunction|57103-02-00-00-00" is
// found only when its name and its arguments are as expected, not by a prefix.
bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The modal dialog of class T that shows next, answered by act.
template <class T>
void WhenShown(std::function<void(T*)> act, bool* seen = nullptr) {
    // This has to be armed before the step that opens the dialog, because that step does not
    // return until the modal dialog has closed. It follows that act has to end the dialog itself,
    // by rejecting or confirming it. The flag behind seen is written from inside that call, so it
    // has to outlive it.
    testkit::OnModal<T>([act, seen](T* dlg) {
        if (seen) *seen = true;
        act(dlg);
    });
}

// ---- the month's declaration states ----

TEST_F(MainViewServices, StateTextsFollowTheFeedbackAndTheDaysToTheDeadline) {
    // Two records are sent, with feedback 5 and 3, and the third keeps the helper's defaults,
    // which the cases below treat as unsent.
    Declaration("202402", "SB0603", 2, 5);
    Declaration("202402", "SB0636", 2, 3);
    Declaration("202402", "SB0611");
    auto records = globalvars::GetSBInfo()->GetDeclareInfos();
    auto sent5 = records->FindDeclareInfo("202402", "SB0603"), sent3 = records->FindDeclareInfo("202402", "SB0636"),
         unsent = records->FindDeclareInfo("202402", "SB0611");
    // The 0.6 puts the clock in the afternoon of March 10. With that, a deadline on the same day
    // has to be judged by calendar day: a comparison of the raw values would already call it
    // overdue.
    const svcbase::TDateTime today = svcbase::EncodeDate(2024, 3, 10) + 0.6;
    struct Case {
        svc::IDeclareInfo* record;
        const char* deadline;
        const char* text;
    } cases[] = {
        {sent5.get(), "", "处理中"},          {sent3.get(), "", "已报送"},
        {unsent.get(), "2024-03-10", "将逾期"}, {unsent.get(), "2024-03-12", "将逾期"},
        {unsent.get(), "2024-03-13", "未报送"}, {unsent.get(), "2024-03-09", "已逾期"},
        {unsent.get(), "", "未报送"},          {nullptr, "2024-03-09", "未报送"},
    };
    // Counted from March 10, a deadline 0 or 2 days away reads as nearly overdue, 3 days away as
    // plainly unsent, and one day past as overdue. For a sent record the feedback decides, 5 being
    // in progress and 3 reported. Without a deadline, or without a record even when the deadline
    // has passed, the text stays the unsent one.
    for (const Case& c : cases)
        EXPECT_EQ(pierdeck::DeclareStateText(c.record, c.deadline, today), c.text) << c.deadline;

    // The two hooks supply the deadline of a report kind and the current time, which frees the
    // result from the real calendar. The deadline comes here as "20240310", without the dashes
    // used in the table above, and must give the same answer.
    pierdeck::TMainFrameBusiness business({[](const std::string& kind) { return kind == "SB0611" ? "20240310" : ""; },
                                           [today] { return today; }});
    // The business object answers from the records it loaded, so this call comes before a state is
    // asked for.
    business.LoadDeclareInfos();
    EXPECT_EQ(business.GetDeclareStateText("SB0611"), "将逾期");
    EXPECT_EQ(business.GetDeclareStateText("SB0603"), "处理中");
}

TEST_F(MainViewServices, FeedbackIsSoughtUnlessTheShownReportsAreAllUnsent) {
    pierdeck::TMainFrameBusiness business;
    Declaration("202402", "SB0603");
    business.LoadDeclareInfos();
    // A declaration record alone does not make a report kind shown; it takes a detail row of that
    // kind, which is inserted further down.
    EXPECT_FALSE(business.NeedShowDeclareInfo("SB0603")) << "no detail row";
    EXPECT_TRUE(business.GetTotalDeclareState()) << "no report kind to show: feedback may be pending";

    Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS) VALUES(?, '202402', 'SB0603', '0101', 0, 3)",
         {int64_t(kCompany)});
    // The row was written straight into the database, behind the back of the loaded records. The
    // shared records are refreshed first and the business object loads from them afterwards; in
    // the other order it would still hold the old state.
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    business.LoadDeclareInfos();
    EXPECT_TRUE(business.NeedShowDeclareInfo("SB0603"));
    EXPECT_FALSE(business.GetTotalDeclareState()) << "the one shown report is unsent";
    EXPECT_EQ(business.LoadFeedbackInfos(false)->GetCount(), 0);

    // The report is now sent but has no feedback yet. That turns the total state back to true and
    // gives the fetch one record to ask about, where the unsent report gave it none.
    Exec("UPDATE SBZB SET SBBZ = 2, SBFKBZ = 0 WHERE KJYWRID = ?", {int64_t(kCompany)});
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    business.LoadDeclareInfos();
    EXPECT_TRUE(business.GetTotalDeclareState());
    auto agent = globalvars::GetKjywrInfo();
    agent->SetDJXH("10113101000000000007");
    auto list = business.LoadFeedbackInfos(false);
    ASSERT_EQ(list->GetCount(), 1) << "the sent record waits for its feedback";
    EXPECT_EQ(list->GetDeclareInfo(0)->GetSDYF(), "202402");
}

// The working month here is 202402. Three earlier months are sent and not yet paid, but 202311 is
// left out because 202312 is the newer of those before last month, and 202310 drops out because it
// is paid.
TEST_F(MainViewServices, EarlierMonthsWaitingForFeedbackAreTheLastMonthAndTheNewestOlderOne) {
    Declaration("202401", "SB0603", 2, 3, 0);
    Declaration("202312", "SB0603", 2, 5, 3);
    Declaration("202311", "SB0603", 2, 3, 0);
    Declaration("202310", "SB0611", 2, 3, 1);   // paid: does not wait
    pierdeck::TMainFrameBusiness business;
    business.LoadDeclareInfos();
    svc::Ref<svc::IDeclareInfos> list;
    business.AcquirePreUnFeedBackInfos(list, true);
    std::vector<std::string> months;
    for (int i = 0; i < list->GetCount(); ++i) months.push_back(list->GetDeclareInfo(i)->GetSDYF());
    // The vector comparison also fixes the order: last month comes first, then the older one.
    EXPECT_EQ(months, (std::vector<std::string>{"202401", "202312"}));
}

// ---- reminders ----

class ReminderTest : public MainViewServices {
protected:
    // A failed assertion in the base set-up only returns from that function, so this one has to
    // look for the failure itself before it touches services that may not have started.
    void SetUp() override {
        MainViewServices::SetUp();
        if (HasFatalFailure()) return;
        // The income items the tax authority delivered: the tax service
        // offers the managers of these only.
        Exec("INSERT INTO PZB_NEW(KJYWRID, LXID, GZXX, GXSJ) VALUES(0, 'sdxxGz', ?, '2024-01-01')",
             {std::string(R"({"sdxxLb":[{"sdxmbm":"0101","sdxmmc":"正常工资薪金所得"},)"
                          R"({"sdxmbm":"0401","sdxmmc":"劳务报酬所得"}]})")});
        // The dictionary is updated from the row just inserted, so the insert has to come first. A
        // result of 0 is success, and anything else stops the test here.
        ASSERT_EQ(svcbase::GetSDXMCodeDict()->UpdateDict(0), 0);
    }
    // An ordinary income row under item 0101. Restricted shares go to another table under item
    // 0904, which is how the cases below set up a month that has one sort of income without the
    // other.
    void Income(const std::string& month) {
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF) VALUES(?, 'N1', '0101', ?)", {int64_t(kCompany), month});
    }
    void RestrictedShares(const std::string& month) {
        Exec("INSERT INTO XSGZRSDB(KJYWRID, NSRID, SDXM, SDYF) VALUES(?, 'N1', '0904', ?)", {int64_t(kCompany), month});
    }
    // Two results are observed: the returned value is the reminder kind, empty when there is none,
    // and shown collects the text put before the user. It is cleared on entry, so it describes the
    // latest call alone.
    std::string Remind(const std::string& month) {
        shown.clear();
        return pierdeck::ShowWSBCGWJKCGTX(month, [this](const std::string& t) { shown.push_back(t); });
    }
    std::vector<std::string> shown;
};

TEST_F(ReminderTest, EachReportKindIsRemindedOnItsOwnAndOnlyOnce) {
    // Each case has a month of its own, so the rows and the stored marks of one case cannot change
    // the outcome of the next.
    struct Case {
        const char* name;
        const char* month;
        std::function<void(const std::string&)> data;
        const char* reminder;
    } cases[] = {
        {"no income data", "202301", [](const std::string&) {}, ""},
        {"filled, not declared", "202302", [this](const std::string& m) {
             Income(m);
             Declaration(m, "SB0603", 2, 4);
         },
         pierdeck::kReminderNotDeclared},
        {"a paid specific-industry report does not hide the unpaid withholding report", "202303",
         [this](const std::string& m) {
             Income(m);
             Declaration(m, "SB0603", 2, 3, 0);
             Declaration(m, "SB0611", 2, 3, 1);
         },
         pierdeck::kReminderNotPaid},
        {"a printed bank voucher pays, its identifier bound as it is", "202304",
         [this](const std::string& m) {
             // For the month 202304 the identifier becomes "W'07_202304". The same value goes into
             // the declaration and into the voucher row, and the two must be matched through the
             // quote, which would end the literal early if the value were pasted into the SQL
             // text.
             Income(m);
             Declaration(m, "SB0603", 2, 3, 0, "W'07_" + m);
             Exec("INSERT INTO YHDJKPZXXB(KJYWRID, WYSBH, DYCS) VALUES(?, ?, 1)", {int64_t(kCompany), "W'07_" + m});
         },
         ""},
        {"restricted shares only: judged on their report alone", "202305",
         [this](const std::string& m) {
             // The SB0603 record of this month is unsent, which would call for a reminder if there
             // were ordinary income. With restricted shares alone the SB0636 record decides, and
             // its state 3 in the last number asks for nothing.
             RestrictedShares(m);
             Declaration(m, "SB0603", 0, 0);
             Declaration(m, "SB0636", 2, 3, 3);
         },
         ""},
    };
    for (const Case& c : cases) {
        c.data(c.month);
        EXPECT_EQ(Remind(c.month), c.reminder) << c.name;
        // An empty expected reminder also means that no text was shown, so a case cannot pass by
        // returning nothing while still disturbing the user.
        EXPECT_EQ(shown.size(), *c.reminder ? 1u : 0u) << c.name;
        // A case without a reminder leaves no stored mark to look up, so the remaining checks do
        // not apply to it.
        if (!*c.reminder) continue;
        // The mark is kept per company, month and reminder kind. It is what makes the second call
        // below return nothing, although the income and declaration rows are unchanged.
        EXPECT_EQ(Scalar("SELECT YWTXZ FROM YWTX WHERE KJYWRID = ? AND SDYF = ? AND YWTXM = ?",
                         {int64_t(kCompany), std::string(c.month), std::string(c.reminder)}),
                  "1")
            << c.name;
        EXPECT_EQ(Remind(c.month), "") << c.name << ": shown once";
    }
    // Asked again after the other months have had their turn: the mark of 202302 still holds and
    // was not replaced by the later ones.
    EXPECT_EQ(Remind("202302"), "");
    Remind("202303");
    EXPECT_TRUE(shown.empty());
}

// Income without a declaration gives the first text, and income with an accepted but unpaid
// declaration gives the second. The month value 202312 has to appear in the text as 2023年12月份.
TEST_F(ReminderTest, TheReminderTextsNameTheMonth) {
    Income("202312");
    Remind("202312");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "系统检测到2023年12月份存在已填写但未申报成功的收入数据，请确认！如无需申报或已申报成功，请忽略该提示!");
    Income("202311");
    Declaration("202311", "SB0603", 2, 3, 0);
    Remind("202311");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "系统检测到2023年11月份存在需缴款的申报数据，请确认！如已缴款请忽略该提示。");
}

// ---- cross-company check ----

TEST_F(MainViewServices, TheMonthsReportMustBeStoredUnderTheCurrentCompany) {
    // The identifier contains a quote, so the lookup finds its row only if the value reaches the
    // database unchanged.
    Declaration("202402", "SB0603", 0, 0, 0, "91310000MA1TEST07'_1");
    const std::string protection = "ProtectCrossCompanyData|7|" + std::string(kCompanyCode) + "|91310000MA1TEST07'_1";
    (*platform)->ClearCalls();
    EXPECT_TRUE(pierdeck::ChuanHaoProtection(true)) << "bound: the identifier with a quote is found";
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(Has((*platform)->Calls(), protection));
    // Another company's row carries the identifier the view still holds.
    Exec("UPDATE SBZB SET KJYWRID = 8");
    // No refresh follows the update, unlike in the feedback test above. The check needs the held
    // record and the table to disagree: the identifier is still the one loaded for this company,
    // while its row now belongs to company 8.
    EXPECT_FALSE(pierdeck::ChuanHaoProtection(true));
    EXPECT_EQ(Messages(), std::vector<std::string>{"系统异常，请重启软件后重试"});
    EXPECT_TRUE(Has((*platform)->Calls(), protection)) << "the portal is asked to protect the company's data";
    (*ui)->ClearShown();
    // The flag governs the message alone. The mismatch is still there, and the result is still
    // false.
    EXPECT_FALSE(pierdeck::ChuanHaoProtection(false));
    EXPECT_TRUE(Messages().empty()) << "the start passes no message flag";
}

// The code compared is the part after the first seven characters and before the underscore:
// "1234567AAA_1" gives AAA. AAA occurs under companies 7 and 9 and is reported once, while BBB
// occurs under 9 alone and is not.
TEST_F(MainViewServices, CompanyCodesUnderSeveralCompaniesAreFound) {
    Declaration("202402", "SB0603", 0, 0, 0, "1234567AAA_1", 7);
    Declaration("202402", "SB0603", 0, 0, 0, "1234567AAA_2", 9);
    Declaration("202402", "SB0603", 0, 0, 0, "1234567BBB_3", 9);
    EXPECT_EQ(pierdeck::SharedCompanyCodes(), std::vector<std::string>{"AAA"});
}

// ---- adding a month ----

TEST_F(MainViewServices, AddingAMonthCreatesItsRecordAndMovesTheIncomeMonth) {
    // The working month is 202402 at first. Adding 202401 therefore has to do two things, store a
    // record for the new month and move the working month back to it.
    Declaration("202402", "SB0603");
    std::string reason;
    ASSERT_TRUE(pierdeck::AddReportMonth("202401", "SB0603", 0, nullptr, reason)) << reason;
    EXPECT_EQ(globalvars::GetSBInfo()->GetSDYF(), "202401");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZB WHERE KJYWRID = ? AND SDYF = '202401' AND BBLB = 'SB0603'",
                     {int64_t(kCompany)}),
              "1");
}

TEST_F(MainViewServices, AMonthThatCannotBeAddedLeavesTheTaxpayersTheRecordsAndTheSystemsMonthAsTheyWere) {
    Declaration("202402", "SB0603");
    // This taxpayer row carries the old month, which makes both the move and its undoing visible
    // in the database.
    Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF) VALUES(?, 'N1', '202402')", {int64_t(kCompany)});
    // Taken before the attempt, so that the comparison at the end does not depend on which month
    // the fixture starts with.
    const std::string systemMonth = globalvars::GetSBInfo()->GetSDYF();
    // The record cannot be stored: the taxpayers' month moved first goes back.
    Exec("CREATE TRIGGER stop_sbzb BEFORE INSERT ON SBZB BEGIN SELECT RAISE(ABORT, 'blocked'); END");
    std::string reason;
    EXPECT_FALSE(pierdeck::AddReportMonth("202401", "SB0603", 0, nullptr, reason));
    EXPECT_EQ(reason, "创建申报记录失败！");
    // By the time the insert is blocked, the taxpayer has already been moved to 202401. Finding
    // 202402 here proves that the move was undone and not merely that an error was reported.
    EXPECT_EQ(Scalar("SELECT SDYF FROM NSRJCXXBDB WHERE NSRID = 'N1'"), "202402");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZB WHERE SDYF = '202401'"), "0");
    EXPECT_EQ(globalvars::GetSBInfo()->GetSDYF(), systemMonth);

    Exec("DROP TRIGGER stop_sbzb");
    // The same call succeeds once the trigger is gone. That ties the failure to the trigger and
    // shows that the failed attempt left nothing behind that would hinder a retry.
    ASSERT_TRUE(pierdeck::AddReportMonth("202401", "SB0603", 0, nullptr, reason)) << reason;
    EXPECT_EQ(Scalar("SELECT SDYF FROM NSRJCXXBDB WHERE NSRID = 'N1'"), "202401");
}

// An existing record for 202312 is refused before anything is written: the count stays at 1, and
// the working month is not switched to the month that was asked for.
TEST_F(MainViewServices, ConfirmingAMonthThatHasItsReportAddsNothing) {
    Declaration("202402", "SB0603");
    Declaration("202312", "SB0603");
    pierdeck::Tfrm_AddWSB dlg("202312");
    EXPECT_FALSE(dlg.BtnConfirmClick());
    EXPECT_EQ(Messages(), std::vector<std::string>{"存在新增2023年12月的数据，无需再次新增！"});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZB WHERE SDYF = '202312'"), "1");
    EXPECT_EQ(globalvars::GetSBInfo()->GetSDYF(), "202402");
}

TEST_F(MainViewServices, TheAddDialogOffersTheYearsBeforeTheWithholdingMonth) {
    // With 202401 as the withholding month the offer ends one month earlier, at 202312. That is
    // why 2023 leads the list of years and 12 closes the list of months.
    globalvars::GetSBInfo()->SetKJYF("202401");
    pierdeck::Tfrm_AddWSB dlg("202312");
    ASSERT_GT(dlg.cbbYear->count(), 0);
    EXPECT_EQ(dlg.cbbYear->itemText(0), "2023");
    EXPECT_EQ(dlg.cbbMonth->itemText(dlg.cbbMonth->count() - 1), "12");
    EXPECT_EQ(dlg.ReportKind(), "SB0603");
    // The dialog has not been shown yet, so isVisible would be false for everything in it.
    // isVisibleTo asks whether the panel would appear once the dialog does.
    EXPECT_FALSE(dlg.pnlSBLX->isVisibleTo(&dlg)) << "without the tax bureau's system no declaration type is asked";
    dlg.show();
    Pump(50);
    kit::SaveSnapshot(&dlg, Pictures(), "add_report_month");
}

// The question box shows its question and buttons and nothing half drawn:
// every control that shows in its body is whole, none a sliver.
TEST_F(MainViewServices, TheAddDialogShowsNoSliverOfAControl) {
    pierdeck::Tfrm_AddWSB dlg("202312");
    dlg.show();
    Pump(50);
    // The search is recursive, so nested controls are measured as well as the direct children of
    // the body.
    for (QWidget* w : dlg.pnlDlgClient->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        // Both rectangles are mapped into the body's coordinates before they are intersected,
        // since a control's own position is relative to its parent, and the parents differ.
        const QRect on(w->mapTo(dlg.pnlDlgClient, QPoint(0, 0)), w->size());
        const QRect seen = on.intersected(w->parentWidget()->rect().translated(w->parentWidget()->mapTo(dlg.pnlDlgClient, QPoint(0, 0))));
        // What counts is the part that lies inside the parent. A control 24 pixels high with 6 of
        // them inside gives 6 and fails; one pushed wholly outside gives an empty rectangle and
        // passes, because nothing of it is drawn.
        EXPECT_TRUE(seen.height() >= 10 || seen.isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString() << " shows " << seen.height()
            << " pixels of its " << w->height();
    }
    EXPECT_TRUE(dlg.lblQuestion->isVisible());
    EXPECT_FALSE(dlg.cbbYear->Text().isEmpty()) << "the lists still hold the month for the failure message";
}

// ---- the feedback with tax to pay ----

// The declaration service's feedback as the test scripts it: what the fetch
// does to the records and leaves as its result.
class ScriptedFeedback final : public svc::IDataAccessService, public svc::IDeclareFeedback {
public:
    using Answer = std::function<void(svc::IDeclareInfos*, svc::IErrorInfo*)>;
    // The count starts at 0, so a new object belongs to nobody until a Ref takes it. Callers wrap
    // it in a Ref in the same expression that creates it.
    explicit ScriptedFeedback(Answer answer) : answer_(std::move(answer)) {}
    // One object serves two interfaces under one reference count. The casts matter: with two base
    // classes the two interface pointers have different addresses, and the raw pointer handed out
    // must be the one for the interface asked for.
    int32_t QueryInterface(std::string_view iid, void** out) override {
        *out = nullptr;
        // A request for the base interface gets the same pointer as one for the data access
        // service, so the object has a single identity.
        if (svc::SameGuid(iid, svc::IDataAccessService::kIID) || svc::SameGuid(iid, svc::IInterface::kIID))
            *out = static_cast<svc::IDataAccessService*>(this);
        else if (svc::SameGuid(iid, svc::IDeclareFeedback::kIID))
            *out = static_cast<svc::IDeclareFeedback*>(this);
        if (!*out) return svc::E_NOINTERFACE_;
        // The reference is taken on behalf of the caller, who has to release it. The unknown
        // interface above returns before this and leaves the out pointer null.
        AddRef();
        return svc::S_OK_;
    }
    int32_t AddRef() override { return ++count_; }
    // The new count is kept in a local variable because the member no longer exists once the
    // object has deleted itself.
    int32_t Release() override {
        const int32_t n = --count_;
        if (n == 0) delete this;
        return n;
    }
    // This is the object the scripted answer writes to. GetFeedback reports 0 whatever happens, so
    // the outcome of a fetch, its code and its text, reaches the view through here.
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    // Of this interface the tests script only the fetch of feedback; the other operations answer
    // with -1 or an empty reference.
    int PrintDeclareInfos(svc::IDeclareInfos*, int, svc::IProgressView*) override { return -1; }
    svc::Ref<svc::IGenerateReportData> GetGenerateReportData() override { return {}; }
    svc::Ref<svc::IAmendDeclare> GetAmendDeclare() override { return {}; }
    // The feedback interface is the object itself under its other base, so the caller's Ref adds
    // to the shared count and keeps both interfaces alive.
    svc::Ref<svc::IDeclareFeedback> GetDeclareFeedback() override { return svc::Ref<svc::IDeclareFeedback>(this); }
    svc::Ref<svc::ISolidifyService> GetSolidifyService() override { return {}; }
    svc::Ref<svc::IDeclareParam> NewDeclareParam() override { return {}; }
    int Declare(svc::IDeclareParam*, svc::IDeclareInfos*, svc::IProgressView*) override { return -1; }
    // The answer runs synchronously and changes the caller's records in place, so the new states
    // are already there when the call returns.
    int GetFeedback(svc::IDeclareParam*, svc::IDeclareInfos* records, svc::IProgressView*) override {
        answer_(records, error_.get());
        return 0;
    }
    int InvalidExported(svc::IDeclareInfos*, int) override { return -1; }

private:
    std::atomic<int32_t> count_{0};
    Answer answer_;
    svc::Ref<svc::IErrorInfo> error_ = svcbase::CreateErrorInfo();
};

// The tax authority's answer as a report file under error code 2.
svc::Ref<svc::IDataAccessService> FeedbackWithReport(const std::string& report) {
    // The path is captured by value because the answer runs long after this function has returned,
    // and possibly more than once.
    return svc::Ref<svc::IDataAccessService>(new ScriptedFeedback([report](svc::IDeclareInfos*, svc::IErrorInfo* e) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is handed over as the error text.
        std::ofstream(report) << "申报成功，应缴税款100.00元";
        e->SetError(2, report);
    }));
}

// A report pending at the office that the fetch at start finds accepted is
// said so, with its month and its state now, though nobody asked; a report
// still pending is not named, and a fetch that changed nothing says nothing.
TEST_F(MainViewServices, TheFetchAtStartSaysWhichReportItFoundAccepted) {
    // Both reports are sent and pending with feedback 1. The scripted fetch will move SB0603 to
    // accepted and leave SB0611 as it is.
    Declaration("202402", "SB0603", 2, 1, 0);
    Declaration("202402", "SB0611", 2, 1, 0);
    // Captured by reference, so the registered service can be switched to changing nothing for the
    // second fetch without being replaced.
    bool accept = true;
    auto factory = svcbase::GetServiceFactory();
    svc::Ref<svc::IDataAccessService> access(new ScriptedFeedback([&accept](svc::IDeclareInfos* records,
                                                                            svc::IErrorInfo* e) {
        for (int i = 0; accept && i < records->GetCount(); ++i)
            if (records->GetDeclareInfo(i)->GetBBLB() == "SB0603") records->GetDeclareInfo(i)->SetSBFKBZ(3);
        e->SetError(0, "");
    }));
    factory->RegisterService(svc::IDataAccessService::kIID, access.get());
    // With no pay type, no payment question can come between the fetch and the message under test.
    globalvars::GetSysConfig()->SetPayType(0);
    std::unique_ptr<pierdeck::Tfrm_MainViewer> view(new pierdeck::Tfrm_MainViewer());
    auto sb = globalvars::GetSBInfo();
    // The fetch gets a list of its own, filled from the month's records, and the same list is used
    // for both calls so that the second starts from what the first left behind.
    auto records = sb->NewDeclareInfos();
    for (int i = 0; i < sb->GetDeclareInfos()->GetCount(); ++i) records->Add(sb->GetDeclareInfos()->GetDeclareInfo(i).get());
    ASSERT_EQ(records->GetCount(), 2);
    (*ui)->ClearShown();
    view->DownLoadFeedback(records.get());
    // SB0611 went through the same fetch but is missing from the text, since its state did not
    // change.
    EXPECT_EQ(Messages(), std::vector<std::string>{"获取反馈成功，申报结果如下：\r\n【扣缴所得税报告表】2024年02月：申报成功,未扣款"});

    // SB0603 is accepted already and stays so. The message therefore depends on a change during
    // the fetch, not on the state the record is found in.
    accept = false;
    (*ui)->ClearShown();
    view->DownLoadFeedback(records.get());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

// A month's report accepted with tax to pay: the feedback's result box offers
// the payment with its own two buttons; the first opens the payment page of
// the pay type under the current parent form with the application window,
// the second opens nothing. Without a pay type the box only closes.
TEST_F(MainViewServices, FeedbackWithTaxToPayOffersThePaymentInTheResultBox) {
    Declaration("202402", "SB0603", 2, 3, 0);
    const std::string report = dir.file("feedback.txt");
    auto factory = svcbase::GetServiceFactory();
    svc::Ref<svc::IDataAccessService> access = FeedbackWithReport(report);
    factory->RegisterService(svc::IDataAccessService::kIID, access.get());
    (*platform)->SetAnswer("OpenFunction:57104-01-01-00-00", "");
    auto sb = globalvars::GetSBInfo();
    auto sys = globalvars::GetSysConfig();
    std::unique_ptr<pierdeck::Tfrm_MainViewer> view(new pierdeck::Tfrm_MainViewer());
    // The application window the payment page learns.
    basalt::SetMainFrameHandle(4242);
    // The handle is global to the process. Resetting it in a destructor covers the early return of
    // a failed assertion in the loop too, so the next test does not inherit 4242.
    struct Restore {
        ~Restore() { basalt::SetMainFrameHandle(0); }
    } restore;
    const std::string payCall = "OpenFunction|57104-01-01-00-00|Handle=4242";
    // The columns are the pay type, the button to press (0 for none), the end of the recorded box
    // text and whether the payment page opens. The last row has no pay type, so its box carries no
    // buttons of its own and no answer is queued.
    const struct {
        int payType;
        int pressed;
        const char* shown;
        bool paid;
    } cases[] = {
        {1, 1, "|立即缴款;取消|1", true},
        {1, 2, "|立即缴款;取消|2", false},
        {0, 0, "", false},
    };
    for (const auto& c : cases) {
        sys->SetPayType(c.payType);
        (*platform)->ClearCalls();
        (*ui)->ClearShown();
        // The answer has to be queued before the fetch, because the box takes it at the moment it
        // is shown.
        if (c.pressed) (*ui)->QueueAnswer(c.pressed);
        auto records = sb->NewDeclareInfos();
        auto all = sb->GetDeclareInfos();
        ASSERT_TRUE(all && all->GetCount() == 1);
        auto record = all->GetDeclareInfo(0);
        // The report needs an amount due besides its accepted state for there to be something to
        // pay.
        record->SetSJYNSE(winsys::Currency::FromInt(100));
        records->Add(record.get());
        view->DownLoadFeedback(records.get());
        const std::string caption = c.payType ? "网络反馈结果" : "上次网络反馈结果";
        // For the first row this looks for "result|网络反馈结果|", the report's path and "|立即缴款;取消|1":
        // the box, its caption, its content, its buttons and the button pressed.
        EXPECT_TRUE(Has((*ui)->Shown(), "result|" + caption + "|" + report + c.shown)) << c.payType << c.pressed;
        std::string calls;
        for (auto& call : (*platform)->Calls()) calls += call + "\n";
        EXPECT_EQ(Has((*platform)->Calls(), payCall), c.paid) << c.payType << c.pressed << "\n" << calls;
        // The scripted fetch writes the file anew on each turn, so a file found here would be one
        // the view left behind in this turn.
        EXPECT_FALSE(std::filesystem::exists(report)) << "the report file goes once shown";
        // An answer left in the queue would mean that the box did not ask, and it would be taken
        // by the next box instead.
        EXPECT_EQ((*ui)->PendingAnswers(), 0);
    }
}

// ---- the main view ----

class MainViewTest : public MainViewServices {
protected:
    // The menu answer is set here but the view is not built yet. That leaves a test free to
    // replace the answer before it calls Show, which is when it takes effect.
    void SetUp() override {
        MainViewServices::SetUp();
        if (HasFatalFailure()) return;
        Declaration("202402", "SB0603");
        (*platform)->SetAnswer("GetSubAppMenus",
                               "57101-01-00-00-00,57101-02-01-00-00,57103-02-00-00-00,57104-04-01-00-00,"
                               "57106-01-00-00-00");
    }
    // The view goes first because it uses the services the base class shuts down. Tests that
    // delete it themselves set the pointer to null, and deleting null does nothing.
    void TearDown() override {
        delete view;
        MainViewServices::TearDown();
    }
    // The view shown as its tab shows it, its start work done.
    void Show() {
        // The previous pointer is overwritten, so a test that calls this twice has to delete the
        // earlier view first.
        view = new pierdeck::Tfrm_MainViewer();
        view->resize(1100, 680);
        view->show();
        // The view enables itself and hands over its handle a moment after
        // its start work may already be done.
        ASSERT_TRUE(PumpUntil([this] {
            // All three conditions are needed: the start work can be done while the month field is
            // still hidden or the main view handle has not yet been handed over, and a test going
            // on at that point would race with the rest of the start.
            return view->StartWorkDone() && view->dtSDYF->isVisible() &&
                   globalvars::GetSubAppInfo()->GetMainViewHandle() == static_cast<uint32_t>(view->Handle());
        }, 20000));
        Pump(50);
    }
    std::vector<std::string> StepTitles() {
        std::vector<std::string> out;
        // Cells without a picture and the title picture belong to the heading row, so what remains
        // are the steps in the order they are laid out.
        for (auto* c : view->FlowCells())
            if (c->Cell().HasPicture && c->Cell().Name != "imgTitle") out.push_back(c->Cell().Title);
        return out;
    }
    pierdeck::Tfrm_MainViewer* view = nullptr;
};

TEST_F(MainViewTest, TheLoadingTextOfALaterShowIsClosedAgain) {
    Show();
    // Collected only after the first show has finished, so the start's own loading text does not
    // mix with that of the second show.
    std::vector<std::string> splash;
    basalt::SetSplashHooks({[&](const std::string& text) { splash.push_back("status|" + text); },
                            [&] { splash.push_back("close"); }});
    // The clerk comes back to the main view's tab.
    view->hide();
    view->show();
    Pump(300);
    // The hooks refer to the local vector, so they are removed before it goes out of scope.
    basalt::SetSplashHooks({});
    ASSERT_FALSE(splash.empty());
    EXPECT_NE(std::find(splash.begin(), splash.end(), "status|正在加载页面，请稍后"), splash.end());
    EXPECT_EQ(splash.back(), "close");
}

TEST_F(MainViewTest, TheViewShowsTheMonthAndTheSixStepsOfTheMonth) {
    Show();
    EXPECT_EQ(view->lblSDYF->text(), "税款所属月份");
    EXPECT_EQ(view->dtSDYF->text(), "2024年02月");
    EXPECT_EQ(StepTitles(), (std::vector<std::string>{"人员信息采集", "扣缴所得税报告表填写", "附表填写", "申报表报送",
                                                      "网上缴款", "扣缴报告表查询"}));
    // The title row, then the steps three to a row.
    ASSERT_EQ(view->FlowCells().size(), 9u);
    EXPECT_EQ(view->FlowCells()[0]->Cell().Title, "常用功能");
    // Cells 0 to 2 form the title row, so the steps begin at index 3 and the fourth one is at
    // index 6. With three to a row, it has to lie below the first and share its left edge.
    const QRect first = view->FlowCells()[3]->geometry(), fourth = view->FlowCells()[6]->geometry();
    EXPECT_GT(fourth.top(), first.top());
    EXPECT_EQ(fourth.left(), first.left());
    EXPECT_EQ(view->NewsCells().front()->Cell().Title, "税务通知");
    EXPECT_EQ(globalvars::GetSubAppInfo()->GetMainViewHandle(), static_cast<uint32_t>(view->Handle()));

    // The page starts with the month: no empty tool bar band above it.
    EXPECT_FALSE(view->pnlToolBar->isVisible());
    EXPECT_EQ(view->pnlClient->geometry().top(), 0);

    // The picture shows the month field and the steps' pictures and titles.
    const QImage shot = view->grab().toImage();
    EXPECT_NE(QColor(shot.pixel(view->width() / 2, 8)), vcl::ToQColor(14215386)) << "an empty band over the month";
    kit::SaveSnapshot(view, Pictures(), "main_view");
    const QImage clerk = view->FlowCells()[3]->Render();
    // The step's picture sits in the left 70 columns. Counting strongly saturated pixels there
    // tells a drawn picture from plain background or grey text.
    int coloured = 0;
    for (int y = 0; y < clerk.height(); ++y)
        for (int x = 0; x < 70 && x < clerk.width(); ++x)
            if (QColor(clerk.pixel(x, y)).saturation() > 120) ++coloured;
    EXPECT_GT(coloured, 200) << "the step's picture is drawn";
    EXPECT_FALSE(shot.isNull());
}

// The two functions missing from this menu list are the ones starting with 57104 and 57106, and
// with them go the payment step and the report query step. The other four stay in their order.
TEST_F(MainViewTest, WithoutThePaymentAndQueryMenusTheirStepsAreLeftOut) {
    (*platform)->SetAnswer("GetSubAppMenus", "57101-01-00-00-00,57103-02-00-00-00");
    Show();
    EXPECT_EQ(StepTitles(),
              (std::vector<std::string>{"人员信息采集", "扣缴所得税报告表填写", "附表填写", "申报表报送"}));
}

// The declaration step follows the month's withholding report: due while it
// is not sent, "处理中" once sent, "已报送" once its feedback accepted it; the
// declaration view tells the main view with 0x5451 after each of these.
TEST_F(MainViewTest, TheDeclarationStepFollowsTheReportFromDueToSentToAccepted) {
    Show();
    auto* declare = dynamic_cast<pierdeck::TDeclareCell*>(view->FlowCells()[6]);
    ASSERT_NE(declare, nullptr);
    const std::string due = view->Business().GetDeclareStateText("SB0603");
    // No clock is injected into the view here, so the text depends on the day the test runs. Any
    // of the three unsent texts is accepted, and the cell must then show the same one as the
    // business object.
    EXPECT_TRUE(due == "未报送" || due == "将逾期" || due == "已逾期") << due;
    EXPECT_EQ(declare->StateText(), "扣缴所得税报告表：" + due);
    // This is the record held in the shared list. The loop changes it in place, so neither the
    // database nor a refresh is involved.
    auto record = globalvars::GetSBInfo()->GetDeclareInfos()->FindDeclareInfo("202402", "SB0603");
    ASSERT_TRUE(record);

    // Feedback 0 and 5 both read as in progress and 3 as reported. The last row adds the payment
    // flag, which must not change the text.
    const struct {
        int sbbz, sbfkbz, kkfkbz;
        const char* shows;
    } steps[] = {{2, 0, 0, "扣缴所得税报告表：处理中"},
                 {2, 5, 0, "扣缴所得税报告表：处理中"},
                 {2, 3, 0, "扣缴所得税报告表：已报送"},
                 {2, 3, 1, "扣缴所得税报告表：已报送"}};
    for (const auto& step : steps) {
        // What the feedback service does to the record, then the view's word.
        record->SetSBBZ(step.sbbz);
        record->SetSBFKBZ(step.sbfkbz);
        record->SetKKFKBZ(step.kkfkbz);
        // The message is posted and not handled on the spot, so the cell changes only while
        // messages are pumped; hence the wait on the text.
        viewfw::PostMainViewMessage(2);
        EXPECT_TRUE(PumpUntil([&] { return declare->StateText() == step.shows; }, 3000))
            << step.sbfkbz << " reads " << declare->StateText();
        EXPECT_EQ(declare->accessibleDescription().toStdString(), step.shows);
        EXPECT_EQ(declare->accessibleName().toStdString(), "申报表报送") << "the step keeps its title";
    }

    // The accepted state is drawn in green under the description.
    const QImage cell = declare->Render();
    kit::SaveSnapshot(declare, Pictures(), "main_view_declared_cell");
    // Counting starts at column 60, to the right of the step's picture, so that green parts of the
    // picture do not pass for the state text.
    int green = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 60; x < cell.width(); ++x) {
            const QColor c(cell.pixel(x, y));
            if (c.green() > 120 && c.red() < 120 && c.blue() < 120) ++green;
        }
    EXPECT_GT(green, 30) << "no green state text in the step";
}

// Without its report the month is still due; the other report kinds show
// only once they have rows.
TEST_F(MainViewTest, AMonthWithoutItsReportIsStillDueInTheDeclarationStep) {
    // The set-up stored a record for this month. It is removed and the shared records are
    // refreshed before the view is built, so the view starts without it.
    Exec("DELETE FROM SBZB");
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    Show();
    auto* declare = dynamic_cast<pierdeck::TDeclareCell*>(view->FlowCells()[6]);
    ASSERT_NE(declare, nullptr);
    EXPECT_EQ(declare->StateText(), "扣缴所得税报告表：" + view->Business().GetDeclareStateText("SB0603"));
    EXPECT_EQ(view->Business().DeclareStateLines().size(), 1u);
}

// Every cell of the main view at its size shows its descriptions whole: a
// description wider than its cell continues on the next line instead of
// being cut at the cell's edge.
TEST_F(MainViewTest, TheCellsDescriptionsAreNotCutAtTheCellsEdge) {
    Show();
    // The loop skips cells and elements for several reasons. This count keeps the test from
    // passing when everything was skipped.
    int checked = 0;
    for (pierdeck::TFlowGridCell* cell : view->FlowCells()) {
        if (!cell->isVisible()) continue;
        (void)cell->Render();
        // The image rendered above is thrown away. Rendering comes first because the element
        // bounds read below belong to the cell as it is drawn at its present size.
        pierdeck::TSubList& list = cell->Cell().Elements();
        if (list.Horizontal) continue;
        for (int i = 0; i < list.Count(); ++i) {
            pierdeck::TSubElement* e = list.Get(i);
            const pierdeck::TCellRect& b = e->Bounds();
            if (!e->Visible() || b.Empty() || e->Caption().empty()) continue;
            SCOPED_TRACE(cell->Cell().Title + " / " + e->Caption());
            // The measurement is only worth something in the font the cell draws with. That
            // includes the fixed size 10 of wide cells and the bold style, which makes the text
            // wider.
            QFont font = kit::MakeFont("微软雅黑", cell->Wide() ? 10 : e->FontSize());
            font.setBold(e->Style() == 2);
            const QFontMetrics fm(font);
            // A box shorter than one text line still counts as one line. With a line height of 17,
            // a box 36 pixels high gives 2.
            const int lines = std::max(1, (b.bottom - b.top) / fm.height());
            // A picture in front of the text takes 20 pixels of each line. A box 150 wide with a
            // picture has 130 per line, so over two lines a caption of 240 pixels fits and one of
            // 280 does not.
            const int room = b.right - b.left - (e->Picture.empty() ? 0 : 20);
            EXPECT_GE(room * lines, fm.horizontalAdvance(QString::fromStdString(e->Caption())))
                << "cut: " << lines << " line(s) of " << room << " pixels";
            EXPECT_LE(b.right, cell->width());
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "no description was drawn";
}

// In the main window at its smallest (800 x 600, which leaves the view
// about 595 x 415) every step still shows every line it has: the
// declaration step its report's state, the schedules step its three links.
TEST_F(MainViewTest, AtTheSmallestWindowEveryStepShowsAllItsLinesAndStates) {
    Show();
    // Going from the small size to the large one on the same view also covers laying the cells out
    // again after they were squeezed.
    for (const QSize size : {QSize(595, 415), QSize(1100, 680)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        view->resize(size);
        // The resize has to be worked through before the cells are measured, or their old geometry
        // would be checked.
        Pump(50);
        int drawn = 0;
        for (pierdeck::TFlowGridCell* cell : view->FlowCells()) {
            if (!cell->isVisible()) continue;
            (void)cell->Render();
            // The cell's bottom edge is mapped into the view's coordinates, because its own height
            // says nothing about where the row lies.
            EXPECT_LE(cell->mapTo(view, QPoint(0, cell->height())).y(), view->height())
                << cell->Cell().Title << " reaches below the view";
            pierdeck::TSubList& list = cell->Cell().Elements();
            for (int i = 0; i < list.Count(); ++i) {
                pierdeck::TSubElement* e = list.Get(i);
                if (!e->Visible() || e->Caption().empty()) continue;
                // The test above skips elements with empty bounds. Here an empty rectangle on a
                // visible element with a caption is the very failure looked for, a line that was
                // dropped for lack of room.
                EXPECT_FALSE(e->Bounds().Empty()) << cell->Cell().Title << " drops " << e->Caption() << " in "
                                                  << cell->width() << "x" << cell->height();
                EXPECT_LE(e->Bounds().bottom, cell->height()) << cell->Cell().Title << " / " << e->Caption();
                ++drawn;
            }
        }
        EXPECT_GT(drawn, 3);
    }
}

TEST_F(MainViewTest, AStepWhoseFunctionIsNotConfiguredShowsTheContainersAnswer) {
    (*platform)->SetAnswer("OpenFunction:57103-02-00-00-00", "ExecuteMsg=功能点[57103-02-00-00-00]未配置;");
    Show();
    (*ui)->ClearShown();
    // Index 6 is the fourth step, three cells of the title row and three steps after the start of
    // the list. The title check below stops the test if the order ever changes.
    pierdeck::TFlowGridCell* declare = view->FlowCells()[6];
    ASSERT_EQ(declare->Cell().Title, "申报表报送");
    declare->ClickAt(declare->rect().center());
    EXPECT_TRUE(Has((*platform)->Calls(), "OpenFunction|57103-02-00-00-00"));
    // The container answers "ExecuteMsg=", the text and a semicolon. The user must see the text
    // alone, with the prefix and the semicolon taken off.
    EXPECT_EQ(Messages(), std::vector<std::string>{"功能点[57103-02-00-00-00]未配置"});
}

TEST_F(MainViewTest, SwitchingToAMonthWithoutItsReportOffersToAddIt) {
    Show();
    (*ui)->ClearShown();
    bool offered = false;
    std::string question;
    // Armed before the month changes, since ChangeMonth does not return while the dialog is open.
    // The dialog's text is copied inside the handler because the dialog is not available
    // afterwards.
    WhenShown<pierdeck::Tfrm_AddWSB>(
        [&](pierdeck::Tfrm_AddWSB* dlg) {
            question = dlg->lblQuestion->text().toStdString();
            kit::SaveSnapshot(dlg, Pictures(), "add_report_month_offered");
            dlg->reject();
        },
        &offered);
    EXPECT_FALSE(view->ChangeMonth("202401"));
    EXPECT_TRUE(offered);
    EXPECT_EQ(question, "未找到当前月份的扣缴所得税信息，是否新增？");
    EXPECT_EQ(globalvars::GetSBInfo()->GetSDYF(), "202402") << "declined: the month stays";
    EXPECT_EQ(view->ShownMonth(), "202402");

    // The handler is armed again for the second attempt, this time confirming. The dialog adds the
    // record itself, and ChangeMonth then reports true and moves both the working month and the
    // field.
    WhenShown<pierdeck::Tfrm_AddWSB>([](pierdeck::Tfrm_AddWSB* dlg) { dlg->BtnConfirmClick(); });
    EXPECT_TRUE(view->ChangeMonth("202401"));
    EXPECT_EQ(globalvars::GetSBInfo()->GetSDYF(), "202401");
    EXPECT_EQ(view->ShownMonth(), "202401");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZB WHERE SDYF = '202401' AND BBLB = 'SB0603'"), "1");
}

// The lists of other tabs hold the month left: a month change closes them,
// a declined one or the same month leaves them.
TEST_F(MainViewTest, AChangedMonthClosesTheFormsOfTheOtherTabs) {
    Show();
    int closed = 0;
    basalt::SetCloseOtherFormsRoutine([&closed] { ++closed; });
    // The same month returns before any dialog comes up, so no handler has been armed yet at this
    // point.
    EXPECT_FALSE(view->ChangeMonth("202402"));
    WhenShown<pierdeck::Tfrm_AddWSB>([](pierdeck::Tfrm_AddWSB* dlg) { dlg->reject(); });
    EXPECT_FALSE(view->ChangeMonth("202401"));
    EXPECT_EQ(closed, 0);
    WhenShown<pierdeck::Tfrm_AddWSB>([](pierdeck::Tfrm_AddWSB* dlg) { dlg->BtnConfirmClick(); });
    EXPECT_TRUE(view->ChangeMonth("202401"));
    EXPECT_EQ(closed, 1);
    // The routine refers to the local counter and would outlive it in the global hook.
    basalt::SetCloseOtherFormsRoutine({});
}

TEST_F(MainViewTest, TheSameMonthDoesNothingAndAMonthAboveTheBoundLeavesTheFieldOnTheWorkingMonth) {
    Show();
    (*ui)->ClearShown();
    EXPECT_FALSE(view->ChangeMonth("202402"));
    EXPECT_TRUE(Messages().empty());
    // The bound is 202403, so 202406 is refused with a message that names both months. No dialog
    // is expected, although 202406 has no report either.
    EXPECT_FALSE(view->ChangeMonth("202406"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"您选择的所得月份[2024年06月]超过当前可用的最大所得月份[2024年03月]。"});
    EXPECT_EQ(globalvars::GetSBInfo()->GetSDYF(), "202402");
    // The field shows the month whose steps the view shows.
    EXPECT_EQ(view->ShownMonth(), "202402") << "the working month, not the bound";
    EXPECT_EQ(view->dtSDYF->text().toStdString(), "2024年02月");
    EXPECT_EQ(view->FrmRQ->lblNF->text().toStdString(), "2024");
}

// The shell's function guide as the view meets it: what it was asked, and
// the references the view holds.
class RecordingGuide final : public portal::IFunctionNavInterface {
public:
    // The guide offers no further interfaces and sets the pointer to null, so the view has to work
    // with the interface it was given.
    int32_t QueryInterface(std::string_view, void** out) override {
        *out = nullptr;
        return svc::E_NOINTERFACE_;
    }
    int32_t AddRef() override { return ++refs; }
    // Unlike a usual reference-counted object this one does not delete itself at 0: the test keeps
    // it as a local variable and reads the count afterwards.
    int32_t Release() override { return --refs; }
    std::string GetLastError() override { return "文件 myGuide.xml 不存在！"; }
    std::string GetGuideID() override { return {}; }
    bool IsRunning() override { return started; }
    void SetTarget(void* control) override { target = control; }
    // Folder and file name are recorded together with a bar between them, and the result is
    // scripted, so a file that fails to load needs no file at all.
    bool parseConfig(const std::string& folder, const std::string& fileName) override {
        loaded = folder + "|" + fileName;
        return parses;
    }
    void Start() override { started = true; }
    void Stop() override { started = false; }
    // Built from the two recorded calls, so it makes no difference to the checks whether the view
    // sets target and start separately or in one call.
    void StartOn(void* control) override {
        SetTarget(control);
        Start();
    }
    void NextStep() override {}
    void PriorStep() override {}
    // What the view does not use.
    portal::TNavButtonClick GetOnButtonClick() override { return {}; }
    void SetOnButtonClick(portal::TNavButtonClick) override {}
    std::string GetTitle() override { return {}; }
    void SetTitle(const std::string&) override {}
    std::string GetMessage() override { return {}; }
    void SetMessage(const std::string&) override {}
    void SetButtonFilter(portal::TNavButtonCheck) override {}
    portal::TNavButtonCheck GetButtonFilter() override { return {}; }
    portal::TNavURLHook GetURLHook() override { return {}; }
    void SetURLHook(portal::TNavURLHook) override {}
    void ClickHighlight() override {}
    void SetMaskLayer(const std::string&, const portal::TNavParams&) override {}
    void SetPointer(const std::string&, const portal::TNavParams&) override {}
    void SetMessageBox(const std::string&, const portal::TNavParams&) override {}
    void SetHighLight(const std::string&, const portal::TNavParams&) override {}
    void SetTitleStyle(const portal::TNavParams&) override {}
    bool AddButton(const portal::TNavButton&) override { return false; }
    void ClearButtons() override {}
    void HighlightControl(void*) override {}
    void SetHighlightRect(int, int, int, int) override {}
    bool HighlightByPath(const std::string&) override { return false; }
    void SetHighlightLayout(int, int, int, int, uint8_t, uint8_t) override {}
    void Refresh() override {}
    void ShowOn(void*) override {}
    void GetControlUnderCursor(std::string&, std::string&, std::string&, std::string&) override {}
    bool LoadStepsFile(const std::string&, const std::string&, int&) override { return false; }
    bool LoadSteps(const std::string&, int&) override { return false; }

    int refs = 0;
    bool parses = true, started = false;
    void* target = nullptr;
    std::string loaded;
};

// As its start work begins the view runs the guide file the system
// configuration names, from the sub-application's Guide folder over the
// window that holds it; a file that does not load leaves the guide stopped.
// Either way the guide goes back to the shell with the view.
TEST_F(MainViewTest, TheGuideRunsOverTheWindowHoldingTheViewAndGoesWithIt) {
    for (bool parses : {true, false}) {
        RecordingGuide guide;
        guide.parses = parses;
        // The reference is added before the pointer is returned, so the view owns one and has to
        // give it back. The count can then show whether it did.
        pierdeck::SetFunNavigationSource([&guide](uintptr_t) {
            guide.AddRef();
            return &guide;
        });
        Show();
        // The source refers to the guide of this turn of the loop, so it is taken away as soon as
        // the view has fetched the guide.
        pierdeck::SetFunNavigationSource({});
        EXPECT_EQ(guide.loaded, globalvars::GetSubAppInfo()->GetPath() + "Guide/|myGuide.xml") << parses;
        EXPECT_EQ(guide.target, static_cast<void*>(view->window())) << parses;
        EXPECT_EQ(guide.started, parses);
        EXPECT_EQ(guide.refs, 1) << "the view holds the guide";
        // The view has to go while the guide still exists, because it releases its reference on
        // the way out. The pointer is cleared so that the tear-down does not delete the view a
        // second time.
        delete view;
        view = nullptr;
        EXPECT_EQ(guide.refs, 0) << "the guide is given back with the view";
    }
}

// With the upgrade guide switched on, the first start shows the guide
// "update" of sub-application 93's "help\updateStep.xml" over the main
// window; the clerk's wish for the study centre keeps its browser on top.
// The next start shows it no more; without the file nothing is shown or
// marked.
TEST_F(MainViewTest, TheUpgradeStepsShowOnceOverTheMainWindowAndNotOnTheNextStart) {
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "ShowUpgrade", "1");
    const std::string app93 = root_ + "APP93/";
    basalt::SetSubAppPath("93", app93);
    // The shown list holds boxes of other sorts too, so entries are picked by their "stepguide|"
    // prefix.
    auto shownGuides = [this] {
        std::vector<std::string> out;
        for (const auto& s : (*ui)->Shown())
            if (s.rfind("stepguide|", 0) == 0) out.push_back(s);
        return out;
    };
    // The mark is read from the user configuration on each call, not cached, so it reflects what
    // the start just before it stored.
    auto mark = [] { return globalvars::GetUserConfig()->ReadUserValue("StartUpgrade", "DKDJUpdateShowed", "0"); };

    // No file yet: nothing shown, nothing marked.
    Show();
    EXPECT_TRUE(shownGuides().empty());
    EXPECT_EQ(mark(), "0");
    delete view;
    view = nullptr;

    std::filesystem::create_directories(app93 + "help");
    std::ofstream(app93 + "help/updateStep.xml")
        << "<StepGuide><Guide Name=\"update\"><Step Caption=\"新版本\">说明</Step></Guide></StepGuide>";
    QWidget browser;   // the study centre's browser window, open
    // For the view, a visible window with this object name counts as the open browser; the timer
    // checks below depend on it.
    browser.setObjectName(QStringLiteral("frmSubBrowser"));
    browser.show();
    (*ui)->ClearShown();
    (*ui)->QueueAnswer(1);   // the clerk asks for the study centre
    Show();
    const auto guides = shownGuides();
    ASSERT_EQ(guides.size(), 1u);
    const QRect main = view->window()->frameGeometry();
    // The expected entry joins the native path, the guide's name, the main window's frame as x, y,
    // width and height, and the word for the clerk's choice. Using the frame geometry means the
    // title bar is covered as well.
    EXPECT_EQ(guides[0], "stepguide|" + winsys::ToNativePath(app93 + "help\\updateStep.xml") + "|update|" +
                             std::to_string(main.x()) + "," + std::to_string(main.y()) + "," +
                             std::to_string(main.width()) + "," + std::to_string(main.height()) + "|study");
    EXPECT_EQ(mark(), "1");
    // Time passes so that a timer that ran once and stopped would be noticed. After the browser is
    // hidden, the timer has to end by itself.
    Pump(250);
    EXPECT_TRUE(view->StudyTimer->isActive()) << "the study browser is kept on top while it is open";
    browser.hide();
    EXPECT_TRUE(PumpUntil([this] { return !view->StudyTimer->isActive(); }, 5000));
    delete view;
    view = nullptr;

    // The next start.
    (*ui)->ClearShown();
    // The view is a new one, so the guide stays away because of the stored mark and not because of
    // something the old view remembered. The file is still in place.
    Show();
    EXPECT_TRUE(shownGuides().empty());
    EXPECT_EQ(mark(), "1");
}

TEST_F(MainViewTest, AnEndRequestIsTakenOnlyFromTheSameUserAndClosesTheProgramInOrder) {
    Show();
    std::vector<uint32_t> frameMessages;
    // A window of the test's own takes the place of the main frame and notes what reaches it, so
    // the close request can be seen without the program closing.
    const winsys::HWND frame = winsys::CreateWindowHandle(
        "Tfrm_MainFrame", "", [&](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
            frameMessages.push_back(msg);
            return winsys::LRESULT{0};
        });
    const winsys::HWND before = basalt::GetMainFrameHandle();
    basalt::SetMainFrameHandle(frame);
    const std::string text = "49144";
    winsys::COPYDATASTRUCT cds;
    // The terminating zero is part of the data sent, hence one byte more than the length of the
    // text.
    cds.cbData = static_cast<uint32_t>(text.size() + 1);
    cds.lpData = text.c_str();
    // A user id one above the current one is certain to be a different user. Everything else in
    // the request is the same as in the accepted one below.
    cds.senderUid = static_cast<uint32_t>(::getuid()) + 1;
    winsys::SendMessage(view->Handle(), winsys::WM_COPYDATA, 0, reinterpret_cast<winsys::LPARAM>(&cds));
    // The close message may arrive later than the request, so messages are pumped before the list
    // is taken to be empty.
    Pump(50);
    EXPECT_TRUE(frameMessages.empty()) << "another user's request is refused";
    cds.senderUid = static_cast<uint32_t>(::getuid());
    winsys::SendMessage(view->Handle(), winsys::WM_COPYDATA, 0, reinterpret_cast<winsys::LPARAM>(&cds));
    EXPECT_TRUE(PumpUntil([&] { return !frameMessages.empty(); }, 2000));
    EXPECT_EQ(frameMessages, std::vector<uint32_t>{winsys::WM_CLOSE}) << "the main window closes the program";
    EXPECT_TRUE(exits_.empty()) << "the process is not ended at once";
    // The earlier handle is put back before the window is destroyed, so the global handle does not
    // refer to a window that is gone.
    basalt::SetMainFrameHandle(before);
    winsys::DestroyWindowHandle(frame);
}

// ---- declaration security kind ----

TEST_F(MainViewServices, OneOfferedKindIsSetWithoutAskingAndAStoredKindIsKept) {
    // The choice hook and the message hook both write to this one vector, so a single check that
    // it is empty rules out a dialog and a message at once.
    std::vector<std::string> choices;
    pierdeck::TCAKindHooks hooks;
    hooks.choose = [&](const pierdeck::TCryptKinds& k) { choices = k.codes; };
    hooks.message = [&](const std::string& t) { choices.push_back("message:" + t); };
    pierdeck::SelectCAKind(hooks);   // the shipped configuration offers "0006"
    EXPECT_TRUE(Has((*platform)->Calls(), "SetSubAppCertType|57|0006"));
    EXPECT_TRUE(choices.empty()) << "one kind: no dialog";

    (*platform)->ClearCalls();
    globalvars::GetUserConfig()->WriteUserValue(kCompanyCode, "cryptType", "0006");
    pierdeck::SelectCAKind(hooks);
    EXPECT_TRUE((*platform)->Calls().empty()) << "the stored kind is still offered: nothing changes";

    // Two kinds: the first is set at once and the user chooses.
    globalvars::GetUserConfig()->WriteUserValue(kCompanyCode, "cryptType", "");
    // This replaces the configuration in the copied installation. The temporary stream closes at
    // the end of the statement, so the next call reads the complete file.
    std::ofstream(root_ + "DKDJ/AppComs/crypt/cryptConfig.xml")
        << "<CRYPTS><CRYPT><NAME>0021</NAME><DESC>软证书CA</DESC></CRYPT><CRYPT><NAME>0006</NAME><DESC>网厅加密</DESC>"
           "</CRYPT></CRYPTS>";
    pierdeck::SelectCAKind(hooks);
    EXPECT_TRUE(Has((*platform)->Calls(), "SetSubAppCertType|57|0021"));
    // The hook notes the offered codes but makes no choice. The kind set is therefore 0021, the
    // first in the file, and both codes are offered in file order.
    EXPECT_EQ(choices, (std::vector<std::string>{"0021", "0006"}));
}

TEST_F(MainViewServices, SavingAKindThatTheCAManagerDoesNotTakeFails) {
    // The portal takes the kind, but the CA manager reports none after.
    (*platform)->SetAnswer("GetCertType", "");
    std::vector<std::string> told;
    pierdeck::TCAKindHooks hooks;
    hooks.message = [&](const std::string& t) { told.push_back(t); };
    // Passing the kind to the portal is not enough: it is read back, and an empty answer turns the
    // save into a failure with its own message.
    EXPECT_FALSE(pierdeck::SaveCAKind("0021", "软证书CA", hooks));
    EXPECT_EQ(told, std::vector<std::string>{"设置证书失败。"});
    (*platform)->ClearAnswer("GetCertType");
    told.clear();
    int tips = 0;
    hooks.regionalTip = [&] { ++tips; };
    (*platform)->SetAnswer("GetCurrentXZQHDM", "320102");
    EXPECT_TRUE(pierdeck::SaveCAKind("0021", "软证书CA", hooks));
    EXPECT_EQ(told, std::vector<std::string>{"设置证书成功。"});
    // The region code 320102 begins with 32, and 0021 is a CA kind; together they bring up the
    // tip, once.
    EXPECT_EQ(tips, 1) << "region 32 with a CA kind shows the regional tip";

    pierdeck::Tfrm_CustomDlgSelectCA dlg;
    std::string message;
    ASSERT_TRUE(dlg.LoadKinds(message));
    dlg.show();
    Pump(50);
    kit::SaveSnapshot(&dlg, Pictures(), "select_ca_kind");
}

// ---- new-application notice ----

TEST_F(MainViewServices, ACompanyWithoutTaxpayersNeverSeesTheNoticeAndItIsMarkedSeen) {
    EXPECT_FALSE(pierdeck::ShowAppNotice());
    // The mark is written although the notice was not shown, so a later start does not have to
    // decide again.
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("AppNotice", "NewApp", "0"), "1");
}

TEST_F(MainViewServices, TheNoticesButtonStaysDisabledForFiveTicks) {
    // The countdown is shared by the dialogs and is handed out by reference. It has to be set
    // before the dialog is built, because the caption checked next is already made from it.
    pierdeck::Tfrm_AppNotice::Countdown() = 5;
    pierdeck::Tfrm_AppNotice dlg;
    EXPECT_EQ(dlg.btnClose->Caption(), "我已知道（5秒）");
    // The ticks are called directly, so no real seconds pass. Four of them take the count from 5
    // to 1 with the button still disabled, and the fifth, after the picture is taken, enables it.
    for (int i = 0; i < 4; ++i) {
        dlg.tmr1Timer();
        EXPECT_FALSE(dlg.btnClose->isEnabled()) << "tick " << i + 1;
    }
    EXPECT_EQ(dlg.btnClose->Caption(), "我已知道（1秒）");
    dlg.show();
    Pump(30);
    kit::SaveSnapshot(&dlg, Pictures(), "app_notice");
    dlg.tmr1Timer();
    EXPECT_TRUE(dlg.btnClose->isEnabled());
    // Closing through the button is what stores the mark that the notice has been seen.
    dlg.btnCloseClick();
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("AppNotice", "NewApp", "0"), "1");
}

}  // namespace
