// Tests of window handles and messages: handlers run on the owning thread,
// SendMessage waits for the answer, PostMessage waits for a pump, FindWindow,
// copy-data in process and from another process over the published socket.
#include "platform/winsys/window.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <set>
#include <thread>

#include "platform/testkit/scratch.h"
#include "platform/winsys/copydata_ipc.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/tests/child_process_util.h"

using namespace winsys;

namespace {

// A thread that owns one window and pumps until told to stop.
class WindowThread {
public:
    explicit WindowThread(WindowProc proc) {
        std::promise<HWND> made;
        auto f = made.get_future();
        t_ = std::thread([this, proc, &made] {
            HWND h = CreateWindowHandle("TWorker", "worker", proc);
            made.set_value(h);
            while (!stop_) WaitAndPumpMessages(5);
            DestroyWindowHandle(h);
        });
        hwnd = f.get();
    }
    ~WindowThread() {
        stop_ = true;
        t_.join();
    }
    HWND hwnd = 0;

private:
    std::atomic<bool> stop_{false};
    std::thread t_;
};

TEST(WindowTest, RegistryKeepsClassTitleAndFindsIgnoringCase) {
    HWND a = CreateWindowHandle("Tfrm_MainFrame", "主窗口", nullptr);
    HWND b = CreateWindowHandle("TOther", "Second", nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_LE(a, 0x7FFFFFFFu) << "handles travel in 32-bit fields";
    EXPECT_EQ(HandleProcessId(a), ::getpid());
    EXPECT_EQ(FindWindow("TFRM_MAINFRAME", ""), a);
    EXPECT_EQ(FindWindow("", "second"), b);
    EXPECT_EQ(FindWindow("TOther", "主窗口"), 0u);
    EXPECT_TRUE(SetWindowTitle(b, "Renamed"));
    EXPECT_EQ(GetWindowTitle(b), "Renamed");
    EXPECT_EQ(GetWindowClassName(a), "Tfrm_MainFrame");
    EXPECT_TRUE(DestroyWindowHandle(a));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(a, WM_USER, 0, 0));
    DestroyWindowHandle(b);
}

TEST(WindowTest, HandlesStayUniqueWhenTheCounterFolderChanges) {
    testkit::ScratchDir a, b;
    ::setenv("CORVANE_RUNTIME_DIR", a.file("rt").c_str(), 1);
    std::vector<HWND> made;
    for (int i = 0; i < 1100; ++i) made.push_back(CreateWindowHandle("TMany", "", nullptr));
    ::setenv("CORVANE_RUNTIME_DIR", b.file("rt").c_str(), 1);  // its counter starts afresh
    for (int i = 0; i < 1100; ++i) made.push_back(CreateWindowHandle("TMany", "", nullptr));
    ::unsetenv("CORVANE_RUNTIME_DIR");
    std::set<HWND> distinct(made.begin(), made.end());
    EXPECT_EQ(distinct.size(), made.size());
    for (HWND h : made) DestroyWindowHandle(h);
}

TEST(WindowTest, SendFromAnotherThreadRunsOnTheOwningThreadAndReturnsTheAnswer) {
    std::thread::id ranOn;
    WindowThread w([&](HWND, uint32_t msg, WPARAM wp, LPARAM lp) -> LRESULT {
        ranOn = std::this_thread::get_id();
        return msg == WM_USER + 342 ? static_cast<LRESULT>(wp) + lp : -1;
    });
    EXPECT_EQ(SendMessage(w.hwnd, WM_USER + 342, 40, 2), 42);
    EXPECT_EQ(ranOn, GetWindowThread(w.hwnd));
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(WindowTest, SendersAnswerMessagesSentToThemWhileTheyWait) {
    // The main thread owns `mine`; the worker's handler sends back to it
    // while the main thread waits for the worker: no deadlock.
    HWND mine = CreateWindowHandle("TMine", "", [](HWND, uint32_t, WPARAM wp, LPARAM) -> LRESULT {
        return static_cast<LRESULT>(wp) * 2;
    });
    WindowThread w([&](HWND, uint32_t, WPARAM wp, LPARAM) -> LRESULT {
        return SendMessage(mine, WM_USER, wp, 0) + 1;
    });
    EXPECT_EQ(SendMessage(w.hwnd, WM_USER, 10, 0), 21);
    DestroyWindowHandle(mine);
}

TEST(WindowTest, PostedMessagesWaitForThePumpInOrder) {
    std::vector<int> seen;
    std::atomic<int> wakes{0};
    SetMessageWakeHook([&] { ++wakes; });
    HWND h = CreateWindowHandle("TPost", "", [&](HWND, uint32_t msg, WPARAM wp, LPARAM) -> LRESULT {
        seen.push_back(static_cast<int>(wp));
        return 0;
    });
    std::thread t([&] {
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(PostMessage(h, WM_USER, i, 0));
    });
    t.join();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(wakes.load(), 3);
    EXPECT_EQ(PumpMessages(), 3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    SetMessageWakeHook(nullptr);
    DestroyWindowHandle(h);
}

TEST(WindowTest, SendTimesOutWhenTheOwnerDoesNotPumpAndTheMessageIsWithdrawn) {
    std::atomic<bool> ran{false};
    std::promise<HWND> made;
    std::promise<void> release;
    std::thread owner([&] {
        HWND h = CreateWindowHandle("TStuck", "", [&](HWND, uint32_t, WPARAM, LPARAM) -> LRESULT {
            ran = true;
            return 1;
        });
        made.set_value(h);
        release.get_future().wait();
        PumpMessages();
    });
    HWND h = made.get_future().get();
    LRESULT res = 5;
    EXPECT_FALSE(SendMessageTimeout(h, WM_USER, 0, 0, 20, &res));
    EXPECT_EQ(res, 0);
    release.set_value();
    owner.join();
    EXPECT_FALSE(ran.load());
    EXPECT_FALSE(IsWindow(h)) << "windows of an ended thread are gone";
}

TEST(WindowTest, CopyDataCarriesDataWordAndBytesInProcess) {
    std::string got;
    uintptr_t word = 0;
    WPARAM from = 0;
    WindowThread w([&](HWND, uint32_t msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg != WM_COPYDATA) return 0;
        auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
        got.assign(static_cast<const char*>(cds->lpData), cds->cbData);
        word = cds->dwData;
        from = wp;
        return 77;
    });
    const std::string text("参数=1\0tail", 14);
    EXPECT_EQ(SendCopyData(w.hwnd, 99, 2037, text), 77);
    EXPECT_EQ(got, text);
    EXPECT_EQ(word, 2037u);
    EXPECT_EQ(from, 99u);
}

TEST(WindowTest, ForegroundAndRestoreReachTheWindowHandler) {
    std::vector<uint32_t> msgs;
    HWND h = CreateWindowHandle("TFront", "", [&](HWND, uint32_t msg, WPARAM, LPARAM) -> LRESULT {
        msgs.push_back(msg);
        return 0;
    });
    SetIconic(h, true);
    EXPECT_TRUE(RestoreWindow(h));
    EXPECT_FALSE(IsIconic(h));
    EXPECT_TRUE(SetForegroundWindow(h));
    EXPECT_EQ(GetForegroundWindow(), h);
    EXPECT_EQ(msgs, (std::vector<uint32_t>{WM_SYSCOMMAND, WM_ACTIVATE}));
    DestroyWindowHandle(h);
    EXPECT_EQ(GetForegroundWindow(), 0u);
}

TEST(WindowTest, ForceForegroundRestoresActivatesOnceAndRefusesUnknownWindows) {
    std::vector<uint32_t> msgs;
    HWND h = CreateWindowHandle("TForce", "", [&](HWND, uint32_t msg, WPARAM, LPARAM) -> LRESULT {
        msgs.push_back(msg);
        return 0;
    });
    SetIconic(h, true);
    EXPECT_TRUE(ForceForegroundWindow(h));
    EXPECT_FALSE(IsIconic(h));
    EXPECT_EQ(GetForegroundWindow(), h);
    // Already in front: nothing more is sent.
    EXPECT_TRUE(ForceForegroundWindow(h));
    EXPECT_EQ(msgs, (std::vector<uint32_t>{WM_SYSCOMMAND, WM_ACTIVATE}));
    DestroyWindowHandle(h);
    EXPECT_FALSE(ForceForegroundWindow(h));
    EXPECT_FALSE(ForceForegroundWindow(0));
}

class CopyDataIpcTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("CORVANE_RUNTIME_DIR", scratch_.file("rt").c_str(), 1); }
    void TearDown() override { ::unsetenv("CORVANE_RUNTIME_DIR"); }
    testkit::ScratchDir scratch_;
};

TEST_F(CopyDataIpcTest, AnotherProcessAnswersCopyDataOnItsPublishedWindow) {
    const std::string ready = scratch_.file("ready");
    winsys_test::ChildGuard child;
    child.pid = winsys_test::StartRole("copydata-receiver", ready + "|Receiver Title");
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(winsys_test::WaitForFile(ready));
    const std::string handleText = testkit::ScratchDir::read(ready);
    ASSERT_EQ(handleText.find("failed"), std::string::npos) << handleText;
    HWND target = std::stoull(handleText);
    EXPECT_EQ(HandleProcessId(target), child.pid);

    EXPECT_EQ(FindPublishedWindow("treceiverclass", "receiver title"), target);
    EXPECT_EQ(FindPublishedWindow("TReceiverClass", "other"), 0u);

    EXPECT_EQ(SendCopyData(target, 1, 2039, "hello"), 2039 * 1000 + 5);
    EXPECT_EQ(SendCopyData(target, 1, 3, std::string(100000, 'x')), 3 * 1000 + 100000);
    // Too large: refused before anything is sent.
    EXPECT_EQ(SendCopyDataToProcess(target, 1, 3, std::string(kMaxCopyDataBytes + 1, 'x')), 0);
    // A handle that nobody published.
    EXPECT_EQ(SendCopyDataToProcess(target + 1, 1, 3, "x", 500), 0);

    EXPECT_EQ(SendCopyData(target, 1, 0, "quit"), 4);
    int code = -1;
    EXPECT_EQ(WaitProcess(child.pid, 5000, &code), WaitStatus::Exited);
    EXPECT_EQ(code, 0);
    child.pid = -1;
    EXPECT_EQ(FindPublishedWindow("TReceiverClass", ""), 0u) << "the receiver unpublished on destroy";
}

TEST_F(CopyDataIpcTest, AProcessesPublishedWindowsAreListedLowestHandleFirst) {
    const std::string ready = scratch_.file("ready");
    winsys_test::ChildGuard child;
    child.pid = winsys_test::StartRole("copydata-receiver", ready + "|Listed");
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(winsys_test::WaitForFile(ready));
    const HWND theirs = std::stoull(testkit::ScratchDir::read(ready));
    HWND b = CreateWindowHandle("TOwnB", "", nullptr);
    HWND a = CreateWindowHandle("TOwnA", "", nullptr);
    ASSERT_TRUE(PublishWindow(a));
    ASSERT_TRUE(PublishWindow(b));
    const auto own = PublishedWindowsOfProcess(static_cast<int>(::getpid()));
    ASSERT_EQ(own.size(), 2u) << "the other process's window is not this one's";
    EXPECT_LT(own[0].hwnd, own[1].hwnd);
    EXPECT_EQ(own[0].className, own[0].hwnd == a ? "TOwnA" : "TOwnB");
    const auto other = PublishedWindowsOfProcess(child.pid);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].hwnd, theirs);
    EXPECT_EQ(other[0].className, "TReceiverClass");

    EXPECT_EQ(SendCopyData(theirs, 1, 0, "quit"), 4);
    EXPECT_EQ(WaitProcess(child.pid, 5000), WaitStatus::Exited);
    EXPECT_TRUE(PublishedWindowsOfProcess(child.pid).empty()) << "an ended process shows no windows";
    child.pid = -1;
    DestroyWindowHandle(a);
    DestroyWindowHandle(b);
    EXPECT_TRUE(PublishedWindowsOfProcess(static_cast<int>(::getpid())).empty());
}

TEST_F(CopyDataIpcTest, WindowsOfAThreadThatEndsAreUnpublished) {
    HWND h = 0;
    std::thread t([&] {
        h = CreateWindowHandle("TGone", "", nullptr);
        ASSERT_TRUE(PublishWindow(h));
    });
    t.join();
    EXPECT_FALSE(IsWindowPublished(h));
    EXPECT_EQ(FindPublishedWindow("TGone", ""), 0u);
}

TEST_F(CopyDataIpcTest, PublishedWindowInThisProcessIsReachableAndUnpublishedOnDestroy) {
    HWND h = CreateWindowHandle("TSelf", "", [](HWND, uint32_t, WPARAM, LPARAM lp) -> LRESULT {
        return static_cast<LRESULT>(reinterpret_cast<const COPYDATASTRUCT*>(lp)->cbData);
    });
    ASSERT_TRUE(PublishWindow(h));
    EXPECT_TRUE(IsWindowPublished(h));
    // Over the socket: the listener carries it to this thread, which pumps
    // while it waits for the answer in another thread.
    auto answer = std::async(std::launch::async, [&] { return SendCopyDataToProcess(h, 0, 1, "abc", 5000); });
    while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) PumpMessages();
    EXPECT_EQ(answer.get(), 3);
    DestroyWindowHandle(h);
    EXPECT_FALSE(IsWindowPublished(h));
    EXPECT_EQ(SendCopyDataToProcess(h, 0, 1, "abc", 500), 0);
}

TEST_F(CopyDataIpcTest, ReceiverSeesTheSendingProcessAndUserInProcessAndOverTheSocket) {
    int pid = -1;
    uint32_t uid = 12345;
    HWND h = CreateWindowHandle("TPeer", "", [&](HWND, uint32_t, WPARAM, LPARAM lp) -> LRESULT {
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
        pid = cds->senderPid;
        uid = cds->senderUid;
        return 1;
    });
    ASSERT_TRUE(PublishWindow(h));
    EXPECT_EQ(SendCopyData(h, 0, 1, "x"), 1);
    EXPECT_EQ(pid, static_cast<int>(::getpid()));
    EXPECT_EQ(uid, static_cast<uint32_t>(::getuid()));
    pid = -1;
    uid = 12345;
    auto answer = std::async(std::launch::async, [&] { return SendCopyDataToProcess(h, 0, 1, "abc", 5000); });
    while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) PumpMessages();
    EXPECT_EQ(answer.get(), 1);
    EXPECT_EQ(pid, static_cast<int>(::getpid()));
    EXPECT_EQ(uid, static_cast<uint32_t>(::getuid()));
    DestroyWindowHandle(h);
}

// A raw connection to a published window's socket, as a sender that does not
// follow the protocol would hold it.
int ConnectRaw(HWND h) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(h));
    const std::string path = RuntimeFolder() + "/hwnd-" + hex + ".sock";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when the listener has closed its end of the connection by then.
bool ClosedByPeer(int fd, int waitMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return false;
    char c;
    return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

TEST_F(CopyDataIpcTest, IdleAndTricklingSendersDoNotHoldUpOthers) {
    std::vector<std::string> received;
    HWND h = CreateWindowHandle("TBusy", "", [&](HWND, uint32_t msg, WPARAM, LPARAM lp) -> LRESULT {
        if (msg != WM_COPYDATA) return 0;
        auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
        received.emplace_back(static_cast<const char*>(cds->lpData), cds->cbData);
        return 7;
    });
    ASSERT_TRUE(PublishWindow(h));
    // One sender connects and sends nothing; another sends its header a
    // byte at a time, slowly enough that it never finishes in time.
    const int idle = ConnectRaw(h);
    ASSERT_GE(idle, 0);
    const int trickling = ConnectRaw(h);
    ASSERT_GE(trickling, 0);
    std::atomic<bool> stopTrickle{false};
    std::thread trickler([&] {
        // A well-formed request for a 4-byte message, 36 header bytes.
        std::string bytes = "CVCD";
        auto put = [&](uint64_t v, int n) { bytes.append(reinterpret_cast<const char*>(&v), n); };
        put(1, 4);
        put(1, 8);
        put(0, 8);
        put(h, 8);
        put(4, 4);
        bytes += "slow";
        for (size_t i = 0; i < bytes.size() && !stopTrickle; ++i) {
            if (::send(trickling, bytes.data() + i, 1, MSG_NOSIGNAL) != 1) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // both are connected first

    const auto start = std::chrono::steady_clock::now();
    auto answer = std::async(std::launch::async, [&] { return SendCopyDataToProcess(h, 0, 1, "good", 10000); });
    while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) PumpMessages();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer.get(), 7);
    EXPECT_EQ(received, std::vector<std::string>{"good"});
    // Answered while the idle sender still holds its connection open, well
    // before a wait on the idle sender could have ended.
    EXPECT_FALSE(ClosedByPeer(idle, 0)) << "the good message waited for the idle sender";
    EXPECT_LT(took, std::chrono::seconds(1));
    // Neither of the others gets more than its deadline for the whole
    // message, however it spreads its bytes.
    EXPECT_TRUE(ClosedByPeer(idle, 5000));
    EXPECT_TRUE(ClosedByPeer(trickling, 5000));
    stopTrickle = true;
    trickler.join();
    EXPECT_EQ(received.size(), 1u);
    ::close(idle);
    ::close(trickling);
    DestroyWindowHandle(h);
}

}  // namespace
