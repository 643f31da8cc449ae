// System proxy detection through the WinHTTP stand-in: fixed proxies with
// and without port, proxies given as URLs, per-protocol lists, automatic
// configuration, and a missing library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/testkit/scratch.h"
#include "platform/winsys/keystore.h"
#include "platform/winsys/paths.h"
#include "portal/netkit/ie_proxy.h"

using namespace netkit;
namespace ks = winsys::keystore;
using winsys::Hive;

namespace {

class IEProxy : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("CORVANE_REGISTRY_DIR", dir_.file("registry").c_str(), 1);
        for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
            unsetenv(v);
        winsys::SetInstallRoot(dir_.str());
        FreeWinHttpProxyAPI();
    }
    void TearDown() override {
        FreeWinHttpProxyAPI();
        winsys::SetInstallRoot("");
        unsetenv("CORVANE_REGISTRY_DIR");
        unsetenv("http_proxy");
    }
    void InstallWinHttp() {
        std::filesystem::copy_file(WINHTTP_MODULE, dir_.path() / "winhttp.so");
    }
    void Fixed(const std::string& server) {
        ks::WriteInteger(Hive::CurrentUser, kInternetSettingsKey, "ProxyEnable", 1);
        ks::WriteString(Hive::CurrentUser, kInternetSettingsKey, "ProxyServer", server);
    }

    struct Result {
        int code;
        std::string text, host, bypass;
        uint8_t automatic;
        int port;
    };
    static Result Ask() {
        Result r{};
        r.code = GetIEProxy(r.text, r.host, r.bypass, r.automatic, r.port);
        return r;
    }

    testkit::ScratchDir dir_;
};

TEST_F(IEProxy, FixedProxyGivesHostAndPort) {
    InstallWinHttp();
    ks::WriteString(Hive::CurrentUser, kInternetSettingsKey, "ProxyOverride", "*.corp;<local>");
    struct Case {
        std::string server, host;
        int port;
    } cases[] = {{"proxy.corp:8080", "proxy.corp", 8080},
                 {"proxy.corp", "proxy.corp", 80},
                 {"10.0.0.1:3128/x", "10.0.0.1", 3128},
                 {"10.0.0.1:abc", "10.0.0.1", 80}};
    for (const auto& c : cases) {
        Fixed(c.server);
        Result r = Ask();
        EXPECT_EQ(r.code, 0) << c.server;
        EXPECT_EQ(r.host, c.host) << c.server;
        EXPECT_EQ(r.port, c.port) << c.server;
        EXPECT_EQ(r.text, c.server);
        EXPECT_EQ(r.automatic, 0);
        EXPECT_EQ(r.bypass, "*.corp;<local>");
    }
    EXPECT_EQ(GetIEProxyOverride(), "*.corp;<local>");
}

TEST_F(IEProxy, ProxyWrittenAsUrlFillsHostOnly) {
    InstallWinHttp();
    setenv("http_proxy", "http://user:pw@envproxy.local:3129/", 1);
    Result r = Ask();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.host, "envproxy.local");
    EXPECT_EQ(r.port, 3129);
    EXPECT_EQ(r.text, "");
    Fixed("HTTPS://secure.proxy");
    r = Ask();
    EXPECT_EQ(r.host, "secure.proxy");
    EXPECT_EQ(r.port, 443);
}

TEST_F(IEProxy, PerProtocolListsAndNothingYieldMinusOne) {
    InstallWinHttp();
    EXPECT_EQ(Ask().code, -1);
    for (std::string list : {"http=a:1;https=b:2", "socks=s:1080", "httpproxy:80"}) {
        Fixed(list);
        Result r = Ask();
        EXPECT_EQ(r.code, -1) << list;
        EXPECT_EQ(r.host, "") << list;
    }
}

TEST_F(IEProxy, AutomaticDetectionOnlyMakesNoQuery) {
    InstallWinHttp();
    ks::WriteInteger(Hive::CurrentUser, kInternetSettingsKey, "AutoDetect", 1);
    Result r = Ask();
    // A query would have failed with its own error code.
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.automatic, 1);
    TProxyInfo info;
    EXPECT_EQ(GetProxyInfoForUrl("http://x/", info), 0u);
    EXPECT_EQ(info.automatic, 1);
}

TEST_F(IEProxy, ConfigurationScriptIsQueriedAndItsErrorReturned) {
    InstallWinHttp();
    Fixed("fixed:1");
    ks::WriteString(Hive::CurrentUser, kInternetSettingsKey, "AutoConfigURL", "http://wpad/proxy.pac");
    Result r = Ask();
    EXPECT_EQ(r.code, static_cast<int>(ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT));
    EXPECT_EQ(r.automatic, 1);
    EXPECT_EQ(r.host, "");
}

TEST_F(IEProxy, WithoutWinHttpNothingIsFound) {
    Fixed("proxy.corp:8080");
    EXPECT_FALSE(GetWinHttpProxyAPI().Ready());
    Result r = Ask();
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.automatic, 1);
    EXPECT_EQ(GetWinHttpProxyAPI().Open(nullptr, 0, nullptr, nullptr, 0), nullptr);
}

}  // namespace
