// The program as a child process opening the withholding sub-application
// from a copy of the installation: after the operator's login and the
// company choice, another program of the clerk's asks the main window to
// run the sub-application's main function (copy-data 1360); the container
// loads the entry module Pierdeck, whose start
// deciphers the service configuration, starts the service library and its
// service modules and runs the company part's login (the installation works
// through the portal's login) into the company the sub-application's
// database holds for the portal's company; closing the program runs the
// tear-down, which hands that company on and closes the database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/sqldb/sqldb.h"
#include "platform/winsys/copydata_ipc.h"
#include "portal/shell/app/tests/shell_run.h"
#include "subapp/services/schema/schema.h"

namespace {

using shelltest::LoginInstall;
using shelltest::ShellInstall;
namespace fs = std::filesystem;

constexpr char kSubAppPassword[] = "Right#4711";
constexpr char kSubAppNsrsbh[] = "91110108MA01TEST9X";
constexpr int kSubAppKjywrId = 7;
// The sub-application's database as its configuration names it.
constexpr char kDkdjDb[] = "DKDJ/Data/DKDJ.db";
constexpr char kDkdjDbKey[] = "VADIZ-GRSDS-5713";

// The portal's stores made by a first run, the operator and the company
// chosen at the login, and that company in the sub-application's database,
// its details brought up to date today.
void PrepareSubAppInstallation(LoginInstall& install) {
    install.AddSubApp();
    install.RememberAdmin(kSubAppPassword);
    pid_t pid = install.Start({"FrameCode=A01"}, 0);
    ASSERT_TRUE(install.WaitForLog("Tfrm_Login.FormShow", 40000)) << install.Log();
    ::kill(pid, SIGKILL);
    ShellInstall::Wait(pid, 5000);
    install.SetAdminPassword(kSubAppPassword);
    const std::string agency = install.AddAgency("91110108MA01AGNT5Q", "联合税务代理");
    install.AddCompany(kSubAppNsrsbh, "O'Neil 商贸", "1101", agency);

    fs::create_directories(fs::path(install.Root() + kDkdjDb).parent_path());
    sqldb::Database db(install.Root() + kDkdjDb, kDkdjDbKey);
    dkdj_schema::Apply(db);
    db.Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, NSRSBH, DJXH, GXSJ, YXBZ) "
            "VALUES(?, ?, ?, ?, ?, datetime('now', 'localtime'), 1)",
            {int64_t{kSubAppKjywrId}, kSubAppNsrsbh, "O'Neil 商贸", kSubAppNsrsbh, "10111101000000000007"});
    db.Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(?, ?, 1)", {int64_t{kSubAppKjywrId}, kSubAppNsrsbh});
    fs::remove_all(install.Root() + "Log");
    fs::create_directories(install.Root() + "Log");
}

// Asks the program's main window, as another program of the same user does,
// to run a function; answers the window's answer (-1 without a window).
winsys::LRESULT AskToRunFunction(const ShellInstall& install, const std::string& request) {
    // This process finds the program's published windows in its runtime folder.
    const char* before = std::getenv("CORVANE_RUNTIME_DIR");
    const std::string saved = before ? before : "";
    ::setenv("CORVANE_RUNTIME_DIR", install.Runtime().c_str(), 1);
    winsys::HWND main = 0;
    for (int waited = 0; !main && waited < 30000; waited += 50) {
        main = winsys::FindPublishedWindow("Tfrm_MainFrame", "");
        if (!main) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const winsys::LRESULT answer = main ? winsys::SendCopyDataToProcess(main, 0, 1360, request, 90000) : -1;
    if (before) ::setenv("CORVANE_RUNTIME_DIR", saved.c_str(), 1);
    else ::unsetenv("CORVANE_RUNTIME_DIR");
    return answer;
}

// Whether the texts occur in this order in the log.
bool SubAppLogInOrder(const std::string& log, const std::vector<std::string>& texts, std::string& missing) {
    size_t at = 0;
    for (const std::string& t : texts) {
        at = log.find(t, at);
        if (at == std::string::npos) {
            missing = t;
            return false;
        }
        at += t.size();
    }
    return true;
}

TEST(SubAppProgramTest, OpeningTheSubApplicationStartsItsServicesAndClosingHandsTheCompanyOn) {
    LoginInstall install;
    PrepareSubAppInstallation(install);
    if (HasFatalFailure()) return;

    // Once the main window is up the sub-application's main function is
    // asked for; the test closes the window a while later.
    const pid_t pid = install.Start({"FrameCode=A01"}, 20000);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(install.WaitForLog("Harrowport.MainFrameHomeShown", 60000)) << install.Log();
    AskToRunFunction(install, "AppCode=57;FunCode=57100-00-00-00-00;");
    auto r = ShellInstall::Wait(pid, 120000);
    ASSERT_FALSE(r.timedOut) << install.Log() << install.Log("Tollbury");
    const std::string shell = install.Log();
    const std::string container = install.Log("Corvane");
    const std::string subApp = install.Log("Tollbury");
    std::string missing;

    // The container entered the sub-application and its entry module's start
    // answered true: the service library and its modules started, the
    // company part logged into the portal's company, SelfInitFunc is on.
    EXPECT_NE(shell.find("HandSubAppConnections: 57 VADIZMainCon"), std::string::npos) << shell;
    EXPECT_NE(container.find("orvixdebug End  CallInitView  AppCode:57"), std::string::npos) << container;
    EXPECT_EQ(container.find("Call Init View err"), std::string::npos) << container;
    EXPECT_TRUE(SubAppLogInOrder(subApp,
                                 {"加载模块：" + install.Root() + "DKDJ/GSCORE/Globevault.so",
                                  "*************Start InitSubApp*************",
                                  "*************Middle InitSubApp*************",
                                  "当前环境的登录方式为：ptOrvixportal",
                                  "企业ID【" + std::to_string(kSubAppKjywrId) + "】",
                                  "*************End InitSubApp*************"},
                                 missing))
        << "missing: " << missing << "\n" << subApp;
    EXPECT_EQ(subApp.find("连接代扣代缴数据库失败"), std::string::npos) << subApp;
    // The main view shows in its tab, or, while the module has none, the
    // entry says so instead of showing an empty tab.
    EXPECT_TRUE(subApp.find("*************End ShowFrmView*************") != std::string::npos ||
                subApp.find("[ShowFrmView]代扣代缴主界面尚未提供，无法显示。") != std::string::npos)
        << subApp;

    // Closing the program tears the sub-application down: the company goes
    // on as PreKjywrID and the database is closed, to the end.
    EXPECT_TRUE(SubAppLogInOrder(subApp,
                                 {"*************Start FreeDLLProc*************",
                                  "FreeDLLProc PreKjywrID=" + std::to_string(kSubAppKjywrId),
                                  "FreeDLLProc 代扣代缴数据库连接已关闭", "*************End FreeDLLProc*************"},
                                 missing))
        << "missing: " << missing << "\n" << subApp;
    EXPECT_TRUE(SubAppLogInOrder(shell, {"Harrowport.TestClose", "Harrowport.TerminateProcess"}, missing))
        << "missing: " << missing << "\n" << shell;
}

}  // namespace
