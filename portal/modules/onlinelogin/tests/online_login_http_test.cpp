// The online logins' HTTP transport against local servers: answers and
// error texts for every kind of failure, redirects counted by the caller,
// the form body, TLS with checked certificates, and the proxy settings.
#include <gtest/gtest.h>

#include <atomic>

#include "portal/netkit/proxy_settings.h"
#include "portal/modules/onlinelogin/online_login_http.h"
#include "portal/modules/onlinelogin/tests/online_test_env.h"

using namespace keelhub;

namespace {

class OnlineHttp : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server_.server();
        s.Get("/loop", [this](const httplib::Request&, httplib::Response& r) {
            ++loopHits_;
            r.set_redirect("/loop", 302);
        });
        s.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/ok", 301); });
        s.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
        s.Get("/empty", [](const httplib::Request&, httplib::Response& r) { r.status = 200; });
        s.Get("/fail", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("boom", "text/plain");
        });
        s.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(q.get_header_value("Content-Type") + "|" + q.body, "text/plain");
        });
        server_.Start();
    }
    onlinetest::TestInstall install_;
    nettest::LocalServer server_;
    std::atomic<int> loopHits_{0};
};

}  // namespace

TEST_F(OnlineHttp, AnswersAndErrorTextsOfEachOutcome) {
    struct Case {
        std::string url;
        int result;
        std::string response;
        std::string error;
    } cases[] = {
        {server_.Url("/ok"), 0, "ok", ""},
        {server_.Url("/moved"), 0, "ok", ""},
        {server_.Url("/empty"), -1, "", "报文不符合规范，服务器异常"},
        {server_.Url("/fail"), 500, "", "网络通讯失败，请检查网络后重试。"},
        {"http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/x", -1, "", "网络不通，请检查网络后重试。"},
    };
    for (const auto& c : cases) {
        svc::Ref<THttpOnlineLogin> login(new THttpOnlineLogin);
        std::string response = "stale";
        int redirects = 5;
        EXPECT_EQ(login->GetResponse(c.url, response, {}, 0, redirects), c.result) << c.url;
        EXPECT_EQ(response, c.response) << c.url;
        EXPECT_EQ(login->GetErrMsg(), c.error) << c.url;
    }
}

TEST_F(OnlineHttp, RedirectLoopStopsWhenTheCounterRunsOut) {
    svc::Ref<THttpOnlineLogin> login(new THttpOnlineLogin);
    std::string response;
    int redirects = 5;
    EXPECT_EQ(login->GetResponse(server_.Url("/loop"), response, {}, 0, redirects), 302);
    // The first request and five redirects followed; the sixth 302 ends it.
    EXPECT_EQ(loopHits_.load(), 6);
    EXPECT_EQ(redirects, -1);
    EXPECT_EQ(login->GetErrMsg(), "重定向失败，网络不通");
}

TEST_F(OnlineHttp, FormLinesEncodeOnlyBehindTheFirstEquals) {
    struct Case {
        std::vector<std::string> lines;
        std::string body;
    } cases[] = {
        {{}, ""},
        {{"a=1"}, "a=1"},
        {{"a=b=c", "d=x y&z"}, "a=b%3Dc&d=x%20y%26z"},
        {{"postData={\"k\":\"v\"}"}, "postData=%7B%22k%22%3A%22v%22%7D"},
        {{"{\"plain\":1}"}, "{\"plain\":1}"},
    };
    for (const auto& c : cases) EXPECT_EQ(THttpOnlineLogin::EncodeFormLines(c.lines), c.body);
}

TEST_F(OnlineHttp, RawBodyArrivesExactlyAndFormPostGetsFormType) {
    svc::Ref<THttpOnlineLogin> login(new THttpOnlineLogin);
    std::string response;
    int redirects = 5;
    const std::string json = R"({"password":"a=b&c%d"})";
    ASSERT_EQ(login->GetResponseRaw(server_.Url("/echo"), response, json, 1, redirects), 0);
    EXPECT_EQ(response, "application/x-www-form-urlencoded|" + json);
    ASSERT_EQ(login->GetResponse(server_.Url("/echo"), response, {"k=a b"}, 1, redirects), 0);
    EXPECT_EQ(response, "application/x-www-form-urlencoded|k=a%20b");
}

TEST_F(OnlineHttp, MaskUrlQueryHidesEveryValue) {
    EXPECT_EQ(THttpOnlineLogin::MaskUrlQuery("http://h/p?token=abc&x=1&flag"), "http://h/p?token=***&x=***&flag");
    EXPECT_EQ(THttpOnlineLogin::MaskUrlQuery("http://h/p"), "http://h/p");
}

TEST_F(OnlineHttp, ProxySettingsAreAppliedAndDroppedAgain) {
    const std::string file = install_.dir().file("proxy.ini");
    struct Case {
        bool enable;
        uint8_t mode;
        std::string user;
        bool author;
        netkit::THttpProxy::Kind kind;
        std::string expectUser;
    } cases[] = {
        {true, 0, "pu", true, netkit::THttpProxy::Http, "pu"},
        {true, 0, "pu", false, netkit::THttpProxy::Http, ""},
        {true, 1, "", false, netkit::THttpProxy::Socks4, ""},
        {true, 2, "", false, netkit::THttpProxy::Socks5, ""},  // SOCKS 5 without authentication
        {true, 2, "su", false, netkit::THttpProxy::Socks5, "su"},
        {true, 7, "", false, netkit::THttpProxy::None, ""},
        {false, 0, "pu", true, netkit::THttpProxy::None, ""},  // switched off: direct again
    };
    svc::Ref<THttpOnlineLogin> login(new THttpOnlineLogin);
    login->SetProxyFile(file);
    for (const auto& c : cases) {
        netkit::TProxyInfor info;
        info.ProxyEnable = c.enable;
        info.ProxyMode = c.mode;
        info.ProxyServer = "proxy.local";
        info.ProxyPort = 3128;
        info.ProxyAuthor = c.author;
        info.ProxyUser = c.user;
        info.ProxyPassword = "pp";
        ASSERT_TRUE(netkit::SetProxyInfor(info, netkit::kPortalProxySection, file));
        login->PrepareHttp("http://any");
        EXPECT_EQ(login->CurrentProxy().kind, c.kind) << int(c.mode);
        EXPECT_EQ(login->CurrentProxy().user, c.expectUser) << int(c.mode);
        if (c.kind != netkit::THttpProxy::None) {
            EXPECT_EQ(login->CurrentProxy().host, "proxy.local");
            EXPECT_EQ(login->CurrentProxy().port, 3128);
        }
    }
}

TEST_F(OnlineHttp, TlsServerIsTrustedOnlyThroughItsCertificate) {
    const std::string cert = install_.dir().file("cert.pem"), key = install_.dir().file("key.pem");
    ASSERT_TRUE(onlinetest::MakeLocalCertificate(cert, key));
    httplib::SSLServer tls(cert.c_str(), key.c_str());
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("secure", "text/plain"); });
    tls.Get("/down", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("http://127.0.0.1:1/x", 302); });
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread t([&] { tls.listen_after_bind(); });
    for (int i = 0; i < 2000 && !tls.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "https://127.0.0.1:" + std::to_string(port);

    svc::Ref<THttpOnlineLogin> login(new THttpOnlineLogin);
    std::string response;
    int redirects = 5;
    EXPECT_NE(login->GetResponse(base + "/ok", response, {}, 0, redirects), 0);  // not trusted
    login->SetTrustedCAFile(cert);
    EXPECT_EQ(login->GetResponse(base + "/ok", response, {}, 0, redirects), 0);
    EXPECT_EQ(response, "secure");
    // A protected request is never continued over plain http.
    EXPECT_EQ(login->GetResponse(base + "/down", response, {}, 0, redirects), 302);
    EXPECT_EQ(login->GetErrMsg(), "重定向失败，网络不通");
    tls.stop();
    t.join();
}
