// The login-time company checks: an unfit installation stops the login
// through the caller (never by ending the process), an upgrade that starts
// lets it go on, versions compare as numbers, and certificate logins take
// only companies the online list binds.
#include "platform/basalt/config.h"
#include "platform/winsys/process_exit.h"
#include "platform/basalt/frame_version.h"
#include "platform/winsys/window.h"
#include "portal/modules/companysel/companysel_login_check.h"
#include "portal/modules/companysel/companysel_select.h"
#include "portal/modules/login/login_runner.h"
#include "portal/modules/companysel/tests/companysel_test_env.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/login/login_state.h"

using namespace keelhub;

namespace {

class CompanyLoginCheckTest : public companyseltest::CompanySelEnv {
protected:
    // On the device, with sub-application "01" asking for an environment
    // check: installed version local, configured version wanted.
    void UnfitInstallation(const std::string& local, const std::string& wanted) {
        basalt::SetTavrinGeneration(5);
        basalt::SubAppInfo app;
        app.appCode = "01";
        app.appName = "扣缴";
        app.version = local;
        basalt::RegisterSubAppInfo(std::move(app));
        basalt::SetSubAppPath("01", dir_.str() + "/sub01/");
        dir_.write("sub01/SysConfig.ini", "[individuation]\nCheckEnv=1\n");
        basalt::SetSubAppUserConfigParam("01", "upgradeinfo", "Version", wanted);
    }
    void Upgrades(int result, const std::string& answer) {
        TCompanySelOutside o;
        o.checkUpgrade = [result, answer](const std::string&, std::string& a, std::string& m) {
            a = answer;
            m = "服务器不可用";
            return result;
        };
        o.checkUpdateInfo = [this, result, answer](const std::string& nsrsbh, const std::string& products,
                                                   const std::string& params, std::string& a, std::string& m) {
            updateChecks_.push_back({nsrsbh, products, params});
            a = answer;
            m = "服务器不可用";
            return result;
        };
        o.upgradeApp = [this](const std::string& p, std::string&) {
            upgradeCalls_.push_back(p);
            return 0;
        };
        SetCompanySelOutside(o);
    }
    std::vector<std::string> upgradeCalls_;
    struct UpdateCheck {
        std::string nsrsbh, products, params;
    };
    std::vector<UpdateCheck> updateChecks_;
};

TEST_F(CompanyLoginCheckTest, UnfitInstallationFailsTheCheckAndAsksTheCallerToStop) {
    struct Case {
        const char* name;
        int result;
        const char* answer;
        const char* text;
    } cases[] = {
        {"newest already", 0, R"({"urls":[]})", "您的软件版本低于V06.2.000，需升级到此版本才能运行。"},
        {"no upgrade information", -1, "", "获取升级信息失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEnvironmentCheck();
        UnfitInstallation("6.1.0", "6.2.0");
        Upgrades(c.result, c.answer);
        std::string params;
        EXPECT_FALSE(LoadCheckCompanyOnLogin("1", "91110000000000001A", "甲公司", params));
        EXPECT_NE(portal::GetFuncParamsValue(params, "ResultMsgStr").find(c.text), std::string::npos) << params;
        EXPECT_TRUE(CompanyCheckDemandsExit());
        EXPECT_NE(CompanyCheckExitMessage().find(c.text), std::string::npos);
        EXPECT_TRUE(upgradeCalls_.empty());
    }
}

TEST_F(CompanyLoginCheckTest, AFoundUpgradeStartsWithTheCompanyAndTheLoginGoesOn) {
    UnfitInstallation("6.1.0", "6.2.0");
    Upgrades(0, R"({"urls":["https://update.example/6.2.0"]})");
    std::string params;
    EXPECT_TRUE(LoadCheckCompanyOnLogin("17", "91110000000000001A", "甲公司", params)) << params;
    EXPECT_FALSE(CompanyCheckDemandsExit());
    EXPECT_EQ(upgradeCalls_, std::vector<std::string>{"LoginQysbh=91110000000000001A;LoginQyId=17"});
    EXPECT_FALSE(portal::GetFuncParamsValue(params, "LoadCheckCompanyOnLoginTime").empty());
}

// The status text the upgrade check showed is gone once the company is
// taken: the clerk is not left with "正在检测升级" over the program.
TEST_F(CompanyLoginCheckTest, TheUpgradeChecksStatusGoesWhenTheCompanyIsTaken) {
    std::vector<std::string> splash;
    basalt::SetSplashHooks({[&splash](const std::string& t) { splash.push_back(t); },
                            [&splash] { splash.push_back("(closed)"); }});
    UnfitInstallation("6.1.0", "6.2.0");
    Upgrades(0, R"({"urls":["https://update.example/6.2.0"]})");
    std::string params;
    EXPECT_TRUE(LoadCheckCompanyOnLogin("17", "91110000000000001A", "甲公司", params)) << params;
    basalt::SetSplashHooks({});
    EXPECT_EQ(splash, (std::vector<std::string>{"正在检测升级，请稍候。", "(closed)"}));
}

TEST_F(CompanyLoginCheckTest, VersionsCompareAsNumbersAndTheTestRunsOncePerProcess) {
    struct Case {
        const char* local;
        const char* wanted;
        bool fit;
    } cases[] = {
        {"6.10.0", "6.9.0", true},  // as text "6.10.0" would sort first
        {"6.9.0", "6.10.0", false},
        {"6.2.0", "6.2.0", true},
        {"V5.2.000", "5.2.1", false},
        {"6.2", "9.0.0", true},  // not a version: not compared
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.local) + " / " + c.wanted);
        ResetEnvironmentCheck();
        UnfitInstallation(c.local, c.wanted);
        std::string required;
        EXPECT_EQ(CheckCurEnvironmentIsOK(required), c.fit);
        std::string again;
        EXPECT_TRUE(CheckCurEnvironmentIsOK(again));
    }
    // Off the device the installation is always fit.
    ResetEnvironmentCheck();
    UnfitInstallation("1.0.0", "9.0.0");
    basalt::SetTavrinGeneration(0);
    std::string required;
    EXPECT_TRUE(CheckCurEnvironmentIsOK(required));
}

// An unfit installation at a re-login, with the main window standing: only
// when no upgrade can be found is that window told (3025, it offers the
// manual upgrade) before the login stops for the program's end.
TEST_F(CompanyLoginCheckTest, UnfitInstallationWithoutAnUpgradeHasTheMainWindowOfferTheManualOne) {
    std::vector<uint32_t> toMain;
    const winsys::HWND main = winsys::CreateWindowHandle(
        "Tfrm_MainFrame", "", [&toMain](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
            toMain.push_back(msg);
            return winsys::LRESULT{0};
        });
    basalt::SetMainFrameHandle(main);
    struct Case {
        const char* name;
        int result;
        const char* answer;
        bool told;
    } cases[] = {
        {"no upgrade information", 5, "", true},
        {"newest already", 0, R"({"urls":[]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toMain.clear();
        ResetEnvironmentCheck();
        UnfitInstallation("6.1.0", "6.2.0");
        Upgrades(c.result, c.answer);
        std::string params;
        EXPECT_FALSE(LoadCheckCompanyOnLogin("1", "91110000000000001A", "甲公司", params));
        EXPECT_TRUE(CompanyCheckDemandsExit());
        EXPECT_EQ(toMain, c.told ? std::vector<uint32_t>{kForcedEndMessage} : std::vector<uint32_t>{});
    }
    basalt::SetMainFrameHandle(0);
    winsys::DestroyWindowHandle(main);
}

TEST_F(CompanyLoginCheckTest, CertificateLoginsTakeOnlyCompaniesOfTheOnlineList) {
    const std::string qyid = AddCompany("91110000000000001A", "甲公司");
    // The company's registration number, which the online list may name instead.
    std::string err;
    auto con = basalt::GetDBConnection("MainAppCon", err);
    ASSERT_TRUE(con->CreateCommand()->Execute("UPDATE Orvix_QYKZXX SET ZSID=? WHERE QYID=?", {"10111", qyid}));
    struct Case {
        const char* mode;
        const char* list;
        bool ok;
    } cases[] = {
        {"DWYH", R"([{"sQYSBH":"91110000000000001A"}])", true},
        {"DWYH", R"([{"sQYSBH":"91110000000000009Z","sQYDJXH":"10111"}])", true},
        {"DWYH", R"([{"sQYSBH":"91110000000000009Z","sQYDJXH":"10112"}])", false},
        {"GRYH", R"([{"sQYSBH":"91110000000000001a"}])", true},
        {"GRYH", "not json", false},
        {"", "not json", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.list);
        shown_.clear();
        SetLoginUserConfigParam("LoginInfo", "AuthMode", c.mode);
        frame_.setStringParameter("onLineLoinQyList", c.list);
        std::string params;
        EXPECT_EQ(LoadCheckCompanyOnLogin(qyid, "91110000000000001A", "甲公司", params), c.ok) << params;
        if (!c.ok) {
            ASSERT_EQ(shown_.size(), 1u);
            EXPECT_NE(shown_[0].find("[甲公司|91110000000000001A]"), std::string::npos) << shown_[0];
            EXPECT_FALSE(CompanyCheckDemandsExit());
        }
    }
}

}  // namespace

namespace {

// The individual upgrade check: an update service that cannot be asked (no
// answer) lets the program go on; one that answers with a refusal has the
// main window offer the manual upgrade (3025) and then ends the program.
TEST_F(CompanyLoginCheckTest, OnlyARefusingUpgradeAnswerEndsTheProgramAfterTellingTheMainWindow) {
    std::vector<uint32_t> toMain;
    const winsys::HWND main = winsys::CreateWindowHandle(
        "Tfrm_MainFrame", "", [&toMain](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
            toMain.push_back(msg);
            return winsys::LRESULT{0};
        });
    basalt::SetMainFrameHandle(main);
    std::vector<int> exits;
    const winsys::ExitHook before = winsys::SetExitHook([&exits](int code) { exits.push_back(code); });
    struct Case {
        const char* name;
        int result;
        bool ends;
    } cases[] = {
        {"no answer", kUpgradeCheckNoAnswer, false},
        {"refused", 3, true},
        {"current", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toMain.clear();
        exits.clear();
        Upgrades(c.result, R"({"urls":[]})");
        std::string message;
        EXPECT_EQ(CheckIndivSubAppUpgrade("01\n", message), c.result == 0);
        EXPECT_EQ(toMain, c.ends ? std::vector<uint32_t>{kForcedEndMessage} : std::vector<uint32_t>{});
        EXPECT_EQ(exits.size(), c.ends ? 1u : 0u);
    }
    winsys::SetExitHook(before);
    basalt::SetMainFrameHandle(0);
    winsys::DestroyWindowHandle(main);
}

}  // namespace

namespace {

// The individual upgrade check asks the update component about the
// individually upgraded sub-applications only, for the session's company,
// with that company's tax office: not about every product of the
// installation, which would start the whole upgrade for an unrelated one.
TEST_F(CompanyLoginCheckTest, TheIndividualCheckAsksAboutItsOwnProductsForTheSessionsCompany) {
    for (const char* code : {"01", "02"}) {
        basalt::SubAppInfo app;
        app.appCode = code;
        app.appName = std::string("子系统") + code;
        app.productCode = std::string("P") + code;
        app.version = std::string("6.1.") + code;
        basalt::RegisterSubAppInfo(std::move(app));
        basalt::SetSubAppPath(code, dir_.str() + "/sub" + code + "/");
    }
    dir_.write("sub01/SysConfig.ini", "[individuation]\nIndivUpgrade=1\n");
    dir_.write("sub02/SysConfig.ini", "[individuation]\nIndivUpgrade=0\n");
    const std::string qyid = AddCompany("91110000000000001A", "甲公司");
    company_.setStringParameter("QYID", qyid);
    company_.setStringParameter("QYSBH", "91110000000000001A");
    Upgrades(0, R"({"urls":[]})");
    // The installation's inner version as the start found it (the static
    // file names none here).
    basalt::SetFrameInnerVer(2);
    struct InnerVerBack {
        ~InnerVerBack() { basalt::SetFrameInnerVer(0); }
    } innerVerBack;
    std::string message;
    EXPECT_TRUE(CheckIndivSubAppUpgrade("01\r\n02\r\n", message)) << message;
    ASSERT_EQ(updateChecks_.size(), 1u);
    EXPECT_EQ(portal::GetFuncParamsValue(updateChecks_[0].params, "gdsVer"), "2");
    const UpdateCheck& c = updateChecks_[0];
    EXPECT_EQ(c.nsrsbh, "91110000000000001A");
    EXPECT_EQ(c.products, "P01=6.1.01;");
    EXPECT_EQ(portal::GetFuncParamsValue(c.params, "SWJG_DM"), DoGetCompSWJGDM(qyid));
    EXPECT_FALSE(portal::GetFuncParamsValue(c.params, "SWJG_DM").empty());
    EXPECT_EQ(portal::GetFuncParamsValue(c.params, "nsrsbhlist"), GetNsrsbhList());
}

}  // namespace

namespace {

// A selection refused because the installation is unfit tells its caller
// to end the program, so the login is not offered again (the fitness test
// runs once a run and would let a second login through); a company refused
// for itself does not.
TEST_F(CompanyLoginCheckTest, AnUnfitInstallationsRefusedSelectionAsksToEndTheProgram) {
    basalt::SetAppVerTypeCode("10");
    AddCompany("91110000000000001A", "甲公司");
    struct Case {
        const char* name;
        bool unfit;
        const char* authMode;
        const char* ends;
    } cases[] = {
        {"unfit installation", true, "", "1"},
        {"company not bound to the certificate", false, "DWYH", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEnvironmentCheck();
        if (c.unfit) UnfitInstallation("6.1.0", "6.2.0");
        else basalt::SetTavrinGeneration(0);
        Upgrades(0, R"({"urls":[]})");
        SetLoginUserConfigParam("LoginInfo", "AuthMode", c.authMode);
        frame_.setStringParameter("onLineLoinQyList", "[]");
        std::string params = "CZY_DM=admin;CZY_LB=0;pamIsFirst=1;";
        EXPECT_FALSE(LoadSelectCompanyFormRun(params)) << params;
        EXPECT_EQ(portal::GetFuncParamsValue(params, kLoginEndsProgramKey), c.ends) << params;
    }
    SetLoginUserConfigParam("LoginInfo", "AuthMode", "");
}

}  // namespace
