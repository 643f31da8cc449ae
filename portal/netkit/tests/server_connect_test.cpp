// Reachability, connection-speed and server tests against local servers:
// which statuses pass, time-outs, proxies and the URL of a server test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "local_server.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/keystore.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/window.h"
#include "portal/netkit/ie_proxy.h"
#include "portal/netkit/server_connect.h"

using namespace netkit;
using nettest::LocalServer;

namespace {

// Drives the blocking network calls against a loopback HTTP server and checks both their results
// and how long they take. NetTests starts that server and points the process-wide folders,
// registry and proxy variables at a scratch directory, while ProxyTests adds a second server that
// plays the proxy. Handlers run on server threads, so what they record is read under a mutex.
// Worker threads can outlive the call that started them, so tests that look at logs or late
// results join the workers first. The table tests need no server.
int64_t MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count();
}

class NetTests : public ::testing::Test {
protected:
    // The folders, registry and proxy variables are set before the server starts, so a request
    // made by a test finds the scratch settings and not those of the machine.
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str());
        winsys::SetLogFolder(dir_.file("Log"));
        setenv("CORVANE_REGISTRY_DIR", dir_.file("registry").c_str(), 1);
        // Both spellings are cleared, so a proxy set in the tester's environment can't take the
        // loopback requests.
        for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
            unsetenv(v);
        FreeWinHttpProxyAPI();
        auto& s = server_.server();
        s.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
        s.Get("/fail", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
        s.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/ok"); });
        // Sets neither status nor body, so the answer is a plain 200 and the handler only notes
        // the header.
        s.Get("/agent", [this](const httplib::Request& q, httplib::Response&) {
            std::lock_guard<std::mutex> lock(mutex_);
            agent_ = q.get_header_value("User-Agent");
        });
        server_.Start();
    }
    // The server stops before the globals are reset and the fixture's members are destroyed,
    // because its handler still uses mutex_ and agent_.
    void TearDown() override {
        server_.Stop();
        FreeWinHttpProxyAPI();
        winsys::SetLogFolder("");
        winsys::SetInstallRoot("");
        unsetenv("CORVANE_REGISTRY_DIR");
    }

    // Declared first and so destroyed last, after the server.
    testkit::ScratchDir dir_;
    LocalServer server_;
    std::mutex mutex_;
    std::string agent_;
};

// An empty URL must be turned down before a request starts: the call neither uses up its wait nor
// leaves another worker running.
TEST_F(NetTests, SvrConnectEmptyUrlFailsAtOnce) {
    size_t before = NetWorkers().Running();
    auto t = std::chrono::steady_clock::now();
    EXPECT_FALSE(TestSvrConnect("", TproxyInfo{}, 5000));
    EXPECT_LT(MsSince(t), 1000);  // far below the 5-s wait, with a busy machine's slack
    EXPECT_EQ(NetWorkers().Running(), before);
}

// A 404 still proves that a server answered, so it passes here, unlike in the speed test. "/moved"
// passes because its redirect ends at the 200 of "/ok".
TEST_F(NetTests, SvrConnectPassesOn200And404) {
    EXPECT_TRUE(TestSvrConnect(server_.Url("/ok"), TproxyInfo{}, 3000));
    EXPECT_TRUE(TestSvrConnect(server_.Url("/missing"), TproxyInfo{}, 3000));
    EXPECT_TRUE(TestSvrConnect(server_.Url("/moved"), TproxyInfo{}, 3000));  // redirects followed
    // Zero is allowed, as a loopback answer can take less than a millisecond.
    EXPECT_GE(GetSvrConnect().LastElapsedMs(), 0);
    EXPECT_TRUE(TestSvrConnect(server_.Url("/agent"), TproxyInfo{}, 3000));
    std::lock_guard<std::mutex> lock(mutex_);
    EXPECT_EQ(agent_, "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)");
}

// An error status is logged but not reported to the waiting caller, so the call returns false
// after the full 200 ms and not as soon as the 500 arrives.
TEST_F(NetTests, SvrConnectFailsOn500AfterTimeoutAndLogs) {
    auto t = std::chrono::steady_clock::now();
    EXPECT_FALSE(TestSvrConnect(server_.Url("/fail"), TproxyInfo{}, 200));
    EXPECT_GE(MsSince(t), 200);
    // The worker writes the log line, so it must have ended before the file is read.
    NetWorkers().JoinAll();
    std::string log = testkit::ScratchDir::read(winsys::LogFilePath("Debug"));
    EXPECT_NE(log.find("TSvrConnectThread.Execut. url:" + server_.Url("/fail") + ",Err:HTTP 500"),
              std::string::npos);
}

// Rows show the fallbacks: use "0" and the unknown type "3" leave no proxy and port 80; port "abc"
// becomes 80; a user name of one blank switches basic authentication off. SOCKS rows keep it off
// even with user "u".
TEST(ApplyIndyProxy, ProxyRecordToRequest) {
    struct Case {
        TproxyInfo in;
        THttpProxy::Kind kind;
        int port;
        bool basic;
    } cases[] = {
        {{"0", "0", "p", "81", "", "u", "w"}, THttpProxy::None, 80, false},
        {{"1", "0", "p", "81", "", "u", "w"}, THttpProxy::Http, 81, true},
        {{"1", "0", "p", "abc", "", " ", "w"}, THttpProxy::Http, 80, false},
        {{"1", "1", "p", "1080", "", "u", "w"}, THttpProxy::Socks4, 1080, false},
        {{"1", "2", "p", "1080", "", "", ""}, THttpProxy::Socks5, 1080, false},
        {{"1", "3", "p", "1080", "", "", ""}, THttpProxy::None, 80, false},
    };
    for (const auto& c : cases) {
        // A fresh request for each row, so that no proxy setting carries over from the row before.
        THttpRequest r;
        ApplyIndyProxy(r, &c.in);
        EXPECT_EQ(r.proxy.kind, c.kind) << c.in.use << c.in.type;
        EXPECT_EQ(r.proxy.port, c.port) << c.in.port;
        EXPECT_EQ(r.proxy.basicAuth, c.basic);
    }
    THttpRequest r;
    ApplyIndyProxy(r, nullptr);
    EXPECT_EQ(r.proxy.kind, THttpProxy::None);
    // A type that isn't a number throws, whereas a number without a meaning, such as "3" above,
    // just gives no proxy.
    TproxyInfo bad{"1", "x", "p", "80", "", "", ""};
    EXPECT_THROW(ApplyIndyProxy(r, &bad), std::invalid_argument);
}

TEST(ServerTestUrl, SchemeHostPortPath) {
    struct Case {
        std::string host, port, path, url;
        bool https;
    } cases[] = {
        {"HTTPS://Svc.Example.COM/", "443", "svc", "https://svc.example.com:443/svc", true},
        {"HTTPS://Svc.Example.COM/", "443", "/svc", "https://svc.example.com:443/svc", true},
        {"http://10.0.0.1", "8080", "", "http://10.0.0.1:8080/", false},
        {"Host.Local", "80", "a/b", "http://host.local:80/a/b", false},
        {"", "80", "x", "", false},
        {"https://", "443", "x", "", true},
    };
    for (const auto& c : cases) {
        TServerInfo s;
        s.host = c.host;
        s.port = c.port;
        s.path = c.path;
        bool https = false;
        EXPECT_EQ(ServerTestUrl(s, https), c.url) << c.host;
        // The flag is compared only where a URL came out.
        if (!c.url.empty()) {
            EXPECT_EQ(https, c.https) << c.host;
        }
    }
}

// A 404 is reported as a failure, so the call returns well before its 3000 ms are over. The final
// count shows that passing and failing calls both take their entry out of the shared status list.
TEST_F(NetTests, SpeedTestPassesOn2xxAnd3xxFailsOn404AtOnce) {
    EXPECT_TRUE(TestConnectionSpeed(server_.Url("/ok"), 3000, "", ""));
    EXPECT_TRUE(TestConnectionSpeed(server_.Url("/moved"), 3000, "", ""));
    auto t = std::chrono::steady_clock::now();
    EXPECT_FALSE(TestConnectionSpeed(server_.Url("/missing"), 3000, "", ""));
    EXPECT_LT(MsSince(t), 2000);
    EXPECT_EQ(GetConnectStatus().Count(), 0u);
}

// Execute is called directly on the test's own thread, so the callbacks can append to local
// vectors without a lock.
TEST_F(NetTests, TestThreadsReportTheirOwnResults) {
    struct Report {
        void* target;
        bool success;
        int64_t elapsed;
        uint64_t id;
    };
    std::vector<Report> reports;
    // Only its address matters: the report must hand back the same pointer it was given.
    int tag = 0;
    for (const char* path : {"/ok", "/missing"}) {
        THttpConnecttionSpeed speed(server_.Url(path), 3000, 77);
        speed.target = &tag;
        speed.report = [&](void* target, bool success, int64_t elapsed, uint64_t id) {
            reports.push_back({target, success, elapsed, id});
        };
        speed.Execute();
        EXPECT_EQ(speed.Success(), std::string(path) == "/ok") << path;
    }
    // Stops the test here if a report is missing, since the lines below index the vector.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].target, &tag);
    EXPECT_TRUE(reports[0].success);
    EXPECT_GE(reports[0].elapsed, 0);
    EXPECT_EQ(reports[0].id, 77u);
    EXPECT_FALSE(reports[1].success);
    EXPECT_EQ(reports[1].elapsed, -1) << "no elapsed time without success";

    // The reachability request reports 200 and 404 only.
    std::vector<std::string> reported;
    for (const char* path : {"/ok", "/missing", "/fail"}) {
        TSvrConnectThread thread(server_.Url(path), TproxyInfo{}, 3000, [&](int64_t) { reported.push_back(path); });
        thread.Execute();
    }
    // "/fail" leaves no entry, which is why TestSvrConnect waits out its time on a 500.
    EXPECT_EQ(reported, (std::vector<std::string>{"/ok", "/missing"}));
}

// The caller gives up after 150 ms while its worker is still busy with the request.
TEST_F(NetTests, SpeedTestTimesOutAndDropsLateResult) {
    nettest::SilentServer silent;
    auto t = std::chrono::steady_clock::now();
    EXPECT_FALSE(TestConnectionSpeed(silent.Url("/x"), 150, "", ""));
    EXPECT_LT(MsSince(t), 1500);
    // Once the worker has ended, its late result has been delivered, so a count of zero shows that
    // it did not bring the removed entry back.
    NetWorkers().JoinAll();
    EXPECT_EQ(GetConnectStatus().Count(), 0u);
}

// A result counts only between Add and Remove. The one for id 42 is dropped because 42 was never
// added; id 7 first times out after 10 ms, then has its result, and reads as not successful once
// removed.
TEST(ConnectStatus, UnknownIdsAreIgnored) {
    TConnectStatus st;
    st.SetResult(42, true, 5);
    EXPECT_EQ(st.Count(), 0u);
    st.Add(7);
    EXPECT_FALSE(st.Wait(7, 10));
    st.SetResult(7, true, 12);
    EXPECT_TRUE(st.Wait(7, 10));
    EXPECT_TRUE(st.GetSuccess(7));
    EXPECT_EQ(st.GetElapsed(7), 12);
    st.Remove(7);
    EXPECT_FALSE(st.GetSuccess(7));
}

// A forward proxy: answers every request itself and records what it saw.
class ProxyTests : public NetTests {
protected:
    // The base fixture comes first, since it clears the proxy settings. Handling the request
    // before routing lets the proxy answer any target, including absolute URLs that match no
    // route.
    void SetUp() override {
        NetTests::SetUp();
        proxy_.server().set_pre_routing_handler([this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            target_ = q.target;
            auth_ = q.get_header_value("Proxy-Authorization");
            r.set_content("via proxy", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        });
        proxy_.Start();
    }
    void TearDown() override {
        proxy_.Stop();
        NetTests::TearDown();
    }
    LocalServer proxy_;
    // Written on the proxy's threads and guarded by the base fixture's mutex_.
    std::string target_, auth_;
};

// Names under ".invalid" are reserved and don't resolve, so the request can succeed only through
// the proxy.
TEST_F(ProxyTests, SpeedTestGoesThroughSystemProxyWithCredentials) {
    // The module goes into the scratch install root before the request looks up the system proxy.
    std::filesystem::copy_file(WINHTTP_MODULE, dir_.path() / "winhttp.so");
    const char* key = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    winsys::keystore::WriteInteger(winsys::Hive::CurrentUser, key, "ProxyEnable", 1);
    winsys::keystore::WriteString(winsys::Hive::CurrentUser, key, "ProxyServer",
                                  "127.0.0.1:" + std::to_string(proxy_.port()));
    EXPECT_TRUE(TestConnectionSpeed("http://speed.test.invalid/probe", 3000, "user", "pw"));
    std::lock_guard<std::mutex> lock(mutex_);
    EXPECT_EQ(target_, "http://speed.test.invalid/probe");
}

// Port 8080 belongs to the tested server and must show up in the target the proxy sees; the
// proxy's own port is set apart from it.
TEST_F(ProxyTests, ServerTestUsesConfiguredProxyWithBasicAuth) {
    TServerInfo s;
    s.host = "http://svc.test.invalid/";
    s.port = "8080";
    s.path = "check";
    s.proxy.ProxyEnable = true;
    s.proxy.ProxyMode = 0;
    s.proxy.ProxyServer = "127.0.0.1";
    s.proxy.ProxyPort = proxy_.port();
    s.proxy.ProxyAuthor = true;
    s.proxy.ProxyUser = "user";
    s.proxy.ProxyPassword = "pw";
    EXPECT_TRUE(TestServerOnce(s, 3000));
    std::lock_guard<std::mutex> lock(mutex_);
    EXPECT_EQ(target_, "http://svc.test.invalid:8080/check");
    // The Base64 form of "user:pw".
    EXPECT_EQ(auth_, "Basic dXNlcjpwdw==");
}

// Three outcomes to tell apart: true for a good answer, an exception for an error status, and
// false for an empty host, which gives no URL to request.
TEST_F(NetTests, ServerTestOnceThrowsOnFailingPlainGet) {
    TServerInfo s;
    s.host = "127.0.0.1";
    s.port = std::to_string(server_.port());
    s.path = "/ok";
    EXPECT_TRUE(TestServerOnce(s, 3000));
    s.path = "/fail";
    EXPECT_THROW(TestServerOnce(s, 3000), std::runtime_error);
    s.host = "";
    EXPECT_FALSE(TestServerOnce(s, 3000));
}

TEST_F(NetTests, ServerConnectionSucceedsOrReportsNetworkError) {
    TServerInfo s;
    s.host = "HTTP://127.0.0.1/";
    s.port = std::to_string(server_.port());
    s.path = "ok";
    std::string error;
    EXPECT_TRUE(TestServerConnection(s, error, 3000));
    EXPECT_EQ(error, "");

    nettest::SilentServer silent;
    // Only the port changes, so the failure comes from the server that doesn't answer.
    s.port = std::to_string(silent.port());
    auto t = std::chrono::steady_clock::now();
    EXPECT_FALSE(TestServerConnection(s, error, 200));
    EXPECT_EQ(error, "网络连接异常");
    // The lower bound shows that the call really waited; the upper one, that it stopped at its own
    // time-out.
    EXPECT_GE(MsSince(t), 200);
    EXPECT_LT(MsSince(t), 1500);

    // A failing GET ends the test thread without a pass.
    s.port = std::to_string(server_.port());
    s.path = "fail";
    // Emptied so that the message checked below must come from this second call.
    error.clear();
    EXPECT_FALSE(TestServerConnection(s, error, 150));
    EXPECT_EQ(error, "网络连接异常");
    NetWorkers().JoinAll();
}

// The callback runs on the thread that created the test thread, while that thread pumps messages.
// So seen needs no lock, and without the pumping loop below no report would arrive.
TEST_F(NetTests, TestThreadReportsOnCreatingThreadAndStopsInItsPause) {
    TServerInfo s;
    s.host = "127.0.0.1";
    s.port = std::to_string(server_.port());
    s.path = "ok";
    struct Seen {
        std::thread::id thread;
        bool result = false;
        int passes = 0;
    } seen;
    // The pause of 60000 ms is far longer than the test, so one pass is all that can happen before
    // the thread is stopped.
    auto thread = NewHttpTestThread(
        s, 60000, 3000,
        [](void* target, bool result, int passes) {
            auto* p = static_cast<Seen*>(target);
            p->thread = std::this_thread::get_id();
            p->result = result;
            p->passes = passes;
        },
        &seen);
    auto t = std::chrono::steady_clock::now();
    while (seen.passes == 0 && MsSince(t) < 3000) winsys::WaitAndPumpMessages(20);
    EXPECT_EQ(seen.passes, 1);
    EXPECT_TRUE(seen.result);
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
    // Only asks the thread to stop; JoinAll then waits until it has.
    thread->Terminate();
    t = std::chrono::steady_clock::now();
    NetWorkers().JoinAll();
    EXPECT_LT(MsSince(t), 1000);  // the 60 s pause ends at once
    EXPECT_TRUE(thread->Finished());
    EXPECT_EQ(thread->PassesDone(), 1);
}

}  // namespace

namespace {

// Without a callback there is nothing to pump for, so WaitForPass tells when the first pass is
// over and the long pause begins. The test does not call Terminate itself: StopAll must set that
// state and wake the thread.
TEST_F(NetTests, UnloadStopsTestThreadsInTheirPause) {
    TServerInfo s;
    s.host = "127.0.0.1";
    s.port = std::to_string(server_.port());
    s.path = "ok";
    auto thread = NewHttpTestThread(s, 60000, 3000, nullptr, nullptr);
    EXPECT_TRUE(thread->WaitForPass(3000));
    auto t = std::chrono::steady_clock::now();
    NetWorkers().StopAll();  // what unloading the library does
    EXPECT_LT(MsSince(t), 1000);
    EXPECT_TRUE(thread->Finished());
    EXPECT_TRUE(thread->Terminated());
}

}  // namespace
