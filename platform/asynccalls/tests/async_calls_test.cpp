// Tests of the asynchronous-call pool: results, the thread limit, the
// finished counter (also for calls that raise), cancellation, the release of
// the last handle, and the multi-call wait that answers sent messages.
#include "platform/asynccalls/async_calls.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/winsys/window.h"

using namespace asynccalls;

namespace {

// Thread traces go to stderr only when this is set before the first one is
// written; it is set before main so that every test of the binary sees it.
const bool kTracesOn = (setenv("CORVANE_DEBUG_TRACE", "1", 1), true);

// A gate the test opens to let blocked calls finish.
struct Gate {
    std::promise<void> p;
    std::shared_future<void> f{p.get_future().share()};
    void Open() { p.set_value(); }
};

TEST(AsyncCallsTest, CallsRunOnPoolThreadsAndCountWhenFinished) {
    SetMaxAsyncCallThreads(2);
    const uint64_t before = FinishedAsyncCallCount();
    auto a = StartAsyncCall([] { return 7; });
    auto b = StartAsyncCall([]() -> int { throw std::runtime_error("boom"); });
    ASSERT_TRUE(AsyncMultiSync({a, b, nullptr}));
    EXPECT_EQ(a->ReturnValue(), 7);
    EXPECT_EQ(b->ReturnValue(), 0);
    EXPECT_TRUE(b->Error());
    EXPECT_EQ(FinishedAsyncCallCount(), before + 2) << "a call that raised counts as finished";
}

TEST(AsyncCallsTest, NoMoreThanTheLimitRunAtOnce) {
    SetMaxAsyncCallThreads(2);
    std::atomic<int> running{0}, peak{0};
    Gate gate;
    std::vector<IAsyncCall> calls;
    for (int i = 0; i < 6; ++i) {
        calls.push_back(StartAsyncCall([&] {
            int now = ++running;
            int p = peak;
            while (now > p && !peak.compare_exchange_weak(p, now)) {}
            gate.f.wait_for(std::chrono::milliseconds(5));
            --running;
            return 0;
        }));
    }
    gate.Open();
    ASSERT_TRUE(AsyncMultiSync(calls));
    EXPECT_LE(peak.load(), 2);
    EXPECT_EQ(GetMaxAsyncCallThreads(), 2);
}

TEST(AsyncCallsTest, CancelledCallNeverRunsAndReleasingTheLastHandleDoesNotRunIt) {
    SetMaxAsyncCallThreads(1);
    Gate gate;
    auto blocker = StartAsyncCall([&] {
        gate.f.wait();
        return 1;
    });
    std::atomic<bool> ran{false};
    auto queued = StartAsyncCall([&] {
        ran = true;
        return 2;
    });
    queued->CancelInvocation();
    EXPECT_TRUE(queued->Canceled());
    EXPECT_TRUE(queued->Finished());
    queued.reset();
    gate.Open();
    EXPECT_EQ(blocker->Sync(), 1);
    EXPECT_FALSE(ran.load());
}

TEST(AsyncCallsTest, ReleasingTheLastHandleOfAQueuedCallRunsItOnThisThread) {
    SetMaxAsyncCallThreads(1);
    Gate gate;
    auto blocker = StartAsyncCall([&] {
        gate.f.wait();
        return 0;
    });
    std::thread::id ranOn;
    auto queued = StartAsyncCall([&] {
        ranOn = std::this_thread::get_id();
        return 0;
    });
    queued.reset();  // the pool thread is busy: the call runs here
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    gate.Open();
    blocker->Sync();
}

TEST(AsyncCallsTest, MultiSyncAnswersMessagesSentToTheWaitingThread) {
    SetMaxAsyncCallThreads(2);
    winsys::HWND mine = winsys::CreateWindowHandle("TWait", "", [](winsys::HWND, uint32_t, winsys::WPARAM w,
                                                                   winsys::LPARAM) -> winsys::LRESULT {
        return static_cast<winsys::LRESULT>(w) + 1;
    });
    auto call = StartAsyncCall([&] { return static_cast<int>(winsys::SendMessage(mine, winsys::WM_USER, 41, 0)); });
    ASSERT_TRUE(AsyncMultiSync({call}));
    EXPECT_EQ(call->ReturnValue(), 42);
    winsys::DestroyWindowHandle(mine);
}

TEST(AsyncCallsTest, MultiSyncRefusesTooManyAndTimesOut) {
    SetMaxAsyncCallThreads(1);
    std::vector<IAsyncCall> many(kMaxAsyncWaitCalls + 1);
    EXPECT_FALSE(AsyncMultiSync(many));
    Gate gate;
    auto blocked = StartAsyncCall([&] {
        gate.f.wait();
        return 0;
    });
    EXPECT_FALSE(AsyncMultiSync({blocked}, 10));
    gate.Open();
    EXPECT_TRUE(AsyncMultiSync({blocked}));
}

TEST(AsyncCallsTest, PoolThreadsTraceTheirBirthAsWorkerThreads) {
    ASSERT_TRUE(kTracesOn);
    // Eight calls held at a gate, each started once the one before runs,
    // occupy eight threads, so that some of them are born while the output
    // is captured.
    constexpr int kCalls = 8;
    SetMaxAsyncCallThreads(kCalls);
    std::mutex m;
    std::condition_variable cv;
    std::vector<int> ids;
    Gate gate;
    testing::internal::CaptureStderr();
    std::vector<IAsyncCall> calls;
    for (int i = 0; i < kCalls; ++i) {
        calls.push_back(StartAsyncCall([&] {
            {
                std::lock_guard<std::mutex> lk(m);
                ids.push_back(int(::gettid()));
            }
            cv.notify_all();
            gate.f.wait();
            return 0;
        }));
        std::unique_lock<std::mutex> lk(m);
        ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(10), [&] { return ids.size() == size_t(i + 1); }));
    }
    gate.Open();
    ASSERT_TRUE(AsyncMultiSync(calls));
    const std::string out = testing::internal::GetCapturedStderr();
    int born = 0;
    for (int id : ids)
        if (out.find("+ [TAsyncCallThread:" + std::to_string(id) + "]线程[Suspended:False]被 创建") != std::string::npos)
            ++born;
    EXPECT_GT(born, 0) << out;
    SetMaxAsyncCallThreads(2);
}

}  // namespace
