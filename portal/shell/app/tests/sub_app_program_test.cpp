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

#include <QDate>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/sqldb/sqldb.h"
#include "platform/winsys/copydata_ipc.h"
#include "portal/shell/app/tests/shell_run.h"
#include "portal/shell/app/tests/sub_app_install.h"
#include "portal/shell/app/tests/widget_state.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace {

using shelltest::kSubAppKjywrId;
using shelltest::LoginInstall;
using shelltest::PrepareSubAppInstallation;
using shelltest::ShellInstall;
namespace fs = std::filesystem;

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
    // asked for; when the requests are answered the test has the window
    // closed, keeping a picture of it and what its widgets showed.
    const std::string snapshot = install.Scratch() + "/sub_app_main_view.png";
    const std::string closeFile = install.Scratch() + "/close-now";
    const pid_t pid = install.Start({"FrameCode=A01"}, 240000,
                                    {"CORVANE_TEST_SNAPSHOT=" + snapshot, "CORVANE_TEST_CLOSE_FILE=" + closeFile});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(install.WaitForLog("Harrowport.MainFrameHomeShown", 60000)) << install.Log();
    AskToRunFunction(install, "AppCode=57;FunCode=57100-00-00-00-00;");
    // The sub-application's company menu entries run the company part's
    // routines: the company list and the filer's data open their dialogs.
    AskToRunFunction(install, "AppCode=57;FunCode=57100-01-01-00-00;");
    AskToRunFunction(install, "AppCode=57;FunCode=57100-01-03-00-00;");
    // The functions the menus ask whether an entry may be shown: the company
    // management's (the company part) and the business channels' (the entry
    // module) each answer ChannelCanVisible.
    AskToRunFunction(install, "AppCode=57;FunCode=57100-01-00-00-00;");
    AskToRunFunction(install, "AppCode=57;FunCode=57100-02-00-00-00;");
    std::ofstream(closeFile).put(0);
    auto r = ShellInstall::Wait(pid, 120000);
    ASSERT_FALSE(r.timedOut) << install.Log() << install.Log("Tollbury");
    const std::string shell = install.Log();
    EXPECT_NE(shell.find("Harrowport.TestDismiss:rosterdeck::TFrmCompanyMgrView"), std::string::npos) << shell;
    EXPECT_NE(shell.find("Harrowport.TestDismiss:rosterdeck::Tfrm_CZYDataCollect"), std::string::npos) << shell;
    const std::string container = install.Log("Corvane");
    const std::string subApp = install.Log("Tollbury");
    std::string missing;

    // The container entered the sub-application and its entry module's start
    // answered true: the service library and its modules started, the
    // company part logged into the portal's company, SelfInitFunc is on.
    EXPECT_NE(shell.find("HandSubAppConnections: 57 VADIZMainCon"), std::string::npos) << shell;
    EXPECT_NE(container.find("orvixdebug End  CallInitView  AppCode:57"), std::string::npos) << container;
    EXPECT_EQ(container.find("Call Init View err"), std::string::npos) << container;
    int answered = 0;   // visibility answers of the two question functions
    for (size_t at = container.find("ExecuteFuncA end. result:true"); at != std::string::npos;
         at = container.find("ExecuteFuncA end. result:true", at + 1)) {
        const std::string line = container.substr(at, container.find('\n', at) - at);
        answered += line.find("ChannelCanVisible=") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(answered, 2) << container;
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
    // The main view shows in its tab: the income month and the six steps of
    // a month, each drawn with its picture and title.
    EXPECT_NE(subApp.find("*************End ShowFrmView*************"), std::string::npos) << subApp;
    const shelltest::WidgetState shown(testkit::ScratchDir::read(snapshot + ".txt"));
    // The view fills a page of the tab strip, which names it on its tab or,
    // in single-tab mode, on the path row above it.
    auto view = shown.Widget("frm_MainViewer", "frm_MainFrame");
    auto pages = shown.Widget("pcWindows", "frm_MainFrame");
    ASSERT_TRUE(view && pages) << testkit::ScratchDir::read(snapshot + ".txt");
    EXPECT_TRUE(pages->rect.contains(view->rect));
    EXPECT_TRUE(shown.PageNamed("代扣代缴")) << testkit::ScratchDir::read(snapshot + ".txt");
    const QImage picture(QString::fromStdString(snapshot));
    ASSERT_FALSE(picture.isNull());
    auto window = shown.Window("frm_MainFrame");
    ASSERT_TRUE(window);
    // The picture is the window's own: its corner is the picture's origin.
    for (const std::string& fault : shelltest::MainViewFaults(shown, picture, -window->rect.topLeft()))
        ADD_FAILURE() << fault << "\n" << testkit::ScratchDir::read(snapshot + ".txt");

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

// The same opening for a company of region 61 whose assessed details date
// from yesterday, with a start-up notice dated around today: the portal's
// company list lets the company login recognise the company as the portal's,
// so it asks the tax authority (J042) for the details and takes them; and the
// portal's state flag lets the notice show as the main view first shows.
TEST(SubAppProgramTest, TheCompanyLoginAsksTheTaxAuthorityAndTheDatedNoticeShowsOnItsDate) {
    taxfake::FakeTaxServer server;
    LoginInstall install;
    PrepareSubAppInstallation(install, 0, true, "6101", false);
    if (HasFatalFailure()) return;
    install.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server));
    server.SetJson("/dkdj/service/J042",
                   {taxfake::Fault::None,
                    taxfake::JsonEnvelope("SUCCESS", "", "", "",
                                          std::string(R"({"qyxx":{"jcxx":{"nsrsbh":")") + shelltest::kSubAppNsrsbh +
                                              R"(","nsrmc":"O'Neil 商贸","djxh":")" + shelltest::kSubAppDjxh +
                                              R"(","zgswj_dm":"16101000000","djrq":"2019-01-02"},)"
                                              R"("kzxx":{"sftdhy":"0","kznjba":"0"}},"gzwj":{}})")});
    const QDate today = QDate::currentDate();
    install.SetIni("DKDJ/Startup/Notice/Notice.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Notice><StartTime>" +
                       today.addDays(-1).toString("yyyy-MM-dd").toStdString() + "</StartTime><EndTime>" +
                       today.addDays(1).toString("yyyy-MM-dd").toStdString() + "</EndTime></Notice>");

    const pid_t pid = install.Start({"FrameCode=A01"}, 30000);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(install.WaitForLog("Harrowport.MainFrameHomeShown", 60000)) << install.Log();
    AskToRunFunction(install, "AppCode=57;FunCode=57100-00-00-00-00;");
    auto r = ShellInstall::Wait(pid, 120000);
    ASSERT_FALSE(r.timedOut) << install.Log() << install.Log("Tollbury");
    const std::string subApp = install.Log("Tollbury");
    EXPECT_NE(subApp.find("*************End ShowFrmView*************"), std::string::npos) << subApp;

    // The login asked for the company's details under its registration number.
    const auto asked = server.JsonRequests("/dkdj/service/J042");
    EXPECT_EQ(asked.size(), 1u) << subApp;
    if (!asked.empty()) {
        EXPECT_NE(asked[0].body.find(std::string("\"djxh\":\"") + shelltest::kSubAppDjxh + "\""), std::string::npos)
            << asked[0].body;
    }
    // ... and took the answer: the company's details now date from today.
    sqldb::Database db(install.Root() + shelltest::kDkdjDb, install.KeptKey("DKDJDBKey"));
    auto updated = db.Scalar("SELECT date(GXSJ) = date('now', 'localtime') FROM KJYWRXXB WHERE KJYWRID = ?",
                             {int64_t{kSubAppKjywrId}});
    EXPECT_TRUE(updated && std::holds_alternative<int64_t>(*updated) && std::get<int64_t>(*updated) == 1) << subApp;

    // The notice showed (the unattended run closes what is shown modally).
    EXPECT_NE(install.Log().find("Harrowport.TestDismiss:pierdeck::TfrmNotice"), std::string::npos) << install.Log();
}

}  // namespace
