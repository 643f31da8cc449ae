// The window's side of waiting work: the work runs on a worker while the
// window's timers go on firing, the dialog with "取消" comes after its delay,
// a cancel reaches the work at once, clicks on the program's windows meanwhile
// go nowhere, and a failure of the work reaches the caller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/hostui/wait_dialog.h"
#include "platform/testkit/qt_modal.h"
#include "platform/winsys/waiting.h"

namespace {

void Click(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Sleeps until the time is up or the cancel comes.
void Sleep(const std::atomic<bool>& cancelled, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cancelled && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The longest gap between two ticks of a 20-ms timer on the window's thread.
struct TickWatch {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    int ticks = 0;
    TickWatch() {
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
            ++ticks;
        });
        timer.start(20);
    }
};

TEST(WaitDialog, TheWorkRunsOffTheWindowThreadWhoseTimersKeepFiringAndTheDialogOffersACancel) {
    bool sawDialog = false;
    QString cancelText;
    testkit::OnModal<hostui::TWaitDialog>([&](hostui::TWaitDialog* d) {
        sawDialog = true;
        EXPECT_TRUE(d->labelText().contains(QStringLiteral("正在与服务器交换数据")));
        if (auto* b = d->findChild<QPushButton*>(QStringLiteral("btnCancel"))) cancelText = b->text();
    });
    TickWatch watch;
    std::thread::id worker;
    const bool cancelled = hostui::RunWithWaitDialog("正在与服务器交换数据，请稍候……", [&](const std::atomic<bool>& c) {
        worker = std::this_thread::get_id();
        Sleep(c, 1500);
    });
    EXPECT_FALSE(cancelled);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(cancelText.toStdString(), "取消");
    // A window frozen by the work would show one gap of its whole length.
    EXPECT_GE(watch.ticks, 10);
    EXPECT_LT(watch.longest, 1000);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(WaitDialog, QuickWorkShowsNoDialog) {
    bool sawDialog = false;
    testkit::OnModal<hostui::TWaitDialog>([&](hostui::TWaitDialog*) { sawDialog = true; }, {.optional = true});
    hostui::RunWithWaitDialog("x", [](const std::atomic<bool>&) {}, 2000);
    QApplication::processEvents();
    EXPECT_FALSE(sawDialog);
}

TEST(WaitDialog, ACancelReachesTheWorkAtOnceAndIsAnswered) {
    struct Case {
        const char* how;
        std::function<void(hostui::TWaitDialog*)> act;
    } cases[] = {
        {"button", [](hostui::TWaitDialog* d) { Click(d->findChild<QPushButton*>(QStringLiteral("btnCancel"))); }},
        {"escape",
         [](hostui::TWaitDialog* d) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d, &key);
         }},
        {"close box", [](hostui::TWaitDialog* d) { d->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QElapsedTimer since;
        testkit::OnModal<hostui::TWaitDialog>([&](hostui::TWaitDialog* d) {
            since.start();
            c.act(d);
            // The dialog stays until the work has ended.
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(d->labelText().contains(QStringLiteral("正在取消")));
        });
        bool sawCancel = false;
        const bool cancelled = hostui::RunWithWaitDialog("等待", [&](const std::atomic<bool>& cancel) {
            Sleep(cancel, 20000);
            sawCancel = cancel;
        }, 100);
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(sawCancel);
        EXPECT_LT(since.elapsed(), 3000);
    }
}

TEST(WaitDialog, ClicksOnTheProgramsWindowsGoNowhereWhileTheWorkRuns) {
    QWidget window;
    auto* send = new QPushButton(QStringLiteral("发送申报"), &window);
    send->resize(80, 30);
    window.show();
    int presses = 0;
    QObject::connect(send, &QPushButton::clicked, [&] { ++presses; });
    Click(send);
    ASSERT_EQ(presses, 1);
    // Before the dialog shows and while it is up.
    testkit::When("the work to run", [] { return true; }, [&] { Click(send); }, [] {});
    testkit::OnModal<hostui::TWaitDialog>([&](hostui::TWaitDialog*) { Click(send); });
    hostui::RunWithWaitDialog("等待", [](const std::atomic<bool>& c) { Sleep(c, 1000); }, 300);
    EXPECT_EQ(presses, 1);
    Click(send);
    EXPECT_EQ(presses, 2);
}

TEST(WaitDialog, AFailureOfTheWorkReachesTheCaller) {
    EXPECT_THROW(hostui::RunWithWaitDialog("x", [](const std::atomic<bool>&) { throw std::runtime_error("bad"); }),
                 std::runtime_error);
}

TEST(WaitDialog, TheInstalledRunnerServesWaitingWorkAndAWorkerThreadWaitsPlainly) {
    hostui::InstallWaitRunner(100);
    std::thread::id ranOn;
    winsys::RunWaiting("x", [&](const std::atomic<bool>&) { ranOn = std::this_thread::get_id(); });
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // Work started on another thread runs there, with no window to keep alive.
    std::thread other([&] {
        winsys::RunWaiting("x", [&](const std::atomic<bool>&) { ranOn = std::this_thread::get_id(); });
        EXPECT_EQ(ranOn, std::this_thread::get_id());
    });
    other.join();
    winsys::SetWaitRunner({});
    winsys::RunWaiting("x", [&](const std::atomic<bool>&) { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
