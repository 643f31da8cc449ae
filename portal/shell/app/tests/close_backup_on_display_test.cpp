// The automatic backup at close that cannot be made, in the real program on
// a virtual X display: the clerk switched it on with a backup folder the
// program cannot write, closes the main window and is told, in a message
// that fits the screen, that the backup was not made and why; after 确定
// the program ends.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "portal/shell/app/tests/program_on_display.h"
#include "portal/shell/app/tests/sub_app_install.h"

namespace {

using shelltest::kLongWait;
using shelltest::WidgetState;

constexpr char kNotMade[] = "关闭时的数据自动备份未能完成";

class CloseBackupOnDisplayTest : public shelltest::ProgramOnDisplay {};

TEST_F(CloseBackupOnDisplayTest, ABackupAtCloseThatCannotBeMadeIsShownToTheClerk) {
    shelltest::PrepareSubAppInstallation(install_, 1, true);
    ASSERT_FALSE(HasFatalFailure());
    // A folder below a plain file: no one, the administrator included, can make it.
    install_.SetIni("blocker", "a file, not a folder");
    const std::string folder = install_.Root() + "blocker/backups";
    install_.SetIni("AppComs/Main/AutoBackupConfig.ini", "[autoBakup]\r\nEnable=1\r\nBackupPath=" + folder + "\r\n");

    StartProgram();
    WidgetState s = Await("the main window", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("Sysbar", "ORVIX-CLOSE");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    CloseThroughTheButton();
    s = Await("the message that the backup was not made", [](const WidgetState& st) {
        return st.Window("QMessageBox") && st.WindowShows("QMessageBox", kNotMade);
    });
    EXPECT_TRUE(s.WindowShows("QMessageBox", folder)) << "the message names the folder\n"
                                                      << testkit::ScratchDir::read(state_);
    const QRect screen(0, 0, 1366, 768);
    EXPECT_TRUE(Inside(screen, s.Window("QMessageBox")->rect));
    auto ok = s.WidgetWithText("QMessageBox", "确定");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Inside(screen, ok->rect));
    // The box as the screen shows it.
    const std::vector<std::string> faults = MessagePictureFaultsOnceShown("close_backup_failed");
    EXPECT_TRUE(faults.empty()) << faults.front();
    // 确定 ends the program: the close goes on after the message.
    ClickOn(ok, "the message's button 确定");
    const shelltest::ChildResult r = shelltest::ShellInstall::Wait(pid_, kLongWait);
    pid_ = -1;
    ASSERT_FALSE(r.timedOut) << install_.Log();
    EXPECT_NE(install_.Log().find(kNotMade), std::string::npos) << install_.Log();
}

// The clerk closes the main window: × asks first, 否 keeps the window as it
// was, 退出 asks again and 是 closes it through its shut-down, the backup
// at close before the safe-exit signal and the databases after it.
TEST_F(CloseBackupOnDisplayTest, TheCloseAsksFirstAndNoKeepsTheWindow) {
    shelltest::PrepareSubAppInstallation(install_, 1, true);
    ASSERT_FALSE(HasFatalFailure());
    StartProgram();
    WidgetState s = Await("the main window", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("Sysbar", "ORVIX-CLOSE") && st.Widget("lblExit");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    s = ClickUntil(Now().MenuButton("Sysbar", "ORVIX-CLOSE"), "the close button",
                   [](const WidgetState& st) { return st.WindowShows("QMessageBox", kCloseQuestion); });
    EXPECT_TRUE(s.WidgetWithText("QMessageBox", "是"));
    const std::vector<std::string> faults = MessagePictureFaultsOnceShown("close_question");
    EXPECT_TRUE(faults.empty()) << faults.front();
    AnswerMessage(kCloseQuestion, "否");
    s = Await("the main window after 否", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && !st.Window("QMessageBox");
    });
    EXPECT_EQ(install_.Log().find("FormCloseQuery 1.1"), std::string::npos) << "nothing of the close ran";
    EXPECT_EQ(::kill(pid_, 0), 0) << "the program goes on";

    s = ClickUntil(Now().Widget("lblExit"), "the exit link",
                   [](const WidgetState& st) { return st.WindowShows("QMessageBox", kCloseQuestion); });
    ConfirmTheClose(s);
    const shelltest::ChildResult r = shelltest::ShellInstall::Wait(pid_, kLongWait);
    pid_ = -1;
    ASSERT_FALSE(r.timedOut) << install_.Log();
    EXPECT_EQ(r.exitCode, 255) << "a granted close ends with -1";
    const std::string log = install_.Log();
    size_t at = 0;
    for (const char* line : {"FormCloseQuery 1.1", "FormCloseQuery 7", "Harrowport.MainFormClose.DoAutoBackupOnClose",
                             "FormCloseQuery 9", "FormCloseQuery 14", "FormCloseQuery 16",
                             "Harrowport.MainFormClose.CloseAllDBConn", "FormCloseQuery 17", "FormCloseQuery 18"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
}

}  // namespace
