// Coming back to the program's dialogs from another program's window on a
// virtual X display under a window manager: the company choice "单位选择"
// loads its list again, and the login form comes in front of the window
// over it. Set CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::WidgetState;

class CompanyChoiceOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // Coming back to a window is the window manager's: without one no
    // window is ever activated. openbox is what the install script installs.
    void UnderAWindowManager() {
        if (display_.Managed()) return;
        if (!xtest::OnPath("openbox")) {
            if (std::getenv("CI") != nullptr) FAIL() << "openbox is missing: scripts/install-deps.sh installs it";
            GTEST_SKIP() << "no window manager (openbox) on this machine";
        }
        ASSERT_TRUE(display_.StartWindowManager("openbox")) << "openbox did not start";
    }
    // Another program's window on the display, in front: the clerk's
    // calculator, a mail window.
    pid_t StartOtherWindow(const QRect& at = QRect(40, 40, 300, 300)) {
        const std::string geometry = std::to_string(at.width()) + "x" + std::to_string(at.height()) + "+" +
                                     std::to_string(at.x()) + "+" + std::to_string(at.y());
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("DISPLAY", display_.Name().c_str(), 1);
            ::execlp("xlogo", "xlogo", "-geometry", geometry.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }
    // What a command prints on the display.
    std::string Output(const std::string& command) {
        std::string out;
        if (FILE* p = ::popen(("DISPLAY=" + display_.Name() + " " + command + " 2>/dev/null").c_str(), "r")) {
            char buf[256];
            while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            ::pclose(p);
        }
        return out;
    }
    // Ends the other program however the test ends.
    struct OtherWindow {
        pid_t pid;
        ~OtherWindow() {
            if (pid <= 0) return;
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    };
};

// A colleague adds a company while the clerk has the choice open; the clerk
// looks at another window and clicks back into the choice: the company is
// listed, under the filter the clerk had typed.
TEST_F(CompanyChoiceOnDisplayTest, ComingBackToTheChoiceListsTheCompanyAddedMeanwhile) {
    if (!xtest::OnPath("xlogo")) GTEST_SKIP() << "no other X program to switch to";
    UnderAWindowManager();
    if (IsSkipped() || HasFatalFailure()) return;
    WidgetState s = StartToTheHomePage();
    const std::string agency = install_.AgencyId();
    install_.AddCompany("91110108MA01SECOND", "Beifang Trading", "1101", agency);
    s = ClickUntil(s.MenuButton("NavigatorToolBar", "ORVIX-CHANGECOMPANY"), "the company button",
                   [](const WidgetState& st) {
                       return st.Window("frm_CompanySelect") && st.Row("vstCompList", "91110108MA01SECOND");
                   });
    TypeInto("frm_CompanySelect", "edtSbh", "91110108MA01");
    ASSERT_TRUE(display_.Key("Return"));
    install_.AddCompany("91110108MA01THIRD1", "Nanfang Trading", "1101", agency);
    install_.AddCompany("91320000MA01OTHER2", "Donghai Trading", "3201", agency);
    s = Now();
    EXPECT_FALSE(s.Row("vstCompList", "91110108MA01THIRD1")) << "listed before the clerk left the choice";

    const OtherWindow other{StartOtherWindow()};
    ASSERT_GT(other.pid, 0);
    Await("the other window in front", [](const WidgetState& st) {
        auto w = st.Window("frm_CompanySelect");
        return w && !w->flag;
    });
    s = Now();
    ClickOn(s.Widget("vstCompList", "frm_CompanySelect"), "back into the choice");
    s = Await("the company added meanwhile listed", [](const WidgetState& st) {
        return st.Row("vstCompList", "91110108MA01THIRD1").has_value();
    });
    Picture("company_choice_reloaded");
    EXPECT_TRUE(s.Row("vstCompList", "91110108MA01SECOND"));
    EXPECT_FALSE(s.Row("vstCompList", "91320000MA01OTHER2")) << "the clerk's filter was dropped";
    EXPECT_EQ(s.Widget("edtSbh", "frm_CompanySelect")->text, "91110108MA01");
}

// Another program's window lies over the login form, and the login form
// gets the keyboard without being raised (a task switcher, another program
// handing it over): the form comes in front of that window itself.
TEST_F(CompanyChoiceOnDisplayTest, TheLoginFormBecomingActiveComesInFrontOfTheWindowOverIt) {
    if (!xtest::OnPath("xlogo")) GTEST_SKIP() << "no other X program to cover the form";
    UnderAWindowManager();
    if (IsSkipped() || HasFatalFailure()) return;
    shelltest::PrepareSubAppInstallation(install_, 1, false);
    ASSERT_FALSE(HasFatalFailure());
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    StartProgram();
    WidgetState s = Await("the login form", [](const WidgetState& st) {
        auto login = st.Window("frm_Login");
        return login && login->flag && st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
    });
    const QRect form = s.Window("frm_Login")->rect;
    const std::string title = s.Window("frm_Login")->text;
    const std::string ids = Output("xdotool search --onlyvisible --name '" + title + "'");
    ASSERT_FALSE(ids.empty()) << "no window titled " << title;
    const QRect panel(form.left() + 20, form.top() + 120, 200, 120);
    const OtherWindow other{StartOtherWindow(panel.adjusted(-20, -20, 20, 20))};
    ASSERT_GT(other.pid, 0);
    Await("the other window over the form", [](const WidgetState& st) {
        auto login = st.Window("frm_Login");
        return login && !login->flag;
    });
    // The keyboard to the form alone: its window is not raised by that.
    for (size_t start = 0, end; start < ids.size(); start = end + 1) {
        end = ids.find('\n', start);
        if (end == std::string::npos) end = ids.size();
        const std::string id = ids.substr(start, end - start);
        if (!id.empty()) xtest::RunWithDisplay(display_.Name(), {"xdotool", "windowfocus", id});
    }
    Await("the login form active again", [](const WidgetState& st) {
        auto login = st.Window("frm_Login");
        return login && login->flag;
    });
    QImage shot;
    auto formShows = [&] {
        shot = Picture("login_form_in_front");
        return shelltest::CountPixels(shot, panel, [](const QColor& c) { return c.blue() > 120 && c.red() < 90; }) >
               panel.width() * panel.height() / 2;
    };
    bool inFront = false;
    for (int tries = 0; tries < 40 && !(inFront = formShows()); ++tries) ::usleep(100000);
    EXPECT_TRUE(inFront) << "the other window still covers the login form";
}

}  // namespace
