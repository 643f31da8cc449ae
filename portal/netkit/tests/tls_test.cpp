// TLS of the HTTP requests: a local HTTPS server with a certificate made
// for the test is refused unless its certificate is trusted; trusted, the
// request goes through; a redirect never leads it to plain http.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/testkit/scratch.h"
#include "portal/netkit/http_client.h"
#include "portal/netkit/tests/local_server.h"
#include "portal/netkit/tests/test_certificate.h"
#include "portal/netkit/server_connect.h"

using namespace netkit;

namespace {

// Runs HTTPS requests against a loopback server whose self-signed certificate is made anew for
// each test. A request trusts that certificate only if caFile names it, so the tests differ mainly
// in that field. The server listens on its own thread, and the target of "/moved" is set by the
// test under a mutex, since its port is known only after binding.
class Tls : public ::testing::Test {
protected:
    void SetUp() override {
        cert_ = dir_.file("cert.pem");
        std::string key = dir_.file("key.pem");
        ASSERT_TRUE(nettest::MakeLocalCertificate(cert_, key));
        server_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key.c_str());
        ASSERT_TRUE(server_->is_valid());
        server_->Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
        server_->Get("/moved", [this](const httplib::Request&, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(redirectMutex_);
            r.set_redirect(redirectTo_);
        });
        // Binding here, before the thread starts, makes port_ known to Url.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Waits up to about two seconds for the server to accept requests.
        for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // Ends the listening loop; without it the join would not return.
        server_->stop();
        thread_.join();
    }
    std::string Url(const std::string& path = "/ok") const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

    testkit::ScratchDir dir_;
    std::string cert_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    void RedirectTo(const std::string& url) {
        std::lock_guard<std::mutex> lock(redirectMutex_);
        redirectTo_ = url;
    }
    std::mutex redirectMutex_;
    std::string redirectTo_;  // where "/moved" sends the client
};

// The request must fail in the handshake, so completed is false and the error names the
// certificate. The speed test, which is given no certificate file, has to fail as well.
TEST_F(Tls, UntrustedCertificateIsRefused) {
    THttpRequest r;
    r.url = Url();
    r.timeoutMs = 3000;
    THttpResponse resp = HttpGet(r);
    EXPECT_FALSE(resp.completed);
    EXPECT_NE(resp.error.find("certificate"), std::string::npos) << resp.error;
    EXPECT_FALSE(TestConnectionSpeed(Url(), 3000, "", ""));
}

TEST_F(Tls, TrustedCertificatePasses) {
    THttpRequest r;
    r.url = Url();
    r.timeoutMs = 3000;
    // Self-signed, so the server's certificate is also its own authority.
    r.caFile = cert_;
    THttpResponse resp = HttpGet(r);
    EXPECT_TRUE(resp.completed) << resp.error;
    EXPECT_EQ(resp.status, 200);
}

TEST_F(Tls, RedirectToPlainHttpIsRefusedAndNeverReachesIt) {
    nettest::LocalServer plain;
    // Counts on the plain server itself, which shows that no request was sent and not merely that
    // the result was dropped.
    std::atomic<int> plainHits{0};
    plain.server().Get("/landing", [&](const httplib::Request&, httplib::Response& r) {
        ++plainHits;
        r.set_content("plain", "text/plain");
    });
    plain.Start();
    RedirectTo(plain.Url("/landing"));
    THttpRequest r;
    r.url = Url("/moved");
    r.timeoutMs = 3000;
    r.caFile = cert_;
    // Switched on so that the refusal is due to the change of scheme and not to redirects being
    // off.
    r.followRedirects = true;
    THttpResponse resp = HttpGet(r);
    EXPECT_FALSE(resp.completed) << resp.status;
    EXPECT_EQ(plainHits.load(), 0);
    // An https redirect target is still followed.
    RedirectTo(Url("/ok"));
    // The same request with another target: it now passes, so the scheme alone made the
    // difference.
    resp = HttpGet(r);
    EXPECT_TRUE(resp.completed) << resp.error;
    EXPECT_EQ(resp.status, 200);
}

}  // namespace
