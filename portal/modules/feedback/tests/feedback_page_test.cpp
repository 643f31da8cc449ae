// The feedback page: with the network time of a local server it hands back
// the page's address with the enciphered token and the browser's options;
// the token is valid JSON whatever the tax number holds; nothing is written
// past a buffer; an unreachable network or a missing address is told.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/aes_string.h"
#include "portal/modules/feedback/feedback_page.h"
#include "portal/netkit/proxy_settings.h"
#include "portal/netkit/tests/local_server.h"
#include "portal/netkit/timer_service.h"

namespace {

class FeedbackPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str() + "/");
        dir_.write("AppComs/Main/OrvixCommon.ini", "[SysCofig]\r\nCorvaneNet_DX=https://fk.corvane.test\r\n");
        server_.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", "Sat, 12 Dec 2026 08:05:09 GMT");
            res.set_content("ok", "text/plain");
        });
        server_.Start();
        netkit::TimerService(false).urls = {server_.Url("/")};
        netkit::TimerService(false).waitTimeoutMs = 5000;
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
        facts_.nsrsbh = "9111\"0108";
        facts_.nickName = "王会计";
        facts_.accountId = "admin";
        facts_.softCode = "07390100020000=0;";
        facts_.serverTime = "2026-12-12 16:05:09";
    }
    void TearDown() override {
        netkit::FreeTimerService();
        basalt::SetTextMessagePresenter(nullptr);
    }

    testkit::ScratchDir dir_;
    nettest::LocalServer server_;
    keelhub::TFeedbackFacts facts_;
    std::vector<std::string> shown_;
};

TEST_F(FeedbackPageTest, WithTheNetworkTimeThePageAddressAndOptionsComeBackInTheBuffers) {
    std::vector<char> url(5120, '\x7f'), second(5120, 'x'), options(5120, '\x7f');
    ASSERT_EQ(keelhub::BrowseTuCaoWebBuffers(facts_, keelhub::SyncFeedbackTime, url.data(), url.size(),
                                             second.data(), second.size(), options.data(), options.size()),
              1)
        << (shown_.empty() ? "" : shown_.front());
    const std::string address = url.data();
    const std::string prefix = "https://fk.corvane.test/tucao/gotoAddAdvise.action?t=";
    ASSERT_EQ(address.rfind(prefix, 0), 0u) << address;
    const std::string token = address.substr(prefix.size());
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(token.find_first_not_of("0123456789ABCDEF"), std::string::npos) << token;
    EXPECT_STREQ(second.data(), "");
    EXPECT_EQ(std::string(options.data()).rfind("openMode=webkit;online=1;showmodal=1;", 0), 0u) << options.data();
    EXPECT_NE(std::string(options.data()).find("modalSize=835,505;modalCaption=我要吐槽;showIcon=0"), std::string::npos);

    // The token is the facts' JSON, a double quote in the tax number included.
    const std::string json = ciphers::DecryptBytes(token, netkit::ProxyPasswordKey(), true);
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << json;
    EXPECT_EQ(doc["nsrsbh"], "9111\"0108");
    EXPECT_EQ(doc["nick_name"], "王会计");
    EXPECT_EQ(json.rfind("{\"nsrsbh\":", 0), 0u) << "the members in their order, without blanks";
    EXPECT_NE(json.find("\"zbsrsbh\":\"\",\"server_time\":\"2026-12-12 16:05:09\"}"), std::string::npos) << json;
}

TEST_F(FeedbackPageTest, APageThatDoesNotFitItsBufferIsRefusedAndNothingIsWrittenPastIt) {
    std::vector<char> url(64 + 16, '\x7f'), second(8, 'x'), options(5120, '\x7f');
    EXPECT_EQ(keelhub::BrowseTuCaoWebBuffers(facts_, keelhub::SyncFeedbackTime, url.data(), 64, second.data(), 8,
                                             options.data(), options.size()),
              0);
    for (char c : url) EXPECT_EQ(c, '\x7f');
    EXPECT_EQ(second[0], 'x');
    EXPECT_EQ(options[0], '\x7f');
    EXPECT_EQ(shown_, (std::vector<std::string>{"吐槽页面的地址过长，无法打开。"}));
}

TEST_F(FeedbackPageTest, AnUnreachableNetworkOrAMissingAddressIsToldAndWritesNothing) {
    keelhub::TFeedbackPage page;
    std::string message;
    EXPECT_EQ(keelhub::BuildFeedbackPage(facts_, [] { return false; }, page, message), 0);
    EXPECT_EQ(message, "无法连接服务器，可能网络不通，请设置正确的网络连接。");
    EXPECT_TRUE(page.url.empty());
    dir_.write("AppComs/Main/OrvixCommon.ini", "[SysCofig]\r\nCorvaneNet_DX=\r\nCorvaneNet=\r\n");
    EXPECT_EQ(keelhub::BuildFeedbackPage(facts_, [] { return true; }, page, message), 0);
    EXPECT_EQ(message, "无法连接服务器，请求的网址不存在。");
}

}  // namespace
