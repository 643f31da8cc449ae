// The module-library bridge against the recording module library: texts in
// and out of the exports, and the coded failure of every way a call can go
// wrong (module not listed, file missing, not loadable, export missing,
// false answer, raised error, a text too long for the buffer).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/basalt/message_table.h"
#include "contracts/portal/company_intf.h"
#include "portal/shell/bridge/app_compent_mgr.h"
#include "portal/shell/bridge/tests/bridge_test_util.h"

using bridgetest::BridgeInstall;
using harrowport::TAppCompentMgr;

TEST(AppCompentMgrTest, LoginCallHandsTheTextInAndTakesTheAnswerBack) {
    BridgeInstall install;
    TAppCompentMgr mgr;
    std::string params = "pamCZY_DM=op7;CanAutoLogin=1;pamPWD=;pamPwdCrypted=0;pamIgnorelogin=";
    std::string error = "old";
    ASSERT_TRUE(mgr.LoadLoginForm(params, error)) << error;
    EXPECT_EQ(error, "");
    // The recorder answered with the operator the form logged in.
    EXPECT_NE(params.find("CZY_DM=op7"), std::string::npos) << params;
    EXPECT_NE(params.find("pamCZY_DM=op7"), std::string::npos);
    auto calls = install.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "LoadLoginForm\tpamCZY_DM=op7;CanAutoLogin=1;pamPWD=;pamPwdCrypted=0;pamIgnorelogin=");

    std::string result;
    ASSERT_TRUE(mgr.LoadInitProc(result, "", error));
    ASSERT_TRUE(mgr.InitSubModelParameter(error));
    ASSERT_TRUE(mgr.UpdateOrvixData(error));
    std::string company = "pamQysbh=9144;pamIsFirst=1";
    ASSERT_TRUE(mgr.LoadSelectCompanyForm(company, error, true));
    EXPECT_NE(company.find("QYID=1"), std::string::npos);
    calls = install.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1], "LoadInitProc\t");
    EXPECT_EQ(calls[2], "InitSubModelParameter\t");
    EXPECT_EQ(calls[4], "LoadAdvSwitchCompanyForm\tpamQysbh=9144;pamIsFirst=1");
    EXPECT_TRUE(mgr.KeelhubLoaded());
    // The operator and company land in the process-wide bags, as the real
    // forms leave them.
    EXPECT_EQ(basalt::GetUserInfoVO()->getStringParameter("CZY_DM", ""), "op7");
    ASSERT_TRUE(mgr.InitGlobalCompanyInfo(company, error));
    EXPECT_EQ(basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", ""), "91440300MA5TEST001");
}

// A module library that is not there, or cannot do the call, is a failure
// with its coded text: nothing the start-up needs happened.
TEST(AppCompentMgrTest, MissingModuleOrExportIsACodedFailure) {
    struct Case {
        const char* name;
        bool placeRecorder;
        const char* listedFile;
        const char* garbageFile;  // written as Modules/Keelhub.so
        bool realModule;          // a real library of the build that is not the module library
        const char* expected;
    } cases[] = {
        {"not listed", true, "", nullptr, false, "[70017001]没有找到模块文件[模块代码01099未登记]！"},
        {"file missing", false, "Keelhub.dll", nullptr, false, "[70017001]没有找到模块文件["},
        {"not loadable", false, "Keelhub.dll", "not a library", false, "[70017004]调用模块时出错："},
        {"export missing", false, "Keelhub.dll", nullptr, true, "未提供导出方法[LoadSelectCompanyForm]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeInstall install(c.placeRecorder, c.listedFile);
        if (c.garbageFile) {
            std::FILE* f = std::fopen((install.Root() + "Modules/Keelhub.so").c_str(), "wb");
            std::fputs(c.garbageFile, f);
            std::fclose(f);
        }
        if (c.realModule)
            std::filesystem::create_symlink(winsys::IncludeTrailingSlash(testkit::DistDir()) + "Contracts.so",
                                            install.Root() + "Modules/Keelhub.so");
        TAppCompentMgr mgr;
        std::string params = "pamCZY_DM=op7", error;
        // A library that loads but lacks the export: the call is refused.
        EXPECT_FALSE(c.realModule ? mgr.LoadSelectCompanyForm(params, error, false) : mgr.LoadLoginForm(params, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(params, "pamCZY_DM=op7");
        if (!c.realModule) {
            std::string startError;
            EXPECT_FALSE(mgr.InitSubModelParameter(startError));
            EXPECT_FALSE(startError.empty());
        }
        EXPECT_TRUE(install.Calls().empty());
    }
}

TEST(AppCompentMgrTest, FalseAnswersGiveTheModulesTextCoded) {
    BridgeInstall install;
    ::setenv("CORVANE_KEELHUB_FAIL", "LoadLoginForm,InitSubModelParameter,InitGlobalCompanyInfo", 1);
    TAppCompentMgr mgr;
    std::string params = "pamCZY_DM=op7", error;
    EXPECT_FALSE(mgr.LoadLoginForm(params, error));
    EXPECT_EQ(error, "[70017002]调用模块时出错：用户登录向导：录制模块拒绝");
    EXPECT_EQ(params, "pamCZY_DM=op7");
    EXPECT_FALSE(mgr.InitSubModelParameter(error));
    EXPECT_EQ(error, "[70017002]调用模块时出错：初始化参数：录制模块拒绝");

    // An empty text: the login form stops without a message, the company
    // set-up names the empty answer.
    ::setenv("CORVANE_KEELHUB_FAIL_TEXT", "", 1);
    EXPECT_FALSE(mgr.LoadLoginForm(params, error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(mgr.InitGlobalCompanyInfo(params, error));
    EXPECT_EQ(error, "[70017002]调用模块时出错：设置企业信息：模块返回空错误信息");
}

TEST(AppCompentMgrTest, RaisedErrorsAreCaughtAndCodedPerExport) {
    BridgeInstall install;
    ::setenv("CORVANE_KEELHUB_RAISE", "LoadLoginForm,LoadSelectCompanyForm", 1);
    TAppCompentMgr mgr;
    std::string params = "a=1", error;
    EXPECT_FALSE(mgr.LoadLoginForm(params, error));
    EXPECT_EQ(error.rfind("[70017004]", 0), 0u) << error;
    EXPECT_FALSE(mgr.LoadSelectCompanyForm(params, error, false));
    EXPECT_EQ(error.rfind("[70017003]", 0), 0u) << error;
    EXPECT_NE(error.find(install.Root() + "Modules/Keelhub.so"), std::string::npos) << error;
    EXPECT_EQ(params, "a=1");
}

TEST(AppCompentMgrTest, TextThatDoesNotFitTheBufferIsRefusedUncalled) {
    BridgeInstall install;
    TAppCompentMgr mgr;
    std::string error;
    std::string fits = "k=" + std::string(5117, 'x');  // 5,119 bytes and the zero
    ASSERT_TRUE(mgr.InitGlobalUserInfo(fits, error)) << error;
    std::string tooLong = "k=" + std::string(5118, 'x');
    EXPECT_FALSE(mgr.InitGlobalUserInfo(tooLong, error));
    EXPECT_NE(error.find("参数文本过长"), std::string::npos) << error;
    EXPECT_EQ(install.Calls().size(), 1u);
}

TEST(AppCompentMgrTest, SilentCallsReportWhetherTheyRan) {
    {
        BridgeInstall install;
        TAppCompentMgr mgr;
        EXPECT_TRUE(mgr.LoadDefaultAutoBakSetting());
        EXPECT_EQ(mgr.DoSyncHZPersonAccount(), 0);
        int pumped = 0;
        mgr.SetProcessMessages([&pumped] { ++pumped; });
        EXPECT_TRUE(mgr.CheckUpgradeOnLogin());
        EXPECT_EQ(pumped, 800);
        EXPECT_TRUE(mgr.DisplayAdvtPage("A01|12", "a=1"));
        auto calls = install.Calls();
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0], "DBSavRestoreDefaultSetting\t");
        EXPECT_EQ(calls[1], "SyncHZPersonAccount\t");
        EXPECT_EQ(calls[2], "CheckUpgradeOnLogin\t");
        EXPECT_EQ(calls[3], "DisplayAdvtPage\tA01|12|a=1");
    }
    {
        BridgeInstall install(true, "");
        TAppCompentMgr mgr;
        EXPECT_FALSE(mgr.LoadDefaultAutoBakSetting());
        EXPECT_EQ(mgr.DoSyncHZPersonAccount(), -1);
        std::string error;
        EXPECT_FALSE(mgr.ImportBulletin(nullptr, error));
        EXPECT_EQ(error, "[70017001]没有找到模块文件[模块代码01001未登记]！");
        // The direct calls find the library file by path: it lacks the
        // company service, answers the former number into the buffer and
        // takes the tax number of the contact confirmation.
        EXPECT_EQ(mgr.GetCompanyMgrService(), nullptr);
        std::string old = "kept";
        EXPECT_TRUE(mgr.GetHZOldNsrsbh("91", old));
        EXPECT_EQ(old, "OLD-91");
        EXPECT_TRUE(mgr.PopContactToRevenue("91330200MA2AC0401X"));
        EXPECT_EQ(install.Calls(), (std::vector<std::string>{"GetHZOldNsrsbh\t91",
                                                             "PopContactToRevenue\tnsrsbh=91330200MA2AC0401X"}));
    }
}

// The views read the installation's automatic backup settings (Basalt's
// GetAutoDBSaveRestoreEx) from the module library; its refusal comes back
// with its reason.
TEST(AppCompentMgrTest, AutoBackupSettingsAreReadFromTheModuleLibraryWithItsReason) {
    {
        BridgeInstall install;
        TAppCompentMgr mgr;
        std::string params = "left over", message;
        EXPECT_TRUE(mgr.GetAutoDbSaveRestore(params, message)) << message;
        EXPECT_EQ(params, "");
        EXPECT_EQ(install.Calls(), std::vector<std::string>{"GetAutoDbSaveRestore\t"});
    }
    {
        BridgeInstall install;
        ::setenv("CORVANE_KEELHUB_FAIL", "GetAutoDbSaveRestore", 1);
        ::setenv("CORVANE_KEELHUB_FAIL_TEXT", "读取自动备份设置失败", 1);
        TAppCompentMgr mgr;
        std::string params, message;
        EXPECT_FALSE(mgr.GetAutoDbSaveRestore(params, message));
        EXPECT_EQ(message, "读取自动备份设置失败");
        EXPECT_EQ(params, "");
    }
    {
        BridgeInstall install(true, "");
        TAppCompentMgr mgr;
        std::string params, message;
        EXPECT_FALSE(mgr.GetAutoDbSaveRestore(params, message));
        EXPECT_FALSE(message.empty());
    }
}

// The views' automatic backup settings (Basalt's SetAutoDBSaveRestoreEx) go
// to the module library with the view's parameter text; its refusal comes
// back with its reason.
TEST(AppCompentMgrTest, AutoBackupSettingsGoToTheModuleLibraryWithTheirReason) {
    const std::string settings = "Enable=1;HintWhenBak=0;BackupPath=/srv/backup/;AutoDelete=1;SaveLastCnt=10;HintWhenBakEnd=0";
    {
        BridgeInstall install;
        TAppCompentMgr mgr;
        std::string message;
        EXPECT_TRUE(mgr.SetAutoDbSaveRestore(settings, message)) << message;
        EXPECT_EQ(install.Calls(), std::vector<std::string>{"SetAutoDbSaveRestore\t" + settings});
    }
    {
        BridgeInstall install;
        ::setenv("CORVANE_KEELHUB_FAIL", "SetAutoDbSaveRestore", 1);
        ::setenv("CORVANE_KEELHUB_FAIL_TEXT", "保存自动备份设置失败", 1);
        TAppCompentMgr mgr;
        std::string message;
        EXPECT_FALSE(mgr.SetAutoDbSaveRestore(settings, message));
        EXPECT_EQ(message, "保存自动备份设置失败");
    }
    {
        BridgeInstall install(true, "");
        TAppCompentMgr mgr;
        std::string message;
        EXPECT_FALSE(mgr.SetAutoDbSaveRestore(settings, message));
        EXPECT_FALSE(message.empty());
        EXPECT_TRUE(install.Calls().empty());
    }
}

// The recording module library hands the settings exports on to the real
// module library when told its file, and only records them otherwise.
TEST(KeelhubRecorderTest, SettingsExportsReachTheRealModuleOnlyWhenNamed) {
    for (bool forward : {false, true}) {
        SCOPED_TRACE(forward ? "forwarded" : "recorded only");
        BridgeInstall install;
        const std::string real = winsys::IncludeTrailingSlash(testkit::DistDir()) + "Modules/Keelhub.so";
        if (forward) ::setenv("CORVANE_KEELHUB_FORWARD", real.c_str(), 1);
        TAppCompentMgr mgr;
        std::string error;
        const bool ok = mgr.UpdateOrvixData(error);
        ::unsetenv("CORVANE_KEELHUB_FORWARD");
        // No portal database is configured here: the real upgrade fails.
        EXPECT_EQ(ok, !forward) << error;
        if (forward) {
            EXPECT_EQ(error.rfind("[70017002]", 0), 0u) << error;
        }
        EXPECT_EQ(install.Calls(), std::vector<std::string>{"UpdateOrvixData\t"});
    }
}

// The company service comes from the module library's export, once, and is
// the module's own object.
TEST(AppCompentMgrTest, TheCompanyServiceIsTheModuleLibrarysOwnObjectKeptAfterTheFirstCall) {
    BridgeInstall install(false);
    std::filesystem::copy_file(winsys::IncludeTrailingSlash(testkit::DistDir()) + "Modules/Keelhub.so",
                               install.Root() + "Modules/Keelhub.so");
    TAppCompentMgr mgr;
    void* service = mgr.GetCompanyMgrService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(mgr.GetCompanyMgrService(), service);
    // The current company has no agency: the service answers so.
    EXPECT_EQ(static_cast<portal::ICompanyInterface*>(service)->GetAgencyInfo(false), nullptr);
    TAppCompentMgr::TAgencySummary summary;
    EXPECT_FALSE(mgr.GetAgencySummary(false, summary));
}

// The module list names the file as a bare name or as a stored path relative
// to the program folder (as the portal's application record does).
TEST(AppCompentMgrTest, ListedFileIsFoundByNameOrStoredPath) {
    for (const char* listed : {"Keelhub.dll", "AppComs\\Main\\..\\..\\Modules\\Keelhub.dll", "KEELHUB.DLL"}) {
        SCOPED_TRACE(listed);
        BridgeInstall install(true, listed);
        TAppCompentMgr mgr;
        std::string error;
        EXPECT_TRUE(mgr.InitSubModelParameter(error)) << error;
        EXPECT_EQ(install.Calls().size(), 1u);
    }
}
