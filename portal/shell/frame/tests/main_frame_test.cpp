// The bare main window: its caption and size, copy-data 1365 from another
// thread bringing a minimised window forward, the factory that can replace
// it, and a close that runs the program's close sequence exactly once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/testkit/scratch.h"
#include "platform/winsys/copydata_ipc.h"
#include "platform/winsys/paths.h"
#include "portal/shell/frame/bare_main_frame.h"
#include "portal/shell/frame/main_frame.h"

namespace {

using harrowport::TMainFrameHooks;

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override { winsys::SetInstallRoot(dir_.str() + "/"); }
    void TearDown() override { harrowport::SetMainFrameFactory({}); }

    // Sends the copy-data from a worker while this (GUI) thread runs its
    // event loop, as a second start's request arrives.
    // Over the published socket (as from another process) when viaSocket.
    winsys::LRESULT SendFromWorker(winsys::HWND target, uintptr_t code, bool viaSocket = false) {
        std::atomic<bool> done{false};
        winsys::LRESULT answer = 99;
        std::thread worker([&] {
            const std::string_view bytes("\0", 1);
            answer = viaSocket ? winsys::SendCopyDataToProcess(target, 0, code, bytes, 5000)
                               : winsys::SendCopyData(target, 0, code, bytes);
            done = true;
        });
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < limit) QApplication::processEvents(QEventLoop::AllEvents, 20);
        worker.join();
        QApplication::processEvents();
        return answer;
    }

    testkit::ScratchDir dir_;
};

TEST_F(MainFrameTest, BareWindowHasThePortalTitleAndItsSize) {
    auto frame = harrowport::CreateMainFrame({});
    ASSERT_NE(frame, nullptr);
    auto* widget = static_cast<QMainWindow*>(frame->NativeWidget());
    EXPECT_EQ(frame->Caption(), "Mirova");
    EXPECT_EQ(widget->windowTitle(), QString("Mirova"));
    EXPECT_FALSE(frame->IsMainFrameVisible()) << "hidden until the framework shows it";
    frame->ShowMainFrame();
    EXPECT_TRUE(frame->IsMainFrameVisible());
    EXPECT_EQ(widget->size(), QSize(harrowport::kBareWidth, harrowport::kBareHeight));
    EXPECT_EQ(frame->Width(), harrowport::kBareWidth);
    EXPECT_EQ(harrowport::GetMainFrame(), frame.get());
    EXPECT_EQ(winsys::GetWindowClassName(frame->Handle()), harrowport::kMainFrameClassName);

    // The status text sits in a label inside the window's bottom edge.
    frame->SetAppStatusBarText("当前操作企业：甲");
    auto* label = widget->findChild<QLabel*>("lblAppStatusBar");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString("当前操作企业：甲"));
    const QRect inWindow(label->mapTo(widget, QPoint(0, 0)), label->size());
    EXPECT_TRUE(widget->rect().contains(inWindow)) << "label inside the window";
    EXPECT_GT(inWindow.top(), widget->height() / 2) << "label in the bottom bar";
    frame.reset();
    EXPECT_EQ(harrowport::GetMainFrame(), nullptr);
}

TEST_F(MainFrameTest, CopyData1365FromASecondStartBringsTheWindowForward) {
    auto frame = harrowport::CreateMainFrame({});
    auto* widget = static_cast<QMainWindow*>(frame->NativeWidget());
    frame->ShowMainFrame();
    widget->showMinimized();
    winsys::SetIconic(frame->Handle(), true);
    QApplication::processEvents();
    ASSERT_TRUE(widget->isMinimized());

    EXPECT_EQ(SendFromWorker(frame->Handle(), 1366), -1) << "other codes are not done";
    EXPECT_TRUE(widget->isMinimized());

    EXPECT_EQ(SendFromWorker(frame->Handle(), harrowport::kCopyDataBringToFront), 0);
    EXPECT_FALSE(widget->isMinimized());
    EXPECT_TRUE(widget->isVisible());
    EXPECT_FALSE(winsys::IsIconic(frame->Handle()));
    EXPECT_EQ(winsys::GetForegroundWindow(), frame->Handle());
}

TEST_F(MainFrameTest, PublishedWindowAnswersASecondStartOverItsSocket) {
    auto frame = harrowport::CreateMainFrame({});
    auto* widget = static_cast<QMainWindow*>(frame->NativeWidget());
    frame->ShowMainFrame();
    EXPECT_EQ(winsys::FindPublishedWindow(harrowport::kMainFrameClassName, "Mirova"), frame->Handle());
    widget->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(SendFromWorker(frame->Handle(), harrowport::kCopyDataBringToFront, true), 0);
    EXPECT_FALSE(widget->isMinimized());
}

TEST_F(MainFrameTest, ClosingRunsTheCloseSequenceOnce) {
    int closes = 0;
    bool allow = false;
    TMainFrameHooks hooks;
    hooks.closeQuery = [&] { return allow; };
    hooks.onClose = [&] { ++closes; };
    auto frame = harrowport::CreateMainFrame(hooks);
    frame->ShowMainFrame();

    EXPECT_FALSE(frame->CloseMainFrame(false)) << "the close question said no";
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(frame->IsClosed());

    allow = true;
    EXPECT_TRUE(frame->CloseMainFrame(false));
    EXPECT_TRUE(frame->CloseMainFrame(false));
    winsys::SendMessage(frame->Handle(), winsys::WM_CLOSE, 0, 0);
    static_cast<QWidget*>(frame->NativeWidget())->close();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(frame->IsClosed());
    EXPECT_FALSE(frame->IsMainFrameVisible());
}

TEST_F(MainFrameTest, QuietCloseSkipsTheQuestionButRunsTheSequence) {
    int closes = 0, asked = 0;
    TMainFrameHooks hooks;
    hooks.closeQuery = [&] { ++asked; return false; };
    hooks.onClose = [&] { ++closes; };
    auto frame = harrowport::CreateMainFrame(hooks);
    frame->ShowMainFrame();
    EXPECT_TRUE(frame->CloseMainFrame(true));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(MainFrameTest, FactoryReplacesTheBareWindowAndResetRestoresIt) {
    int made = 0;
    harrowport::SetMainFrameFactory([&](const TMainFrameHooks& hooks) {
        ++made;
        auto w = harrowport::CreateBareMainFrame(hooks);
        static_cast<QWidget*>(w->NativeWidget())->setWindowTitle("replaced");
        return w;
    });
    auto first = harrowport::CreateMainFrame({});
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first->Caption(), "replaced");
    harrowport::SetMainFrameFactory({});
    auto second = harrowport::CreateMainFrame({});
    EXPECT_EQ(made, 1);
    EXPECT_EQ(second->Caption(), "Mirova");
}

}  // namespace
