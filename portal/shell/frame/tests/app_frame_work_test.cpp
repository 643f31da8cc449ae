// The framework operations: the portal's database connection, the status
// bar and company labels, the re-login reset of the main-frame values, the
// default-view split, the area code and the choice of the faster server.
#include <QApplication>

#include <filesystem>

#include "platform/basalt/frame.h"
#include "platform/basalt/db.h"
#include "platform/passtext/stored_password.h"
#include "platform/testkit/mariadb_server.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/text.h"
#include "portal/shell/frame/bare_main_frame.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/tests/frame_fixture.h"

namespace {

using harrowport::GetAppFrameWork;

class AppFrameWorkTest : public frametest::FrameFixture {
protected:
    void Company(const std::string& qymc, const std::string& qysbh, const std::string& shxydm) {
        auto* vo = basalt::GetCompanyInfoVO();
        vo->setStringParameter("QYMC", qymc);
        vo->setStringParameter("QYSBH", qysbh);
        vo->setStringParameter("SHXYDM", shxydm);
    }
};

TEST_F(AppFrameWorkTest, LoadMainDBConnectOpensThePortalDatabase) {
    WriteGoodInstallation();
    std::string error;
    ASSERT_TRUE(harrowport::GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    ASSERT_TRUE(harrowport::GetAppContainer().LoadAppContainerInfo("", error)) << error;
    ASSERT_TRUE(GetAppFrameWork().LoadMainDBConnect(error)) << error;
    EXPECT_TRUE(winsys::FileExists(root_ + "Data/MainApp.db"));
    auto con = basalt::GetDBConnection("MainAppCon", error);
    ASSERT_NE(con, nullptr) << error;
    EXPECT_TRUE(con->CreateCommand()->Execute("CREATE TABLE T(X)"));
    basalt::CloseAllDBConn();
    EXPECT_FALSE(basalt::InitADOCon("Check", root_ + "Data/MainApp.db", "wrong-key", error))
        << "the file is keyed with the configured key";
}

TEST_F(AppFrameWorkTest, LoadMainDBConnectWithoutThePortalRecordFails) {
    std::string error;
    EXPECT_FALSE(GetAppFrameWork().LoadMainDBConnect(error));
    EXPECT_EQ(error, "[70017005]没有找到主系统信息，无法连接主系统数据库！");

    basalt::SubAppInfo main;
    main.appCode = "02";
    basalt::SetMainFrameInfo(std::move(main));
    EXPECT_FALSE(GetAppFrameWork().LoadMainDBConnect(error)) << "no connection configured";
    EXPECT_EQ(error.rfind("[70017007]主系统数据库连接时出错", 0), 0u) << error;
}

TEST_F(AppFrameWorkTest, CompanyLabelsFollowFrameCodeAndOperator) {
    struct Case {
        const char* frame;
        const char* op;
        const char* bottom;
    } cases[] = {
        {"A01", "", "当前操作企业：甲公司[123]"},
        {"A01", "张三", "当前操作企业：甲公司[123]，操作员：张三"},
        {"A02", "", "甲公司[123]"},
        {"A02", "张三", "甲公司[123]  用户[张三]"},
    };
    auto frame = harrowport::CreateMainFrame({});
    GetAppFrameWork().SetMainFrame(frame.get());
    Company("甲公司", "123", "");
    basalt::GetCompanyInfoVO()->setStringParameter("HYMC", "制造业");
    for (const auto& c : cases) {
        orvix::SetFrameAppCode(c.frame);
        basalt::GetMainFrameDataVO()->setStringParameter("AuthLoginCZY", c.op);
        GetAppFrameWork().RefreshStatusBar();
        EXPECT_EQ(frame->BottomCompanyText(), c.bottom) << c.frame << c.op;
        EXPECT_EQ(frame->BannerCompanyText(), "");
        EXPECT_EQ(frame->IndustryText(), "制造业");
    }
    // The banner is given the company's name with its industry.
    auto* bare = dynamic_cast<harrowport::Tfrm_BareMainFrame*>(frame.get());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->BannerCompanyName(), "甲公司");
    dir_.write("AppComs/Main/SysConfig.ini", "[StatusBar]\nCompanyNamePos=top\n");
    GetAppFrameWork().ShowCompanyName("乙");
    EXPECT_EQ(frame->BottomCompanyText(), "");
    EXPECT_EQ(frame->BannerCompanyText(), "乙");
    GetAppFrameWork().SetMainFrame(nullptr);
}

TEST_F(AppFrameWorkTest, StatusBarTextJoinsPromptsAndCompany) {
    struct Case {
        const char* config;
        const char* qymc;
        const char* shxydm;
        const char* status;
    } cases[] = {
        {"", "甲", "", "甲[123]"},
        {"", "", "", "123"},
        {"[StatusBar]\nNetStatusPromt2=在线\nCompanyStatusPromt=企业：\n", "甲", "", "在线 | 企业：甲[123]"},
        {"[individuation]\nisShowSHXYDM=1\n", "甲", "91X", "甲（91X）"},
        {"[individuation]\nisShowSHXYDM=1\n", "甲", "", "甲（123）"},
    };
    auto frame = harrowport::CreateMainFrame({});
    GetAppFrameWork().SetMainFrame(frame.get());
    for (const auto& c : cases) {
        dir_.write("AppComs/Main/SysConfig.ini", winsys::Utf8ToGbk(c.config));
        Company(c.qymc, "123", c.shxydm);
        GetAppFrameWork().RefreshStatusBar();
        EXPECT_EQ(frame->AppStatusBarText(), c.status) << c.config;
    }
    // A logged-in agency is named after the prompts.
    dir_.write("AppComs/Main/SysConfig.ini", winsys::Utf8ToGbk("[StatusBar]\nNetStatusPromt2=在线\n"));
    Company("甲", "123", "");
    basalt::SetgbAgencyVerExist(true);
    basalt::SetgsAgencyInfo("某某税务师事务所");
    GetAppFrameWork().RefreshStatusBar();
    EXPECT_EQ(frame->AppStatusBarText(), "在线 | 当前登录代理机构：某某税务师事务所 | 甲[123]");
    // A re-login clears the main-frame context; the agency stays named
    // until the next login's entity replaces it.
    std::string error;
    ASSERT_TRUE(GetAppFrameWork().ResetMainFrameContext(error));
    GetAppFrameWork().RefreshStatusBar();
    EXPECT_EQ(frame->AppStatusBarText(), "在线 | 当前登录代理机构：某某税务师事务所 | 甲[123]");
    basalt::SetgbAgencyVerExist(false);
    basalt::SetgsAgencyInfo("");
    GetAppFrameWork().SetMainFrame(nullptr);
}

// A channel button as the banner hands it to the container.
class FakeChannel : public harrowport::TContainerNavItem {
public:
    FakeChannel(std::string caption, int appType, std::string appCode, int execMode, std::string params)
        : caption_(std::move(caption)), appType_(appType), appCode_(std::move(appCode)), execMode_(execMode),
          params_(std::move(params)) {}
    std::string ID() const override { return caption_; }
    std::string Caption() const override { return caption_; }
    bool HasExecProps() const override { return true; }
    std::string Params() const override { return params_; }
    void SetParams(const std::string& params) override { params_ = params; }
    bool ExecTarget(int& appType, std::string& appCode, int& execMode) const override {
        appType = appType_, appCode = appCode_, execMode = execMode_;
        return true;
    }
    bool Visible() const override { return true; }
    void SetVisible(bool) override {}
    void Click() override {}
    int ChildCount() const override { return 0; }
    std::shared_ptr<harrowport::TContainerNavItem> Child(int) const override { return nullptr; }

private:
    std::string caption_;
    int appType_;
    std::string appCode_;
    int execMode_;
    std::string params_;
};

TEST_F(AppFrameWorkTest, MenuCaptionOfAnApplicationComesFromItsChannel) {
    WriteGoodInstallation();
    std::string error;
    ASSERT_TRUE(harrowport::GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    std::string title;
    int left = -2;
    harrowport::TContainerHost host;
    host.tabCount = [] { return 0; };  // a host of its own, not the view host's
    host.channelItems = [] {
        return harrowport::TContainerNavItems{
            std::make_shared<FakeChannel>("别的", 0, "02", 0, ""),
            std::make_shared<FakeChannel>("子视图", 0, "03", 0, "childViewID=V1;"),
            std::make_shared<FakeChannel>("执行", 0, "03", 1, ""),
            std::make_shared<FakeChannel>("外部", 1, "03", 0, ""),
            std::make_shared<FakeChannel>("扣缴申报", 0, "03", 0, "MenuBarTitleLeftMargin=40;"),
        };
    };
    host.setMenuBarTitle = [&](const std::string& t, int l) { title = t, left = l; };
    host.menuBarTitle = [&] { return title; };
    harrowport::SetContainerHost(host);
    std::string caption;
    GetAppFrameWork().SetMenuCaptionForApp("03", caption);
    EXPECT_EQ(title, "扣缴申报");
    EXPECT_EQ(left, 40);
    EXPECT_EQ(caption, "扣缴申报");
    EXPECT_EQ(GetAppFrameWork().MenuCaption("03"), "扣缴申报");
    // The application's main view may name the caption itself.
    harrowport::TAppViewEntity main;
    main.MenuBarCaption = "代扣代缴";
    harrowport::GetAppContainer().AddAppViewEntity("03_MainAPPView_Entity", std::move(main));
    GetAppFrameWork().SetMenuCaptionForApp("03", caption);
    EXPECT_EQ(caption, "代扣代缴");
    EXPECT_EQ(left, -1);
    harrowport::SetContainerHost({});
}

TEST_F(AppFrameWorkTest, InitMainFrameBindsAndShowsUnlessSilent) {
    for (bool silent : {false, true}) {
        auto frame = harrowport::CreateMainFrame({});
        basalt::GetMainFrameDataVO()->setStringParameter("DLCS_silence", silent ? "1" : "0");
        std::string error = "old";
        EXPECT_TRUE(GetAppFrameWork().InitMainFrame(frame.get(), true, error));
        EXPECT_EQ(error, "");
        EXPECT_EQ(basalt::GetMainFrameHandle(), frame->Handle());
        EXPECT_EQ(GetAppFrameWork().MainFrame(), frame.get());
        EXPECT_EQ(frame->IsMainFrameVisible(), !silent);
        GetAppFrameWork().SetMainFrame(nullptr);
    }
}

TEST_F(AppFrameWorkTest, ResetMainFrameContextKeepsOnlyTheKeepList) {
    auto* vo = basalt::GetMainFrameDataVO();
    for (const char* name : {"DLCS_User", "DLCS_Token", "SysConfig", "sysconfig", "CurView", "AuthLoginCZY"})
        vo->setStringParameter(name, "v");
    basalt::SetCurSubAppCode("VZ");
    basalt::SetCurFuncCode("VZ-RUN");
    std::string error;
    EXPECT_TRUE(GetAppFrameWork().ResetMainFrameContext(error));
    EXPECT_EQ(basalt::GetCurFuncCode(), "");
    EXPECT_EQ(error, "[70017020]重置主框架环境时出错！");
    std::vector<std::string> left;
    for (int i = 0; i < vo->getCount(); ++i) left.push_back(vo->GetParamName(i));
    EXPECT_EQ(left, (std::vector<std::string>{"DLCS_Token", "SysConfig", "AuthLoginCZY"}))
        << "names compare with their letter case";
    std::string code;
    EXPECT_FALSE(basalt::GetCurSubAppCode(code));
}

TEST_F(AppFrameWorkTest, SplitDefaultViewTable) {
    struct Case {
        const char* text;
        bool result;
        const char* app;
        const char* view;
    } cases[] = {
        {" V1 ", true, "", "V1"},    {"VZ#V2", true, "VZ", "V2"}, {" VZ # V2 ", true, "VZ", "V2"},
        {"VZ#", false, "", ""},      {"", false, "", ""},         {"#V3", true, "", "V3"},
        {"A#B#C", true, "A", "B#C"},
    };
    for (const auto& c : cases) {
        std::string app = "x", view = "y";
        EXPECT_EQ(harrowport::SplitDefaultView(c.text, app, view), c.result) << c.text;
        EXPECT_EQ(app, c.app) << c.text;
        EXPECT_EQ(view, c.view) << c.text;
    }
}

TEST_F(AppFrameWorkTest, AreaCodeFallsBackFromZoneToDistrictToStatic) {
    struct Case {
        const char* zone;
        const char* xzqhdm;
        const char* expected;
    } cases[] = {{"14403", "440300", "4403"}, {"", "440300", "440300"}, {"", "", "3100"}};
    dir_.write("AppComs/Main/OrvixStatic.cfg", "[StaticInfo]\nAreaCode=3100\n");
    for (const auto& c : cases) {
        basalt::GetCompanyInfoVO()->setStringParameter("ZONECODE", c.zone);
        basalt::GetCompanyInfoVO()->setStringParameter("XZQHDM", c.xzqhdm);
        std::string area;
        GetAppFrameWork().GetAreaCode(area);
        EXPECT_EQ(area, c.expected) << c.zone << "/" << c.xzqhdm;
    }
}

TEST_F(AppFrameWorkTest, ChooseFasterServerKeepsTheFirstUnlessTheSecondWins) {
    struct Case {
        int64_t first, second;  // -1: the test fails
        const char* chosen;
    } cases[] = {{-1, -1, "a"}, {-1, 30, "b"}, {30, -1, "a"}, {30, 20, "b"}, {20, 30, "a"}, {20, 20, "a"}};
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        GetAppFrameWork().SetConnectTest([&](const std::string& s, const std::string& port, int timeout, int64_t& ms) {
            asked.push_back(s + ":" + port + "/" + std::to_string(timeout));
            ms = s == "a" ? c.first : c.second;
            return ms >= 0;
        });
        std::string chosen;
        GetAppFrameWork().ChooseFasterServer("a", "b", chosen);
        EXPECT_EQ(chosen, c.chosen) << c.first << "," << c.second;
        EXPECT_EQ(asked, (std::vector<std::string>{"a:80/4000", "b:80/4000"}));
    }
}

}  // namespace

namespace {

class AppFrameWorkLoadTest : public frametest::FrameFixture {
protected:
    void LoadWithMessageFile(const std::string& bytes) {
        WriteGoodInstallation();
        Enciphered("AppComs/Main/Vadiz.app",
                   frametest::AppFile("VZ", "<PRODUCTCODE>PVZ</PRODUCTCODE><ROOTPATH>AppModules\\VADIZ</ROOTPATH>"
                                            "<MESSAGECONFIG>Msg\\Vz.erm</MESSAGECONFIG>"));
        if (!bytes.empty()) dir_.write("AppModules/VADIZ/Msg/Vz.erm", bytes);
        std::string error;
        ASSERT_TRUE(harrowport::GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    }
};

TEST_F(AppFrameWorkLoadTest, MessageFilesLoadSkipMissingAndStopAtABrokenOne) {
    LoadWithMessageFile("");
    std::string error;
    EXPECT_TRUE(GetAppFrameWork().LoadMessagesProc(error)) << "a missing file is passed over";

    Reset();
    LoadWithMessageFile("900001=好\n");
    EXPECT_TRUE(GetAppFrameWork().LoadMessagesProc(error)) << error;

    Reset();
    LoadWithMessageFile("900001=\xff\xfe\n");
    EXPECT_FALSE(GetAppFrameWork().LoadMessagesProc(error));
    EXPECT_EQ(error.rfind("[70017009]装载错误信息时出错，返回：[子系统编号：VZ : ", 0), 0u) << error;
    const std::vector<std::string> others{"02"};
    EXPECT_TRUE(GetAppFrameWork().LoadMessagesProc(error, &others)) << "only the listed codes are loaded";
}

TEST_F(AppFrameWorkLoadTest, DefaultSubAppThatCannotOpenLeavesNoCurrentSubApp) {
    LoadWithMessageFile("");
    basalt::SetCurSubAppCode("VZ");
    GetAppFrameWork().LoadDefaultSubApp("");
    std::string code;
    EXPECT_FALSE(basalt::GetCurSubAppCode(code));
}

TEST_F(AppFrameWorkLoadTest, ProductInfoGoesToTheCookieFile) {
    LoadWithMessageFile("");
    harrowport::GetAppContainer().FrameInnerVer = 20261214;
    GetAppFrameWork().WriteProductInfo();
    winsys::IniFile cookie(root_ + "cookie.ini");
    EXPECT_EQ(cookie.ReadString("AppInfo", "PortalProductCode", ""), "P02");
    EXPECT_EQ(cookie.ReadString("AppInfo", "gdsVer", ""), "20261214");
}

}  // namespace

namespace {

// The portal database "MainAppCon" configured as "MYSQL": the start reaches
// the server; a stopped server or a password that cannot be read stops the
// start with a clear message, and the local file is never taken instead.
class AppFrameWorkServerTest : public frametest::FrameFixture {
protected:
    void SetUp() override {
        frametest::FrameFixture::SetUp();
        std::string err;
        if (!server_.Start(err)) {
            if (err.find("not installed") != std::string::npos) GTEST_SKIP() << err;
            FAIL() << err;
        }
        ASSERT_TRUE(server_.NewDatabase(account_, err)) << err;
    }
    void WriteServerConfig(const std::string& storedPassword) {
        WriteGoodInstallation();
        Enciphered("AppComs/Main/DB/MainDB.dbc",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DBCONFIG><DATABASES><DATABASE>"
                   "<DISPLAY>门户数据库</DISPLAY><NAME>MainAppCon</NAME><ENABLE>1</ENABLE><DBTYPE>MYSQL</DBTYPE>"
                   "<LOCALDB>Data\\MainApp.db</LOCALDB><DETAILS><DATASOURCE>" +
                       account_.host + "</DATASOURCE><PORT>3306</PORT><INITIAL_CATALOG>" + account_.database +
                       "</INITIAL_CATALOG><USERID>" + account_.user + "</USERID><PASSWORD>" + storedPassword +
                       "</PASSWORD></DETAILS></DATABASE></DATABASES></DBCONFIG>");
    }
    bool Load(std::string& error) {
        return harrowport::GetAppContainer().LoadBaseAppContainerInfo(error) &&
               harrowport::GetAppContainer().LoadAppContainerInfo("", error) &&
               GetAppFrameWork().LoadMainDBConnect(error);
    }

    // No log file of the installation holds the server password.
    void ExpectNoLogHoldsThePassword() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".log") continue;
            const std::string text = testkit::ScratchDir::read(entry.path().string());
            EXPECT_EQ(text.find(account_.password), std::string::npos) << entry.path();
        }
    }

    testkit::MariaDBServer server_;
    testkit::MariaDBServer::Account account_;
};

TEST_F(AppFrameWorkServerTest, TheStartConnectsToTheConfiguredServer) {
    WriteServerConfig(passtext::EncodeStoredPassword(account_.password));
    std::string error;
    ASSERT_TRUE(Load(error)) << error;
    EXPECT_EQ(basalt::GetDBType("MainAppCon", error), "MYSQL");
    auto con = basalt::GetDBConnection("MainAppCon", error);
    ASSERT_NE(con, nullptr) << error;
    EXPECT_TRUE(con->CreateCommand()->Execute("CREATE TABLE T(X INT)"));
    EXPECT_FALSE(winsys::FileExists(root_ + "Data/MainApp.db"));
    // The configured host stays as written: it is no file path.
    std::vector<std::string> names, captions, kinds, paths;
    ASSERT_TRUE(basalt::GetADOConNamePath("02", names, captions, kinds, paths, error)) << error;
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], account_.host);
    ExpectNoLogHoldsThePassword();
}

TEST_F(AppFrameWorkServerTest, AStoppedServerStopsTheStartWithoutTheLocalFile) {
    WriteServerConfig(passtext::EncodeStoredPassword(account_.password));
    server_.Stop();
    std::string error;
    EXPECT_FALSE(Load(error));
    EXPECT_EQ(error.rfind("[70017007]主系统数据库连接时出错", 0), 0u) << error;
    EXPECT_NE(error.find(account_.host), std::string::npos) << "the message names the server: " << error;
    EXPECT_EQ(error.find(account_.password), std::string::npos);
    EXPECT_EQ(basalt::GetDBConnection("MainAppCon", error), nullptr);
    EXPECT_FALSE(winsys::FileExists(root_ + "Data/MainApp.db")) << "no fallback to the local file";
    ExpectNoLogHoldsThePassword();
}

// A server that cannot be reached at start is offered to the clerk with
// the reason: settings mended there are read again and taken at once.
TEST_F(AppFrameWorkServerTest, AServerThatCannotBeReachedIsOfferedForMendingAndTriedAgain) {
    WriteServerConfig(passtext::EncodeStoredPassword("not-the-password"));
    std::vector<std::string> asked;
    GetAppFrameWork().MendServerConnection = [&](const std::string& reason) {
        asked.push_back(reason);
        if (asked.size() == 1) WriteServerConfig(passtext::EncodeStoredPassword(account_.password));
        return asked.size() == 1;
    };
    std::string error;
    EXPECT_TRUE(Load(error)) << error;
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(account_.host), std::string::npos) << asked[0];
    EXPECT_EQ(asked[0].rfind("数据库服务器[" + account_.host + "]", 0), 0u) << "the server first: " << asked[0];
    EXPECT_EQ(basalt::GetDBType("MainAppCon", error), "MYSQL");
    GetAppFrameWork().MendServerConnection = nullptr;
}

TEST_F(AppFrameWorkServerTest, AClerkWhoEndsTheStartGetsTheMessage) {
    WriteServerConfig(passtext::EncodeStoredPassword("not-the-password"));
    int asked = 0;
    GetAppFrameWork().MendServerConnection = [&](const std::string&) { return ++asked < 2; };
    std::string error;
    EXPECT_FALSE(Load(error));
    EXPECT_EQ(asked, 2) << "asked again after a try that failed once more";
    EXPECT_EQ(error.rfind("[70017007]主系统数据库连接时出错", 0), 0u) << error;
    GetAppFrameWork().MendServerConnection = nullptr;
}

TEST_F(AppFrameWorkServerTest, APasswordStoredInTheClearIsRefused) {
    WriteServerConfig(account_.password);
    std::string error;
    EXPECT_FALSE(Load(error));
    EXPECT_NE(error.find("密码无法解密"), std::string::npos) << error;
    EXPECT_EQ(error.find(account_.password), std::string::npos);
}

}  // namespace
