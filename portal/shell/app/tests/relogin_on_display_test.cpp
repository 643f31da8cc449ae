// The program's second login on a virtual X display: after "注销" the
// clerk logs in again in the maximised window, and a second start of the
// program while the first one shows its login form. Set
// CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include <QImage>
#include <filesystem>
#include <string>
#include <thread>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

class ReloginOnDisplayTest : public shelltest::WithholdingOnDisplay {};

// The window maximised, "注销" and a new login: the banner spans the whole
// window again, and the welcome line names the time of the login before
// (the first login of a new installation had none to name).
TEST_F(ReloginOnDisplayTest, AfterLogoutTheNewLoginShowsTheLastLoginAndTheBannerSpansTheMaximisedWindow) {
    WidgetState s = StartToTheHomePage();
    s = Await("the welcome line", [](const WidgetState& st) { return st.WindowShows("frm_MainFrame", "上次登录时间："); });
    EXPECT_TRUE(s.WindowShows("frm_MainFrame", "上次登录时间：——")) << testkit::ScratchDir::read(state_);
    const QRect screen(0, 0, 1366, 768);
    s = ClickUntil(s.MenuButton("Sysbar", "ORVIX-MAX"), "the maximise button", [&](const WidgetState& st) {
        auto w = st.Window("frm_MainFrame");
        return w && w->rect == screen && st.MenuButton("Sysbar", "ORVIX-RESTORE");
    });
    auto spans = [](const WidgetState& st) {
        auto w = st.Window("frm_MainFrame");
        auto banner = st.Widget("pnlAppBanner", "frm_MainFrame");
        return w && banner && banner->rect.left() == w->rect.left() && banner->rect.width() == w->rect.width();
    };
    s = Await("the banner across the maximised window", spans, kShortWait);

    s = LogOutAndInAgain(s);
    WidgetState last("");
    const bool spansAgain = shelltest::WaitForState(state_, spans, kShortWait, &last);
    const QImage shot = Picture("relogin_maximised");
    auto w = last.Window("frm_MainFrame");
    auto banner = last.Widget("pnlAppBanner", "frm_MainFrame");
    ASSERT_TRUE(w && banner) << testkit::ScratchDir::read(state_);
    EXPECT_EQ(w->rect, screen) << "the window is no longer maximised";
    EXPECT_TRUE(spansAgain) << "the banner is " << banner->rect.width() << " pixels wide in a window of "
                            << w->rect.width();
    // The banner's right part (its tool and system bars) stands at the
    // window's right edge.
    auto close = last.MenuButton("Sysbar", "ORVIX-CLOSE");
    ASSERT_TRUE(close);
    EXPECT_GT(close->rect.right(), w->rect.right() - 60) << "the close button stands at " << close->rect.x();
    // The login before this one is named.
    Await("the welcome line naming the last login",
          [](const WidgetState& st) { return st.WindowShows("frm_MainFrame", "上次登录时间：20"); });
}

// After "注销" three wrong passwords: the login form says the program ends
// ("…系统将退出登录！"), and it does, the session opened before included.
TEST_F(ReloginOnDisplayTest, ThreeWrongPasswordsAfterLogoutEndTheProgramAsTheMessageSays) {
    WidgetState s = StartToTheHomePage();
    ClickOn(s.Widget("lblLongOut", "frm_MainFrame"), "注销");
    AnswerMessage("重新登录系统吗？", "是");
    s = Await("the login form after 注销", [](const WidgetState& st) {
        return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
    });
    for (int attempt = 1; attempt <= 3; ++attempt) {
        TypeInto("frm_Login", "edtOperatorPwd", "Wrong#" + std::to_string(attempt), true);
        ClickOn(Now().Widget("imgbtn_login", "frm_Login"), "the login button");
        if (attempt < 3)
            Await("the refused password taken back", [](const WidgetState& st) {
                auto pwd = st.Widget("edtOperatorPwd", "frm_Login");
                return pwd && pwd->text.empty();
            });
    }
    // One click on 确定: the program is gone after it, its last state with it.
    s = Await("the message that the program ends", [](const WidgetState& st) {
        return st.WindowShows("QMessageBox", "系统将退出登录");
    });
    ClickOn(s.WidgetWithText("QMessageBox", "确定"), "the message's 确定");
    EXPECT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut)
        << "the program goes on after saying it ends\n" << testkit::ScratchDir::read(state_);
    pid_ = -1;
}

// A refused password shows its tip at the field; once the clerk types the
// password again the tip goes, so the old refusal is not read as the new
// attempt's answer.
TEST_F(ReloginOnDisplayTest, TheRefusedPasswordsTipGoesOnceTheClerkTypesAgain) {
    shelltest::PrepareSubAppInstallation(install_, 1, false);
    ASSERT_FALSE(HasFatalFailure());
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    StartProgram();
    WidgetState s = Await("the login form", [](const WidgetState& st) {
        return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
    });
    TypeInto("frm_Login", "edtOperatorPwd", "Wrong#1", true);
    ClickOn(Now().Widget("imgbtn_login", "frm_Login"), "the login button");
    s = Await("the refusal's tip", [](const WidgetState& st) {
        auto tip = st.Widget("lblCaps", "frm_Login");
        return tip && !tip->text.empty();
    });
    Picture("login_refused_tip");
    TypeInto("frm_Login", "edtOperatorPwd", "Again#2", true);
    WidgetState last("");
    const bool gone = shelltest::WaitForState(
        state_, [](const WidgetState& st) { return st.Widget("edtOperatorPwd", "frm_Login") && !st.Widget("lblCaps", "frm_Login"); },
        kShortWait, &last);
    Picture("login_refused_tip_typed_again");
    EXPECT_TRUE(gone) << "the tip of the refused password stays: " << testkit::ScratchDir::read(state_);
    // The form still takes the clerk's login.
    FillTheLoginForm("admin", shelltest::kSubAppPassword);
}

// Caps Lock already on when the program starts: the login form opens with
// the balloon "大写锁定打开" under the password before the clerk presses a
// key.
TEST_F(ReloginOnDisplayTest, TheLoginFormOpensWithTheCapsLockBalloonWhenCapsLockIsAlreadyOn) {
    // The key only reaches the server through a focused window, which a
    // bare display never has: the window manager gives the focus.
    if (!display_.Managed()) {
        if (!xtest::OnPath("openbox")) {
            if (std::getenv("CI") != nullptr) FAIL() << "openbox is missing: scripts/install-deps.sh installs it";
            GTEST_SKIP() << "no window manager (openbox) on this machine";
        }
        ASSERT_TRUE(display_.StartWindowManager("openbox")) << "openbox did not start";
    }
    shelltest::PrepareSubAppInstallation(install_, 1, false);
    ASSERT_FALSE(HasFatalFailure());
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    ASSERT_TRUE(display_.Key("Caps_Lock"));
    StartProgram();
    WidgetState s = Await("the login form with the Caps Lock balloon", [](const WidgetState& st) {
        auto balloon = st.Widget("CapsBalloon", "frm_Login");
        return st.Widget("edtOperatorPwd", "frm_Login") && balloon && balloon->text == "大写锁定打开";
    });
    Picture("login_caps_lock_on");
    const auto pwd = s.Widget("edtOperatorPwd", "frm_Login");
    const auto balloon = s.Widget("CapsBalloon", "frm_Login");
    ASSERT_TRUE(pwd && balloon);
    EXPECT_GE(balloon->rect.top(), pwd->rect.bottom()) << "the balloon is not under the password";
    // Caps Lock off again: the balloon goes with the key.
    ASSERT_TRUE(display_.Key("Caps_Lock"));
    const bool gone = shelltest::WaitForState(
        state_, [](const WidgetState& st) { return st.Widget("edtOperatorPwd", "frm_Login") && !st.Widget("CapsBalloon", "frm_Login"); },
        kShortWait);
    EXPECT_TRUE(gone) << testkit::ScratchDir::read(state_);
}

// After "注销" the login form's minimise button takes the whole program to
// the task bar: the main window behind the form goes with it (and the form
// brought back brings it back).
TEST_F(ReloginOnDisplayTest, TheLoginFormsMinimiseButtonAfterLogoutTakesTheMainWindowAlong) {
    // Minimising is the window manager's work.
    if (!display_.Managed()) {
        if (!xtest::OnPath("openbox")) {
            if (std::getenv("CI") != nullptr) FAIL() << "openbox is missing: scripts/install-deps.sh installs it";
            GTEST_SKIP() << "no window manager (openbox) on this machine";
        }
        ASSERT_TRUE(display_.StartWindowManager("openbox")) << "openbox did not start";
    }
    // The screen before the program shows anything: the bare root.
    const QImage bareScreen = display_.Shot();
    ASSERT_FALSE(bareScreen.isNull());
    WidgetState s = StartToTheHomePage();
    const auto main = s.Window("frm_MainFrame");
    ASSERT_TRUE(main);
    ClickOn(s.Widget("lblLongOut", "frm_MainFrame"), "注销");
    AnswerMessage("重新登录系统吗？", "是");
    s = Await("the login form after 注销", [](const WidgetState& st) {
        return st.Widget("btn_min", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
    });
    const auto form = s.Window("frm_Login");
    ASSERT_TRUE(form);
    // A strip of the main window beside the login form: what shows there.
    const QRect beside = QRect(main->rect.left() + 10, main->rect.top() + 60, 120, 200) & main->rect;
    ASSERT_FALSE(beside.intersects(form->rect)) << "the login form covers the strip";
    auto stripIsBare = [&](const QImage& shot) {
        int same = 0, all = 0;
        for (int y = beside.top(); y <= beside.bottom(); y += 4)
            for (int x = beside.left(); x <= beside.right(); x += 4, ++all)
                same += shot.pixel(x, y) == bareScreen.pixel(x, y);
        return same * 10 >= all * 9;
    };
    ASSERT_FALSE(stripIsBare(display_.Shot())) << "the main window does not show beside the login form";
    ClickOn(s.Widget("btn_min", "frm_Login"), "the login form's minimise button");
    bool bare = false;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kShortWait);
         !bare && std::chrono::steady_clock::now() < until;) {
        bare = stripIsBare(display_.Shot());
        if (!bare) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Picture("relogin_minimised");
    EXPECT_TRUE(bare) << "the main window stays on the screen while the login form went to the task bar";
}

// A second start while the first program shows its login form: the first
// program's login form comes to the front, and its main window, not built
// before the login, does not show.
TEST_F(ReloginOnDisplayTest, ASecondStartWhileTheLoginFormShowsBringsTheLoginFormForward) {
    shelltest::PrepareSubAppInstallation(install_, 1, false);
    ASSERT_FALSE(HasFatalFailure());
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    StartProgram();
    WidgetState s = Await("the login form", [](const WidgetState& st) {
        return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
    });
    EXPECT_FALSE(s.Window("frm_MainFrame"));

    // The second start, on the same display, ends after handing over.
    const shelltest::ChildResult second = install_.Run(
        {"FrameCode=A01"}, 1500, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display_.Name()}, kLongWait);
    EXPECT_FALSE(second.timedOut);
    EXPECT_EQ(second.exitCode, 0);
    ASSERT_TRUE(install_.WaitForLog("Harrowport.BringToFront", kLongWait)) << install_.Log();

    // The first program goes on showing its login form, in front; the main
    // window stays unseen.
    WidgetState last("");
    const bool settled = shelltest::WaitForState(
        state_,
        [](const WidgetState& st) {
            auto login = st.Window("frm_Login");
            return login && login->flag && !st.Window("frm_MainFrame");
        },
        kShortWait, &last);
    const QImage shot = Picture("second_start_login_form");
    EXPECT_TRUE(settled) << testkit::ScratchDir::read(state_);
    EXPECT_FALSE(last.Window("frm_MainFrame")) << "the unbuilt main window shows";
    auto login = last.Window("frm_Login");
    ASSERT_TRUE(login);
    // What the screen shows where the login form lies is the form: its
    // blue left panel, not a window over it.
    const QRect panel(login->rect.left() + 20, login->rect.top() + 120, 200, 120);
    EXPECT_GT(shelltest::CountPixels(shot, panel, [](const QColor& c) { return c.blue() > 120 && c.red() < 90; }),
              panel.width() * panel.height() / 2)
        << "the login form is covered";
    // The form still takes the clerk's login.
    FillTheLoginForm("admin", shelltest::kSubAppPassword);
    Await("the main window after the login", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
}

// 切换单位 when the operator has no other company: the message says so in
// its own words, with no "[0]" before them, and the main window stays.
TEST_F(ReloginOnDisplayTest, ACompanySwitchWithoutAnotherCompanySaysSoWithoutANumber) {
    WidgetState s = StartToTheHomePage();
    s = ClickUntil(s.MenuButton("NavigatorToolBar", "ORVIX-CHANGECOMPANY"), "切换单位",
                   [](const WidgetState& st) { return st.WindowShows("QMessageBox", "没有可切换的其他企业"); });
    auto text = s.Find([](const shelltest::ProbeEntry& e) {
        return e.kind == 'W' && e.window == "QMessageBox" && e.text.find("没有可切换的其他企业") != std::string::npos;
    });
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "当前操作员没有可切换的其他企业！");
    AnswerMessage("没有可切换的其他企业", "确定");
    EXPECT_TRUE(Now().Window("frm_MainFrame"));
}

// An installation with one company: 企业管理 › 单位管理 lists it, and its
// 新增 opens the add-company guide for the next client company; once added,
// the page lists both and 切换单位 offers the new one.
TEST_F(ReloginOnDisplayTest, WithOneCompanyTheCompanyManagementAddsTheNextCompanyThatTheSwitchThenOffers) {
    constexpr char kNext[] = "91310115MA1K4NEXT7";
    WidgetState s = StartToTheHomePage();
    auto entry = [](const char* title) {
        return [title](const WidgetState& st) {
            return st.Find([title](const shelltest::ProbeEntry& e) {
                return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == title;
            });
        };
    };
    s = Await("the left menu's group 企业管理", [&](const WidgetState& st) { return entry("企业管理")(st).has_value(); });
    if (!entry("单位管理")(s))
        s = ClickUntil(entry("企业管理")(s), "the group 企业管理",
                       [&](const WidgetState& st) { return entry("单位管理")(st).has_value(); });
    auto oneRow = [](const WidgetState& st) {
        int rows = 0;
        for (const auto& e : st.Entries()) rows += e.kind == 'R' && e.cls == "tvCompany";
        return rows;
    };
    s = ClickUntil(entry("单位管理")(s), "the entry 单位管理",
                   [&](const WidgetState& st) { return st.Widget("btnAdd").has_value() && oneRow(st) == 1; });
    EXPECT_TRUE(s.Tab("pcWindows", "单位管理")) << "the page has its tab";
    auto list = s.Widget("tvCompany");
    ASSERT_TRUE(list);
    EXPECT_TRUE(s.Window("frm_MainFrame")->rect.contains(list->rect)) << "the page lies in the main window";
    Picture("company_manage_one_company");

    ClickUntil(s.Widget("btnAdd"), "新增", [](const WidgetState& st) {
        return st.Widget("edtNsrsbh", "frm_UnitMain") || st.Widget("edtAgentCode", "frm_UnitMain");
    });
    if (Now().Widget("edtAgentCode", "frm_UnitMain") && !Now().Widget("edtNsrsbh", "frm_UnitMain"))
        ClickUntil(Now().Widget("btnNext", "frm_UnitMain"), "the guide's next button",
                   [](const WidgetState& st) { return st.Widget("edtNsrsbh", "frm_UnitMain").has_value(); });
    Picture("company_manage_guide");
    TypeInto("frm_UnitMain", "edtNsrsbh", kNext);
    ClickUntil(Now().Widget("btnNext", "frm_UnitMain"), "the guide's next button",
               [](const WidgetState& st) { return st.Window("QMessageBox") || !st.Window("frm_UnitMain"); });
    if (Now().WindowShows("QMessageBox", "继续添加企业")) AnswerMessage("继续添加企业", "否");
    AnswerMessage("企业列表已刷新", "确定");
    s = Await("the page listing both companies",
              [&](const WidgetState& st) { return oneRow(st) == 2 && st.Row("tvCompany", kNext).has_value(); });
    Picture("company_manage_two_companies");

    s = ClickUntil(s.MenuButton("NavigatorToolBar", "ORVIX-CHANGECOMPANY"), "切换单位",
                   [&](const WidgetState& st) { return st.Row("vstCompList", kNext).has_value(); });
    EXPECT_FALSE(s.WindowShows("QMessageBox", "没有可切换的其他企业"));
    Picture("company_switch_offers_the_added_company");
}

// An operator whose role was given no company, in an installation of two
// companies: the company selection after the login says why its list is
// empty instead of showing an empty list alone.
TEST_F(ReloginOnDisplayTest, AnOperatorWhoseRoleHasNoCompanyIsToldWhyTheSelectionIsEmpty) {
    constexpr char kClerkPassword[] = "Clerk#2026";
    shelltest::PrepareSubAppInstallation(install_, 1, false);
    ASSERT_FALSE(HasFatalFailure());
    const std::string agency = install_.AgencyId();
    install_.AddCompany("91110108MA01SECOND", "Beifang Trading", "1101", agency);
    install_.AccountRun("INSERT INTO uc_Person(p_ID,persontype,user_name,nickname,status,qox_sync,tax_sync,sfyz) "
                        "VALUES('P-CLERK','1','李会计','clerk','1','2','2','0')",
                        {});
    install_.AccountRun("INSERT INTO UC_Account(account,P_ID,G_ID,type,status,password,account_name,\"describe\") "
                        "VALUES('clerk','P-CLERK',?,1,1,?,'李会计','')",
                        {agency, shelltest::Md5Hex(kClerkPassword)});
    {
        sqldb::Database portalDb(install_.Root() + "Data/MainApp.db", install_.PortalDbKey(), false);
        portalDb.Exec("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES('R-NONE', '外勤')");
        portalDb.Exec("INSERT INTO Orvix_CZYROLE(CZY_DM, JS_DM) VALUES('clerk', 'R-NONE')");
    }
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    StartProgram();
    FillTheLoginForm("clerk", kClerkPassword);
    WidgetState s = Await("the company selection", [](const WidgetState& st) {
        return st.Window("frm_CompanySelect") && st.Widget("vstCompList", "frm_CompanySelect");
    });
    s = Await("the selection's note", [](const WidgetState& st) {
        return st.Widget("lblNoCompany", "frm_CompanySelect").has_value();
    });
    EXPECT_FALSE(s.Row("vstCompList", "9111")) << "the list holds a company";
    const auto note = s.Widget("lblNoCompany", "frm_CompanySelect");
    EXPECT_NE(note->text.find("角色没有分配企业"), std::string::npos) << note->text;
    EXPECT_TRUE(s.Widget("vstCompList", "frm_CompanySelect")->rect.contains(note->rect));
    const QImage shot = Picture("company_select_role_without_company");
    EXPECT_GT(shelltest::CountPixels(shot, note->rect, [](const QColor& c) { return c.red() > 150 && c.green() < 80; }),
              50)
        << "the note is not drawn";
}

}  // namespace
