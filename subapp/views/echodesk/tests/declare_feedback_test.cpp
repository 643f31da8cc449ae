// The declaration and feedback view against the fake acceptance server: its
// grid, a network declaration of one report with the behaviour log entry,
// the automatic feedback after "[7001]", the record accepted and the main
// view told; the automatic-feedback wait's rules.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "contracts/services/sys_config.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/views/echodesk/declare_rows.h"
#include "subapp/views/echodesk/declare_tips.h"
#include "subapp/views/echodesk/frm_declare_feedback.h"
#include "subapp/views/echodesk/tests/echodesk_fixture.h"
#include "subapp/views/framework/its_speed_button.h"

namespace {

using echotest::OnModal;
using echotest::WaitFor;

// Fixture of the view's own tests. The tests steer the fake server through desk_, read the
// messages the clerk saw through Shown() and the record's three flags through Flags(): "1/0/0"
// before anything is sent, "2/0/0" after an export, "2/3/0" once accepted.
class DeclareFeedbackView : public echotest::EchodeskFixture {
protected:
    echodesk::TFrmDeclareFeedback* OpenDeclareView() {
        auto* view = Open<echodesk::TFrmDeclareFeedback>(echodesk::ShowDeclareAndFeedbackView, "103-02-00-00-00");
        // The view is ready for a test only when tmrCreateData has stopped, so the helper waits
        // for that. A view that failed to open is passed on as null for the caller's ASSERT_TRUE
        // to report.
        if (view) WaitFor([view] { return !view->tmrCreateData->isActive(); });
        return view;
    }
    // The behaviour log lies in the temp directory; the slash helper makes the join work whether
    // or not the configured path ends in a separator.
    std::string LogFile() {
        return winsys::IncludeTrailingSlash(globalvars::GetSubAppInfo()->GetTempPath()) + "YHXWRZ.dat";
    }
};

TEST_F(DeclareFeedbackView, ShowsTheColumnsAndTheMonthsGeneratedReportChecked) {
    SeedGenerated();
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    EXPECT_NE(answer_.find("UI_HANDLE="), std::string::npos);
    const char* captions[] = {"",         "申报种类", "报表状态",       "纳税人数", "收入总额", "应纳税额",
                              "应补（退）税额", "实缴税额", "反馈/操作", "申报类型", "最近发送时间"};
    auto* model = view->VSTSBFKGrid->Model();
    // The count is asserted before the loop, so a grid with fewer columns ends the test here
    // instead of being read past its last column.
    ASSERT_EQ(model->ColumnCount(), 11);
    for (int c = 0; c < 11; ++c) EXPECT_EQ(model->Column(c).Text.toStdString(), captions[c]) << c;
    EXPECT_EQ(view->lblSDYF->text().toStdString(), "2024年02月");
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    auto row = view->Rows()->GetDeclareInfo(0);
    EXPECT_EQ(echodesk::DeclareCellText(row.get(), echodesk::colName), "扣缴所得税报告表");
    EXPECT_EQ(echodesk::DeclareCellText(row.get(), echodesk::colState), "未申报");
    EXPECT_EQ(echodesk::DeclareCellText(row.get(), echodesk::colSJYNSE), "290.00");
    // A report that was never sent has an empty cell for its last sending time.
    EXPECT_EQ(echodesk::DeclareCellText(row.get(), echodesk::colSBSJ), "");
    EXPECT_EQ(echodesk::DeclareCellText(row.get(), echodesk::colSBLX), "正常申报");
    // A single row comes checked: it is what the actions work on.
    auto checked = globalvars::GetSBInfo()->NewDeclareInfos();
    view->GetSelectList(checked.get());
    EXPECT_EQ(checked->GetCount(), 1);
    // The operation column stays hidden while the only report is unsent; sending or exporting it
    // brings the column up, as the later tests check.
    EXPECT_FALSE(view->ColumnOperationVisible());
}

// "立即缴款" shows only where the payment page of the company's payment
// mode can open: this installation ships none, so the clerk meets no button
// that does nothing; a portal that has the page offers it.
TEST_F(DeclareFeedbackView, ThePaymentButtonShowsOnlyWhereAPaymentPageCanOpen) {
    SeedGenerated();
    globalvars::GetSysConfig()->SetPayType(1);   // the payment page "104-01-01-00-00"
    // The fake platform's answer is keyed by the full function name, the installation's code
    // followed by the page number, so the key has to be built the same way here.
    const std::string payPage = globalvars::GetSubAppInfo()->GetCode() + "104-01-01-00-00";
    const struct {
        bool portalHasThePage;
        bool shown;
    } cases[] = {{false, false}, {true, true}};
    // The platform's answer is in place before each view opens, and each case gets a view of its
    // own, so neither sees the button as the other left it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.portalHasThePage);
        (*platform)->SetAnswer("CanOpenFunction:" + payPage, c.portalHasThePage ? "1" : "0");
        auto* view = OpenDeclareView();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->btnSKJN->isVisible(), c.shown);
        // The view just opened is the last one in views_. Its pointer is taken out before the
        // delete so that the list keeps no pointer to a destroyed view.
        views_.pop_back();
        delete view;
    }
}

TEST_F(DeclareFeedbackView, SendingOneReportLogsItFetchesItsFeedbackAfterTheWaitAndTheRecordIsAccepted) {
    SeedGenerated();
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    // The posts are compared with a count taken after opening, so only those caused by the sending
    // can satisfy the check below.
    const int postsBefore = view->MainViewPosts();
    std::string waitTitle;
    // The handler is registered before the click because the wait is modal: the click handler
    // returns only after something has closed the dialog.
    OnModal("echodesk::Tfrm_AutoFeedback", [&waitTitle](QWidget* w) {
        waitTitle = w->windowTitle().toStdString();
        static_cast<QDialog*>(w)->done(QDialog::Accepted);
    });
    view->mniWLSBClick();
    // "[7001]" for one report: the wait came, then the feedback.
    EXPECT_EQ(waitTitle, "自动获取反馈");
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
    // The single poll is the automatic one; nothing in this test presses the feedback button.
    EXPECT_EQ(desk_->FeedbackPolls(), 1);
    EXPECT_EQ(Flags(), "2/3/0");
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    EXPECT_EQ(view->Rows()->GetDeclareInfo(0)->GetStateText(), "申报成功,未扣款");
    EXPECT_TRUE(view->ColumnOperationVisible());
    EXPECT_GT(view->MainViewPosts(), postsBefore);
    // The behaviour log: one GBK entry of the network declaration.
    std::string bytes;
    ASSERT_TRUE(winsys::ReadFileBytes(LogFile(), bytes));
    // The file is GBK while the JSON parser expects UTF-8, so the bytes are converted first.
    // ordered_json keeps the keys in file order; the default json type sorts them, which would put
    // "djxh" ahead of "uuid" and break the check of the first key.
    const auto doc = nlohmann::ordered_json::parse(winsys::GbkToUtf8(bytes));
    ASSERT_EQ(doc["rzList"].size(), 1u);
    const auto& entry = doc["rzList"][0];
    EXPECT_EQ(entry.begin().key(), "uuid");
    EXPECT_EQ(entry["sjid"], "03250004");
    EXPECT_EQ(entry["gndm"], "SB_900");
    EXPECT_EQ(entry["gnmc"], "申报表报送");
    EXPECT_EQ(entry["gjz"], "03");
    // The success mark is the string "True", not a JSON boolean.
    EXPECT_EQ(entry["zt"], "True");
    EXPECT_EQ(entry["djxh"], "10113101000000000007");
    // Seven of the nine keys are named above; the count also catches a key added or dropped among
    // the others.
    EXPECT_EQ(entry.size(), 9u);
    // The raw bytes are searched for the GBK form of the name, which shows the encoding on disk
    // independently of the conversion done before parsing.
    EXPECT_NE(bytes.find(winsys::Utf8ToGbk("申报表报送")), std::string::npos);
}

// The wait offers no way to stop it but Escape, and however it closes the
// received report's feedback is fetched.
TEST_F(DeclareFeedbackView, TheAutomaticWaitClosedByEscapeStillFetchesTheFeedback) {
    SeedGenerated();
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    // Starting at -1 makes the later comparison with 0 fail if the dialog never appeared, instead
    // of passing because nothing was counted.
    int buttons = -1;
    OnModal("echodesk::Tfrm_AutoFeedback", [&buttons](QWidget* w) {
        buttons = 0;
        // Both Qt's own buttons and the framework's speed buttons are counted. isHidden() looks at
        // the widget's own state, whereas isVisible() would also be false for a button whose
        // parent is not shown yet.
        for (auto* b : w->findChildren<QAbstractButton*>()) buttons += b->isHidden() ? 0 : 1;
        for (auto* b : w->findChildren<viewfw::TITSSpeedButton*>()) buttons += b->isHidden() ? 0 : 1;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key at once and does not take ownership, so an event on the stack
        // is fine. QDialog answers Escape with a rejection, so this covers the result that the
        // other tests, closing with Accepted, do not.
        QApplication::sendEvent(w, &escape);
    });
    view->mniWLSBClick();
    EXPECT_EQ(buttons, 0) << "no button of its own";
    EXPECT_EQ(desk_->FeedbackPolls(), 1);
    EXPECT_EQ(Flags(), "2/3/0");
}

// A feedback that only changes the grid still says what came of it, and
// the wait before it shows the code the server received the report with.
TEST_F(DeclareFeedbackView, TheAutomaticWaitShowsTheReceiptCodeAndTheFeedbackSaysItsResult) {
    const struct {
        const char* code;
        const char* answer;   // the wait's line
    } cases[] = {{"0", "[0]你发送的申报表税局已接收成功，正在为你获取申报结果。"},
                 {"7001", "[7001]你发送的申报表税局已接收成功，正在为你获取申报结果。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Both passes share one database. Without emptying these tables, the second pass would
        // start with the report that the first one had already got accepted.
        for (const char* table : {"SBZB", "SBCB", "KJSDSBGB", "SBFSJLB"}) Exec(std::string("DELETE FROM ") + table);
        SeedGenerated();
        desk_->SetDeclareAnswer(c.code, "申报数据已接收，请稍后获取反馈。");
        auto* view = OpenDeclareView();
        ASSERT_TRUE(view);
        std::string answer;
        OnModal("echodesk::Tfrm_AutoFeedback", [&answer](QWidget* w) {
            // The label is found by its object name; if it is missing, answer stays empty and the
            // comparison below fails.
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("lblAnswer"))) answer = l->text().toStdString();
            static_cast<QDialog*>(w)->done(QDialog::Accepted);
        });
        (*ui)->ClearShown();
        view->mniWLSBClick();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Flags(), "2/3/0");
        // The messages are taken into one list so that begin, end and the failure print refer to
        // the same container.
        const auto shown = Shown();
        EXPECT_NE(std::find(shown.begin(), shown.end(),
                            std::string("message|获取反馈成功，申报结果如下：\r\n【扣缴所得税报告表】申报成功,未扣款")),
                  shown.end())
            << ::testing::PrintToString(shown);
        // Removing by value finds the view wherever it stands in the list, and it happens before
        // the delete so that no stale pointer stays behind.
        views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
        delete view;
    }
}

// Each action tells the clerk what came of it: a feedback asked again for
// an accepted report says there was nothing to fetch; "打印" shows the
// declaration information it made.
TEST_F(DeclareFeedbackView, FeedbackOnAnAcceptedReportAndPrintingEachSayWhatCameOfThem) {
    SeedGenerated();
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    OnModal("echodesk::Tfrm_AutoFeedback", [](QWidget* w) { static_cast<QDialog*>(w)->done(QDialog::Accepted); });
    view->mniWLSBClick();
    // An accepted report is the precondition of the rest, so the test stops here if the first
    // sending did not bring it about.
    ASSERT_EQ(Flags(), "2/3/0");
    (*ui)->ClearShown();
    view->mniWLFKClick();
    // The count is still the one poll made by the automatic feedback above; the manual request
    // adds none.
    EXPECT_EQ(desk_->FeedbackPolls(), 1) << "an accepted report asks the office nothing";
    bool told = false;
    for (const auto& s : Shown()) told = told || s.find("【扣缴所得税报告表】申报成功,未扣款，无需再次获取反馈。") != std::string::npos;
    EXPECT_TRUE(told) << ::testing::PrintToString(Shown());
    EXPECT_EQ(Flags(), "2/3/0");

    (*ui)->ClearShown();
    view->btnPrintClick();
    ASSERT_FALSE(Shown().empty());
    // rfind with position 0 can match only at the start, so this is a prefix test: the kind and
    // title are fixed, the text after them is not.
    EXPECT_EQ(Shown().back().rfind("result|打印|", 0), 0u) << Shown().back();
}

TEST_F(DeclareFeedbackView, ARefusedDeclarationIsShownWithoutTheWaitAndLeavesTheReportSendable) {
    SeedGenerated();
    desk_->SetDeclareAnswer("9001", "报表数据校验不通过");
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    bool waited = false;
    // The wait must not come; should it, it is answered so that the test ends.
    OnModal({.cls = "echodesk::Tfrm_AutoFeedback", .optional = true}, [&waited](QWidget* w) {
        waited = true;
        static_cast<QDialog*>(w)->done(QDialog::Accepted);
    });
    view->mniWLSBClick();
    // Pending events are processed first, so that a wait posted to the event loop rather than
    // opened directly would still be noticed.
    QApplication::processEvents();
    EXPECT_FALSE(waited);
    EXPECT_EQ(desk_->FeedbackPolls(), 0);
    bool told = false;
    for (const auto& s : Shown()) told = told || s.find("报表数据校验不通过") != std::string::npos;
    EXPECT_TRUE(told);
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    // A refusal must not lock the record: the clerk can correct the data and send the same report
    // again.
    EXPECT_TRUE(view->Rows()->GetDeclareInfo(0)->CanSend());
}

TEST_F(DeclareFeedbackView, NothingCheckedIsRefusedBeforeAnythingIsSent) {
    SeedGenerated();
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    // The single row comes checked, so it has to be unchecked to reach the case of an empty
    // selection.
    view->CheckRow(0, false);
    view->mniWLSBClick();
    EXPECT_EQ(desk_->DeclarationsReceived(), 0);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "message|请选择申报表。");
}

// The decision rests on the count and on the code inside the message. "[7001]" counts both behind
// the server's heading and alone; a count of 2 rules the wait out, while 0 does not, and "[9001]"
// gives no wait even for one report.
TEST(AutoFeedbackRules, SevenThousandAndOneWaitsOnlyForOneReport) {
    struct Case {
        int sent;
        const char* message;
        bool wait;
    } cases[] = {
        {1, "局端服务器处理结果如下：\r\n[7001]申报数据已接收，请稍后获取反馈。", true},
        {2, "局端服务器处理结果如下：\r\n[7001]申报数据已接收，请稍后获取反馈。", false},
        {1, "局端服务器处理结果如下：\r\n[9001]报表数据校验不通过", false},
        {0, "[7001]", true},
    };
    for (const auto& c : cases) EXPECT_EQ(echodesk::IsAutoFeedbackAnswer(c.sent, c.message), c.wait) << c.sent << c.message;
}

TEST(AutoFeedbackRules, AWaitOfZeroOrLessIsTheDefaultAndThePercentageCounts) {
    EXPECT_EQ(echodesk::AutoFeedbackSeconds(0), 30);
    EXPECT_EQ(echodesk::AutoFeedbackSeconds(-5), 30);
    EXPECT_EQ(echodesk::AutoFeedbackSeconds(12), 12);
    EXPECT_EQ(echodesk::AutoFeedbackPercent(0, 30), 0);
    EXPECT_EQ(echodesk::AutoFeedbackPercent(15, 30), 50);
    EXPECT_EQ(echodesk::AutoFeedbackPercent(30, 30), 100);
    // A total of 0 is replaced by the default of 30 here too, so 15 elapsed seconds give 15 of 30,
    // or 50 percent, and there is no division by zero.
    EXPECT_EQ(echodesk::AutoFeedbackPercent(15, 0), 50);
}

TEST_F(DeclareFeedbackView, TheWaitWithAConfiguredTimeOfZeroClosesAfterTheDefault) {
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "AutoFeedbackTime", "0");
    // The configuration is read again after the write so that the dialog built next sees the new
    // value.
    globalvars::GetSysConfig()->Init();
    echodesk::Tfrm_AutoFeedback dlg;
    // The real timer is stopped so that only the direct calls below move the count; the test then
    // neither takes half a minute nor depends on the clock.
    dlg.tmr1->stop();
    EXPECT_EQ(dlg.Total(), 30);
    int ticks = 0;
    // The limit of 100 ends the loop if the dialog never accepts; the exact tick count is checked
    // afterwards.
    while (dlg.result() != QDialog::Accepted && ticks < 100) {
        dlg.tmr1Timer();
        ++ticks;
        // The first tick stands for 0 elapsed seconds, so the sixteenth shows 15 of 30, which is
        // 50 percent.
        if (ticks == 16) {
            EXPECT_EQ(dlg.lbl3->text().toStdString(), "请稍后（50%）");
        }
    }
    // Counting from 0 to 30 inclusive takes 31 ticks: the last one shows 100 percent and closes
    // the dialog, so the full bar is reached before it goes.
    EXPECT_EQ(ticks, 31);
    EXPECT_EQ(dlg.lbl3->text().toStdString(), "请稍后（100%）");
    EXPECT_EQ(dlg.imgProcessInner->width(), dlg.imgProcessOuter->width());
}

TEST(DeclareRowTexts, NamesMonthsAndTheIncomeMonthCheck) {
    EXPECT_EQ(echodesk::ReportName("SB0639"), "上市公司派发股息红利报告表");
    // An unknown report code gives an empty name, not the code itself and not an error.
    EXPECT_EQ(echodesk::ReportName("SB9999"), "");
    EXPECT_EQ(echodesk::DeclareTypeText(3), "补录申报");
    EXPECT_EQ(echodesk::MonthText("202402"), "2024年02月");
}

TEST_F(DeclareFeedbackView, TheFeedbackTextIsCutAtTenCharacters) {
    auto record = globalvars::GetSBInfo()->NewDeclareInfos()->MakeDeclareInfo("SB0603", 0, 1, sheaftest::kMonth, "202403", "");
    // These two values are the accepted state that appears as "2/3" in Flags().
    record->SetSBBZ(2);
    record->SetSBFKBZ(3);
    record->SetSBFKXX("一二三四五六七八九十");
    // The dots are added even when nothing is cut, as with exactly ten characters here. The limit
    // counts characters, not bytes: each of these takes three bytes in UTF-8, so a cut after ten
    // bytes would fall inside the fourth.
    EXPECT_EQ(echodesk::FeedbackCellText(record.get()), "一二三四五六七八九十...");
    record->SetSBFKXX("一二三四五六七八九十甲");
    // The eleventh character is dropped, so the result equals that of the ten-character text.
    EXPECT_EQ(echodesk::FeedbackCellText(record.get()), "一二三四五六七八九十...");
    record->SetKKFKXX("扣款成功");
    // Once the KKFKXX text is set it takes precedence over the SBFKXX text, which is still stored;
    // a text shorter than the limit gets the dots too.
    EXPECT_EQ(echodesk::FeedbackCellText(record.get()), "扣款成功...");
    // While the declaration is processed the text says so.
    record->SetKKFKXX("");
    record->SetSBFKBZ(5);
    // The SBFKXX text still holds its eleven characters, so this shows that the value 5 overrides
    // a stored text. KKFKXX was emptied first because it took precedence above.
    EXPECT_EQ(echodesk::FeedbackCellText(record.get()), "申报处理中...");
    EXPECT_TRUE(echodesk::ShowsFeedback(record.get()));
}

TEST(DeclareRowTexts, ACountdownRunsOnlyAfterARecentFeedback) {
    // The current time is passed in as a number of days, the date as the whole part and noon as
    // .5, so the results do not depend on when the test runs.
    const double now = svcbase::EncodeDate(2024, 3, 10) + svcbase::EncodeTime(12, 0, 0);
    // 60 of the 120 seconds have passed, so 60 remain.
    EXPECT_EQ(echodesk::CountdownSeconds("2024-03-10 11:59:00", 120, now), 60);
    // 600 seconds have passed, more than the 120 allowed; the result stops at 0 and does not
    // become -480.
    EXPECT_EQ(echodesk::CountdownSeconds("2024-03-10 11:50:00", 120, now), 0);
    // A last time in the future gives none.
    EXPECT_EQ(echodesk::CountdownSeconds("2024-03-11 12:00:00", 120, now), 0);
    // An empty time means there was no earlier feedback, hence nothing to wait for.
    EXPECT_EQ(echodesk::CountdownSeconds("", 120, now), 0);
}

}  // namespace

namespace {

// Fixture for declarations exchanged as files instead of over the network. The tests queue the
// path that the file dialog would return before they trigger the action that asks for it.
class MediumDeclaration : public echotest::EchodeskFixture {};

TEST_F(MediumDeclaration, AnExportedFileIsSentAgainOrVoidedAfterTheClerksConfirmation) {
    SeedGenerated();
    auto* view = Open<echodesk::TFrmDeclareFeedback>(echodesk::ShowDeclareAndFeedbackView, "103-02-00-00-00");
    ASSERT_TRUE(view);
    // The null check has to come before this wait, since the lambda dereferences the view.
    WaitFor([view] { return !view->tmrCreateData->isActive(); });
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    const std::string file = dir.file("declare.zip");
    (*ui)->QueueText(file);
    view->mniJZSBClick();
    EXPECT_TRUE(winsys::FileExists(file));
    // The export writes a file and sends nothing: the server count stays 0, and only the first
    // flag moves, from 1 to 2.
    EXPECT_EQ(desk_->DeclarationsReceived(), 0);
    EXPECT_EQ(Flags(), "2/0/0");
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    auto row = view->Rows()->GetDeclareInfo(0);
    EXPECT_EQ(row->GetStateText(), "已导出");
    // An exported report waits for its feedback but is not locked; it may still be sent.
    EXPECT_TRUE(row->CanSend());
    ASSERT_TRUE(view->CanVoid(row.get()));
    // Cancelled: nothing changes.
    (*ui)->QueueAnswer(svc::kAnswerCancel);
    view->VoidRow(row.get());
    EXPECT_EQ(Flags(), "2/0/0");
    // Confirmed: the export is taken back.
    (*ui)->QueueAnswer(svc::kAnswerOK);
    // The record is fetched from the list again instead of reusing the pointer from before the
    // cancelled attempt.
    view->VoidRow(view->Rows()->GetDeclareInfo(0).get());
    // Voiding restores the flags the report had before its export, so it counts as unsent again.
    EXPECT_EQ(Flags(), "1/0/0");
    EXPECT_EQ(Shown().back(), "message|作废成功。");
}

// The grid's hand and clicks: only the report name's link (its first 30
// pixels of the row's height) and the operation column's void picture are
// hot; the rest of those cells and the other columns are not.
TEST_F(MediumDeclaration, OnlyTheReportLinkAndTheVoidPictureAreHotInTheGrid) {
    SeedGenerated();
    auto* view = Open<echodesk::TFrmDeclareFeedback>(echodesk::ShowDeclareAndFeedbackView, "103-02-00-00-00");
    ASSERT_TRUE(view);
    WaitFor([view] { return !view->tmrCreateData->isActive(); });
    (*ui)->QueueText(dir.file("declare.zip"));
    // The export gives the row something to void. Without it the operation column would be hidden
    // and there would be no picture to hit.
    view->mniJZSBClick();
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    ASSERT_TRUE(view->ColumnOperationVisible());
    auto* grid = view->VSTSBFKGrid;
    auto* node = grid->GetFirst();
    ASSERT_NE(node, nullptr);
    using Zone = echodesk::TFrmDeclareFeedback::THotZone;
    // The points are derived from the cells' actual rectangles, so the test does not depend on
    // column widths or on the grid's scroll position.
    const QRect name = grid->CellRect(node, echodesk::colName), op = grid->CellRect(node, echodesk::colOperation),
                count = grid->CellRect(node, echodesk::colNSRS);
    ASSERT_FALSE(name.isEmpty());
    ASSERT_FALSE(op.isEmpty());
    // The points come in pairs that differ in one direction only. 15 pixels down lies within the
    // link's 30 and 33 lies below it; 2 pixels from the left is margin where 20 is text; the last
    // operation point keeps the picture's height and moves sideways out of it.
    const struct {
        QPoint at;
        Zone zone;
        const char* what;
    } cases[] = {
        {QPoint(name.left() + 20, name.top() + 15), Zone::ReportLink, "the report name"},
        {QPoint(name.left() + 2, name.top() + 15), Zone::None, "the name cell's left margin"},
        {QPoint(name.left() + 20, name.top() + 33), Zone::None, "below the link"},
        {op.center(), Zone::VoidPicture, "the void picture"},
        {QPoint(op.left() + 2, op.center().y()), Zone::None, "the operation cell beside the picture"},
        {count.center(), Zone::None, "the taxpayer count"},
    };
    for (const auto& c : cases) EXPECT_EQ(view->HotZoneAt(c.at), c.zone) << c.what;
}

// After a medium declaration the clerk imports the office's feedback file
// through "介质反馈": a file of another month is refused and says so; the
// month's own file makes the report accepted.
TEST_F(MediumDeclaration, TheOfficesFeedbackFileIsImportedThroughItsMenuAndOnlyForItsOwnMonth) {
    SeedGenerated();
    auto* view = Open<echodesk::TFrmDeclareFeedback>(echodesk::ShowDeclareAndFeedbackView, "103-02-00-00-00");
    ASSERT_TRUE(view);
    WaitFor([view] { return !view->tmrCreateData->isActive(); });
    (*ui)->ClearShown();
    // With no exported report the import is refused at once; no path has been queued yet, so the
    // action must not get as far as needing one.
    view->mniJZFKClick();
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "message|没有已导出等待反馈的申报表，不需要导入反馈文件。");

    (*ui)->QueueText(dir.file("declare.zip"));
    view->mniJZSBClick();
    ASSERT_EQ(Flags(), "2/0/0");
    // Builds an office feedback file: a zip whose SB_HEAD.xml carries result code 0, the company's
    // code, the month and the report code. Only the month differs between the two files used here,
    // so the refusal of the first can come from nothing else.
    auto feedbackFile = [this](const std::string& name, const std::string& month) {
        const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SB_HEAD><GGCW><GGCWDM>0</GGCWDM>"
                                 "<GGCWXX>申报成功</GGCWXX></GGCW><KJYWRBM>" + std::string(sheaftest::kCompanyCode) +
                                 "</KJYWRBM><SDYF>" + month + "</SDYF><BBLB>SB0603</BBLB></SB_HEAD>";
        const std::string file = dir.file(name);
        // The stream is a temporary destroyed at the end of this statement, so the file is flushed
        // and closed before its path is handed to the view.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << taxfake::MakeZip({{"SB_HEAD.xml", head}});
        return file;
    };
    // Looks through all messages shown since the last ClearShown(), so the test does not depend on
    // which of them comes last.
    auto said = [this](const std::string& part) {
        for (const auto& s : Shown())
            if (s.find(part) != std::string::npos) return true;
        return false;
    };
    (*ui)->ClearShown();
    (*ui)->QueueText(feedbackFile("fk_other.zip", "202312"));
    view->mniJZFKClick();
    EXPECT_EQ(Flags(), "2/0/0") << "another month's file leaves the report waiting";
    EXPECT_TRUE(said("没有等待该反馈文件的申报表")) << ::testing::PrintToString(Shown());

    (*ui)->ClearShown();
    (*ui)->QueueText(feedbackFile("fk.zip", sheaftest::kMonth));
    view->mniJZFKClick();
    // The imported file leads to the same flags and state text as feedback fetched over the
    // network.
    EXPECT_EQ(Flags(), "2/3/0");
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    EXPECT_EQ(view->Rows()->GetDeclareInfo(0)->GetStateText(), "申报成功,未扣款");
    EXPECT_TRUE(said("message|反馈文件已导入，申报结果如下：\r\n【扣缴所得税报告表】申报成功,未扣款"))
        << ::testing::PrintToString(Shown());
}

// The export changes only the grid's state: the clerk is told which file
// was written, and where.
TEST_F(MediumDeclaration, AnExportSaysWhichFileWasWrittenAndWhere) {
    SeedGenerated();
    auto* view = Open<echodesk::TFrmDeclareFeedback>(echodesk::ShowDeclareAndFeedbackView, "103-02-00-00-00");
    ASSERT_TRUE(view);
    WaitFor([view] { return !view->tmrCreateData->isActive(); });
    const std::string file = dir.file("declare.zip");
    (*ui)->QueueText(file);
    (*ui)->ClearShown();
    view->mniJZSBClick();
    // The path was queued before ClearShown(), which empties the recorded messages only; the
    // file's existence shows that the queued choice was still used.
    ASSERT_TRUE(winsys::FileExists(file));
    EXPECT_EQ(Flags(), "2/0/0");
    const auto shown = Shown();
    // The message must match as a whole, naming both the report and the full path.
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        "message|申报文件已导出：\r\n【扣缴所得税报告表】" + file),
              shown.end())
        << ::testing::PrintToString(shown);
}

TEST_F(MediumDeclaration, ACancelledFileChoiceSendsNothing) {
    SeedGenerated();
    auto* view = Open<echodesk::TFrmDeclareFeedback>(echodesk::ShowDeclareAndFeedbackView, "103-02-00-00-00");
    ASSERT_TRUE(view);
    WaitFor([view] { return !view->tmrCreateData->isActive(); });
    // No path is queued, so the file choice comes back empty, which counts as cancelling. The
    // flags below keep their first value of 1, where an export would have made it 2.
    view->mniJZSBClick();
    EXPECT_EQ(Flags(), "1/0/0");
}

}  // namespace

namespace {

// Fixture for sending more than one report at a time, where the automatic feedback does not apply.
class TwoReports : public echotest::EchodeskFixture {};

TEST_F(TwoReports, SevenThousandAndOneForTwoReportsFetchesNoFeedbackOnItsOwn) {
    SeedGenerated("SB0603");
    // The second report needs a different report code and an identifier of its own to stand beside
    // the first as a separate row.
    SeedGenerated("SB0611", "SB0611_91310000MA1TEST07_20240229000000000_0_01");
    auto* view = Open<echodesk::TFrmDeclareFeedback>(echodesk::ShowDeclareAndFeedbackView, "103-02-00-00-00");
    ASSERT_TRUE(view);
    WaitFor([view] { return !view->tmrCreateData->isActive(); });
    if (view->Rows()->GetCount() < 2) GTEST_SKIP() << "the report fill mode lists the withholding report alone";
    // Both rows are checked explicitly, so the test does not rely on what is checked when a list
    // of several reports opens.
    view->CheckRow(0, true);
    view->CheckRow(1, true);
    bool waited = false;
    // The wait must not come; should it, it is answered so that the test ends.
    OnModal({.cls = "echodesk::Tfrm_AutoFeedback", .optional = true}, [&waited](QWidget* w) {
        waited = true;
        static_cast<QDialog*>(w)->done(QDialog::Accepted);
    });
    view->mniWLSBClick();
    QApplication::processEvents();
    // Each report goes out as a declaration of its own, so two checked rows make two at the
    // server.
    EXPECT_EQ(desk_->DeclarationsReceived(), 2);
    EXPECT_FALSE(waited);
    EXPECT_EQ(desk_->FeedbackPolls(), 0);
}

// The drop-downs of 发送申报 and 获取反馈 show a frame line around their
// white face, so they stand out from the white view under them.
TEST_F(DeclareFeedbackView, TheSendAndFeedbackDropDownsHaveAFrame) {
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    for (QMenu* menu : {view->pmFSSB, view->pmHQFK}) {
        // value(0) gives null for a menu without actions, so the trace falls back to an empty
        // string instead of dereferencing it.
        SCOPED_TRACE(menu->actions().value(0) ? menu->actions().value(0)->text().toStdString() : std::string());
        menu->popup(view->mapToGlobal(QPoint(20, 20)));
        // popup() returns at once, unlike exec(), so the menu must be visible and laid out before
        // its picture is taken.
        ASSERT_TRUE(WaitFor([menu] { return menu->isVisible() && menu->width() > 20; }));
        const QImage face = menu->grab().toImage();
        // A pixel counts as frame when all three channels are below 200; the white face, at 255
        // each, never does.
        auto grey = [](QRgb c) { return qRed(c) < 200 && qGreen(c) < 200 && qBlue(c) < 200; };
        // The edges are sampled at their middle, away from the corners, where a frame may be drawn
        // differently.
        const int midX = face.width() / 2, midY = face.height() / 2;
        EXPECT_TRUE(grey(face.pixel(midX, 0))) << "top edge " << std::hex << face.pixel(midX, 0);
        EXPECT_TRUE(grey(face.pixel(midX, face.height() - 1))) << "bottom edge";
        EXPECT_TRUE(grey(face.pixel(0, midY))) << "left edge";
        EXPECT_TRUE(grey(face.pixel(face.width() - 1, midY))) << "right edge";
        // This point lies a few pixels inside the top right corner, past the frame line. The mask
        // drops the alpha byte of QRgb, so only the colour is compared.
        EXPECT_EQ(face.pixel(face.width() - 4, 3) & 0xFFFFFF, 0xFFFFFFu) << "the white face";
        // The menu is closed before the next one opens, so that two popups are never up together.
        menu->hide();
    }
}

}  // namespace
