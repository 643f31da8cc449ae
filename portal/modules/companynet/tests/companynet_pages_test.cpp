// Feature pages, the daily invoice-receipt notice, the company web address,
// the help modes and the launch token refreshed for a restart.
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/orvixlib/orvix_state.h"
#include "portal/modules/companynet/companynet_context.h"
#include "portal/modules/companynet/companynet_notice.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/companynet/companynet_urls.h"
#include "portal/modules/companynet/companynet_web.h"
#include "portal/modules/companynet/tests/companynet_fixture.h"
#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/crypt_settings.h"

namespace {

class CompanyPages : public cnettest::CompanyNetTest {
protected:
    void SetUp() override {
        CompanyNetTest::SetUp();
        orvix::SetFrameAppCode("A01");
    }
    void TearDown() override {
        keelhub::SetInvoiceNoticeRequest(nullptr);
        keelhub::SetInvoiceNoticeComponentFile("");
        basalt::SetMainFrameInfo(std::nullopt);
        orvix::SetFrameAppCode("A01");
        CompanyNetTest::TearDown();
    }
};

TEST(FeaturePage, PlaceholdersAreReplacedInAnyLetterCase) {
    EXPECT_EQ(keelhub::FillAdvtPage("<a href=\"[%qoxwurl%]\">[%QOXWURL%]</a>", "S", "W"), "<a href=\"S\">S</a>");
    EXPECT_EQ(keelhub::FillAdvtPage("[%qoxwewmurl%]|[%qoxwurl%]", "S", "W"), "W|S");
    EXPECT_EQ(keelhub::FillAdvtPage("no links", "S", "W"), "no links");
}

// Two sub-applications; the function's module belongs to the second while
// the first is the one being worked in.
TEST_F(CompanyPages, FeaturePageComesFromTheFunctionsOwnApplicationAndItsTemporaryFileGoes) {
    for (const char* code : {"Q1", "Q2"}) {
        basalt::SubAppInfo app;
        app.appCode = code;
        app.productCode = std::string("P-") + code;
        if (std::string(code) == "Q2") app.modules.push_back({"M2", "Q2mod.so", "Q2"});
        basalt::RegisterSubAppInfo(std::move(app));
        basalt::SetSubAppPath(code, dir_.file(code) + "/");
    }
    basalt::SetCurSubAppCode("Q1");
    dir_.write("Q1/SysConfig.ini", "[indiv_advt]\r\nF-1=own.html\r\n");
    dir_.write("Q1/own.html", "wrong application");
    dir_.write("Q2/SysConfig.ini", "[indiv_advt]\r\nF-1=pages/intro.html\r\nPageWidth=wide\r\nPageHeight=480\r\n");
    dir_.write("Q2/pages/intro.html", "<a href=\"[%QOXWURL%]\">x</a>");
    basalt::FunctionRunner runner;
    runner.funcEntry = [](const std::string& code, std::string& exportName, std::string& module) {
        if (code != "F-1") return false;
        exportName = "ShowF1";
        module = "Q2mod.so";
        return true;
    };
    basalt::SetFunctionRunner(runner);
    company_.setStringParameter("QYID", "ID-1");
    company_.setStringParameter("QYSBH", "9131");

    struct Shown {
        std::string caption, text, file;
        int width = 0, height = 0;
    } shown;
    int calls = 0;
    keelhub::SetAdvtPageShower([&](const std::string& caption, const std::string& file, int width, int height, bool) {
        ++calls;
        shown = {caption, testkit::ScratchDir::read(file), file, width, height};
    });
    keelhub::DisplayAdvtPage("F-1", "");
    keelhub::SetAdvtPageShower(nullptr);
    basalt::SetFunctionRunner({});
    basalt::SetCurSubAppCode("");
    basalt::ClearSubAppInfos();

    ASSERT_EQ(calls, 1);
    EXPECT_EQ(shown.caption, "功能介绍");
    EXPECT_EQ(shown.text, "<a href=\"" + keelhub::GetServiceWebUrl("ID-1", "9131") + "\">x</a>");
    // A width that is not a number takes the default.
    EXPECT_EQ(shown.width, 800);
    EXPECT_EQ(shown.height, 480);
    EXPECT_EQ(std::filesystem::path(shown.file).parent_path(), std::filesystem::path(dir_.file("Q2/pages")));
    EXPECT_EQ(std::filesystem::path(shown.file).filename().string().rfind("tmpAdv_", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(shown.file));
}

TEST_F(CompanyPages, InvoiceNoticeIsAskedOnceADayAndKept) {
    dir_.write("AppComs/Main/SysConfig.ini", "[individuation]\r\nRecvInvNoticeEnable=1\r\n");
    int requests = 0;
    keelhub::SetInvoiceNoticeRequest([&](const std::string& nsrsbh, const std::vector<keelhub::TInvoiceProduct>& list,
                                         std::string& notice) {
        ++requests;
        for (const auto& p : list) EXPECT_EQ(p.nsrsbh, nsrsbh);
        notice = "有2张发票待接收";
        return true;
    });
    EXPECT_EQ(keelhub::doInvoiceInfoEx("9131"), 0);
    EXPECT_EQ(keelhub::doInvoiceInfoEx("9131"), 0);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(main_.getStringParameter("9131tsxx", ""), "有2张发票待接收");
    EXPECT_TRUE(keelhub::GetCompanyNoticeFlag("9131") == false);  // reset by the second call
}

TEST_F(CompanyPages, FailedNoticeRequestIsAskedAgainTheSameDay) {
    dir_.write("AppComs/Main/SysConfig.ini", "[individuation]\r\nRecvInvNoticeEnable=1\r\n");
    int requests = 0;
    keelhub::SetInvoiceNoticeRequest([&](const std::string&, const std::vector<keelhub::TInvoiceProduct>&,
                                         std::string&) { return ++requests < 0; });
    keelhub::doInvoiceInfoEx("9131");
    keelhub::doInvoiceInfoEx("9131");
    EXPECT_EQ(requests, 2);
    keelhub::doInvoiceInfoEx("");
    EXPECT_EQ(requests, 2);
}

// Every log line of the scratch installation.
std::string NoticeLogs(const std::string& folder) {
    std::string all;
    if (!std::filesystem::exists(folder)) return all;
    for (const auto& e : std::filesystem::directory_iterator(folder)) all += testkit::ScratchDir::read(e.path().string());
    return all;
}

TEST_F(CompanyPages, InvoiceNoticeRunsThroughTheServiceComponent) {
    dir_.write("AppComs/Main/SysConfig.ini", "[individuation]\r\nRecvInvNoticeEnable=1\r\n");
    dir_.write("AppComs/Main/InvoiceNoticeAnswer.json", R"({"result":0,"notice":"有3张发票待接收"})");
    const std::string component = dir_.file("Modules/OrvixNotice.so");
    std::filesystem::create_directories(dir_.file("Modules"));
    basalt::SubAppInfo frame;
    frame.appCode = "A01";
    frame.productCode = "07040100030000";
    basalt::SetMainFrameInfo(std::move(frame));
    auto requests = [&] {
        std::string log = testkit::ScratchDir::read(winsys::LogFilePath("OrvixNotice"));
        size_t n = 0;
        for (size_t at = log.find("6001|"); at != std::string::npos; at = log.find("6001|", at + 1)) ++n;
        return n;
    };

    // Without the component the request fails, says why, and keeps no date.
    keelhub::doInvoiceInfoEx("91320100A");
    EXPECT_NE(NoticeLogs(dir_.file("Log")).find("发票待收通知服务组件未提供：" + component), std::string::npos);
    EXPECT_EQ(main_.getStringParameter("91320100Atsxx", ""), "");
    EXPECT_FALSE(keelhub::GetCompanyNoticeFlag("91320100A"));

    std::filesystem::copy_file(ORVIXNOTICE_MODULE, component);
    EXPECT_EQ(keelhub::doInvoiceInfoEx("91320100A"), 0);
    ASSERT_EQ(requests(), 1u);
    std::string log = testkit::ScratchDir::read(winsys::LogFilePath("OrvixNotice"));
    EXPECT_NE(log.find("nsrsbh=91320100A|products=[{\"cpbm\":\"07040100030000\",\"nsrsbh\":\"91320100A\",\"qyid\":\"\"}]"),
              std::string::npos)
        << log;
    EXPECT_TRUE(keelhub::GetCompanyNoticeFlag("91320100A"));
    EXPECT_EQ(main_.getStringParameter("91320100Atsxx", ""), "有3张发票待接收");
    char today[16];
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    strftime(today, sizeof today, "%Y%m%d", &local);
    std::string dated;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.path()))
        if (e.path().filename() == "91320100A_" + std::string(today) + "_A01.dat") dated = e.path().string();
    ASSERT_FALSE(dated.empty());
    EXPECT_EQ(testkit::ScratchDir::read(dated), "有3张发票待接收");
    // The same day asks no more.
    keelhub::doInvoiceInfoEx("91320100A");
    EXPECT_EQ(requests(), 1u);

    // A refusing service leaves the day open: the next call asks again.
    dir_.write("AppComs/Main/InvoiceNoticeAnswer.json", R"({"result":7,"message":"服务暂不可用"})");
    keelhub::doInvoiceInfoEx("91320100B");
    keelhub::doInvoiceInfoEx("91320100B");
    EXPECT_EQ(requests(), 3u);
    EXPECT_EQ(main_.getStringParameter("91320100Btsxx", ""), "");
    EXPECT_NE(NoticeLogs(dir_.file("Log")).find("服务暂不可用"), std::string::npos);
}

TEST_F(CompanyPages, CompanyWebAddressByFrameAndCallerValues) {
    orvix::SetFrameAppCode("A02");
    std::string url = keelhub::BuildCompanyWebUrl("9131", "O'Neil 商贸", "3100", "P1", "", "");
    EXPECT_EQ(url.rfind(keelhub::GetCorvaneNetUrl(true) + "/client.php?Brisavel=", 0), 0u) << url;
    auto json = nlohmann::json::parse(keelhub::BuildCompanyWebJson("9131", "O'Neil 商贸", "3100", "P1", "", ""));
    EXPECT_EQ(json["ywlx"], "020");
    EXPECT_EQ(json["nsrmc"], "O'Neil 商贸");
    EXPECT_EQ(json["cpxl"], "A02");
    EXPECT_FALSE(json.contains("theme"));
    json = nlohmann::json::parse(keelhub::BuildCompanyWebJson("9131", "", "3100", "P1", "dark", "ywlx=030;"));
    EXPECT_EQ(json["ywlx"], "030");
    EXPECT_EQ(json["theme"], "dark");
}

TEST_F(CompanyPages, SelectedCompanyWithoutNameSendsAnEmptyName) {
    company_.setStringParameter("QYSBH", "CURRENT");
    company_.setStringParameter("QYMC", "当前企业");
    std::string url;
    keelhub::OpenKjzfURLBrowser("selQysbh=SEL1;", &url);
    EXPECT_EQ(url, keelhub::BuildCompanyWebUrl("SEL1", "", keelhub::cnet::JgAreaCode(""), "", "", "selQysbh=SEL1;"));
}

TEST_F(CompanyPages, HelpModeOutsideTheKnownOnesDoesNothing) {
    dir_.write("AppComs/Main/OrvixCommon.ini", "[SysCofig]\r\nHelpOnlineMode=5\r\n");
    keelhub::THelpBuffers b;
    b.params = "x=1;";
    EXPECT_FALSE(keelhub::BrowseHelpOnline(b));
    EXPECT_EQ(b.url, "");
    EXPECT_EQ(b.params, "x=1;");
}

TEST_F(CompanyPages, RestartTokenGetsTheCurrentTime) {
    std::string token = ciphers::EncryptString("Token=abc;Time=1;", ciphers::LaunchTokenKey(), true, ciphers::kb128);
    keelhub::SetProgramArguments({"a=1", "Token=" + token});
    std::string cmd = keelhub::GetCmdLineWithFreshToken();
    keelhub::SetProgramArguments({});
    ASSERT_EQ(cmd.rfind(" a=1 Token=", 0), 0u) << cmd;
    std::string fresh = portal::GetFuncParamsValue(cmd.substr(5), "Token");
    std::string plain = ciphers::DecryptString(fresh, ciphers::LaunchTokenKey(), true, ciphers::kb128);
    EXPECT_EQ(portal::GetFuncParamsValue(plain, "Token"), "abc");
    long long time = std::stoll(portal::GetFuncParamsValue(plain, "Time"));
    EXPECT_LE(std::llabs(time - keelhub::GetUnixTimestamp()), 5);
}

}  // namespace
