// The WinHTTP stand-in: the current user's proxy settings from the key
// store or the environment, handles, and the proxy query's failures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testkit/scratch.h"
#include "platform/winhttp/winhttp.h"
#include "platform/winsys/keystore.h"

namespace {

using winsys::Hive;
namespace ks = winsys::keystore;

class WinHttp : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("CORVANE_REGISTRY_DIR", dir_.str().c_str(), 1);
        for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
            unsetenv(v);
    }
    void TearDown() override { unsetenv("CORVANE_REGISTRY_DIR"); }

    struct Config {
        bool autoDetect;
        std::string script, proxy, bypass;
    };
    static Config Read() {
        WINHTTP_CURRENT_USER_IE_PROXY_CONFIG c{};
        EXPECT_TRUE(WinHttpGetIEProxyConfigForCurrentUser(&c));
        auto take = [](char* p) {
            std::string s = p ? p : "";
            std::free(p);
            return s;
        };
        return {c.fAutoDetect != 0, take(c.lpszAutoConfigUrl), take(c.lpszProxy), take(c.lpszProxyBypass)};
    }

    testkit::ScratchDir dir_;
};

TEST_F(WinHttp, NothingConfiguredMeansNoProxy) {
    auto c = Read();
    EXPECT_FALSE(c.autoDetect);
    EXPECT_EQ(c.proxy, "");
    EXPECT_EQ(c.script, "");
}

TEST_F(WinHttp, EnvironmentGivesProxyAndBypass) {
    setenv("https_proxy", "http://10.0.0.2:3128", 1);
    setenv("no_proxy", "localhost,.corp", 1);
    auto c = Read();
    EXPECT_EQ(c.proxy, "http://10.0.0.2:3128");
    EXPECT_EQ(c.bypass, "localhost;.corp");
    setenv("http_proxy", "proxy.local:8080", 1);
    EXPECT_EQ(Read().proxy, "proxy.local:8080");
}

TEST_F(WinHttp, KeyStoreWinsOverEnvironment) {
    setenv("http_proxy", "envproxy:1", 1);
    ks::WriteInteger(Hive::CurrentUser, kInternetSettingsKey, "ProxyEnable", 1);
    ks::WriteString(Hive::CurrentUser, kInternetSettingsKey, "ProxyServer", "10.1.1.1:8080");
    ks::WriteString(Hive::CurrentUser, kInternetSettingsKey, "ProxyOverride", "*.local;<local>");
    auto c = Read();
    EXPECT_EQ(c.proxy, "10.1.1.1:8080");
    EXPECT_EQ(c.bypass, "*.local;<local>");
    // Switched off in the key store: no proxy, and the environment is not used.
    ks::WriteInteger(Hive::CurrentUser, kInternetSettingsKey, "ProxyEnable", 0);
    c = Read();
    EXPECT_EQ(c.proxy, "");
    EXPECT_EQ(c.bypass, "");
    ks::WriteInteger(Hive::CurrentUser, kInternetSettingsKey, "AutoDetect", 1);
    ks::WriteString(Hive::CurrentUser, kInternetSettingsKey, "AutoConfigURL", "http://wpad/proxy.pac");
    c = Read();
    EXPECT_TRUE(c.autoDetect);
    EXPECT_EQ(c.script, "http://wpad/proxy.pac");
}

TEST_F(WinHttp, ProxyQueryFailsWithItsErrorCodes) {
    HINTERNET s = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, nullptr, nullptr, 0);
    ASSERT_NE(s, nullptr);
    WINHTTP_AUTOPROXY_OPTIONS o{};
    WINHTTP_PROXY_INFO info{};
    o.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
    EXPECT_FALSE(WinHttpGetProxyForUrl(s, "http://a/", &o, &info));
    EXPECT_EQ(WinHttpGetLastError(), ERROR_WINHTTP_AUTODETECTION_FAILED);
    o.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
    o.lpszAutoConfigUrl = "http://wpad/proxy.pac";
    EXPECT_FALSE(WinHttpGetProxyForUrl(s, "http://a/", &o, &info));
    EXPECT_EQ(WinHttpGetLastError(), ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT);
    EXPECT_TRUE(WinHttpCloseHandle(s));
    EXPECT_FALSE(WinHttpCloseHandle(s));
    EXPECT_EQ(WinHttpGetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(WinHttpGetProxyForUrl(s, "http://a/", &o, &info));
}

TEST_F(WinHttp, RequestHandleKnowsItsUrl) {
    HINTERNET s = WinHttpOpen("agent", 0, nullptr, nullptr, 0);
    HINTERNET c = WinHttpConnect(s, "example.test", 8443, 0);
    HINTERNET r = WinHttpOpenRequest(c, "GET", "svc/x", nullptr, nullptr, nullptr, 0x00800000);
    ASSERT_NE(r, nullptr);
    uint32_t len = 0;
    EXPECT_FALSE(WinHttpQueryOption(r, WINHTTP_OPTION_URL, nullptr, &len));
    EXPECT_EQ(WinHttpGetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::string buf(len, '\0');
    EXPECT_TRUE(WinHttpQueryOption(r, WINHTTP_OPTION_URL, buf.data(), &len));
    EXPECT_STREQ(buf.c_str(), "https://example.test:8443/svc/x");
    EXPECT_FALSE(WinHttpQueryOption(s, WINHTTP_OPTION_URL, buf.data(), &len));
    EXPECT_EQ(WinHttpConnect(r, "x", 80, 0), nullptr);
    for (HINTERNET h : {r, c, s}) EXPECT_TRUE(WinHttpCloseHandle(h));
}

}  // namespace
