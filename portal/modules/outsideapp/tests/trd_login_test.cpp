// Logging into outside applications against a fake web site, a fake
// program and a desktop of made-up windows: the web login's address carries
// the login text enciphered under the site's key, or under the
// installation's default key (a key setting) when the site sends none; a
// site that fails fails the login and opens nothing; the outside password is
// stored enciphered and shows up in no command line, no log and no address;
// only configured programs start; a program already logged in is brought
// forward and told so, and nothing else happens; a running one is brought
// forward and not started again; the CA's key password reaches the login
// library in place of asking for a user; the list page shows the desktop
// programs and starts one.
#include "portal/modules/outsideapp/trd_login.h"

#include <gtest/gtest.h>
#include "contracts/portal/view_module_exports.h"
#include <QDialog>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/passtext/stored_password.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "platform/ciphers/des_text.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/netkit/tests/local_server.h"
#include "portal/modules/ca/crypt_manage_dll.h"
#include "portal/modules/outsideapp/credential_scrambler.h"
#include "portal/modules/outsideapp/excute_logon_step.h"
#include "portal/modules/outsideapp/tests/fake_desktop.h"
#include "portal/modules/outsideapp/tests/search_log.h"
#include "portal/modules/outsideapp/trd_app_page.h"
#include "portal/modules/outsideapp/trd_users.h"
#include "portal/modules/outsideapp/web_login_client.h"
#include "portal/modules/outsideapp/tests/scratch_portal.h"
#include "portal/schema/portal_schema.h"

namespace {

constexpr const char* kPassword = "Pw'7#secret";
constexpr const char* kSiteKey = "k3y9Site";

class TrdLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(outsidetest::OpenScratchPortal(dir_));
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
        auto& hooks = keelhub::OutsideLoginHooks();
        saved_ = hooks;
        hooks.openUrl = [this](const std::string& url, std::string&) {
            opened_.push_back(url);
            return true;
        };
        hooks.promptUser = [this](keelhub::TUserLoginparms& user, const keelhub::T3rdPartConfig&) {
            ++prompts_;
            user.A3RD_DM = "u01";
            user.A3RD_MC = "会计";
            user.A3RD_PWD = kPassword;
            return true;
        };
        hooks.openDesktop = outsidetest::FakeOpener(desktop_);
        server_.server().Post("/entry", [this](const httplib::Request&, httplib::Response& res) {
            ++posts_;
            if (sendKey_) res.set_header("secretKey", kSiteKey);
            res.set_header("Set-Cookie", "JSESSIONID=S123; Path=/");
            res.status = status_;
            res.set_content("ok", "text/plain");
        });
        server_.Start();
    }
    void TearDown() override {
        keelhub::TExcuteLogonStep::StopAll();
        keelhub::ResetCryptManageDll();
        keelhub::OutsideLoginHooks() = saved_;
        basalt::SetTextMessagePresenter(nullptr);
        basalt::CloseAllDBConn();
    }
    // Description file and configuration of application `code`.
    void WriteApp(const std::string& code, const std::string& sysinfo, const std::string& rest = {}) {
        outsidetest::WriteOutsideApp(dir_, code, sysinfo, rest);
    }
    void WriteWebApp(const std::string& entry, const std::string& more = "<absolutepath>0</absolutepath>") {
        WriteApp("W1",
                 "<visittype>20</visittype><webmode>0</webmode><bybrowser>1</"
                 "bybrowser>" +
                     more + "<entrypath>" + winsys::XmlEscaped(entry) + "</entrypath>");
    }
    bool Login(const std::string& code, std::string& params) {
        params = portal::SetFuncParamsValue("", "AppCode", code);
        return keelhub::Login3rdPartSysExText(params);
    }
    // Every file of the installation that holds the bytes.
    std::vector<std::string> FilesHolding(const std::string& bytes) {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.path()))
            if (e.is_regular_file() && testkit::ScratchDir::read(e.path().string()).find(bytes) != std::string::npos)
                out.push_back(e.path().string());
        return out;
    }

    testkit::ScratchDir dir_;
    std::shared_ptr<outsidetest::FakeDesktopState> desktop_ = std::make_shared<outsidetest::FakeDesktopState>();
    nettest::LocalServer server_;
    keelhub::TOutsideLoginHooks saved_;
    std::vector<std::string> shown_, opened_;
    int prompts_ = 0, posts_ = 0, status_ = 200;
    bool sendKey_ = true;
};

TEST_F(TrdLoginTest, TheWebLoginOpensTheAddressWithTheLoginTextUnderTheSitesKey) {
    WriteWebApp(server_.Url("/entry?from=portal"));
    std::string params;
    ASSERT_TRUE(Login("W1", params)) << portal::GetFuncParamsValue(params, "ResultMsgStr");
    EXPECT_EQ(prompts_, 1);
    EXPECT_EQ(posts_, 1);
    ASSERT_EQ(opened_.size(), 1u);
    const std::string expected = server_.Url("/entry?from=portal") + "&loginStr=" +
                                 ciphers::DesEncryptTextHex(std::string("userid=u01&&password=") + kPassword, kSiteKey);
    EXPECT_EQ(opened_[0], expected);
    EXPECT_EQ(opened_[0].find(kPassword), std::string::npos);
    EXPECT_NE(portal::GetFuncParamsValue(params, "continue"), "1");

    // The stored user is used the next time; no second prompt.
    opened_.clear();
    ASSERT_TRUE(Login("W1", params));
    EXPECT_EQ(prompts_, 1);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], expected);
}

TEST_F(TrdLoginTest, AnAddressWithoutQueryGetsTheLoginTextAfterAQuestionMark) {
    EXPECT_EQ(keelhub::WebLoginAddress("http://h/p", "u", "p", "key").rfind("http://h/p?loginStr=", 0), 0u);
    EXPECT_EQ(keelhub::WebLoginAddress("http://h/p?a=1", "u", "p", "key").rfind("http://h/p?a=1&loginStr=", 0), 0u);
}

TEST_F(TrdLoginTest, ASiteThatFailsFailsTheLoginAndOpensNothing) {
    struct Case {
        bool sendKey;
        int status;
        bool closedPort;
    } cases[] = {{false, 500, false}, {true, 500, false}, {true, 200, true}};
    for (const Case& c : cases) {
        sendKey_ = c.sendKey;
        status_ = c.status;
        WriteWebApp(c.closedPort ? "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/entry"
                                 : server_.Url("/entry"));
        std::string params;
        EXPECT_FALSE(Login("W1", params)) << c.status;
        EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr").rfind("网站无法连接，请检查网站设置是否正确。", 0),
                  0u)
            << portal::GetFuncParamsValue(params, "ResultMsgStr");
        EXPECT_TRUE(opened_.empty());
    }
}

// A site that sends no key: the login text goes under the default key, or
// under the key the installation's key setting holds; neither key is written
// anywhere but in that setting.
TEST_F(TrdLoginTest, ASiteWithoutKeyGetsTheLoginTextUnderTheInstallationsDefaultKey) {
    sendKey_ = false;
    WriteWebApp(server_.Url("/entry"));
    const std::string login = std::string("userid=u01&&password=") + kPassword;
    struct Case {
        std::string setting, key;
    } cases[] = {{"", "e4b17a09c3d58f26b1e0a7c94d3f6b85"}, {"Inst4llati0nKey", "Inst4llati0nKey"}};
    for (const Case& c : cases) {
        if (!c.setting.empty()) ASSERT_TRUE(winsys::WriteKeySetting("WebLoginDefaultKey", c.setting));
        opened_.clear();
        std::string params;
        ASSERT_TRUE(Login("W1", params)) << portal::GetFuncParamsValue(params, "ResultMsgStr");
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_EQ(opened_[0], server_.Url("/entry") + "?loginStr=" + ciphers::DesEncryptTextHex(login, c.key))
            << c.key;
    }
    basalt::CloseAllDBConn();
    EXPECT_TRUE(FilesHolding("e4b17a09c3d58f26b1e0a7c94d3f6b85").empty());
    const std::vector<std::string> holding = FilesHolding("Inst4llati0nKey");
    ASSERT_EQ(holding.size(), 1u);
    EXPECT_EQ(std::filesystem::path(holding[0]).lexically_normal(),
              std::filesystem::path(winsys::KeySettingsFile()).lexically_normal());
}

TEST_F(TrdLoginTest, ThePasswordIsStoredEncipheredAndAppearsInNoFileOrAddress) {
    WriteWebApp(server_.Url("/entry"));
    std::string params;
    ASSERT_TRUE(Login("W1", params));
    keelhub::TSimAdoQuery q;
    std::string err;
    ASSERT_TRUE(keelhub::ExecSimAdoQuery("MainAppCon", "select A3RD_PWD, MRBZ, BZ from Orvix_CZY3RD", q, err, true))
        << err;
    ASSERT_FALSE(q.Eof());
    const std::string stored = q.FieldByName("A3RD_PWD")->AsString();
    EXPECT_NE(stored, kPassword);
    EXPECT_EQ(stored.find(kPassword), std::string::npos);
    EXPECT_EQ(passtext::DecodeStoredPassword(stored), kPassword);
    EXPECT_EQ(q.FieldByName("MRBZ")->AsString(), "Y");
    basalt::CloseAllDBConn();
    EXPECT_TRUE(FilesHolding(kPassword).empty());
    for (const std::string& url : opened_) EXPECT_EQ(url.find(kPassword), std::string::npos);
}

TEST_F(TrdLoginTest, AnAddressThatWouldCarryThePasswordInTheClearIsRefused) {
    // The site's address given as absolute takes the password into the query.
    WriteWebApp(server_.Url("/entry"), "<runparams>user,pwd</runparams>");
    std::string params;
    EXPECT_FALSE(Login("W1", params));
    EXPECT_NE(portal::GetFuncParamsValue(params, "ResultMsgStr").find("明文"), std::string::npos);
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(posts_, 0);
}

TEST_F(TrdLoginTest, ThePortalsBrowserGetsTheAddressAndScriptButNoPasswordInTheAddress) {
    WriteApp("W2",
             "<visittype>20</visittype><webmode>1</"
             "webmode><entrypath>http://site/login?u=%username%</entrypath>"
             "<webloginactions><a caption=\"默认\" action=\"&amp;go=1\" "
             "script=\"fill('%password%')\" url=\"\"/>"
             "</webloginactions>");
    std::string params;
    ASSERT_TRUE(Login("W2", params));
    EXPECT_EQ(portal::GetFuncParamsValue(params, "webmode"), "1");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "appcaption"), "网站W2");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "url"), "http://site/login?u=u01&go=1");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "script"), std::string("fill('") + kPassword + "')");

    WriteApp("W3",
             "<visittype>20</visittype><webmode>1</"
             "webmode><entrypath>http://site/?p=%PASSWORD%</entrypath>");
    EXPECT_FALSE(Login("W3", params));
    EXPECT_NE(portal::GetFuncParamsValue(params, "ResultMsgStr").find("明文密码"), std::string::npos);
}

TEST_F(TrdLoginTest, WithoutAppCodeOrConfigurationTheLoginFailsWithItsMessage) {
    std::string params = "x=1";
    EXPECT_FALSE(keelhub::Login3rdPartSysExText(params));
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "获取第三方集成系统编码出错。");
    EXPECT_FALSE(Login("NO", params));
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "配置文件不存在。");
}

TEST_F(TrdLoginTest, TheOldPortalStartsWithoutThePasswordOnItsCommandLine) {
    const std::string out = dir_.file("args.txt");
    const std::string program = dir_.write("Soft/Harbrook.exe", "#!/bin/sh\necho \"$@\" > '" + out + "'\n");
    ::chmod(program.c_str(), 0700);
    WriteApp("D1", "<visittype>10</visittype><entrypath>" + program + "</entrypath><runparams>-x</runparams>");
    std::string params;
    ASSERT_TRUE(Login("D1", params)) << portal::GetFuncParamsValue(params, "ResultMsgStr");
    for (int i = 0; i < 200 && testkit::ScratchDir::read(out).empty(); ++i) usleep(10000);
    const std::string args = testkit::ScratchDir::read(out);
    EXPECT_NE(args.find("CZY_DM=u01;"), std::string::npos) << args;
    EXPECT_NE(args.find("-x"), std::string::npos);
    EXPECT_EQ(args.find(kPassword), std::string::npos);
    basalt::CloseAllDBConn();
    EXPECT_TRUE(FilesHolding(kPassword).empty());
}

// The installation's "Modules" folder is off PATH only while the old
// portal starts: the old portal does not see it, PATH has it back after.
TEST_F(TrdLoginTest, TheOldPortalStartsWithoutTheInstallationsModulesOnItsPath) {
    const std::string modules = winsys::ToNativePath(basalt::GetAppPath() + "Modules");
    const char* was = std::getenv("PATH");
    const std::string before = was ? was : "";
    ::setenv("PATH", (modules + ":" + before).c_str(), 1);
    const std::string out = dir_.file("path.txt");
    const std::string program = dir_.write("Soft/harbrook.exe", "#!/bin/sh\necho \"$PATH\" > '" + out + "'\n");
    ::chmod(program.c_str(), 0700);
    WriteApp("D9", "<visittype>10</visittype><entrypath>" + program + "</entrypath>");
    std::string params;
    const bool ok = Login("D9", params);
    const char* now = std::getenv("PATH");
    const std::string after = now ? now : "";
    ::setenv("PATH", before.c_str(), 1);
    ASSERT_TRUE(ok) << portal::GetFuncParamsValue(params, "ResultMsgStr");
    for (int i = 0; i < 200 && testkit::ScratchDir::read(out).empty(); ++i) usleep(10000);
    const std::string seen = testkit::ScratchDir::read(out);
    ASSERT_FALSE(seen.empty()) << "the old portal did not start";
    EXPECT_EQ(seen.find(modules), std::string::npos) << seen;
    EXPECT_NE(seen.find(before.substr(0, before.find(':'))), std::string::npos) << "the rest of PATH stays: " << seen;
    EXPECT_NE(after.find(modules), std::string::npos) << "PATH has the folder back: " << after;
}

TEST_F(TrdLoginTest, AMissingProgramFailsWithTheThreeLineMessage) {
    WriteApp("D2", "<visittype>10</visittype><entrypath>/nonexistent/a.exe</entrypath>");
    std::string params;
    EXPECT_FALSE(Login("D2", params));
    const std::string msg = portal::GetFuncParamsValue(params, "ResultMsgStr");
    EXPECT_EQ(msg.rfind("启动系统[网站D2]失败，可能有以下原因：\r\n1、", 0), 0u) << msg;
}

TEST_F(TrdLoginTest, OnlyConfiguredProgramsOrThoseOfTheInstallationRun) {
    std::string error;
    EXPECT_FALSE(keelhub::RunExternalExeText("ExePath=/bin/true;WaitForSingle=true;", &error));
    EXPECT_NE(error.find("未配置的程序"), std::string::npos);
    const std::string marker = dir_.file("ran.txt");
    const std::string program = dir_.write("Tools/run.sh", "#!/bin/sh\ntouch '" + marker + "'\n");
    ::chmod(program.c_str(), 0700);
    EXPECT_TRUE(keelhub::RunExternalExeText("ExePath=%OrvixPath%Tools/run.sh;WaitForSingle=TRUE;", &error)) << error;
    EXPECT_TRUE(winsys::FileExists(marker));
}

TEST_F(TrdLoginTest, ALoginLibraryOutsideTheInstallationIsNeverLoaded) {
    const std::string program = dir_.write("Soft/tool.sh", "#!/bin/sh\n");
    ::chmod(program.c_str(), 0700);
    // A library every system has, named from outside the installation.
    WriteApp("L1", "<visittype>10</visittype><entrypath>" + program +
                       "</entrypath><otherdll>/lib/x86_64-linux-gnu/libc.so.6</otherdll><otherfunc>abort</otherfunc>");
    std::string params;
    EXPECT_FALSE(Login("L1", params));  // abort() would have ended the test
}

TEST_F(TrdLoginTest, ASiteThatTakesTheUserFromTheSubApplicationGetsItScrambled) {
    WriteApp("W1", "<visittype>20</visittype><webmode>0</webmode><bybrowser>0</bybrowser><entrypath>" +
                       server_.Url("/entry") + "</entrypath>");
    std::string params;
    ASSERT_TRUE(Login("W1", params)) << portal::GetFuncParamsValue(params, "ResultMsgStr");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "continue"), "1");
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(posts_, 0);
    const std::string user = basalt::GetSubAppUserConfigParam("W1", "3rdlogin", "username", "");
    const std::string pass = basalt::GetSubAppUserConfigParam("W1", "3rdlogin", "userpass", "");
    EXPECT_EQ(user.size(), 150u);
    EXPECT_EQ(pass.size(), 2u * (10 + 60 + 5 + 1));  // 11 bytes: one beyond the head
    EXPECT_EQ(basalt::GetSubAppUserConfigParam("W1", "3rdlogin", "useca", ""), "0");
    basalt::CloseAllDBConn();
    EXPECT_TRUE(FilesHolding(kPassword).empty());
}

TEST_F(TrdLoginTest, AProgramLoggedInAlreadyIsBroughtForwardAndToldAndTheLoginEndsThere) {
    const deskwin::WindowId main = desktop_->Add(0, "TfrmMain", "主界面");
    struct Case {
        const char* entries;
        bool found;
    } cases[] = {
        {"<a winname=\"其他\" classname=\"Nope\"/><b winname=\"主界面\" classname=\"TfrmMain\"/>", true},
        {"<a winname=\"\" classname=\"TfrmMain\"/>", true},
        {"<a winname=\"主界面\" classname=\"\"/>", true},
        {"<a winname=\"主界面\" classname=\"tfrmmain\"/>", false},
    };
    for (const Case& c : cases) {
        desktop_->calls.clear();
        // Reaching the start would fail with its message: the program is missing.
        WriteApp("D4", "<visittype>10</visittype><entrypath>/nonexistent/ledger.exe</entrypath>",
                 "<tagwndlist count=\"" + std::to_string(std::string(c.entries).find("<b ") != std::string::npos ? 2 : 1) +
                     "\">" + c.entries + "</tagwndlist>");
        std::string params = portal::SetFuncParamsValue("", "AppCode", "D4");
        EXPECT_FALSE(keelhub::Login3rdPartSysText(params)) << c.entries;
        const std::string message = portal::GetFuncParamsValue(params, "ResultMsgStr");
        if (c.found) {
            EXPECT_EQ(message, "") << c.entries;
            EXPECT_EQ(desktop_->Calls(), (std::vector<std::string>{"front " + std::to_string(main),
                                                                   "post " + std::to_string(main) + " 5120 0 0"}))
                << c.entries;
            EXPECT_EQ(prompts_, 0) << "no user is asked for";
        } else {
            EXPECT_EQ(message.rfind("启动系统[网站D4]失败", 0), 0u) << message;
            EXPECT_TRUE(desktop_->Calls().empty());
        }
    }
}

TEST_F(TrdLoginTest, ARunningProgramIsBroughtForwardNotStartedAgainAndItsScriptGetsOneTry) {
    // A program of its own name runs; its window is on the desktop.
    const std::string program = dir_.file("Soft/ledger" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_.file("Soft"));
    std::filesystem::copy_file("/bin/sleep", program);
    const winsys::ProcessId pid = winsys::StartProcess(program, {"60"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(outsidetest::Await([&] { return keelhub::FindRunningProgram(nullptr, program).running; }));
    const deskwin::WindowId main = desktop_->Add(0, "TfrmLedger", "账簿", pid);
    // Its login library would fail the login, were it called.
    WriteApp("D5", "<visittype>10</visittype><absolutepath>1</absolutepath><entrypath>" + program +
                       "</entrypath><otherdll>Missing.so</otherdll><otherfunc>Login</otherfunc>",
             "<syslogin count=\"1\"><step1 cmdidex=\"7\"><wndcap winname=\"账簿\" classname=\"TfrmLedger\"/>"
             "</step1></syslogin>");
    std::string params = portal::SetFuncParamsValue("", "AppCode", "D5");
    EXPECT_TRUE(keelhub::Login3rdPartSysText(params)) << portal::GetFuncParamsValue(params, "ResultMsgStr");
    const auto calls = desktop_->Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "front " + std::to_string(main));
    EXPECT_EQ(calls[1], "restore " + std::to_string(main));
    EXPECT_TRUE(outsidetest::AwaitSearchLog("->结束执行")) << outsidetest::SearchLog();
    const std::string log = outsidetest::SearchLog();
    EXPECT_NE(log.find(" iTryCnt=1/1"), std::string::npos) << log;
    EXPECT_NE(log.find("找到:["), std::string::npos) << "the window of the running program";
    EXPECT_EQ(winsys::FindProcessesByName(winsys::ExtractFileName(program)).size(), 1u) << "not started again";
    winsys::KillProcess(pid);
    winsys::WaitProcess(pid, 5000);
}

TEST_F(TrdLoginTest, TheCasKeyPasswordReachesTheLoginLibraryInPlaceOfAskingForAUser) {
    keelhub::ResetCryptManageDll(std::string(OUTSIDEAPP_STANDIN_DIR) + "/Rededov.so");
    const std::string record = dir_.file("login.txt");
    ::setenv("OUTSIDE_LOGIN_RECORD", record.c_str(), 1);
    const std::string program = dir_.write("Soft/tool.sh", "#!/bin/sh\n");
    ::chmod(program.c_str(), 0700);
    std::string library;
    ASSERT_TRUE(winsys::ReadFileBytes(LOGIN_LIBRARY, library));
    struct Case {
        const char* code;
        const char* catype;
        bool prompted;
        const char* expected;
    } cases[] = {
        {"L2", "T1", false, "catype=T1;keypass=k9&eq%pass;username=;password="},
        {"L3", "", true, "username=u01;password=Pw'7#secret"},
        {"L4", "T2", true, "username=u01;password=Pw'7#secret"},  // a type without a key or certificate
    };
    for (const Case& c : cases) {
        dir_.write("AppComs/" + std::string(c.code) + "/Login.so", library);
        dir_.write("AppComs/" + std::string(c.code) + "/AppComs/crypt/cryptConfig.xml",
                   "<CryptConfig><CryptType name=\"T1\" desc=\"a\" EncKeyPwd=\"k9=pass\" EncCertFile=\"c.cer\"/>"
                   "<CryptType name=\"T2\" desc=\"b\"/></CryptConfig>");
        WriteApp(c.code, "<visittype>10</visittype><entrypath>" + program + "</entrypath><catype>" + c.catype +
                             "</catype><otherdll>Login.so</otherdll><otherfunc>RecordLogin</otherfunc>");
        const int before = prompts_;
        std::string params = portal::SetFuncParamsValue("", "AppCode", c.code);
        EXPECT_TRUE(keelhub::Login3rdPartSysText(params)) << c.code;
        EXPECT_EQ(prompts_ > before, c.prompted) << c.code;
        EXPECT_EQ(testkit::ScratchDir::read(record), c.expected) << c.code;
    }
    ::unsetenv("OUTSIDE_LOGIN_RECORD");
}

TEST_F(TrdLoginTest, ASiteTakingItsUserFromTheSubApplicationIsToldOfTheCa) {
    keelhub::ResetCryptManageDll(std::string(OUTSIDEAPP_STANDIN_DIR) + "/Rededov.so");
    dir_.write("AppComs/W5/AppComs/crypt/cryptConfig.xml",
               "<CryptConfig><CryptType name=\"T1\" desc=\"a\" EncCertFile=\"c.cer\"/></CryptConfig>");
    WriteApp("W5", "<visittype>20</visittype><webmode>0</webmode><bybrowser>0</bybrowser><catype>T1</catype>"
                   "<entrypath>" + server_.Url("/entry") + "</entrypath>");
    std::string params;
    ASSERT_TRUE(Login("W5", params)) << portal::GetFuncParamsValue(params, "ResultMsgStr");
    EXPECT_EQ(basalt::GetSubAppUserConfigParam("W5", "3rdlogin", "useca", ""), "1");
    EXPECT_EQ(prompts_, 0);
}

TEST(TrdScrambler, LengthsFollowTheInputAndEachCallDiffers) {
    EXPECT_EQ(keelhub::ScrambleCredential("").size(), 150u);
    EXPECT_EQ(keelhub::ScrambleCredential("0123456789").size(), 150u);
    EXPECT_EQ(keelhub::ScrambleCredential("0123456789ab").size(), 154u);
    EXPECT_EQ(keelhub::ScrambleCredential("税").size(), 150u);
    EXPECT_NE(keelhub::ScrambleCredential("secret"), keelhub::ScrambleCredential("secret"));
    const std::string s = keelhub::ScrambleCredential("secret");
    EXPECT_EQ(s.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(keelhub::EncodeHead("").size(), 60u);
    // The first head byte sits at the first marker as three decimal digits.
    EXPECT_EQ(keelhub::EncodeHead("\xff").substr(1, 3), "255");
}

TEST(TrdHeaderValue, ItemsAreMatchedExactly) {
    using keelhub::HeaderValue;
    EXPECT_EQ(HeaderValue("JSESSIONID=abc; Path=/", "JSESSIONID", ";", "="), "abc");
    EXPECT_EQ(HeaderValue("a=1; JSESSIONID=abc", "JSESSIONID", ";", "="), "");
    EXPECT_EQ(HeaderValue("k=a&eq%b&lim%c;z=1", "k", ";", "="), "a=b;c");
    EXPECT_EQ(HeaderValue("x=1;k=", "k", ";", "="), "");
}

}  // namespace

namespace {

// Share of the rectangle's pixels darker than mid-grey.
int DarkPixels(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom() && y < img.height(); ++y)
        for (int x = r.left(); x <= r.right() && x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
}

TEST_F(TrdLoginTest, TheListPageShowsTheDesktopProgramsAndItsRunButtonStartsOne) {
    const std::string out = dir_.file("ran.txt");
    const std::string program = dir_.write("Soft/ledger.sh", "#!/bin/sh\necho started > '" + out + "'\n");
    ::chmod(program.c_str(), 0700);
    WriteApp("D1", "<visittype>10</visittype><entrypath>" + program + "</entrypath><loginsetting>0</loginsetting>");
    WriteWebApp(server_.Url("/entry"));
    // An application without any configuration file counts as a desktop one.
    dir_.write("AppComs/Main/D3AppComs.trd",
               winsys::Utf8ToGbk("<SUBAPP><SUBAPPNAME>网站D3</SUBAPPNAME><SUBAPPCODE>D3</SUBAPPCODE><ROOTPATH>"
                                 "AppModules\\D3Trd\\</ROOTPATH><ENABLE>TRUE</ENABLE><VISIBLE>TRUE</VISIBLE>"
                                 "<DESC>记账软件</DESC></SUBAPP>"));
    keelhub::Tfrm_3rdPartApp page;
    page.LoadAppList();
    ASSERT_EQ(page.Rows().size(), 2u);
    EXPECT_EQ(page.Rows()[0]->lblAppCaption->text().toStdString(), "网站D1");
    EXPECT_EQ(page.Rows()[1]->lblAppCaption->text().toStdString(), "网站D3");
    EXPECT_EQ(page.Rows()[0]->RestColor(), QColor(Qt::white));
    EXPECT_EQ(page.Rows()[1]->RestColor(), QColor(0xF7, 0xF7, 0xF7));
    EXPECT_EQ(page.lblAppCount->text().toStdString(), "全部软件 <span style=\"color:#62AA00\">2</span> 款");

    page.show();
    QApplication::processEvents();
    const QImage shot = page.grab().toImage();
    const QRect firstRow(page.Rows()[0]->mapTo(&page, QPoint(0, 0)), page.Rows()[0]->size());
    EXPECT_GT(DarkPixels(shot, firstRow), 50) << "the first row's name is drawn";
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        shot.save(QString::fromUtf8(keep) + "/outside_program_list.png", "PNG");

    // A row as wide as the page keeps its run button at its right edge.
    page.resize(1100, 500);
    for (int i = 0; i < 100 && page.Rows()[0]->width() < 900; ++i) {
        QApplication::processEvents();
        usleep(10000);
    }
    for (auto* row : page.Rows()) {
        EXPECT_GT(row->width(), 900);
        EXPECT_EQ(row->width() - (row->btnRun->x() + row->btnRun->width()), 18) << "row width " << row->width();
    }
    page.Rows()[0]->btnRun->click();
    for (int i = 0; i < 200 && testkit::ScratchDir::read(out).empty(); ++i) usleep(10000);
    EXPECT_EQ(testkit::ScratchDir::read(out), "started\n");
}

// The list is a module page: handed to the container under UI_HANDLE, it
// becomes the child of the container window the embedding names and takes
// its size; its own close button is on its tool bar.
TEST_F(TrdLoginTest, TheListPageGoesIntoTheContainersTab) {
    std::string buffer = "funccode=01014-02-01;";
    buffer.resize(portal::kExportBufferSize, '\0');
    keelhub::Tfrm_3rdPartApp* page = keelhub::Show3rdPartAppPage(buffer.data(), buffer.size());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(portal::GetFuncParamsValue(buffer.c_str(), "UI_HANDLE"), std::to_string(page->Handle()));
    EXPECT_EQ(qobject_cast<QDialog*>(page), nullptr);
    QWidget tab;
    tab.resize(1000, 600);
    tab.setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(4242));
    EXPECT_EQ(page->WndProc(portal::kEmbedViewMsg, 0, 4242), 1);
    EXPECT_EQ(page->parentWidget(), &tab);
    EXPECT_EQ(page->size(), tab.size());
    EXPECT_FALSE(page->pnlToolResize->isHidden());
    EXPECT_EQ(page->pnlAppArea->parentWidget(), page->pnlClient);
}

}  // namespace
