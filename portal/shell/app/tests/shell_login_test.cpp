// The program with the real module library logging an operator in: a
// remembered login with the right password passes the login step, a wrong
// one opens the login form instead, the fixed account's ignore-login flag
// does not replace the password check, and no password or token is left in the
// logs or temporary files of those runs. With a company in the account store
// the start goes on through the company selection to the main frame.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "portal/shell/app/tests/shell_run.h"
#include "portal/shell/app/tests/widget_state.h"

namespace {

using shelltest::kRightPassword;
using shelltest::LoginInstall;
using shelltest::Md5Hex;
using shelltest::ShellInstall;
namespace fs = std::filesystem;

TEST(ShellLoginTest, RememberedRightPasswordPassesTheLoginStepAndAWrongOneOpensTheForm) {
    LoginInstall install;
    install.RememberAdmin(kRightPassword);
    // First run: the store is new and admin's password is not the remembered
    // one, so the silent login fails and the form opens.
    pid_t pid = install.Start({"FrameCode=A01"}, 0);
    EXPECT_TRUE(install.WaitForLog("Tfrm_Login.FormShow", 40000)) << install.Log();
    ::kill(pid, SIGKILL);
    ShellInstall::Wait(pid, 5000);
    EXPECT_EQ(install.Log().find("16 LoadLoginForm consume："), std::string::npos) << install.Log();

    install.SetAdminPassword(kRightPassword);
    // Past the login the start goes on to the company guide (the store has
    // no company yet); the test ends the program there.
    pid = install.Start({"FrameCode=A01"}, 0);
    EXPECT_TRUE(install.WaitForLog("16 LoadLoginForm consume：", 40000)) << install.Log();
    ::kill(pid, SIGKILL);
    ShellInstall::Wait(pid, 5000);
    const std::string log = install.Log();
    // The login form did not open this time.
    EXPECT_EQ(log.find("Tfrm_Login.FormShow", log.find("16 LoadLoginForm consume：")), std::string::npos);

    EXPECT_TRUE(install.FilesHolding(kRightPassword).empty()) << install.FilesHolding(kRightPassword)[0];
    EXPECT_TRUE(install.FilesHolding(Md5Hex(kRightPassword)).empty());
}

TEST(ShellLoginTest, AfterTheLoginTheStoredCompanyBecomesCurrentAndTheMainFrameOpens) {
    LoginInstall install;
    install.RememberAdmin(kRightPassword);
    ASSERT_TRUE(install.MakeStores(kRightPassword)) << install.Log();
    // The installation's edition keeps the companies of an agency.
    const std::string agency = install.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    const std::string qyid = install.AddCompany("91110108MA01C4HN0X", "O'Neil 商贸", "1101", agency);

    const std::string snapshot = install.Root() + "main_window.png";
    auto r = install.Run({"FrameCode=A01"}, 1500, {"CORVANE_TEST_SNAPSHOT=" + snapshot}, 60000);
    ASSERT_FALSE(r.timedOut) << install.Log();
    const std::string log = install.Log();
    size_t at = 0;
    for (const char* line : {"16 LoadLoginForm consume：", "19 FrameLoadSelectCompany consume：",
                             "21 InitGlobalCompanyInfo consume：", "30 InitMainFrame consume：",
                             "Harrowport.MessageLoop begin", "Harrowport.MainFrameHomeShown"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
    // The company bag holds the stored company once it is current.
    EXPECT_NE(log.find("InitGlobalCompanyInfo QYID:[" + qyid +
                       "] QYSBH:[91110108MA01C4HN0X] QYMC:[O'Neil 商贸] XZQHDM:[1101]"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("[7001700"), std::string::npos) << log;
    // The real main window as the user sees it, checked where its widgets
    // say their parts are.
    QImage shot(QString::fromStdString(snapshot));
    ASSERT_FALSE(shot.isNull()) << snapshot;
    EXPECT_EQ(shot.size(), QSize(1010, 688));
    const shelltest::WidgetState state(testkit::ScratchDir::read(snapshot + ".txt"));
    const auto window = state.Window("frm_MainFrame");
    ASSERT_TRUE(window) << testkit::ScratchDir::read(snapshot + ".txt");
    const auto faults = shelltest::MainWindowPictureFaults(shot, state, -window->rect.topLeft());
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_TRUE(state.MenuButton("NavigatorToolBar", "ORVIX-CHANGECOMPANY")) << "the company change of the edition";
    // The same check refuses an empty frame: a white window, and one whose
    // banner is a blank blue block over a white body.
    QImage white(shot.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage blankBanner = white.copy();
    if (auto banner = state.Widget("pnlBannerArea", "frm_MainFrame")) {
        QPainter p(&blankBanner);
        p.fillRect(banner->rect.translated(-window->rect.topLeft()), QColor(30, 90, 180));
    }
    for (const QImage* empty : {&white, &blankBanner})
        EXPECT_FALSE(shelltest::MainWindowPictureFaults(*empty, state, -window->rect.topLeft()).empty());
}

TEST(ShellLoginTest, TheIgnoreLoginFlagOfTheFixedAccountStillNeedsTheRightPassword) {
    LoginInstall install;
    ASSERT_TRUE(install.MakeStores(kRightPassword)) << install.Log();

    // The micro portal's fixed account sends the ignore-login flag; with a
    // wrong password the flag alone lets nobody in and the form opens.
    for (const char* password : {"wrong-one", kRightPassword}) {
        install.ClearLog();
        install.SetIndividuation(std::string("checkServerTime=0\nLoginIgnore=1\nLoginUser=admin\nLoginPwd=") +
                                 password + "\n");
        const bool right = std::string(password) == kRightPassword;
        pid_t pid = install.Start({"FrameCode=A01"}, 0);
        EXPECT_TRUE(install.WaitForLog(right ? "16 LoadLoginForm consume：" : "Tfrm_Login.FormShow", 40000))
            << install.Log();
        ::kill(pid, SIGKILL);
        ShellInstall::Wait(pid, 5000);
        const std::string log = install.Log();
        EXPECT_NE(log.find("pamIgnorelogin refused"), std::string::npos) << log;
        EXPECT_EQ(log.find("16 LoadLoginForm consume：") != std::string::npos, right) << log;
        EXPECT_TRUE(install.FilesHolding(password).empty()) << password;
    }
}

}  // namespace
