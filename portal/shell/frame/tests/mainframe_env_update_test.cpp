// The usage records for the environment updater: the base application's
// product once per login, functions and view codes as they become active
// and end, nothing when switched off, and the proxy handed over without its
// password in the log.
#include <gtest/gtest.h>

#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/ciphers/scrambler.h"
#include "portal/shell/frame/mainframe_env_update.h"
#include "portal/shell/frame/tests/frame_fixture.h"

namespace {

// Stands in for the environment updater and turns each recorded call into one line of text, in
// call order, so tests compare plain strings. Start lines carry the parameters and end lines leave
// them out; every method answers 0.
class RecordingUpdater : public orvix::IOrvixEnvUpdate {
public:
    int DataCollection(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return 0;
    }
    int ProductStart(const std::string& q, const std::string& p, const std::string& params) override {
        calls.push_back("product+ " + q + " " + p + " " + params);
        return 0;
    }
    int ProductEnd(const std::string& q, const std::string& p, const std::string&) override {
        calls.push_back("product- " + q + " " + p);
        return 0;
    }
    // The first argument is left out of the line. An empty product shows as two spaces, as in
    // "func+  02101-XYZ".
    int FunctionStart(const std::string&, const std::string& p, const std::string& f,
                      const std::string& params) override {
        calls.push_back("func+ " + p + " " + f + " " + params);
        return 0;
    }
    int FunctionEnd(const std::string&, const std::string& p, const std::string& f, const std::string&) override {
        calls.push_back("func- " + p + " " + f);
        return 0;
    }
    // The password is recorded as received, since the proxy test must see that it arrives
    // deciphered.
    int SetProxy(const std::string& server, const std::string& user, const std::string& password, int mode, int port,
                 bool enabled, bool authenticate) override {
        calls.push_back("proxy " + server + " " + user + " " + password + " " + std::to_string(mode) + " " +
                        std::to_string(port) + " " + (enabled ? "on" : "off") + " " + (authenticate ? "auth" : "-"));
        return 0;
    }
    std::vector<std::string> calls;
};

class EnvUpdateTest : public frametest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        env_ = std::make_shared<RecordingUpdater>();
        orvix::SetOrvixEnvUpdateObject(env_);
        orvix::SetBaseAppProductCode("07390100020000");
        // Replaces the pause with one that returns at once, so the tests do not wait.
        harrowport::SetEnvUpdatePause([](int) {});
        // Usage state outlives a single test, so the base flag and open records are reset here.
        // Ending leftover records may itself report to the recorder, hence the clear comes last.
        harrowport::ResetBaseUsageFlag();
        harrowport::EndAllUsage();
        env_->calls.clear();
        basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91110108MA01TEST9X");
    }
    void TearDown() override {
        // Takes the recorder out of the global slot so that later tests do not report to it.
        orvix::SetOrvixEnvUpdateObject(nullptr);
        harrowport::ResetBaseUsageFlag();
        FrameFixture::TearDown();
    }
    std::shared_ptr<RecordingUpdater> env_;
};

// For "02101-XYZ|kjsb" the function code is the part before the bar, the first two characters give
// subAppCode 02, and the text after the first three gives ChannelView 01-XYZ.
TEST_F(EnvUpdateTest, BaseProductOnceThenViewCodesByTheirFirstCharacters) {
    harrowport::TrackFuncUsage("02101-XYZ|kjsb", false, false);
    // With true as the second argument the same code ends its record. The base product is not sent
    // again, so there are three calls in all.
    harrowport::TrackFuncUsage("02101-XYZ|kjsb", true, false);
    ASSERT_EQ(env_->calls.size(), 3u);
    EXPECT_EQ(env_->calls[0].rfind("product+ 91110108MA01TEST9X 07390100020000 subAppCode=01;", 0), 0u);
    EXPECT_NE(env_->calls[1].find("func+  02101-XYZ subAppCode=02;PageCaption=02101-XYZ;ChannelView=01-XYZ;"),
              std::string::npos)
        << env_->calls[1];
    EXPECT_EQ(env_->calls[2], "func-  02101-XYZ");
    // The record still open is the base product's; EndAllUsage closes it below.
    EXPECT_EQ(harrowport::OpenUsageRecords().size(), 1u);
    harrowport::EndAllUsage();
    EXPECT_EQ(env_->calls.back(), "product- 91110108MA01TEST9X 07390100020000");
    EXPECT_TRUE(harrowport::OpenUsageRecords().empty());
}

TEST_F(EnvUpdateTest, SwitchedOffSendsNothing) {
    // The switch must be in the file before the first call, and it silences both usage tracking
    // and the updater's initialisation.
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nNeedInstallerOrvixEnvUpdate=0\n");
    harrowport::TrackFuncUsage("02101-01-01", false, false);
    harrowport::InitEnvUpdate("1100");
    EXPECT_TRUE(env_->calls.empty());
}

TEST_F(EnvUpdateTest, ProxyPasswordIsDecipheredAndNeverLogged) {
    const std::string user = dir_.write("AppComs/Main/UserConfig.ini", "");
    struct Case {
        // A stored value starting with "(*)" is scrambled and gets deciphered; one without that
        // prefix is handed over as it stands.
        std::string stored, handed;
    } cases[] = {{"(*)" + ciphers::ScrambleShortText("S3cret!pw"), "S3cret!pw"}, {"PlainPw9", "PlainPw9"}};
    for (const Case& c : cases) {
        winsys::IniFile ini(user);
        ini.WriteString("NetWork", "ProxyServer", "10.0.0.8");
        ini.WriteString("NetWork", "ProxyUser", "clerk");
        ini.WriteString("NetWork", "ProxyPassword", c.stored);
        ini.WriteString("NetWork", "ProxyEnable", "1");
        // A port that is not a number falls back to 80, as the expected line shows.
        ini.WriteString("NetWork", "ProxyPort", "x");
        env_->calls.clear();
        harrowport::SetEnvUpdateProxy();
        ASSERT_EQ(env_->calls.size(), 1u);
        // After the password come mode 0, port 80, "on" from ProxyEnable and "-" for no
        // authentication, although a user and password are given.
        EXPECT_EQ(env_->calls[0], "proxy 10.0.0.8 clerk " + c.handed + " 0 80 on -");
        EXPECT_EQ(LogText().find(c.handed), std::string::npos);
        EXPECT_NE(LogText().find("SetProxy:user:clerk,pwd:******"), std::string::npos);
    }
}

}  // namespace
