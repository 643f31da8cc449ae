// Tests of the worker-thread base and of the helper that waits for
// asynchronous calls.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

#include "portal/modules/proc/async_helper.h"
#include "portal/modules/proc/orvix_thread.h"

using namespace portal;

namespace {

class TCountThread : public TOrvixThread {
public:
    explicit TCountThread(std::atomic<int>& runs) : runs_(runs) {}
    ~TCountThread() override {
        Terminate();
        WaitFor();
    }

protected:
    void Execute() override {
        ++runs_;
        while (!Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    std::atomic<int>& runs_;
};

TEST(OrvixThreadTest, TracesNameTheClassTheThreadAndTheSuspendedState) {
    EXPECT_EQ(OrvixThreadCreatedTrace("TTimeThread", 42, true), "+ [TTimeThread:42]线程[Suspended:True]被 创建");
    EXPECT_EQ(OrvixThreadCreatedTrace("TTimeThread", 42, false), "+ [TTimeThread:42]线程[Suspended:False]被 创建");
    EXPECT_EQ(OrvixThreadDestroyedTrace("TTimeThread", 42), "- [TTimeThread:42]线程被 销毁");
}

TEST(OrvixThreadTest, SuspendedThreadRunsOnlyAfterResumeAndStopsOnTerminate) {
    std::atomic<int> runs{0};
    auto t = TOrvixThread::Create<TCountThread>(true, runs);
    EXPECT_GT(t->ThreadID(), 0);
    EXPECT_EQ(t->ClassName(), "TCountThread");
    EXPECT_TRUE(t->Suspended());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(runs.load(), 0);
    t->Resume();
    while (runs.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    t->Terminate();
    t->WaitFor();
    EXPECT_EQ(runs.load(), 1);
}

TEST(OrvixThreadTest, ThreadNeverResumedNeverRuns) {
    std::atomic<int> runs{0};
    { auto t = TOrvixThread::Create<TCountThread>(true, runs); }
    EXPECT_EQ(runs.load(), 0);
}

TEST(AsyncHelperTest, SixtyFirstCallOpensASecondChunkAndAllAreWaitedFor) {
    TAsyncCallsHelper helper;
    std::atomic<int> done{0};
    for (int i = 0; i < 62; ++i) {
        helper.AddAsyncCall(asynccalls::StartAsyncCall([&] {
            ++done;
            return 0;
        }));
    }
    EXPECT_EQ(helper.ChunkCount(), 2u);
    EXPECT_EQ(helper.CurrentChunk(), 1u);
    EXPECT_EQ(helper.NextSlot(), 2u);
    EXPECT_TRUE(helper.Slot(1, 0));
    EXPECT_TRUE(helper.Slot(1, 1));
    EXPECT_FALSE(helper.Slot(1, 2));
    EXPECT_EQ(helper.CallsSinceReset(), 62u);
    helper.WaitAll();
    EXPECT_EQ(done.load(), 62);
    EXPECT_EQ(helper.ChunkCount(), 1u);
    EXPECT_EQ(helper.CallsSinceReset(), 0u);
    EXPECT_EQ(helper.CallsAdded(), 62u);
}

TEST(AsyncHelperTest, WaitReturnsAtOnceWhenKeptCallsFinishedOrRaised) {
    TAsyncCallsHelper helper;
    helper.AddAsyncCall(asynccalls::StartAsyncCall([]() -> int { throw std::runtime_error("x"); }));
    // A call the pool never counts (cancelled before it began) must not hold
    // the wait to its 20-second limit.
    auto never = asynccalls::StartAsyncCall([] { return 0; });
    never->CancelInvocation();
    helper.AddAsyncCall(never);
    const auto start = std::chrono::steady_clock::now();
    helper.WaitAll();
    helper.WaitAll();  // nothing added since
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(AsyncHelperTest, FreeingTheHelperCancelsCallsThatHaveNotBegun) {
    std::promise<void> gate;
    auto shared = gate.get_future().share();
    std::atomic<int> ran{0};
    std::thread opener;
    {
        TAsyncCallsHelper helper;  // limits the pool to two threads
        for (int i = 0; i < 2; ++i) {
            helper.AddAsyncCall(asynccalls::StartAsyncCall([shared] {
                shared.wait();
                return 0;
            }));
        }
        for (int i = 0; i < 5; ++i) {
            helper.AddAsyncCall(asynccalls::StartAsyncCall([&] {
                ++ran;
                return 0;
            }));
        }
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gate.set_value();
        });
    }
    opener.join();
    EXPECT_EQ(ran.load(), 0);
}

}  // namespace
