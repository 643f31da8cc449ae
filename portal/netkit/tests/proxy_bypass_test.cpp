// A configured proxy against its bypass list, for both request routines: a
// host on the list is reached directly, any other through the proxy.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "portal/netkit/http_client.h"
#include "portal/netkit/http_exchange.h"
#include "portal/netkit/tests/local_server.h"

using namespace netkit;

namespace {

struct BypassCase {
    const char* name;
    const char* bypass;
    bool direct;
};

class ProxyBypass : public ::testing::TestWithParam<BypassCase> {
protected:
    void SetUp() override {
        auto direct = [this](const httplib::Request&, httplib::Response& res) {
            ++targetHits_;
            res.set_content("direct", "text/plain");
        };
        target_.server().Get("/ping", direct);
        target_.server().Post("/ping", direct);
        // A forward proxy sees the absolute address as its path; any request
        // it gets counts, and it answers itself.
        proxy_.server().set_error_handler([this](const httplib::Request&, httplib::Response& res) {
            ++proxyHits_;
            res.status = 200;
            res.set_content("proxied", "text/plain");
        });
        target_.Start();
        proxy_.Start();
    }

    THttpRequest Request() const {
        THttpRequest r;
        r.url = target_.Url("/ping");
        r.timeoutMs = 5000;
        r.proxy.kind = THttpProxy::Http;
        r.proxy.host = "127.0.0.1";
        r.proxy.port = proxy_.port();
        r.proxy.bypass = GetParam().bypass;
        return r;
    }

    nettest::LocalServer target_, proxy_;
    std::atomic<int> targetHits_{0}, proxyHits_{0};
};

TEST_P(ProxyBypass, ExchangeGoesDirectExactlyForHostsOnTheList) {
    THttpExchangeReply reply = HttpExchange(Request(), "POST", "x=1", {{"Content-Type", "text/plain"}});
    ASSERT_TRUE(reply.completed) << reply.error;
    EXPECT_EQ(reply.body, GetParam().direct ? "direct" : "proxied");
    EXPECT_EQ(targetHits_.load(), GetParam().direct ? 1 : 0);
    EXPECT_EQ(proxyHits_.load(), GetParam().direct ? 0 : 1);
}

TEST_P(ProxyBypass, GetGoesDirectExactlyForHostsOnTheList) {
    THttpResponse response = HttpGet(Request());
    EXPECT_EQ(targetHits_.load(), GetParam().direct ? 1 : 0);
    EXPECT_EQ(proxyHits_.load(), GetParam().direct ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Lists, ProxyBypass,
                         ::testing::Values(BypassCase{"NoList", "", false},
                                           BypassCase{"OtherHost", "example.org;10.0.0.1", false},
                                           BypassCase{"TargetHost", "127.0.0.1", true},
                                           BypassCase{"TargetAmongOthers", "<local>; example.org ;127.0.0.1", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
