// The withholding sub-application opened in the real program as a clerk
// opens it, on a virtual X display: the clerk types the password at the
// login, reaches the main window and chooses the "扣缴申报" channel; the entry
// module starts the services, the company part logs into the company, which
// asks the tax authority (the fake tax server) for the company's assessed
// information, and the main view shows in its page with the income month and the six steps of
// the month, as the widgets say and as the screen shows. A step whose
// function is not configured yet says so. An installation that keeps the
// sub-application's own company login leads through the registration
// wizard, then asks for the company's password. A fresh installation's
// first main view shows the shipped guide once; the status line names the
// company logged into. Set
// CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDate>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

using SubAppOnDisplayTest = shelltest::WithholdingOnDisplay;

// The month's sent withholding report and the serial its sending kept.
constexpr char kSentReport[] = "91110108MA01C4HN0X_SB0603_1";
constexpr char kSentSerial[] = "YB20260001";

TEST_F(SubAppOnDisplayTest, AClerkOpensTheWithholdingApplicationAndSeesTheMonthAndItsSteps) {
    shelltest::PrepareSubAppInstallation(install_, 1, false);
    if (HasFatalFailure()) return;
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    // The month's withholding report was sent and waits for the tax
    // authority's answer: the main view asks for it as it opens.
    const std::string month = QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString();
    {
        sqldb::Database db(install_.Root() + shelltest::kDkdjDb, shelltest::kDkdjDbKey);
        db.Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBCS, SBBZ, SBFKBZ, KKFKBZ) "
                "VALUES(?, ?, 'SB0603', ?, ?, 1, 2, 0, 0)",
                {int64_t{shelltest::kSubAppKjywrId}, std::string(kSentReport), month, month});
        db.Exec("INSERT INTO SBFSJLB(KJYWRID, WYSBH, BBLB, SDYF, YBLSH, ZT) VALUES(?, ?, 'SB0603', ?, ?, 0)",
                {int64_t{shelltest::kSubAppKjywrId}, std::string(kSentReport), month, std::string(kSentSerial)});
    }

    // The login with the typed password.
    StartProgram();
    WidgetState s = Await("the login form", [](const WidgetState& st) {
        return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
    });
    TypeInto("frm_Login", "edtOperatorPwd", shelltest::kSubAppPassword, true);
    s = ClickUntil(s.Widget("imgbtn_login", "frm_Login"), "the login button",
                   [](const WidgetState& st) { return !st.Window("frm_Login"); });
    s = Await("the main window", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();

    // The withholding channel opens the sub-application's main view, which
    // says that the report it asked about was accepted.
    ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
               [](const WidgetState& st) { return st.WindowShows("QMessageBox", "获取反馈成功"); });
    AnswerMessage("获取反馈成功，申报结果如下", "确定");
    s = Await("the main view", [](const WidgetState& st) {
        auto month = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
        return st.PageNamed("代扣代缴") && st.Widget("cellIncomeQuery", "frm_MainFrame") && month &&
               !month->text.empty() && !st.Window("QMessageBox");
    });
    // The view asked the tax authority for the sent report's answer under
    // the serial the sending kept.
    bool asked = false;
    for (const auto& r : server_.FormRequests())
        asked = asked || (r.Field("ACTION_CODE") == "6012" && r.Field("YBLSH") == kSentSerial);
    EXPECT_TRUE(asked) << server_.FormRequests().size() << " requests\n" << install_.Log("Tollbury");

    // What the widgets say and the screen shows there: the month and the
    // six steps.
    EXPECT_EQ(s.Widget("qt_spinbox_lineedit", "frm_MainFrame")->text,
              month.substr(0, 4) + "年" + month.substr(4, 2) + "月");
    const QRect window = s.Window("frm_MainFrame")->rect;
    const QImage shot = Picture("sub_app_main_view");
    ASSERT_FALSE(shot.isNull());
    for (const std::string& fault : shelltest::MainViewFaults(s, shot)) ADD_FAILURE() << fault;
    const QRect monthField = s.Widget("dtSDYF", "frm_MainFrame")->rect;
    EXPECT_GT(shelltest::CountPixels(shot, monthField, shelltest::IsDark), 20) << "the month field shows no month";
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        shot.copy(window).save(QString::fromUtf8(keep) + "/sub_app_main_view_window.png", "PNG");

    // The declaration step opens "申报及反馈" in a tab of its own.
    s = ClickUntil(s.Widget("cellDeclare", "frm_MainFrame"), "the declaration step",
                   [](const WidgetState& st) { return st.Widget("VSTSBFKGrid", "frm_MainFrame").has_value(); });
    EXPECT_TRUE(s.PageNamed("申报表报送"));

    // The close button ends the program through its shut-down.
    s = WidgetState(testkit::ScratchDir::read(state_));
    CloseThroughTheButton();
    const shelltest::ChildResult r = shelltest::ShellInstall::Wait(pid_, kLongWait);
    pid_ = -1;
    ASSERT_FALSE(r.timedOut) << install_.Log();
    EXPECT_NE(install_.Log("Tollbury").find("*************End FreeDLLProc*************"), std::string::npos);
    // The answer was taken: the report stands accepted (in the database the
    // installation now keeps under its own key).
    sqldb::Database db(install_.Root() + shelltest::kDkdjDb, install_.KeptKey("DKDJDBKey"));
    auto flag = db.Scalar("SELECT CAST(SBFKBZ AS INTEGER) FROM SBZB WHERE KJYWRID = ? AND WYSBH = ?",
                          {int64_t{shelltest::kSubAppKjywrId}, std::string(kSentReport)});
    ASSERT_TRUE(flag && std::holds_alternative<int64_t>(*flag));
    EXPECT_EQ(std::get<int64_t>(*flag), 3);
}

// The withholding sub-application on a fresh installation, as a clerk meets
// it on the first day: the portal's stores are made by this start, the
// clerk logs in as admin without a password, passes the add-company guide
// and opens the "扣缴申报" channel. The tax authority does not answer at the
// first try: the company part says so once (no empty box follows) while the
// splash stands over the main window; at the second try the company is
// registered from the tax authority's answer into the database the
// installation's upgrade made, and the main view shows the month and the six
// steps. The company list then opens from the left menu with that company.
TEST_F(SubAppOnDisplayTest, OnAFreshInstallationTheClerkRegistersTheCompanyOpensTheMainViewAndListsTheCompanies) {
    constexpr char kNsrsbh[] = "91110105MA01HX6R2L";
    install_.AddSubApp();
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    server_.QueueJson("/dkdj/service/J034", {taxfake::Fault::Status500, ""});
    ServeTheCompany(kNsrsbh, "北京恒信科技有限公司", "10111101000000000007");

    // The login: admin without a password.
    WidgetState s = FirstStartToTheMainWindow(kNsrsbh);

    // The first opening: the company part's splash stands over the main
    // window; the tax authority does not answer, and the company part says
    // so with the splash gone (it would stand over the message's button).
    const QRect window = s.Window("frm_MainFrame")->rect;
    const auto refusal = [](const WidgetState& st) {
        return st.Window("QMessageBox") && st.WindowShows("QMessageBox", "网络异常，未收到反馈信息。");
    };
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                   [&](const WidgetState& st) { return st.Window("frm_PngSplashStatus") || refusal(st); });
    if (auto splash = s.Window("frm_PngSplashStatus"))
        EXPECT_LE((splash->rect.center() - window.center()).manhattanLength(), 2)
            << "the splash stands at " << splash->rect.x() << "," << splash->rect.y() << ", away from the main window";
    s = Await("the refusal", refusal);
    EXPECT_FALSE(s.Window("frm_PngSplashStatus")) << "the splash stands over the message";
    const auto refusedFaults = MessagePictureFaultsOnceShown("fresh_company_not_registered");
    EXPECT_TRUE(refusedFaults.empty()) << refusedFaults.front();
    ClickUntil(s.WidgetWithText("QMessageBox", "确定"), "the message's button",
               [](const WidgetState& st) { return !st.WindowShows("QMessageBox", "网络异常"); });
    // The start ends there: the container notes the failed start, and no
    // other (empty) message follows the one that said why.
    ASSERT_TRUE(install_.WaitForLog("Call Init View err", kLongWait, "Corvane"))
        << "the start did not end\n" << testkit::ScratchDir::read(state_);
    s = Await("the splash gone", [](const WidgetState& st) { return !st.Window("frm_PngSplashStatus"); }, kShortWait);
    EXPECT_FALSE(s.Window("QMessageBox")) << testkit::ScratchDir::read(state_);

    // The second opening: the company is registered and the main view
    // shows in its tab with the month and the six steps.
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel", [](const WidgetState& st) {
        auto month = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
        return st.PageNamed("代扣代缴") && st.Widget("cellIncomeQuery", "frm_MainFrame") && month && !month->text.empty();
    });
    EXPECT_FALSE(s.Window("QMessageBox"));
    s = FinishTheMainViewGuide("fresh_main_view_guide");
    const std::string month = QDate::currentDate().addMonths(-1).toString("yyyyMM").toStdString();
    EXPECT_EQ(s.Widget("qt_spinbox_lineedit", "frm_MainFrame")->text,
              month.substr(0, 4) + "年" + month.substr(4, 2) + "月");
    const QImage view = Picture("fresh_main_view");
    for (const std::string& fault : shelltest::MainViewFaults(s, view)) ADD_FAILURE() << fault;
    EXPECT_GT(shelltest::CountPixels(view, s.Widget("dtSDYF", "frm_MainFrame")->rect, shelltest::IsDark), 20)
        << "the month field shows no month";
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        view.copy(window).save(QString::fromUtf8(keep) + "/fresh_main_view_window.png", "PNG");
    // The tax authority was asked for the company twice, then for its
    // assessed information.
    EXPECT_EQ(server_.JsonRequests("/dkdj/service/J034").size(), 2u);
    EXPECT_FALSE(server_.JsonRequests("/dkdj/service/J042").empty());

    // The company list from the left menu's company group.
    s = ClickUntil(s.MenuButton("mnbrLeftMenu", "G05NOFUNC|G05NOFUNC"), "the company group", [](const WidgetState& st) {
        return st.MenuButton("mnbrLeftMenu", "57100-01-01-00-00|57100-01-01-00-00").has_value();
    });
    EXPECT_EQ(s.MenuButton("mnbrLeftMenu", "57100-01-01-00-00|57100-01-01-00-00")->text, "企业管理");
    s = ClickUntil(s.MenuButton("mnbrLeftMenu", "57100-01-01-00-00|57100-01-01-00-00"), "the company list entry",
                   [](const WidgetState& st) {
                       auto count = st.Widget("lbl_QYZS", "FrmCompanyMgrView");
                       return st.Window("FrmCompanyMgrView") && count && count->text == "1";
                   });
    const QRect list = s.Window("FrmCompanyMgrView")->rect;
    EXPECT_TRUE(Inside(QRect(0, 0, 1366, 768), list));
    const QImage companies = Picture("fresh_company_list");
    EXPECT_GT(shelltest::CountPixels(companies, list, shelltest::IsLight), list.width() * list.height() / 3)
        << "the company list is not drawn";
    // Its one row, under the grid's header, shows the company.
    const QRect grid = s.Widget("VSTMain", "FrmCompanyMgrView")->rect;
    EXPECT_GT(shelltest::CountPixels(companies, QRect(grid.left(), grid.top() + 34, grid.width(), 30),
                                     [](const QColor& c) { return !shelltest::IsLight(c); }),
              300)
        << "the company's row is empty";
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        companies.copy(list).save(QString::fromUtf8(keep) + "/fresh_company_list_window.png", "PNG");
    ClickUntil(s.Widget("sbtn_Close", "FrmCompanyMgrView"), "the company list's close button",
               [](const WidgetState& st) { return !st.Window("FrmCompanyMgrView"); });

    // The close button ends the program through its shut-down.
    s = WidgetState(testkit::ScratchDir::read(state_));
    CloseThroughTheButton();
    const shelltest::ChildResult r = shelltest::ShellInstall::Wait(pid_, kLongWait);
    pid_ = -1;
    ASSERT_FALSE(r.timedOut) << install_.Log();
}

// The withholding sub-application installed to keep its own company login
// (its system configuration without the portal's login): on the first
// opening no company is registered, so the registration wizard leads the
// clerk from the company's number, registered with the tax authority (the
// fake), through its tax information and location, the filer (who becomes
// the portal's tax clerk), the login password and the automatic backup into
// the main view. Each step is pictured and checked: the focus in the first
// field (typing without a click lands there), the picture column and the
// step band drawn, the window inside the screen with its controls. The next
// start asks for the company's login password, typed without a click and
// sent with Return, and opens the main view, with no empty band over the
// month.
TEST_F(SubAppOnDisplayTest, WithItsOwnCompanyLoginTheFirstOpeningLeadsTheClerkThroughTheRegistrationWizard) {
    constexpr char kNsrsbh[] = "91110108MA01QK7D3W";
    constexpr char kWizardCompany[] = "北京启航文化传媒有限公司";
    constexpr char kCompanyPassword[] = "Wizard2026";
    install_.AddSubApp();
    shelltest::SetSubAppSysConfig(install_, "IsLogInByLedgerdock", "0");
    if (HasFatalFailure()) return;
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    // With the company's assessed information the tax authority sends the
    // region's average wages, which step 2 shows.
    ServeTheCompany(kNsrsbh, kWizardCompany, "10111101000000000011",
                    R"("pjgzxxGz":{"md5":"A1","ypjgzLb":[{"yxqq":"20240701","yxqz":"99999999","pjgz":"11937.00"}],)"
                    R"("npjgzLb":[{"yxqq":"20240701","yxqz":"99999999","pjgz":"143244.00"}]})");
    const QRect screen(0, 0, 1366, 768);
    const char* keep = std::getenv("CORVANE_KEEP_PICTURES");
    auto keepWindow = [&](const QImage& shot, const QRect& r, const std::string& name) {
        if (keep && *keep) shot.copy(r).save(QString::fromUtf8(keep) + "/" + QString::fromStdString(name) + ".png", "PNG");
    };

    // The portal's login and its add-company guide.
    WidgetState s = FirstStartToTheMainWindow(kNsrsbh);

    // No company is registered: the withholding channel opens the wizard.
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel", [](const WidgetState& st) {
        return st.Window("FrmRegisteCompany") && st.Widget("edtNSRSBH", "FrmRegisteCompany");
    });
    const char* steps[] = {"frameBaseInfo_STD", "frameTaxInfo", "frameTaxorCollect", "framePWDSet", "frameDBBackup"};
    auto checkStep = [&](int i) {
        const WidgetState st = Await("step " + std::to_string(i + 1) + " of the wizard", [&](const WidgetState& w) {
            return w.Widget(steps[i], "FrmRegisteCompany").has_value();
        });
        const QRect wizard = st.Window("FrmRegisteCompany")->rect;
        EXPECT_TRUE(Inside(screen, wizard)) << "the wizard stands outside the screen";
        const QImage shot = Picture("registe_wizard_step" + std::to_string(i + 1));
        // Kept without the window's translucent shadow margin.
        const auto frame = st.Widget("pnlFrame", "FrmRegisteCompany");
        keepWindow(shot, frame ? frame->rect : wizard, "registe_wizard_step" + std::to_string(i + 1) + "_window");
        // The step band: the current ring in orange.
        const QRect band = st.Widget("imgProcedure", "FrmRegisteCompany")->rect;
        EXPECT_GT(shelltest::CountPixels(shot, band, [](const QColor& c) {
                      return c.red() > 230 && c.green() > 110 && c.green() < 160 && c.blue() < 40;
                  }),
                  100)
            << "step " << i + 1 << ": the band shows no current step";
        // The picture column shows its picture, not an empty box.
        const auto column = st.Widget("imgLeft", "FrmRegisteCompany");
        EXPECT_TRUE(column) << "step " << i + 1 << ": no picture column";
        if (column) {
            EXPECT_GT(shelltest::CountPixels(shot, column->rect,
                                             [](const QColor& c) { return c.blue() > 180 && c.red() < 110; }),
                      400)
                << "step " << i + 1 << ": the picture column is empty";
        }
        EXPECT_TRUE(st.Widget("btnNext", "FrmRegisteCompany")) << "step " << i + 1 << ": no button to go on";
        return st;
    };
    auto next = [&](int i) {
        const WidgetState st(testkit::ScratchDir::read(state_));
        return ClickUntil(st.Widget("btnNext", "FrmRegisteCompany"), "the wizard's next button", [&](const WidgetState& w) {
            return w.Widget(steps[i + 1], "FrmRegisteCompany").has_value();
        });
    };

    // Step 1, the company's number: the focus stands in the first field, so
    // typing without a click fills it; the close control is there.
    s = checkStep(0);
    EXPECT_TRUE(s.Widget("img_Close", "FrmRegisteCompany")) << "the wizard has no close control";
    ASSERT_TRUE(display_.Type(kNsrsbh));
    Await("the typed number in the first field", [&](const WidgetState& st) {
        auto f = st.Widget("edtNSRSBH", "FrmRegisteCompany");
        return f && f->text == kNsrsbh;
    });
    TypeInto("FrmRegisteCompany", "edtQRNSRSBH", kNsrsbh);
    next(0);
    // Step 2, the tax information the tax authority answered.
    s = checkStep(1);
    // Step 2 names where the company is: the portal's region.
    EXPECT_FALSE(s.Widget("lblSZD", "FrmRegisteCompany")->text.empty()) << "step 2 shows no location";
    // And the average wages the tax authority sent, from when they hold.
    EXPECT_EQ(s.Widget("lblYPJGZ", "FrmRegisteCompany")->text, "11937.00");
    EXPECT_EQ(s.Widget("lblNPJGZ", "FrmRegisteCompany")->text, "143244.00");
    EXPECT_EQ(s.Widget("lblYXQQ", "FrmRegisteCompany")->text, "2024-07-01");
    next(1);
    // Step 3, the filer, who becomes the portal's tax clerk.
    s = checkStep(2);
    TypeInto("FrmRegisteCompany", "edt_XM", "Zhang San");
    TypeInto("FrmRegisteCompany", "edt_SJ", "13800138000");
    TypeInto("FrmRegisteCompany", "edt_LXDZ", "No. 8 Kexue Road");
    next(2);
    // Step 4, the login password: off as the installation ships it; the
    // clerk turns it on and types it twice.
    s = checkStep(3);
    s = ClickUntil(s.Widget("chkQDDLMM", "FrmRegisteCompany"), "the login password's check box",
                   [](const WidgetState& st) {
                       auto edit = st.Widget("edt_PassWord", "FrmRegisteCompany");
                       return edit && edit->flag;
                   });
    TypeInto("FrmRegisteCompany", "edt_PassWord", kCompanyPassword, true);
    TypeInto("FrmRegisteCompany", "edt_QRPassWord", kCompanyPassword, true);
    next(3);
    // Step 5, the automatic backup, ends the wizard: the main view shows.
    s = checkStep(4);
    s = ClickUntil(s.Widget("btnNext", "FrmRegisteCompany"), "the wizard's last button", [](const WidgetState& st) {
        auto month = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
        return !st.Window("FrmRegisteCompany") && st.PageNamed("代扣代缴") &&
               st.Widget("cellIncomeQuery", "frm_MainFrame") && month && !month->text.empty();
    });
    // The company registered in step 1 is the tax authority's.
    EXPECT_FALSE(server_.JsonRequests("/dkdj/service/J034").empty());
    s = FinishTheMainViewGuide("wizard_main_view_guide");
    // The status line names the company logged into; the portal still
    // greets its administrator, not the filer who became its tax clerk.
    EXPECT_EQ(s.Widget("lbl_qymc_bottom", "frm_MainFrame")->text,
              std::string("当前操作企业：") + kWizardCompany + "[" + kNsrsbh + "]");
    EXPECT_TRUE(s.WindowShows("frm_MainFrame", "超级管理员 您好")) << testkit::ScratchDir::read(state_);
    EXPECT_FALSE(s.WindowShows("frm_MainFrame", "Zhang San"));

    // The next start asks for the company's login password.
    s = WidgetState(testkit::ScratchDir::read(state_));
    CloseThroughTheButton();
    ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << install_.Log();
    pid_ = -1;
    // The filer is the portal's tax clerk of the company with the contact
    // address he typed, and stays with that company.
    {
        sqldb::Database account(install_.Root() + "Data/OrvixAccount.db", install_.AccountDbKey(), false);
        const auto address = account.Scalar("SELECT address FROM uc_Person WHERE user_name = 'Zhang San'");
        ASSERT_TRUE(address && std::holds_alternative<std::string>(*address)) << "the filer is no portal clerk";
        EXPECT_EQ(std::get<std::string>(*address), "No. 8 Kexue Road");
        const auto company = account.Scalar(
            "SELECT c.nsrsbh FROM uc_Person p JOIN UC_COMPANY c ON c.g_id = p.g_id WHERE p.user_name = 'Zhang San'");
        ASSERT_TRUE(company && std::holds_alternative<std::string>(*company)) << "the clerk has no company";
        EXPECT_EQ(std::get<std::string>(*company), kNsrsbh);
    }
    StartProgram();
    s = Await("the login form", [](const WidgetState& st) { return st.Widget("imgbtn_login", "frm_Login").has_value(); });
    s = ClickUntil(s.Widget("imgbtn_login", "frm_Login"), "the login button", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel", [](const WidgetState& st) {
        return st.Window("FrmDKDJLogin") && st.Widget("btn_Login", "FrmDKDJLogin");
    });
    const QRect login = s.Window("FrmDKDJLogin")->rect;
    EXPECT_TRUE(Inside(screen, login)) << "the login dialog stands outside the screen";
    EXPECT_TRUE(s.Widget("btn_Close", "FrmDKDJLogin")) << "the login dialog has no close control";
    const QImage loginShot = Picture("company_login_dialog");
    // Kept without the window's translucent shadow margin.
    keepWindow(loginShot,
               s.Widget("img1", "FrmDKDJLogin")->rect.united(s.Widget("img2", "FrmDKDJLogin")->rect),
               "company_login_dialog_window");
    EXPECT_GT(shelltest::CountPixels(loginShot, s.Widget("img1", "FrmDKDJLogin")->rect,
                                     [](const QColor& c) { return c.blue() > 150 && c.red() < 80; }),
              login.width() * 40)
        << "the login dialog's head is not drawn";
    // The focus stands in the password: typing without a click fills it, and
    // Return logs in.
    ASSERT_TRUE(display_.Type(kCompanyPassword));
    Await("the typed password", [&](const WidgetState& st) {
        auto f = st.Widget("edt_PassWord", "FrmDKDJLogin");
        return f && f->text == std::string(std::string(kCompanyPassword).size(), '*');
    });
    ASSERT_TRUE(display_.Key("Return"));
    s = Await("the main view after the company login", [](const WidgetState& st) {
        auto month = st.Widget("qt_spinbox_lineedit", "frm_MainFrame");
        return !st.Window("FrmDKDJLogin") && st.PageNamed("代扣代缴") && st.Widget("cellIncomeQuery", "frm_MainFrame") &&
               month && !month->text.empty();
    });
    // The guide showed once: not again.
    EXPECT_FALSE(s.Window("TFunNavigation"));
    EXPECT_EQ(s.Widget("lbl_qymc_bottom", "frm_MainFrame")->text,
              std::string("当前操作企业：") + kWizardCompany + "[" + kNsrsbh + "]");
    const QImage view = Picture("wizard_company_main_view");
    for (const std::string& fault : shelltest::MainViewFaults(s, view)) ADD_FAILURE() << fault;
    // The page starts with the month: no empty light-green tool bar band
    // stands over it.
    const QRect month = s.Widget("lblSDYF", "frm_MainFrame")->rect;
    EXPECT_LT(shelltest::CountPixels(view, QRect(month.left(), month.top() - 36, 400, 30),
                                     [](const QColor& c) {
                                         return std::abs(c.red() - 218) < 4 && std::abs(c.green() - 232) < 4 &&
                                                std::abs(c.blue() - 216) < 4;
                                     }),
              200)
        << "an empty tool bar band over the month";
    keepWindow(view, s.Window("frm_MainFrame")->rect, "wizard_company_main_view_window");
}

// The withholding database's first page is damaged, so the file does not
// open at all: the channel tells the clerk that the database is damaged and
// will be repaired, the repair finds the tables again on the other pages,
// says what came back and where the damaged file is kept, and the
// withholding application opens on the recovered database.
TEST_F(SubAppOnDisplayTest, ADamagedDatabaseIsReportedRepairedFromItsReadablePagesAndOpened) {
    shelltest::PrepareSubAppInstallation(install_, 1, true);
    if (HasFatalFailure()) return;
    install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", shelltest::CommunicationFile(server_));
    const std::string file = install_.Root() + shelltest::kDkdjDb;
    std::string bytes = testkit::ScratchDir::read(file);
    ASSERT_GT(bytes.size(), 4096u);
    for (size_t i = 100; i < 400; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    install_.SetIni(shelltest::kDkdjDb, bytes);

    StartProgram();
    WidgetState s = Await("the main window", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
    });
    ASSERT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
    const auto told = [](const WidgetState& st) {
        return st.WindowShows("QMessageBox", "数据库已损坏，系统将尝试进行修复，如果仍有问题请联系软件服务商。");
    };
    s = ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel", told);
    EXPECT_TRUE(s.WindowShows("QMessageBox", "检测到[")) << testkit::ScratchDir::read(state_);
    const auto noticeFaults = MessagePictureFaultsOnceShown("damaged_database_notice");
    EXPECT_TRUE(noticeFaults.empty()) << noticeFaults.front();
    AnswerMessage("数据库已损坏，系统将尝试进行修复", "确定");
    // What the repair brought back, and where the damaged file is.
    s = Await("the repair's account", [](const WidgetState& st) {
        return st.WindowShows("QMessageBox", "数据库已修复") &&
               st.WindowShows("QMessageBox", "损坏的原文件已保存为[DKDJ.db.damaged-");
    });
    EXPECT_TRUE(s.WindowShows("QMessageBox", "数据表结构从其余页面找回")) << testkit::ScratchDir::read(state_);
    const auto faults = MessagePictureFaultsOnceShown("damaged_database_repaired");
    EXPECT_TRUE(faults.empty()) << faults.front();
    AnswerMessage("数据库已修复", "确定");
    // The withholding application opens on the recovered database.
    s = Await("the withholding main view", [](const WidgetState& st) {
        return st.PageNamed("代扣代缴") && st.Widget("cellIncomeQuery", "frm_MainFrame") &&
               !st.WindowShows("QMessageBox", "数据库");
    });
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
        if (e.path().filename().string().rfind("DKDJ.db.damaged-", 0) == 0) kept.push_back(e.path().string());
    ASSERT_EQ(kept.size(), 1u) << "the damaged file is kept beside";
    EXPECT_EQ(testkit::ScratchDir::read(kept.front()), bytes) << "as it was";
    EXPECT_NE(testkit::ScratchDir::read(file), bytes);
    EXPECT_FALSE(std::filesystem::exists(file + ".repair"));
    EXPECT_FALSE(std::filesystem::exists(file + ".salvage"));
    CloseThroughTheButton();
    ASSERT_FALSE(shelltest::ShellInstall::Wait(pid_, kLongWait).timedOut) << install_.Log();
    pid_ = -1;
}

}  // namespace
