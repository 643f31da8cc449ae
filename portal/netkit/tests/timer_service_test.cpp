// The server time service: HTTP dates, the tick-based clock, and
// synchronisations against local servers (first answer wins, no answer,
// asynchronous start, late answers, a service freed while its threads run).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <atomic>
#include <thread>

#include "local_server.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/waiting.h"
#include "platform/winsys/window.h"
#include "portal/netkit/timer_service.h"

using namespace netkit;
using nettest::LocalServer;

namespace {

// Follows the server time from the Date header of an HTTP answer to the running clock. Times are
// doubles counted in days, hence a second as a fraction of 86400. TimerTests serves dated, undated
// and delayed answers, and the service passes what it accepts to onTime, which records it in
// calls_. Reports reach the test's thread through its message queue, so tests that expect a late
// one keep pumping messages until it arrives or three seconds pass.
constexpr double kSecond = 1.0 / 86400.0;

// Eight hours are added, which can change the date: 16:30 on 1 January becomes 00:30 on 2 January,
// and 20:00 on 29 February 2024 becomes 04:00 on 1 March. Letter case and repeated blanks don't
// matter.
TEST(ParseHttpDate, GmtBecomesBeijingTime) {
    struct Case {
        const char* header;
        const char* expected;
    } cases[] = {
        {"Tue, 01 Jan 2019 16:30:00 GMT", "2019-01-02 00:30:00"},
        {"sat, 12 dec 2026 08:05:09 gmt", "2026-12-12 16:05:09"},
        {"Fri,  09  May 2025 23:59:59  GMT", "2025-05-10 07:59:59"},
        {"Thu, 29 Feb 2024 20:00:00 GMT", "2024-03-01 04:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(ParseHttpDate(c.header)), c.expected) << c.header;
}

// A bad month name, an impossible day or hour and an empty header all fall back to the local time.
// A header that breaks off before the time of day throws instead.
TEST(ParseHttpDate, UnparsableGivesLocalTimeShortThrows) {
    for (const char* h : {"", "Tue, 01 Jän 2019 16:30:00 GMT", "Tue, 31 Feb 2019 16:30:00 GMT",
                          "Tue, 01 Jan 2019 25:30:00 GMT"}) {
        // The fallback can't be predicted exactly, so it is held between two readings of the clock
        // with a second to spare.
        double before = LocalNow();
        double got = ParseHttpDate(h);
        EXPECT_GE(got, before - kSecond) << h;
        EXPECT_LE(got, LocalNow() + kSecond) << h;
    }
    EXPECT_THROW(ParseHttpDate("Tue, 01 Jan 2019"), std::invalid_argument);
}

TEST(RealTime, RunsOnTicksAcrossWrapAndRebasesAfter15Days) {
    // 256 ms before the 32-bit counter wraps.
    uint32_t tick = 0xFFFFFF00u;
    // The clock reads this variable by reference, so time passes only when the test changes it.
    TRealTime clock([&] { return tick; });
    double base = EncodeDateTime(2026, 1, 1, 0, 0, 0);
    clock.SetNow(base);
    tick += 0x200;  // wraps past zero
    // The counter now stands at 0x100, below its start, yet the unsigned difference is still
    // 0x200, or 512 ms.
    EXPECT_NEAR(clock.GetNow(), base + 0x200 / 86400000.0, 1e-9);
    EXPECT_EQ(clock.BaseTime(), base);
    // Taking off the 0x200 already added makes it exactly 16 days since SetNow, past the 15-day
    // limit but still within the 32 bits, which hold about 49 days.
    tick += 16u * 86400000u - 0x200;
    EXPECT_NEAR(clock.GetNow(), base + 16, 1e-9);
    EXPECT_NEAR(clock.BaseTime(), base + 16, 1e-9);  // re-based
    // A second reading at the same tick: the 16 days moved into the base must not be counted
    // again.
    EXPECT_NEAR(clock.GetNow(), base + 16, 1e-9);
}

class TimerTests : public ::testing::Test {
protected:
    // "/a" and "/slow" give dates one day apart, so the clock itself shows whose answer was taken.
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str());
        auto dated = [](const httplib::Request&, httplib::Response& r) {
            r.set_header("Date", "Tue, 01 Jan 2019 16:30:00 GMT");
            r.set_content("x", "text/plain");
        };
        server_.server().Get("/a", dated);
        server_.server().Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            r.set_header("Date", "Wed, 02 Jan 2019 16:30:00 GMT");
            // Set before the handler returns, so the answer has not yet left the server when a
            // test sees the flag.
            slowServed_ = true;
        });
        // A good status without a date, which the service must not take for an answer.
        server_.server().Get("/nodate", [](const httplib::Request&, httplib::Response&) {});
        server_.server().Get("/late", [](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            r.set_header("Date", "Wed, 02 Jan 2019 16:30:00 GMT");
        });
        server_.Start();
    }
    void TearDown() override {
        server_.Stop();
        winsys::SetInstallRoot("");
    }
    // A service whose answers are recorded.
    std::unique_ptr<TTimerSverice> Service(std::vector<std::string> urls, int waitMs) {
        auto s = std::make_unique<TTimerSverice>();
        s->urls = std::move(urls);
        s->waitTimeoutMs = waitMs;
        // Longer than the 1500 ms of "/late", so the read time-out doesn't cut off a delayed
        // route.
        s->readTimeoutMs = 2000;
        // Captures the fixture, so a service must be gone before the fixture is.
        s->onTime = [this](const std::string& source, TDateTime t) { calls_.push_back({source, t}); };
        return s;
    }

    testkit::ScratchDir dir_;
    LocalServer server_;
    std::vector<std::pair<std::string, TDateTime>> calls_;
    // Atomic because a server thread sets it while the test's thread polls it.
    std::atomic<bool> slowServed_{false};
};

// The setting replaces the first address and leaves the second. The list is read anew by each
// call: the file is written after the first one and already counts in the next.
TEST_F(TimerTests, UrlListFromSettingsOrBuiltIn) {
    auto urls = DefaultTimeUrls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], kBuiltInTimeUrl);
    dir_.write("AppComs/Main/OrvixCommon.ini", "[SysCofig]\r\nTimeSvcURL=http://time.corp/\r\n");
    EXPECT_EQ(DefaultTimeUrls()[0], "http://time.corp/");
    EXPECT_EQ(DefaultTimeUrls()[1], kConnectivityCheckUrl);
}

TEST_F(TimerTests, FirstAnswerSetsTheClockOnce) {
    auto s = Service({server_.Url("/a"), server_.Url("/slow")}, 3000);
    EXPECT_TRUE(s->SyncNetTime());
    EXPECT_TRUE(s->Answered());
    EXPECT_EQ(s->AnswerSource(), server_.Url("/a"));
    EXPECT_EQ(FormatDateTime(s->LastTime()), "2019-01-02 00:30:00");
    double now = s->GetNow();
    EXPECT_GE(now, EncodeDateTime(2019, 1, 2, 0, 30, 0));
    EXPECT_LT(now, EncodeDateTime(2019, 1, 2, 0, 31, 0));
    // The slower answer of the same synchronisation is ignored.
    auto t = std::chrono::steady_clock::now();
    while (!slowServed_ && std::chrono::steady_clock::now() - t < std::chrono::seconds(3))
        winsys::WaitAndPumpMessages(20);
    // The flag went up before the answer was sent, so a few more rounds give it time to arrive and
    // be wrongly accepted.
    for (int i = 0; i < 5; ++i) winsys::WaitAndPumpMessages(10);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].first, server_.Url("/a"));
    // Had the slower answer been taken, the clock would now be on 3 January.
    EXPECT_LT(s->GetNow(), EncodeDateTime(2019, 1, 2, 0, 31, 0));
}

// One address refuses the connection and the other answers without a date, so the wait runs out
// and the local time is reported under the name "Native Time".
TEST_F(TimerTests, NoAnswerGivesNativeTime) {
    int closed = nettest::ClosedPort();
    auto s = Service({"http://127.0.0.1:" + std::to_string(closed) + "/", server_.Url("/nodate")}, 150);
    int delivered = 0;
    // Counts messages, to show that the wait does not block the windows of the calling thread.
    winsys::HWND w = winsys::CreateWindowHandle("TestWindow", "", [&](winsys::HWND, uint32_t, winsys::WPARAM,
                                                                      winsys::LPARAM) {
        ++delivered;
        return winsys::LRESULT{0};
    });
    winsys::PostMessage(w, winsys::WM_USER, 0, 0);
    double before = LocalNow();
    EXPECT_FALSE(s->SyncNetTime());
    EXPECT_EQ(delivered, 1);  // messages were processed during the wait
    winsys::DestroyWindowHandle(w);
    EXPECT_FALSE(s->Answered());
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].first, "Native Time");
    EXPECT_GE(s->LastTime(), before - kSecond);
    // With no address to ask, the result is the same failure.
    s->urls.clear();
    EXPECT_FALSE(s->SyncNetTime());
}

TEST_F(TimerTests, AsynchronousStartReturnsAtOnce) {
    auto s = Service({server_.Url("/a")}, 3000);
    EXPECT_TRUE(s->initNetServTime(true));
    // Even a quick answer can't be here yet, as this thread has not pumped messages since the
    // start.
    EXPECT_TRUE(calls_.empty());
    auto t = std::chrono::steady_clock::now();
    while (calls_.empty() && std::chrono::steady_clock::now() - t < std::chrono::seconds(3))
        winsys::WaitAndPumpMessages(20);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(FormatDateTime(calls_[0].second), "2019-01-02 00:30:00");
}

// The wait of 50 ms ends before the route's 150 ms delay, so two reports come in order: first the
// local time as a stopgap, then the server's time, which replaces it.
TEST_F(TimerTests, LateAnswerStillSetsTheClock) {
    auto s = Service({server_.Url("/slow")}, 50);
    EXPECT_FALSE(s->SyncNetTime());
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].first, "Native Time");
    auto t = std::chrono::steady_clock::now();
    while (calls_.size() < 2 && std::chrono::steady_clock::now() - t < std::chrono::seconds(3))
        winsys::WaitAndPumpMessages(20);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].first, server_.Url("/slow"));
    EXPECT_EQ(FormatDateTime(s->LastTime()), "2019-01-03 00:30:00");
}

TEST_F(TimerTests, FreedServiceGetsNoReports) {
    auto s = Service({server_.Url("/slow")}, 0);
    s->noWait = true;
    EXPECT_FALSE(s->SyncNetTime());  // not waiting: no answer yet
    s.reset();                         // waits for the thread, drops its answer
    // Delivers whatever is still queued; a report left behind by the freed service would show up
    // as a second call.
    winsys::PumpMessages();
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].first, "Native Time");
}


// A wait runner as the program's window runs it: the work on a worker while
// this thread goes on delivering its messages; the user's cancel comes after
// cancelAfterMs (never when negative).
class WindowLikeRunner {
public:
    // The worker uses cancel and done by reference, so it is joined before they go out of scope. A
    // cancel doesn't leave the loop: messages are pumped until the work has noticed it and
    // returned.
    explicit WindowLikeRunner(int cancelAfterMs) {
        winsys::SetWaitRunner([this, cancelAfterMs](const std::string& caption, const winsys::WaitingWork& work) {
            captions.push_back(caption);
            std::atomic<bool> cancel{false}, done{false};
            std::thread worker([&] {
                work(cancel);
                done = true;
            });
            auto start = std::chrono::steady_clock::now();
            while (!done) {
                winsys::WaitAndPumpMessages(5);
                if (cancelAfterMs >= 0 &&
                    std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(cancelAfterMs))
                    cancel = true;
            }
            worker.join();
            return cancel.load();
        });
    }
    // The installed runner points at this object, so it is taken out before the object is gone.
    ~WindowLikeRunner() { winsys::SetWaitRunner({}); }
    std::vector<std::string> captions;
};

// Offline the wait lasts its whole time-out (10 s): it waits through the
// program's runner, which keeps the window alive and lets the user stop it.
TEST_F(TimerTests, TheWaitGoesThroughTheProgramsRunnerWhoseCancelEndsIt) {
    {
        // Lives in its own block, because its destructor clears the runner and would otherwise
        // remove the second one.
        WindowLikeRunner runner(-1);
        auto s = Service({server_.Url("/a")}, 10000);
        EXPECT_TRUE(s->SyncNetTime());
        EXPECT_EQ(runner.captions.size(), 1u);
        EXPECT_EQ(FormatDateTime(s->LastTime()), "2019-01-02 00:30:00");
    }
    WindowLikeRunner runner(200);
    auto s = Service({server_.Url("/late")}, 10000);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(s->SyncNetTime());
    // Less than the 1500 ms "/late" needs, so it was the cancel at 200 ms that ended the wait and
    // not an answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
    ASSERT_EQ(runner.captions.size(), 1u);
    ASSERT_FALSE(calls_.empty());
    // The last entry, since calls_ still holds the answer from the first half.
    EXPECT_EQ(calls_.back().first, "Native Time");
}

}  // namespace
