// The declaration view against a tax server that answers late: the window
// keeps running (a timer on its thread keeps firing) while a send and its
// feedback wait, each wait shows itself with "取消", a cancel leaves the
// record as the stored state says, presses of "发送申报" during the wait
// send nothing more, and the automatic feedback wait can be cancelled.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "platform/hostui/wait_dialog.h"
#include "platform/winsys/waiting.h"
#include "subapp/views/echodesk/declare_tips.h"
#include "subapp/views/echodesk/frm_declare_feedback.h"
#include "subapp/views/echodesk/tests/echodesk_fixture.h"

namespace {

using echotest::OnModal;

// How late the slow server answers; long beside a timer's 20 ms, short
// enough for the test.
constexpr int kSlowMs = 2500;

void Click(QWidget* w) {
    ASSERT_TRUE(w);
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The longest gap between two ticks of a 20-ms timer on the window's thread.
struct TickWatch {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    TickWatch() {
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        timer.start(20);
    }
};

class SlowServer : public echotest::EchodeskFixture {
protected:
    void SetUp() override {
        EchodeskFixture::SetUp();
        if (HasFatalFailure()) return;
        // The shipped entry's time-out: the server's delay, not the time-out,
        // decides when it answers.
        const std::string code = globalvars::GetSubAppInfo()->GetCode();
        (*platform)->SetAnswer("GetAcceptServerAddress:" + code, "http://127.0.0.1|" + server_->Path() + "|" +
                                                                      std::to_string(server_->Port()) + "|60");
        // What the program's start installs.
        hostui::InstallWaitRunner();
    }
    void TearDown() override {
        winsys::SetWaitRunner({});
        EchodeskFixture::TearDown();
    }
    echodesk::TFrmDeclareFeedback* OpenDeclareView() {
        auto* view = Open<echodesk::TFrmDeclareFeedback>(echodesk::ShowDeclareAndFeedbackView, "103-02-00-00-00");
        if (view) echotest::WaitFor([view] { return !view->tmrCreateData->isActive(); });
        return view;
    }
    // The clerk's "发送申报" and, where it drops its menu, "网络申报".
    static void PressSend(echodesk::TFrmDeclareFeedback* view) {
        Click(view->btnFSSBWL);
        if (view->pmFSSB->isVisible()) {
            view->pmFSSB->hide();
            view->mniWLSB->trigger();
        }
    }
    static void PressFeedback(echodesk::TFrmDeclareFeedback* view) {
        // The clerk waits out the count-down after a sending; its timer is
        // run here to its end.
        for (int i = 0; i < 10000 && !view->btnHQFK->isEnabled(); ++i) view->tmrSBFKTimer();
        Click(view->btnHQFK);
        if (view->pmHQFK->isVisible()) {
            view->pmHQFK->hide();
            view->mniWLFK->trigger();
        }
    }
    bool ShownContains(const std::string& text) {
        for (const auto& s : Shown())
            if (s.find(text) != std::string::npos) return true;
        ADD_FAILURE() << "shown: " << ::testing::PrintToString(Shown());
        return false;
    }
};

TEST_F(SlowServer, TheWindowRunsThroughALateSendAndItsFeedbackAndEachWaitOffersACancel) {
    SeedGenerated();
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    server_->SetAnswerDelayMs(kSlowMs);
    std::vector<std::string> waits;
    auto seeWait = [&waits](hostui::TWaitDialog* d) {
        waits.push_back(d->labelText().toStdString());
        auto* cancel = d->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        EXPECT_TRUE(cancel && cancel->isVisible() && cancel->text() == QStringLiteral("取消"));
    };
    OnModal<hostui::TWaitDialog>(seeWait);
    OnModal("echodesk::Tfrm_AutoFeedback", [](QWidget* w) { static_cast<QDialog*>(w)->done(QDialog::Accepted); });
    OnModal<hostui::TWaitDialog>(seeWait);
    TickWatch watch;
    PressSend(view);
    EXPECT_EQ(waits.size(), 2u);
    // A window frozen by an exchange shows one gap as long as the server's delay.
    EXPECT_LT(watch.longest, kSlowMs / 2) << "the window stood still";
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
    EXPECT_EQ(desk_->FeedbackPolls(), 1);
    EXPECT_EQ(Flags(), "2/3/0");
}

TEST_F(SlowServer, ACancelledSendStaysPendingAndPressesDuringTheWaitSendNothingMore) {
    SeedGenerated();
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    // The figure the clerk met: an answer after 20 s.
    server_->SetAnswerDelayMs(20000);
    bool autoWait = false;
    OnModal({.cls = "echodesk::Tfrm_AutoFeedback", .optional = true}, [&autoWait](QWidget* w) {
        autoWait = true;
        static_cast<QDialog*>(w)->done(QDialog::Accepted);
    });
    QElapsedTimer sinceCancel;
    OnModal<hostui::TWaitDialog>([&](hostui::TWaitDialog* d) {
        PressSend(view);
        PressSend(view);
        sinceCancel.start();
        Click(d->findChild<QPushButton*>(QStringLiteral("btnCancel")));
    });
    PressSend(view);
    EXPECT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 5000);
    EXPECT_FALSE(autoWait);
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
    // Sent, its answer unknown: pending until its feedback is asked for.
    EXPECT_EQ(Flags(), "2/0/0");
    EXPECT_TRUE(ShownContains("已取消与税务局受理服务器的通信。"));
    EXPECT_TRUE(ShownContains("点击【获取反馈】按钮"));
    // The clerk's own cancel is named a cancel, not the network's fault.
    for (const auto& s : Shown()) EXPECT_EQ(s.find("当前网络不稳定"), std::string::npos) << s;
    // The office had taken it: the feedback, once asked, finds it.
    server_->SetAnswerDelayMs(0);
    PressFeedback(view);
    EXPECT_EQ(Flags(), "2/3/0");
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
}

TEST_F(SlowServer, TheAutomaticFeedbackWaitFetchesHoweverItClosesAndALateFeedbackCanBeCancelledAndChangeNothing) {
    SeedGenerated();
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    // The wait has no cancel of its own; Escape ends it early and the
    // feedback is asked all the same, here of a server that has become slow.
    OnModal("echodesk::Tfrm_AutoFeedback", [this](QWidget* w) {
        EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("btnCancel")), nullptr);
        server_->SetAnswerDelayMs(20000);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &escape);
    });
    // That feedback, cancelled while the server is slow, changes nothing.
    QElapsedTimer sinceCancel;
    OnModal<hostui::TWaitDialog>([&](hostui::TWaitDialog* d) {
        sinceCancel.start();
        Click(d->findChild<QPushButton*>(QStringLiteral("btnCancel")));
    });
    PressSend(view);
    EXPECT_TRUE(sinceCancel.isValid()) << "the feedback was asked after the wait";
    EXPECT_LT(sinceCancel.elapsed(), 5000);
    EXPECT_EQ(Flags(), "2/1/0");
    EXPECT_TRUE(ShownContains("获取申报反馈失败"));
    for (const auto& shown : Shown()) EXPECT_EQ(shown.find("已取消自动获取反馈"), std::string::npos) << shown;
}

}  // namespace
