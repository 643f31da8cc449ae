// The real program driven as a clerk drives it, on a virtual X display with
// real pointer and key events: from a copy of the installation with the real
// module library it logs in with the typed password, fills the add-company
// guide, reaches the main window, checks by the widgets' own state and by
// pictures of the screen that the banner's channels, system buttons, tab
// strip, left column and status line are there, chooses channels, moves
// and resizes the window, changes the company through its button and closes
// the window with its close button; the program then ends through its
// normal shut-down. Set CORVANE_KEEP_SNAPSHOT to a file to keep the picture
// of the main window (without the withholding sub-application: the picture
// in the documentation comes from the clerk's month walk),
// CORVANE_KEEP_PICTURES to a folder to keep every picture taken on the way.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "portal/shell/app/tests/program_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::LoginInstall;
using shelltest::ProbeEntry;
using shelltest::ShellInstall;
using shelltest::WaitForState;
using shelltest::WidgetState;
namespace fs = std::filesystem;

constexpr char kPassword[] = "Clerk#2026";

using ProgramOnDisplayTest = shelltest::ProgramOnDisplay;

// The add-company guide of a new installation takes the clerk's typing in its
// first field at once, moves by its blue title band (borderless, on this
// display without a window manager too), goes on with Return and shows its
// close button inside its frame.
TEST_F(ProgramOnDisplayTest, TheAddCompanyGuideTakesTypingAtOnceMovesByItsTitleAndGoesOnWithReturn) {
    StartProgram();
    WidgetState s = Await("the login form", [](const WidgetState& st) {
        return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
    });
    ClickUntil(s.Widget("imgbtn_login", "frm_Login"), "the login button",
               [](const WidgetState& st) { return st.Widget("edtAgentCode", "frm_UnitMain").has_value(); });

    // Typed at once, without a click: the first field takes it.
    ASSERT_TRUE(display_.Type("91110108MA01B7WD7N"));
    s = Await("the code in the first field", [](const WidgetState& st) {
        auto f = st.Widget("edtAgentCode", "frm_UnitMain");
        return f && f->text == "91110108MA01B7WD7N";
    });
    const QRect before = s.Window("frm_UnitMain")->rect;
    auto close = s.Widget("sbtn_Close", "frm_UnitMain");
    ASSERT_TRUE(close);
    EXPECT_TRUE(Inside(before, close->rect)) << "the close button lies outside the guide";

    // The title band, away from its caption's letters and the close button.
    const QRect band = s.Widget("pnlTop", "frm_UnitMain")->rect;
    const QPoint grip(band.right() - 120, band.bottom() - 10);
    ASSERT_TRUE(display_.Drag(grip.x(), grip.y(), grip.x() - 60, grip.y() + 40));
    s = Await("the guide moved", [&](const WidgetState& st) {
        auto w = st.Window("frm_UnitMain");
        return w && w->rect.topLeft() == before.topLeft() + QPoint(-60, 40);
    });

    // Return goes on to the company page once the agency is named.
    TypeInto("frm_UnitMain", "edtAgentName", "Lianhe Tax Agency");
    ASSERT_TRUE(display_.Key("Return"));
    Await("the company page", [](const WidgetState& st) { return st.Widget("edtNsrsbh", "frm_UnitMain").has_value(); });
}

// Under a window manager (openbox, which the install script installs) the borderless
// login form and add-company guide move by their title as far as the clerk
// drags them: the move asked of the manager made the login form jump away
// from the pointer and left the guide where it was.
TEST_F(ProgramOnDisplayTest, UnderAWindowManagerTheLoginFormAndTheGuideMoveAsFarAsDragged) {
    // CI installs it with everything else: a skip there would hide this test again.
    if (!xtest::OnPath("openbox")) {
        if (std::getenv("CI") != nullptr) FAIL() << "openbox is missing: scripts/install-deps.sh installs it";
        GTEST_SKIP() << "no window manager (openbox) on this machine";
    }
    // A display run under a manager already (CORVANE_TEST_WINDOW_MANAGER) has one.
    if (!display_.Managed()) {
        ASSERT_TRUE(display_.StartWindowManager("openbox")) << "openbox did not start";
    }

    StartProgram();
    WidgetState s = Await("the login form", [](const WidgetState& st) {
        return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
    });
    const QRect login = s.Window("frm_Login")->rect;
    // The login form's picture beside the fields, away from its buttons.
    const QPoint grip = login.topLeft() + QPoint(login.width() * 2 / 3, 54);
    ASSERT_TRUE(display_.Drag(grip.x(), grip.y(), grip.x() - 40, grip.y() + 40));
    s = Await("the login form moved", [&](const WidgetState& st) {
        auto w = st.Window("frm_Login");
        return w && w->rect.topLeft() == login.topLeft() + QPoint(-40, 40);
    });

    s = ClickUntil(s.Widget("imgbtn_login", "frm_Login"), "the login button",
                   [](const WidgetState& st) { return st.Widget("edtAgentCode", "frm_UnitMain").has_value(); });
    // The title band spans the guide's top (where the manager placed the
    // window, once it stays there: the widgets' own places may still be
    // read from before).
    ASSERT_TRUE(s.Window("frm_UnitMain"));
    const QRect guide = Settled(*s.Window("frm_UnitMain")).rect;
    const QPoint title(guide.right() - 120, guide.top() + s.Widget("pnlTop", "frm_UnitMain")->rect.height() - 10);
    ASSERT_TRUE(display_.Drag(title.x(), title.y(), title.x() + 50, title.y() + 30));
    Await("the guide moved", [&](const WidgetState& st) {
        auto w = st.Window("frm_UnitMain");
        return w && w->rect.topLeft() == guide.topLeft() + QPoint(50, 30);
    });

    // 下一步 with no agency code: the refusal shows over the guide's middle
    // (the manager's frame once made it show beside the guide).
    const QRect moved = guide.translated(50, 30);
    ASSERT_TRUE(display_.Key("Return"));
    s = Await("the refusal", [](const WidgetState& st) { return st.WindowShows("QMessageBox", "代理机构代码不能为空"); });
    const QRect box = s.Window("QMessageBox")->rect;
    Picture("window_manager_guide_refusal");
    EXPECT_TRUE(moved.contains(box)) << "the message at " << box.x() << "," << box.y() << " is not over the guide at "
                                     << moved.x() << "," << moved.y();
    EXPECT_LE((box.center() - moved.center()).manhattanLength(), 40) << "the message is not over the guide's middle";
    ClickUntil(s.WidgetWithText("QMessageBox", "确定"), "the message's 确定",
               [](const WidgetState& st) { return !st.Window("QMessageBox"); });
}

TEST_F(ProgramOnDisplayTest, AClerkLogsInAddsTheCompanyWorksInTheMainWindowAndClosesIt) {
    const QRect screen(0, 0, 1366, 768);
    // A first start makes the stores; the clerk's password is set in them.
    StartProgram();
    Await("the login form", [](const WidgetState& s) { return s.Widget("edtOperatorPwd", "frm_Login").has_value(); });
    ::kill(pid_, SIGKILL);
    ShellInstall::Wait(pid_, 5000);
    install_.SetAdminPassword(kPassword);
    fs::remove(state_);

    // The login: the operator is filled in, the clerk types the password and
    // presses "登 录".
    StartProgram();
    WidgetState s = Await("the login form", [](const WidgetState& st) {
        auto login = st.Widget("imgbtn_login", "frm_Login");
        return login && st.Widget("edtOperatorPwd", "frm_Login");
    });
    EXPECT_EQ(s.Widget("edtOperatorID", "frm_Login")->text, "admin");
    TypeInto("frm_Login", "edtOperatorPwd", kPassword, true);
    s = ClickUntil(s.Widget("imgbtn_login", "frm_Login"), "the login button", [](const WidgetState& st) {
        return !st.Window("frm_Login");
    });

    // The add-company guide: the agency that keeps the clients' companies,
    // then the first company.
    PassTheAddCompanyGuide("91110108MA01B7WD7N", "Lianhe Tax Agency", "91110108MA01C4HN0X");

    // The main window, as the widgets themselves say.
    s = Await("the main window with its banner", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-HOME") &&
               st.MenuButton("Sysbar", "ORVIX-CLOSE") && st.Widget("lblMenuCaption", "frm_MainFrame");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    const QRect window = s.Window("frm_MainFrame")->rect;
    EXPECT_TRUE(Inside(screen, window)) << window.x() << "," << window.y();
    const struct {
        const char* bar;
        const char* id;
        const char* caption;
    } buttons[] = {
        {"NavigatorChannelBar", "CH-HOME", "首页"},         {"NavigatorChannelBar", "CH-NSRXX", "人员信息"},
        {"NavigatorChannelBar", "CH-KJSB", "扣缴申报"},     {"NavigatorChannelBar", "CH-CXTJ", "查询统计"},
        {"Sysbar", "ORVIX-MAINMENU", ""},                    {"Sysbar", "ORVIX-MIN", ""},
        {"Sysbar", "ORVIX-MAX", ""},                         {"Sysbar", "ORVIX-CLOSE", ""},
        {"NavigatorToolBar", "ORVIX-CHANGECOMPANY", "切换单位"}, {"NavigatorToolBar", "ORVIX-MESSAGE", "消息"},
        {"NavigatorToolBar", "ORVIX-GDDZFPReLogin", "操作员"},
    };
    for (const auto& b : buttons) {
        auto item = s.MenuButton(b.bar, b.id);
        ASSERT_TRUE(item) << b.id;
        EXPECT_EQ(item->text, b.caption) << b.id;
        EXPECT_TRUE(item->flag) << b.id << " is enabled";
        EXPECT_TRUE(Inside(window, item->rect)) << b.id;
    }
    auto home = s.Tab("pcWindows", "首页");
    ASSERT_TRUE(home) << "the tab strip with the home page";
    EXPECT_TRUE(Inside(window, home->rect));
    EXPECT_EQ(s.Widget("lblMenuCaption", "frm_MainFrame")->text, "个税扣缴");
    EXPECT_NE(s.Widget("lbl_qymc_bottom", "frm_MainFrame")->text.find("91110108MA01C4HN0X"), std::string::npos);
    for (const char* link : {"lblHelp", "lblAbout", "lblLongOut", "lblExit"}) EXPECT_TRUE(s.Widget(link)) << link;

    // What the screen shows there.
    const QImage main = Picture("main_window");
    const auto faults = shelltest::MainWindowPictureFaults(main, s, {});
    EXPECT_TRUE(faults.empty()) << faults.front();
    if (const char* keep = std::getenv("CORVANE_KEEP_SNAPSHOT"); keep && *keep)
        main.copy(window).save(QString::fromUtf8(keep), "PNG");

    // A channel whose module is not installed says so.
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-NSRXX"), "the personnel channel", [](const WidgetState& st) {
        return st.Window("QMessageBox") && st.WindowShows("QMessageBox", "人员信息") &&
               st.WindowShows("QMessageBox", "尚未安装");
    });
    const auto toldFaults = MessagePictureFaultsOnceShown("channel_message");
    EXPECT_TRUE(toldFaults.empty()) << toldFaults.front();
    ClickUntil(s.WidgetWithText("QMessageBox", "确定"), "the message's button",
               [](const WidgetState& st) { return !st.Window("QMessageBox"); });
    // The home channel brings the home page back and stays chosen.
    s = WidgetState(testkit::ScratchDir::read(state_));
    ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-HOME"), "the home channel", [](const WidgetState& st) {
        auto ch = st.MenuButton("NavigatorChannelBar", "CH-HOME");
        return ch && ch->selected;
    });

    // The window moves with its banner and grows at its lower right edge.
    s = WidgetState(testkit::ScratchDir::read(state_));
    const QRect before = s.Window("frm_MainFrame")->rect;
    const QRect logo = s.Widget("Img_logo", "frm_MainFrame")->rect;
    ASSERT_TRUE(display_.Drag(logo.center().x(), logo.center().y(), logo.center().x() - 60, logo.center().y() - 30));
    s = Await("the window moved", [&](const WidgetState& st) {
        auto w = st.Window("frm_MainFrame");
        return w && w->rect.topLeft() == before.topLeft() + QPoint(-60, -30);
    }, kShortWait);
    EXPECT_EQ(s.Window("frm_MainFrame")->rect.size(), before.size());
    const QRect edge = s.Widget("pnlAppEdge", "frm_MainFrame")->rect;
    const QPoint corner = edge.bottomRight() - QPoint(1, 1);
    ASSERT_TRUE(display_.Drag(corner.x(), corner.y(), corner.x() + 50, corner.y() + 20));
    s = Await("the window resized", [&](const WidgetState& st) {
        auto w = st.Window("frm_MainFrame");
        return w && w->rect.size() == before.size() + QSize(50, 20);
    }, kShortWait);
    // The system bar maximises the window over the screen and restores it;
    // each button shows in its own state only.
    s = ClickUntil(s.MenuButton("Sysbar", "ORVIX-MAX"), "the maximise button", [&](const WidgetState& st) {
        auto w = st.Window("frm_MainFrame");
        return w && w->rect == screen && st.MenuButton("Sysbar", "ORVIX-RESTORE") && !st.MenuButton("Sysbar", "ORVIX-MAX");
    });
    s = ClickUntil(s.MenuButton("Sysbar", "ORVIX-RESTORE"), "the restore button", [&](const WidgetState& st) {
        auto w = st.Window("frm_MainFrame");
        return w && w->rect.size() == QSize(1010, 688) && Inside(screen, w->rect) &&
               st.MenuButton("Sysbar", "ORVIX-MAX") && !st.MenuButton("Sysbar", "ORVIX-RESTORE");
    });

    // Another company of the agency (added by a colleague meanwhile) is
    // chosen through the company button.
    install_.AddCompany("91110108MA01SECOND", "Beifang Trading", "1101", install_.AgencyId());
    s = ClickUntil(s.MenuButton("NavigatorToolBar", "ORVIX-CHANGECOMPANY"), "the company button",
                   [](const WidgetState& st) {
                       return st.Window("frm_CompanySelect") && st.Row("vstCompList", "91110108MA01SECOND");
                   });
    ClickOn(s.Row("vstCompList", "91110108MA01SECOND"), "the other company");
    s = ClickUntil(s.Widget("sBtnConfirm", "frm_CompanySelect"), "the choice's confirm button",
                   [](const WidgetState& st) {
                       auto name = st.Widget("lbl_qymc_bottom", "frm_MainFrame");
                       return !st.Window("frm_CompanySelect") && name &&
                              name->text.find("91110108MA01SECOND") != std::string::npos &&
                              st.MenuButton("NavigatorChannelBar", "CH-HOME");
                   });
    // The window is pictured once its post-show initialisation after the
    // change is over (the home view is back and the splash gone).
    for (int waited = 0; waited < kLongWait; waited += 50) {
        const std::string log = install_.Log();
        const size_t first = log.find("Harrowport.MainFrameHomeShown");
        if (first != std::string::npos && log.find("Harrowport.MainFrameHomeShown", first + 1) != std::string::npos) break;
        ::usleep(50000);
    }
    s = WidgetState(testkit::ScratchDir::read(state_));
    auto homeView = s.Widget("Tfrm_FrameView", "frm_MainFrame");
    EXPECT_TRUE(homeView && Inside(s.Window("frm_MainFrame")->rect, homeView->rect))
        << "the home page is empty after the company change\n" << testkit::ScratchDir::read(state_);
    const QImage changed = Picture("company_changed");
    const auto changedFaults = shelltest::MainWindowPictureFaults(changed, s, {});
    EXPECT_TRUE(changedFaults.empty()) << changedFaults.front();

    // The close button ends the program through its shut-down.
    CloseThroughTheButton();
    ASSERT_TRUE(install_.WaitForLog("FormCloseQuery 0", kShortWait)) << "the close button starts the close";
    const shelltest::ChildResult r = ShellInstall::Wait(pid_, kLongWait);
    pid_ = -1;
    ASSERT_FALSE(r.timedOut) << install_.Log();
    const std::string log = install_.Log();
    size_t at = 0;
    for (const char* line : {"FormCloseQuery 0", "FormCloseQuery 17", "FormCloseQuery 18", "Harrowport.MessageLoop end",
                             "Harrowport.AppInitFrame.FinallyApp", "Harrowport.TerminateProcess"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
}

}  // namespace
