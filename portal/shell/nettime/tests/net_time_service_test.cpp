// Tests of the shell's network time service: the Date header reading, the
// running clock, queries against local fake time servers (first answer
// wins, the local clock stands in when none answers, deferred and no-wait
// queries), the proxy, the URL settings and the start-up's date message.
#include "portal/shell/nettime/net_time_service.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/testkit/scratch.h"
#include "portal/common/date_time.h"

namespace harrowport {
namespace {

constexpr double kSecond = 1.0 / 86400.0;

// A time server on 127.0.0.1 answering HEAD with a fixed Date header (none
// when empty), after an optional delay; it records every request target and
// proxy authorisation it saw.
class FakeTimeServer {
public:
    explicit FakeTimeServer(std::string date, int delayMs = 0) : date_(std::move(date)), delayMs_(delayMs) {
        server_.set_pre_routing_handler([this](const httplib::Request& q, httplib::Response& r) {
            {
                std::lock_guard<std::mutex> g(mutex_);
                targets_.push_back(q.method + " " + q.target);
                proxyAuth_ = q.get_header_value("Proxy-Authorization");
            }
            if (delayMs_) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
            if (!date_.empty()) r.set_header("Date", date_);
            r.status = 200;
            return httplib::Server::HandlerResponse::Handled;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeTimeServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int port() const { return port_; }
    std::vector<std::string> targets() {
        std::lock_guard<std::mutex> g(mutex_);
        return targets_;
    }
    std::string proxyAuth() {
        std::lock_guard<std::mutex> g(mutex_);
        return proxyAuth_;
    }

private:
    std::string date_;
    int delayMs_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> targets_;
    std::string proxyAuth_;
};

// A URL on which nothing listens.
std::string DeadUrl() {
    httplib::Server s;
    int port = s.bind_to_any_port("127.0.0.1");
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

struct HandlerCall {
    std::string url;
    TDateTime time;
};

const TDateTime k1994 = portal::EncodeDateTime(1994, 11, 15, 16, 12, 31);
const char* kDate1994 = "Tue, 15 Nov 1994 08:12:31 GMT";

void PumpUntil(const std::function<bool()>& done, int limitMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && std::chrono::steady_clock::now() < end) winsys::WaitAndPumpMessages(20);
}

TEST(NetTimeParse, ReadsTheRfc1123FormAsChinaTime) {
    struct Case {
        const char* header;
        TDateTime expected;
    } cases[] = {
        {"Tue, 15 Nov 1994 08:12:31 GMT", k1994},
        {"  tue,  15 nov 1994 08:12:31 GMT ", k1994},  // blanks and month case
        {"Tue, 15 Nov 1994 20:00:00 GMT", portal::EncodeDateTime(1994, 11, 16, 4, 0, 0)},  // into the next day
        {"Thu, 31 Dec 2026 17:30:00 GMT", portal::EncodeDateTime(2027, 1, 1, 1, 30, 0)},   // into the next year
        {"Thu, 29 Feb 2024 01:02:03 GMT", portal::EncodeDateTime(2024, 2, 29, 9, 2, 3)},
    };
    for (const auto& c : cases) EXPECT_NEAR(ParseHttpDate(c.header), c.expected, 0.1 * kSecond) << c.header;
}

TEST(NetTimeParse, OtherFormsAndBadDatesGiveTheLocalTime) {
    const char* cases[] = {
        "",
        "Tuesday, 15-Nov-94 08:12:31 GMT",  // RFC 850
        "Tue Nov 15 08:12:31 1994",         // asctime
        "Tue, 15 Foo 1994 08:12:31 GMT",
        "Tue, 31 Feb 1994 08:12:31 GMT",
        "Tue, 15 Nov 1994 08:12 GMT",
        "Tue, 15 Nov 1994 08:12:31 +0800",
        "Tue, 15 Nov 94 08:12:31 GMT",
        "Tue, 15 Nov 1994 25:12:31 GMT",
    };
    for (const char* c : cases) {
        TDateTime before = NetTimeLocalNow();
        TDateTime got = ParseHttpDate(c);
        TDateTime after = NetTimeLocalNow();
        EXPECT_GE(got, before - kSecond) << c;
        EXPECT_LE(got, after + kSecond) << c;
    }
}

TEST(NetTimeClock, RunsOnFromItsBaseAcrossSixteenDaysAndTheCounterWrap) {
    uint32_t tick = 0xFFFFFF00u;  // close to the wrap
    TRealTime clock([&] { return tick; });
    TDateTime base = portal::EncodeDateTime(2026, 1, 1, 0, 0, 0);
    clock.SetTime(base);
    tick += 1000;  // wraps
    EXPECT_NEAR(clock.GetTime(), base + kSecond, 0.001 * kSecond);
    const uint32_t day = 86400000u;
    tick += 16 * day - 1000;  // 16 days after the base
    EXPECT_NEAR(clock.GetTime(), base + 16, 0.001 * kSecond);
    // The base moved forward: another 30 days still count (a base left at
    // the start would have wrapped the 32-bit difference by then).
    tick += 30 * day;
    EXPECT_NEAR(clock.GetTime(), base + 46, 0.001 * kSecond);
}

TEST(NetTimeQuery, ServerDateBecomesTheServerTimeAndTheClock) {
    FakeTimeServer server(kDate1994);
    TTimerSverice service(std::vector<std::string>{server.url()});
    std::vector<HandlerCall> calls;
    service.SetOnServerTime([&](const std::string& url, TDateTime t) { calls.push_back({url, t}); });
    ASSERT_TRUE(service.initNetServTime(false));
    EXPECT_NEAR(service.ServerTime(), k1994, 0.1 * kSecond);
    EXPECT_EQ(FormatNetTime(service.ServerTime()), "1994-11-15 16:12:31");
    EXPECT_EQ(service.AnswerUrl(), server.url());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].url, server.url());
    // The running clock starts at the server's time, not the local one.
    EXPECT_NEAR(service.GetServerTime(), k1994, 5 * kSecond);
    ASSERT_FALSE(server.targets().empty());
    EXPECT_EQ(server.targets()[0].substr(0, 5), "HEAD ");
}

TEST(NetTimeQuery, OnlyTheFirstOfTwoAnswersReachesTheHandler) {
    FakeTimeServer fast(kDate1994);
    FakeTimeServer slow("Wed, 16 Nov 1994 08:12:31 GMT", 300);
    TTimerSverice service(std::vector<std::string>{slow.url(), fast.url()});
    std::vector<HandlerCall> calls;
    service.SetOnServerTime([&](const std::string& url, TDateTime t) { calls.push_back({url, t}); });
    ASSERT_TRUE(service.initNetServTime(false));
    // Let the slow answer arrive too; it must be ignored.
    PumpUntil([&] { return !slow.targets().empty(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    PumpUntil([] { return false; }, 300);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].url, fast.url());
    EXPECT_NEAR(service.ServerTime(), k1994, 0.1 * kSecond);
}

TEST(NetTimeQuery, NoAnswerGivesNativeTimeAndTheLocalClock) {
    FakeTimeServer noDate("");
    TTimerSverice service(std::vector<std::string>{DeadUrl(), noDate.url()});
    service.SetWaitTimeoutMs(1000);
    std::vector<HandlerCall> calls;
    service.SetOnServerTime([&](const std::string& url, TDateTime t) { calls.push_back({url, t}); });
    TDateTime before = NetTimeLocalNow();
    EXPECT_FALSE(service.initNetServTime(false));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].url, kNativeTimeSource);
    EXPECT_GE(calls[0].time, before - kSecond);
    EXPECT_LE(calls[0].time, NetTimeLocalNow() + kSecond);
    EXPECT_FALSE(service.Answered());
}

TEST(NetTimeQuery, EmptyUrlListFailsWithoutCallingTheHandler) {
    TTimerSverice service(std::vector<std::string>{});
    int calls = 0;
    service.SetOnServerTime([&](const std::string&, TDateTime) { ++calls; });
    EXPECT_FALSE(service.initNetServTime(false));
    EXPECT_EQ(calls, 0);
}

TEST(NetTimeQuery, DeferredNoWaitQueryReportsLocalTimeFirstThenTheServer) {
    FakeTimeServer server(kDate1994, 100);
    TTimerSverice service(std::vector<std::string>{server.url()});
    service.SetNoWait(true);
    std::vector<HandlerCall> calls;
    service.SetOnServerTime([&](const std::string& url, TDateTime t) { calls.push_back({url, t}); });
    ASSERT_TRUE(service.initNetServTime(true));
    EXPECT_TRUE(calls.empty());  // nothing runs before the message loop
    PumpUntil([&] { return calls.size() >= 2; });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].url, kNativeTimeSource);
    EXPECT_EQ(calls[1].url, server.url());
    EXPECT_NEAR(calls[1].time, k1994, 0.1 * kSecond);
}

TEST(NetTimeQuery, AnswerAfterTheServiceIsGoneIsDropped) {
    FakeTimeServer server(kDate1994, 300);
    int calls = 0;
    {
        TTimerSverice service(std::vector<std::string>{server.url()});
        service.SetNoWait(true);
        service.SetOnServerTime([&](const std::string&, TDateTime) { ++calls; });
        EXPECT_FALSE(service.initNetServTime(false));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(calls, 1);  // only the Native Time call of the query itself
}

TEST(NetTimeProxy, HttpProxyCarriesTheQueryWithBasicAuthentication) {
    FakeTimeServer proxyServer(kDate1994);
    TTimerSverice service(std::vector<std::string>{"http://time.example.invalid/"});
    TNetTimeProxy proxy;
    proxy.enabled = "1";
    proxy.mode = "0";
    proxy.server = "127.0.0.1";
    proxy.port = std::to_string(proxyServer.port());
    proxy.user = "clerk";
    proxy.password = "pw";
    service.SetProxyInfo(&proxy);
    ASSERT_TRUE(service.initNetServTime(false));
    EXPECT_NEAR(service.ServerTime(), k1994, 0.1 * kSecond);
    ASSERT_FALSE(proxyServer.targets().empty());
    EXPECT_EQ(proxyServer.targets()[0], "HEAD http://time.example.invalid/");
    EXPECT_EQ(proxyServer.proxyAuth(), "Basic Y2xlcms6cHc=");
}

TEST(NetTimeProxy, DisabledProxyIsIgnoredAndABadModeEndsTheQuery) {
    FakeTimeServer server(kDate1994);
    TNetTimeProxy proxy;
    proxy.server = "127.0.0.1";
    proxy.port = "1";  // nothing there: used, it would fail
    {
        TTimerSverice service(std::vector<std::string>{server.url()});
        service.SetProxyInfo(&proxy);
        EXPECT_TRUE(service.initNetServTime(false));
    }
    proxy.enabled = "1";
    proxy.mode = "socks";
    EXPECT_THROW(ApplyHttpProxy(nullptr, proxy), std::invalid_argument);
    TTimerSverice service(std::vector<std::string>{server.url()});
    service.SetWaitTimeoutMs(500);
    service.SetProxyInfo(&proxy);
    EXPECT_FALSE(service.initNetServTime(false));
}

TEST(NetTimeSettings, FirstUrlComesFromTheCommonIniElseTheDefault) {
    testkit::ScratchDir install;
    auto urls = ReadTimeUrls(install.str());
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], kDefaultTimeUrl);
    EXPECT_NE(urls[1].find("/ncsi.txt"), std::string::npos);
    install.write("AppComs/Main/OrvixCommon.ini", "[SysCofig]\r\nTimeSvcURL=http://time.corp.example/\r\n");
    urls = ReadTimeUrls(install.str());
    EXPECT_EQ(urls[0], "http://time.corp.example/");
    EXPECT_EQ(urls[1], kConnectivityTimeUrl);
}

TEST(NetTimeStartupCheck, DifferentDatesEndTheStartUpWithTheMessage) {
    TDateTime local = portal::EncodeDateTime(2026, 12, 14, 9, 30, 0);
    struct Case {
        const char* setting;
        TDateTime server;
        bool mustEnd;
    } cases[] = {
        {"1", k1994, true},
        {"1", portal::EncodeDateTime(2026, 12, 14, 23, 59, 59), false},  // same date, other time
        {"1", portal::EncodeDateTime(2026, 12, 15, 0, 0, 1), true},
        {"0", k1994, false},
        {"", k1994, false},
    };
    for (const auto& c : cases) {
        auto check = CheckServerDate(c.setting, c.server, local);
        EXPECT_EQ(check.mustEnd, c.mustEnd) << c.setting << " " << FormatNetTime(c.server);
        EXPECT_EQ(check.message.empty(), !c.mustEnd);
    }
    EXPECT_EQ(CheckServerDate("1", ParseHttpDate(kDate1994), local).message,
              "当前服务器时间为1994年11月15日，\r\n本机时间为2026年12月14日，请修改本机时间。");
}

}  // namespace
}  // namespace harrowport
