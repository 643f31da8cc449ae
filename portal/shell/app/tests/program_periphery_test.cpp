// The portal's periphery in the real program, driven on a virtual X display
// as a clerk drives it: the clerk logs in, opens the unread messages from
// the banner's message button, opens a message, goes on to the message
// history and searches it, reads the new notices, then opens the system menu
// and from it the about box; the left menu's "企业管理" opens the company's
// information. Each step is checked by the widgets' own state
// and by a picture of the screen where they lie. A function with a guide of
// its own shows the guide over the main window once the window stands. The
// banner is the one the installation's navigator names.
// CORVANE_KEEP_PICTURES keeps the pictures.
#include <gtest/gtest.h>

#include <QDate>
#include <filesystem>
#include <QPainter>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/winsys/text.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/shell/app/tests/banner_editions.h"
#include "portal/shell/app/tests/program_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::FixtureCompanyName;
using shelltest::WidgetState;

constexpr char kPeripheryPassword[] = "Clerk#2026";
constexpr char kPeripheryNsrsbh[] = "91110108MA01C4HN0X";

class ProgramPeripheryTest : public shelltest::ProgramOnDisplay {
protected:
    // The newest message's title and a word of it to search for. Kept
    // pictures show a title as the service sends one; the other runs keep
    // the quote and the Latin word, which the lists and the search must carry.
    static bool KeepingPictures() {
        const char* keep = std::getenv("CORVANE_KEEP_PICTURES");
        return keep && *keep;
    }
    static std::string NewestTitle() { return KeepingPictures() ? "本月扣缴申报提醒" : "O'Neil 的申报提醒 report"; }
    static std::string TitleWord() { return KeepingPictures() ? "提醒" : "report"; }
    // The message service's list: seven unread messages of today, the last
    // the newest.
    void FeedMessages() {
        nlohmann::json list = nlohmann::json::array();
        const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
        for (int i = 1; i <= 7; ++i) {
            list.push_back({{"id", i},
                            {"taxpayerNo", ""},
                            {"typeName", "系统通知"},
                            {"title", i == 7 ? NewestTitle() : "通知第" + std::to_string(i) + "号"},
                            {"content", "请在本月十五日前完成扣缴申报。"},
                            {"bizCode", "jsxx"},
                            {"processType", "10"},
                            {"sendTime", today + " 0" + std::to_string(i) + ":00:00"}});
        }
        install_.SetIni("AppComs/Main/MessageFeed.json", nlohmann::json{{"messages", list}}.dump());
    }
    // Logs in with the typed password and waits for the main window.
    WidgetState LogIn() {
        WidgetState s = Await("the login form", [](const WidgetState& st) {
            return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
        });
        TypeInto("frm_Login", "edtOperatorPwd", kPeripheryPassword, true);
        s = WidgetState(testkit::ScratchDir::read(state_));
        ClickUntil(s.Widget("imgbtn_login", "frm_Login"), "the login button",
                   [](const WidgetState& st) { return !st.Window("frm_Login"); });
        s = Await("the main window with its message button", [](const WidgetState& st) {
            return st.Window("frm_MainFrame") && st.MenuButton("NavigatorToolBar", "ORVIX-MESSAGE") &&
                   st.MenuButton("Sysbar", "ORVIX-MAINMENU");
        });
        // The message centre has the company's messages once the window has
        // handed it the user and company.
        EXPECT_TRUE(install_.WaitForLog("TrackMessageData   End", kLongWait)) << install_.Log();
        return WidgetState(testkit::ScratchDir::read(state_));
    }
    // An entry of the main window's left menu by its title.
    static std::function<std::optional<shelltest::ProbeEntry>(const WidgetState&)> LeftMenuEntry(const char* title) {
        return [title](const WidgetState& st) {
            return st.Find([title](const shelltest::ProbeEntry& e) {
                return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == title;
            });
        };
    }
    // Opens the left menu's group (unless its entry shows already) and
    // clicks the entry until the check holds.
    WidgetState OpenFromLeftMenu(const char* group, const char* title, const std::string& what,
                                 const std::function<bool(const WidgetState&)>& check) {
        auto entry = LeftMenuEntry(title);
        WidgetState s = Await(std::string("the left menu's group ") + group, [&](const WidgetState& st) {
            return LeftMenuEntry(group)(st).has_value() || entry(st).has_value();
        });
        if (!entry(s))
            s = ClickUntil(LeftMenuEntry(group)(s), std::string("the group ") + group,
                           [&](const WidgetState& st) { return entry(st).has_value(); });
        return ClickUntil(entry(s), what, check);
    }
    // Share of the rectangle's pixels that pass the test, in percent.
    static int Share(const QImage& shot, const QRect& r, const std::function<bool(const QColor&)>& test) {
        if (r.isEmpty()) return 0;
        return shelltest::CountPixels(shot, r, test) * 100 / (r.width() * r.height());
    }
    // With CORVANE_XSHOT naming scripts/xshot.py, the kept picture is also
    // taken as one composite of the windows (translucent ones blended), the
    // form the documentation keeps.
    void KeepComposite(const std::string& name) {
        const char* keep = std::getenv("CORVANE_KEEP_PICTURES");
        const char* xshot = std::getenv("CORVANE_XSHOT");
        if (!keep || !*keep || !xshot || !*xshot) return;
        const std::string command = "DISPLAY=" + display_.Name() + " python3 '" + xshot + "' '" + keep + "/" + name +
                                    "_composite.png' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    // Share of black pixels, in percent, in the band of a shadow's width
    // round the form, where it lies over the main window. A translucent
    // shadow on a display that cannot blend it shows there as a black frame.
    static int BlackRoundTheForm(const QImage& shot, const QRect& form, const QRect& under) {
        const int w = 16;
        const QRect bands[] = {QRect(form.left() - w, form.top() - w, form.width() + 2 * w, w),
                               QRect(form.left() - w, form.bottom() + 1, form.width() + 2 * w, w),
                               QRect(form.left() - w, form.top(), w, form.height()),
                               QRect(form.right() + 1, form.top(), w, form.height())};
        int black = 0, all = 0;
        for (const QRect& b : bands) {
            const QRect r = b & under & shot.rect();
            if (r.isEmpty()) continue;
            black += shelltest::CountPixels(shot, r, [](const QColor& c) { return c.lightness() < 24; });
            all += r.width() * r.height();
        }
        return all ? black * 100 / all : 0;
    }
    // The pop-up's title strip is drawn in its own red.
    static bool IsPopupTitle(const QColor& c) { return c.red() > 220 && c.green() < 130 && c.blue() < 120; }
};

// A guide over the home page: a mask dimming the window, a message box with
// the step's title, the window's banner seen through the highlight, and
// the finish button at the window's top right.
constexpr char kHomeGuide[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Guide ID="HomeGuide"><Forms><Face ID="F1"><HighLight/>
<MessageBox Width="320" Height="180" Margins="0,0,0,-30"><Title FontName="微软雅黑" FontSize="11"/>
<Message FontName="微软雅黑" FontSize="10"/></MessageBox>
<Buttons FontSize="9" FontColor="16777215"><B Action="ACNext" Caption="下一步" Container="RCMsgBox" VerAlign="VABottom" HorAlign="HARight" x="-16" y="-10" Width="72" Height="28"/>
<B Action="ACFinished" Caption="完成" Container="RCForm" VerAlign="VATop" HorAlign="HARight" x="-12" y="12" Width="72" Height="28"/></Buttons></Face></Forms>
<GuideSteps><Step ID="home1" FormID="F1" FindPath="frm_MainFrame,pnl_ListBox"><Content Title="功能菜单">左侧菜单列出当前频道的全部功能。</Content></Step>
<Step ID="home2" FormID="F1" FindPath="frm_MainFrame,pnlAppStatusBar"><Content Title="状态栏">这里是帮助、关于与退出。</Content></Step></GuideSteps></Guide>)";

TEST_F(ProgramPeripheryTest, TheHomeFunctionsGuideShowsOverTheMainWindowAndEndsWithItsFinishButton) {
    ASSERT_TRUE(install_.MakeStores(kPeripheryPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany(kPeripheryNsrsbh, FixtureCompanyName(), "1101", agency);
    // The micro portal names the guide of its main view.
    install_.SetIni("AppComs/Main/SysConfig.ini",
                    "[individuation]\ncheckServerTime=0\n[CustomGuideFile]\n02=Guide\\HomeGuide.xml\n");
    install_.SetIni("AppComs/Main/Guide/HomeGuide.xml", kHomeGuide);
    StartProgram();
    WidgetState s = LogIn();
    s = Await("the guide over the main window",
              [](const WidgetState& st) { return st.Window("TFunNavigation") && st.Window("frm_MainFrame"); });
    const QRect main = s.Window("frm_MainFrame")->rect;
    EXPECT_EQ(s.Window("TFunNavigation")->rect, main) << "the overlay lies exactly over the window";
    const QImage shot = Picture("function_guide_overlay");
    KeepComposite("function_guide_overlay");
    // The message box stands out light. The mask dims the window without
    // hiding it, on this display without compositing too: the lower right
    // of the window, away from the highlight and the box, is neither light
    // nor black.
    EXPECT_GT(Share(shot, main, shelltest::IsLight), 3) << "the message box";
    const QRect quarter(main.center(), main.bottomRight() - QPoint(8, 8));
    EXPECT_LT(Share(shot, quarter, shelltest::IsLight), 1) << "the mask";
    auto black = [](const QColor& c) { return c.red() + c.green() + c.blue() < 45; };
    EXPECT_LT(Share(shot, quarter, black), 50) << "the window under the mask";
    // The highlight is open over the left menu: inside its frame the menu
    // shows as it is, neither black nor dimmed.
    ASSERT_TRUE(s.Widget("pnl_ListBox", "frm_MainFrame"));
    const QRect hole = s.Widget("pnl_ListBox", "frm_MainFrame")->rect.adjusted(12, 12, -12, -12) & main;
    ASSERT_FALSE(hole.isEmpty());
    EXPECT_LT(Share(shot, hole, black), 5) << "the highlight's hole";
    // The finish button ends the guide for good.
    ASSERT_TRUE(display_.Click(main.right() - 48, main.top() + 26));
    Await("the guide gone", [](const WidgetState& st) { return !st.Window("TFunNavigation"); });
    EXPECT_TRUE(install_.WaitForLog("end Tfrm_MainFrame.ShowCustomGuide", kShortWait)) << install_.Log();
    // The same place without the guide: the pixels the hole showed.
    const QImage after = Picture("function_guide_gone");
    int same = 0;
    for (int y = hole.top(); y <= hole.bottom(); ++y)
        for (int x = hole.left(); x <= hole.right(); ++x)
            if (shot.pixel(x, y) == after.pixel(x, y)) ++same;
    EXPECT_GT(same * 100 / (hole.width() * hole.height()), 95) << "the hole shows the window under it";
}

TEST_F(ProgramPeripheryTest, AClerkReadsAMessageSearchesTheHistoryAndOpensTheAboutBoxFromTheSystemMenu) {
    ASSERT_TRUE(install_.MakeStores(kPeripheryPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany(kPeripheryNsrsbh, FixtureCompanyName(), "1101", agency);
    FeedMessages();
    StartProgram();
    WidgetState s = LogIn();

    // The message button drops the unread messages down, the newest first.
    s = ClickUntil(s.MenuButton("NavigatorToolBar", "ORVIX-MESSAGE"), "the message button", [](const WidgetState& st) {
        auto title = st.Widget("lblTitile", "frm_MainFrame");
        auto first = st.Widget("lblMessage1Content", "frm_MainFrame");
        return title && title->text == "您共有 7 条未查阅信息" && first && first->text == NewestTitle();
    });
    EXPECT_EQ(s.Widget("lblMessage5Content", "frm_MainFrame")->text, "通知第3号");
    EXPECT_EQ(s.Widget("btnPage2", "frm_MainFrame")->text, "2");
    const QImage popup = Picture("message_popup");
    const QRect strip = s.Widget("pnlTitleArea", "frm_MainFrame")->rect;
    EXPECT_GT(Share(popup, strip, IsPopupTitle), 60) << "the pop-up's title strip";
    EXPECT_GT(shelltest::CountPixels(popup, s.Widget("lblMessage1Content", "frm_MainFrame")->rect, shelltest::IsDark), 40)
        << "the first message's title is drawn";

    // A message opens in a box; afterwards six remain unread.
    ClickOn(s.Widget("lblMessage1Content", "frm_MainFrame"), "the first message");
    AnswerMessage("请在本月十五日前完成扣缴申报", "确定");
    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.MenuButton("NavigatorToolBar", "ORVIX-MESSAGE"), "the message button", [](const WidgetState& st) {
        auto title = st.Widget("lblTitile", "frm_MainFrame");
        return title && title->text == "您共有 6 条未查阅信息" && st.Widget("lblHistoryMessage", "frm_MainFrame");
    });

    // "查看历史 >" opens the history with this month's messages; a search for
    // "report" finds the message whose title holds it, apostrophe and all.
    s = ClickUntil(s.Widget("lblHistoryMessage", "frm_MainFrame"), "查看历史", [](const WidgetState& st) {
        return st.Window("frmHistoryMessage") && st.Row("vstInfo", "通知第6号");
    });
    EXPECT_FALSE(s.Widget("lblTitile", "frm_MainFrame")) << "the pop-up closed";
    EXPECT_TRUE(s.Row("vstInfo", NewestTitle()));
    EXPECT_EQ(s.Widget("lblPageInfo", "frmHistoryMessage")->text, "显示 1 - 7 条，共 7 条结果");
    const QImage history = Picture("history_window");
    EXPECT_GT(Share(history, s.Window("frmHistoryMessage")->rect, shelltest::IsLight), 50) << "the history is drawn";
    // The form skin frames it: a blue border down its sides and along its
    // bottom, and a drawn title bar of the same blue family.
    {
        const QRect w = s.Window("frmHistoryMessage")->rect;
        auto frameBlue = [](const QColor& c) { return c == QColor(0x04, 0x67, 0xB2); };
        EXPECT_GT(Share(history, QRect(w.left(), w.top() + 40, 1, w.height() - 80), frameBlue), 95) << "left edge";
        EXPECT_GT(Share(history, QRect(w.right(), w.top() + 40, 1, w.height() - 80), frameBlue), 95) << "right edge";
        EXPECT_GT(Share(history, QRect(w.left() + 10, w.bottom(), w.width() - 20, 1), frameBlue), 95) << "bottom edge";
        EXPECT_GT(shelltest::CountPixels(history, QRect(w.left() + 26, w.top() + 4, 200, 18),
                                         [](const QColor& c) { return c == QColor(Qt::white); }),
                  20)
            << "the caption in the drawn title bar";
    }
    // Its title bar moves it, on this display without a window manager too.
    const QRect before = s.Window("frmHistoryMessage")->rect;
    const QPoint grip = SkinnedTitleBand(before);
    ASSERT_TRUE(display_.Drag(grip.x(), grip.y(), grip.x() + 40, grip.y() + 30));
    s = Await("the history moved", [&](const WidgetState& st) {
        auto w = st.Window("frmHistoryMessage");
        return w && w->rect.topLeft() == before.topLeft() + QPoint(40, 30);
    });
    TypeInto("frmHistoryMessage", "edtSearch", TitleWord());
    s = ClickUntil(s.Widget("btnSearch", "frmHistoryMessage"), "the search button", [](const WidgetState& st) {
        auto label = st.Widget("lblPageInfo", "frmHistoryMessage");
        return label && label->text == "显示 1 - 1 条，共 1 条结果" && st.Row("vstInfo", NewestTitle());
    });
    // The month label drops the month list down under it; a click on the
    // month before takes that month.
    {
        const char* list = "PopupControl36E292A08DF04519B56B499F245039C5";
        const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        const std::string before = first.addMonths(-1).toString(QStringLiteral("yyyy年MM月")).toStdString();
        s = ClickUntil(s.Widget("lblCalendar", "frmHistoryMessage"), "the month label",
                       [&](const WidgetState& st) { return st.Row(list, before).has_value(); });
        const QRect label = s.Widget("lblCalendar", "frmHistoryMessage")->rect;
        const auto row = s.Row(list, before);
        EXPECT_LE(std::abs(row->rect.left() - label.left()), 2) << "the list drops down under the label";
        EXPECT_GE(row->rect.top(), label.bottom());
        const QImage dropped = Picture("history_month_list");
        EXPECT_GT(shelltest::CountPixels(dropped, row->rect, shelltest::IsDark), 20) << "the month is drawn";
        s = ClickUntil(row, "the month before", [&](const WidgetState& st) {
            auto l = st.Widget("lblCalendar", "frmHistoryMessage");
            return l && l->text == before && !st.Row(list, before);
        });
    }
    // The pointer over the drawn close button lights it red; leaving the
    // window straight from there (no move in between) puts the light out.
    {
        const QRect w = Settled(*Now().Window("frmHistoryMessage")).rect;
        const QPoint close = SkinnedCloseButton(w);
        const QRect button(close.x() - 10, w.top() + 3, 20, 12);
        auto red = [](const QColor& c) { return c.red() > 180 && c.green() < 110 && c.blue() < 110; };
        auto lit = [&](bool wanted) {
            for (int i = 0; i < 50; ++i) {
                if ((Share(Picture("history_close_hover"), button, red) > 30) == wanted) return true;
                ::usleep(100 * 1000);
            }
            return false;
        };
        ASSERT_TRUE(display_.Move(close.x(), close.y()));
        EXPECT_TRUE(lit(true)) << "the close button lights under the pointer";
        ASSERT_TRUE(display_.Move(w.right() + 60, w.top() - 30));
        EXPECT_TRUE(lit(false)) << "the close button stays lit after the pointer left the window";
    }
    ClickSkinnedCloseUntil("frmHistoryMessage", "the history's drawn close button",
                           [](const WidgetState& st) { return !st.Window("frmHistoryMessage"); });

    // "通知公告" in the status bar floats the notice form over the window with
    // the notices not read yet; its close button hides it.
    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.Widget("lblPopupAffiche", "frm_MainFrame"), "通知公告", [](const WidgetState& st) {
        return st.Window("frm_bulletin") && st.Row("lstBulletin", "通知第6号");
    });
    EXPECT_TRUE(s.Row("lstBulletin", "通知第1号"));
    EXPECT_FALSE(s.Row("lstBulletin", NewestTitle())) << "the message read before is no new notice";
    const QImage notices = Picture("notice_form");
    EXPECT_GT(Share(notices, s.Window("frm_bulletin")->rect, shelltest::IsLight), 50) << "the notice form is drawn";
    EXPECT_GT(shelltest::CountPixels(notices, s.Row("lstBulletin", "通知第6号")->rect, shelltest::IsDark), 40)
        << "the notice's title is drawn";
    ClickUntil(s.Widget("sp_bulletinClose", "frm_bulletin"), "the notice form's close button",
               [](const WidgetState& st) { return !st.Window("frm_bulletin"); });

    // The system menu holds the portal's services; the about box comes from it.
    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(s.MenuButton("Sysbar", "ORVIX-MAINMENU"), "the system menu button", [](const WidgetState& st) {
        return st.Find([](const shelltest::ProbeEntry& e) { return e.kind == 'A' && e.text == "系统服务"; }) &&
               st.Find([](const shelltest::ProbeEntry& e) { return e.kind == 'A' && e.text == "退出"; });
    });
    Picture("system_menu");
    auto entry = [](const char* text) {
        return [text](const WidgetState& st) {
            return st.Find([text](const shelltest::ProbeEntry& e) { return e.kind == 'A' && e.text == text; });
        };
    };
    s = ClickUntil(entry("系统服务")(s), "the services entry", [&](const WidgetState& st) { return entry("关于")(st).has_value(); });
    s = ClickUntil(entry("关于")(s), "the about entry", [](const WidgetState& st) {
        auto row = st.Widget("lblAppName0", "frmOrvixAbout");
        return st.Window("frmOrvixAbout") && row && row->text == "Mirova";
    });
    EXPECT_EQ(s.Widget("lblDev", "frmOrvixAbout")->text, "Mirova 个税扣缴客户端");
    EXPECT_FALSE(s.Widget("lblVer0", "frmOrvixAbout")->text.empty());
    s = Await("the update check's outcome", [](const WidgetState& st) {
        auto check = st.Widget("lblCheckUpdate", "frmOrvixAbout");
        return check && check->text.rfind("正在检查新版本", 0) != 0;
    });
    const QImage about = Picture("about_box");
    const QRect back = s.Widget("ImgBak", "frmOrvixAbout")->rect;
    EXPECT_GT(Share(about, QRect(back.left(), back.top(), back.width(), 80), shelltest::IsBannerBlue), 60)
        << "the about box's blue band";
    ClickUntil(s.Widget("btn_OrvixClose", "frmOrvixAbout"), "the about box's close button",
               [](const WidgetState& st) { return !st.Window("frmOrvixAbout"); });
}

// The database and network settings from the system menu's "系统服务": the
// database connection dialog lists the portal's connection, and the
// network settings page comes into a tab of the main window with its tree.
TEST_F(ProgramPeripheryTest, TheSystemMenuOpensTheDatabaseAndNetworkSettings) {
    ASSERT_TRUE(install_.MakeStores(kPeripheryPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany(kPeripheryNsrsbh, FixtureCompanyName(), "1101", agency);
    StartProgram();
    WidgetState s = LogIn();
    auto entry = [](const char* text) {
        return [text](const WidgetState& st) {
            return st.Find([text](const shelltest::ProbeEntry& e) { return e.kind == 'A' && e.text == text; });
        };
    };
    auto openServices = [&] {
        s = WidgetState(testkit::ScratchDir::read(state_));
        s = ClickUntil(s.MenuButton("Sysbar", "ORVIX-MAINMENU"), "the system menu button",
                       [&](const WidgetState& st) { return entry("系统服务")(st).has_value(); });
        s = ClickUntil(entry("系统服务")(s), "the services entry",
                       [&](const WidgetState& st) { return entry("数据库参数设置")(st).has_value(); });
    };

    openServices();
    s = ClickUntil(entry("数据库参数设置")(s), "the database settings entry", [](const WidgetState& st) {
        auto name = st.Widget("edtname", "frm_DBConfig");
        return name && name->text == "MainAppCon";
    });
    // The portal's connection may move to a server: its type is a choice.
    ASSERT_TRUE(s.Widget("cbxtype", "frm_DBConfig")) << "the type is offered as a choice";
    EXPECT_EQ(s.Widget("cbxtype", "frm_DBConfig")->text, "SQLITE3");
    EXPECT_FALSE(s.Widget("edtpass", "frm_DBConfig")) << "a local file shows no password";
    const QImage db = Picture("database_settings");
    EXPECT_GT(Share(db, s.Window("frm_DBConfig")->rect, shelltest::IsLight), 40) << "the dialog is drawn";
    EXPECT_GT(shelltest::CountPixels(db, s.Widget("edtname", "frm_DBConfig")->rect, shelltest::IsDark), 20)
        << "the connection's name is drawn";
    ClickUntil(s.Widget("BtnClose", "frm_DBConfig"), "the dialog's close button",
               [](const WidgetState& st) { return !st.Window("frm_DBConfig"); });

    openServices();
    s = ClickUntil(entry("网络参数设置")(s), "the network settings entry", [](const WidgetState& st) {
        auto caption = st.Widget("lblCaption");
        return caption && caption->text.find("参数") != std::string::npos && !caption->rect.isEmpty();
    });
    auto caption = s.Widget("lblCaption");
    EXPECT_TRUE(s.Window("frm_MainFrame")->rect.contains(caption->rect)) << "the page lies in the main window";
    EXPECT_TRUE(s.Tab("pcWindows", "网络参数设置")) << "the page has its tab";
    EXPECT_EQ(caption->text, " 升级服务器参数 ");
    // The withholding sub-application's business page, where the clerk
    // types the acceptance server's address (nothing is saved or tried).
    s = ClickUntil(s.Row("tv", "代扣代缴"), "the business servers of 代扣代缴", [](const WidgetState& st) {
        auto caption = st.Widget("lblCaption");
        auto address = st.Widget("edtaddr1");
        return caption && caption->text == " 代扣代缴参数 " && address && !address->rect.isEmpty();
    });
    const std::string window = s.Widget("edtaddr1")->window;
    TypeInto(window, "edtaddr1", "https://192.0.2.18");
    TypeInto(window, "edtport1", "8443");
    s = Await("the address typed", [](const WidgetState& st) {
        auto address = st.Widget("edtaddr1");
        auto port = st.Widget("edtport1");
        return address && address->text == "https://192.0.2.18" && port && port->text == "8443";
    });
    PointerAway();
    caption = s.Widget("lblCaption");
    const QImage page = Picture("network_settings_page");
    EXPECT_GT(shelltest::CountPixels(page, caption->rect, shelltest::IsDark), 20) << "the page's caption is drawn";
    EXPECT_GT(shelltest::CountPixels(page, s.Widget("edtaddr1")->rect, shelltest::IsDark), 20)
        << "the typed address is drawn";
    EXPECT_GT(shelltest::CountPixels(page, s.Widget("lblTip1")->rect, shelltest::IsDark), 20)
        << "the row's caption is drawn";
}

// The security settings from the left menu's "系统管理": the page comes into
// a tab of the main window and offers the crypt types of the withholding
// sub-application's crypt configuration, read through the crypt management
// library (its stand-in here: the maker's library is not shipped).
TEST_F(ProgramPeripheryTest, TheAdministrationMenuOpensTheSecuritySettings) {
    ASSERT_TRUE(install_.MakeStores(kPeripheryPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany(kPeripheryNsrsbh, FixtureCompanyName(), "1101", agency);
    std::filesystem::copy_file(REDEDOV_STANDIN, install_.Root() + "Rededov.so");
    // The clerk chose the shipped crypt type for all systems before.
    install_.SetIni("UserData/UserConfig.ini", "[Crypt]\ncryptComon=-1\ncryptType=0006\n");
    StartProgram();
    WidgetState s = LogIn();
    s = OpenFromLeftMenu("系统管理", "安全设置", "the entry 安全设置", [](const WidgetState& st) {
        auto info = st.Widget("lab_cryptInfo");
        auto types = st.Widget("cb_cryptType");
        return info && types && !info->rect.isEmpty() && !types->text.empty();
    });
    EXPECT_TRUE(s.Tab("pcWindows", "安全设置")) << "the page has its tab";
    auto types = s.Widget("cb_cryptType");
    EXPECT_TRUE(s.Window("frm_MainFrame")->rect.contains(types->rect)) << "the page lies in the main window";
    EXPECT_EQ(types->text, "网厅加密");
    EXPECT_EQ(s.Widget("lab_cryptInfo")->text, "网厅加密是普通加解密方式。");
    auto common = s.Widget("rb_common");
    ASSERT_TRUE(common);
    const QImage page = Picture("security_settings");
    KeepComposite("security_settings");
    EXPECT_GT(shelltest::CountPixels(page, common->rect, shelltest::IsDark), 20) << "the choice's caption is drawn";
    EXPECT_GT(shelltest::CountPixels(page, types->rect, shelltest::IsDark), 20) << "the crypt type is drawn";
}

// A switched-on CA check at the company's login: the tax server cannot be
// asked here (no task library), so the company counts as needing CA and the
// notice "CA启用提醒" asks before the main window opens; the clerk chooses
// 普通申报 and the login goes on.
TEST_F(ProgramPeripheryTest, ASwitchedOnCACheckAsksAtLoginAndOrdinaryDeclarationGoesOn) {
    ASSERT_TRUE(install_.MakeStores(kPeripheryPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany(kPeripheryNsrsbh, FixtureCompanyName(), "1101", agency);
    // The portal's own system configuration switches the check on.
    install_.SetIndividuation("checkServerTime=0\n\n[CAValidate]\nEnabled=1\n");
    StartProgram();
    Await("the login form", [](const WidgetState& st) {
        return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
    });
    TypeInto("frm_Login", "edtOperatorPwd", kPeripheryPassword, true);
    WidgetState s = ClickUntil(Now().Widget("imgbtn_login", "frm_Login"), "the login button",
                               [](const WidgetState& st) { return static_cast<bool>(st.Window("frm_CANotice")); });
    EXPECT_TRUE(s.WindowShows("frm_CANotice", "CA启用提醒"));
    auto ca = s.Widget("btn1", "frm_CANotice");
    auto ordinary = s.Widget("btn2", "frm_CANotice");
    ASSERT_TRUE(ca && ordinary);
    EXPECT_EQ(ca->text, "CA申报");
    EXPECT_EQ(ordinary->text, "普通申报");
    EXPECT_FALSE(s.Window("frm_MainFrame")) << "the main window opened before the CA question was answered";
    const QImage notice = Picture("ca_notice_at_login");
    EXPECT_GT(shelltest::CountPixels(notice, ordinary->rect, shelltest::IsLight), 20) << "the button's white caption is drawn";
    EXPECT_TRUE(install_.WaitForLog(std::string("IsValidateCAFromServer nsr:[") + kPeripheryNsrsbh, kShortWait))
        << install_.Log();
    ClickUntil(ordinary, "普通申报", [](const WidgetState& st) { return !st.Window("frm_CANotice"); });
    Await("the main window after the ordinary declaration", [](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("Sysbar", "ORVIX-MAINMENU");
    });
}

// The company's information from the left menu's "企业管理": the view
// "单位信息" comes into a tab of the main window with the current company's
// base data from the account store and its national-tax and local-tax tabs.
TEST_F(ProgramPeripheryTest, TheCompanyMenuOpensTheCompanyInformation) {
    ASSERT_TRUE(install_.MakeStores(kPeripheryPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    const std::string qyid = install_.AddCompany(kPeripheryNsrsbh, FixtureCompanyName(), "1101", agency);
    {
        sqldb::Database account(install_.Root() + "Data/OrvixAccount.db", install_.AccountDbKey(), false);
        account.Exec("UPDATE UC_COMPANY SET fddbrmc='张三', cwfzr='李四', zcdz='北京市海淀区中关村大街1号', "
                     "yydz='北京市海淀区知春路8号', email='oneil@example.cn', lxdh='010-62345678', postcode='100080' "
                     "WHERE g_id=?",
                     {std::stoll(qyid)});
        sqldb::Database portal(install_.Root() + "Data/MainApp.db", install_.PortalDbKey(), false);
        portal.Exec("INSERT INTO Orvix_QYGSXX(QYID, NSRSBH, NSRMC, KKYH, YHZH, NSRZT, XYDJ, JKBZ, GXBZ) "
                    "VALUES(?, ?, 'O''Neil 商贸', '工商银行北京中关村支行', '0200001234567890', '正常', 'A', '0', '0')",
                    {qyid, std::string(kPeripheryNsrsbh)});
        portal.Exec("INSERT INTO Orvix_QYDSXX(QYID, KJYWRBM, NSRSBH, ZGSWJGMC, GSGBZE, SFSS, GXBZ) "
                    "VALUES(?, '11010800001', ?, '北京市海淀区税务局', '5000000', '1', '0')",
                    {qyid, std::string(kPeripheryNsrsbh)});
    }
    StartProgram();
    WidgetState s = LogIn();
    s = OpenFromLeftMenu("企业管理", "单位信息", "the entry 单位信息", [](const WidgetState& st) {
        auto name = st.Widget("edtQymc", "frm_MainFrame");
        return name && name->text == FixtureCompanyName() && !name->rect.isEmpty();
    });
    EXPECT_TRUE(s.PageNamed("单位信息")) << "the view has its page";
    EXPECT_EQ(s.Widget("edtQysbh", "frm_MainFrame")->text, kPeripheryNsrsbh);
    EXPECT_EQ(s.Widget("edtFddbr", "frm_MainFrame")->text, "张三");
    EXPECT_EQ(s.Widget("edtMail", "frm_MainFrame")->text, "oneil@example.cn");
    auto name = s.Widget("edtQymc", "frm_MainFrame");
    EXPECT_TRUE(s.Window("frm_MainFrame")->rect.contains(name->rect)) << "the view lies in the main window";
    const QImage page = Picture("company_info");
    KeepComposite("company_info");
    // Without permission files the base fields are shown read-only, their
    // text greyed: any pixel darker than the field's face inside its frame.
    auto text = [](const QColor& c) { return c.lightness() < 200; };
    auto inside = [](const QRect& r) { return r.adjusted(4, 4, -4, -4); };
    EXPECT_GT(shelltest::CountPixels(page, inside(name->rect), text), 20) << "the company's name is drawn";
    EXPECT_GT(shelltest::CountPixels(page, inside(s.Widget("edtMail", "frm_MainFrame")->rect), text), 20)
        << "the e-mail address is drawn";

    // The national-tax tab shows the company's bank.
    auto gsTab = s.Find([](const shelltest::ProbeEntry& e) { return e.kind == 'B' && e.text == "国税信息"; });
    if (gsTab) {
        s = ClickUntil(gsTab, "the 国税信息 tab", [](const WidgetState& st) {
            auto bank = st.Widget("edtGsKhyh", "frm_MainFrame");
            return bank && !bank->rect.isEmpty() && bank->text == "工商银行北京中关村支行";
        });
        Picture("company_info_gs");
    }

    // The tax clerk's page from the same group: its fields and the save.
    s = OpenFromLeftMenu("企业管理", "办税员基础信息", "the entry 办税员基础信息", [](const WidgetState& st) {
        auto name = st.Widget("edtBsymc", "frm_MainFrame");
        return name && !name->rect.isEmpty() && st.Widget("tbtnSave", "frm_MainFrame");
    });
    EXPECT_TRUE(s.PageNamed("办税员基础信息")) << "the page has its tab";
    const QImage clerk = Picture("tax_clerk");
    KeepComposite("tax_clerk");
    auto basic = s.Widget("tsBasic", "frm_MainFrame");
    ASSERT_TRUE(basic) << "no basic page";
    EXPECT_GT(shelltest::CountPixels(clerk, basic->rect, shelltest::IsDark), 100) << "the page's captions are drawn";

    // The region list is the installation's own file, narrowed to the
    // shipped area code: its first line and Beijing drop down.
    auto canton = s.Widget("cbxCantonCode", "frm_MainFrame");
    ASSERT_TRUE(canton) << "no region list";
    EXPECT_EQ(canton->text, "－－请选择－－");
    s = ClickUntil(canton, "the region list", [](const WidgetState& st) {
        return st.Find([](const shelltest::ProbeEntry& e) { return e.kind == 'R' && e.text == "11    北京市"; })
            .has_value();
    });
    EXPECT_TRUE(s.Find([](const shelltest::ProbeEntry& e) { return e.kind == 'R' && e.text == "－－请选择－－"; }));
    Picture("tax_clerk_regions");
    KeepComposite("tax_clerk_regions");
}

TEST_F(ProgramPeripheryTest, AClerkStartsAnOutsideProgramFromItsListAndOpensTheApplicationCentre) {
    ASSERT_TRUE(install_.MakeStores(kPeripheryPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany(kPeripheryNsrsbh, FixtureCompanyName(), "1101", agency);
    // One desktop program the installation integrates, started without a
    // login; it leaves a mark that it ran.
    const std::string mark = install_.Scratch() + "/ledger-ran.txt";
    install_.SetIni("Soft/ledger.sh", "#!/bin/sh\necho started > '" + mark + "'\n");
    const std::string program = install_.Root() + "Soft/ledger.sh";
    ::chmod(program.c_str(), 0700);
    install_.SetIni("AppComs/Main/T01AppComs.trd",
                    winsys::Utf8ToGbk("<SUBAPP><SUBAPPNAME>账务软件</SUBAPPNAME><SUBAPPCODE>T01</SUBAPPCODE><ROOTPATH>"
                                      "AppModules\\T01Trd\\</ROOTPATH><ENABLE>TRUE</ENABLE><VISIBLE>TRUE</VISIBLE>"
                                      "<DESC>单位的记账程序</DESC></SUBAPP>"));
    install_.SetIni("AppModules/T01Trd/AppComs/T013rdPartCfg.xml",
                    winsys::Utf8ToGbk("<?xml version=\"1.0\" encoding=\"GBK\"?><root><sysinfo><apppartname>账务软件"
                                      "</apppartname><visittype>10</visittype><entrypath>" + program +
                                      "</entrypath><loginsetting>0</loginsetting></sysinfo></root>"));
    StartProgram();
    WidgetState s = LogIn();
    auto entry = LeftMenuEntry;
    // The left menu's group of other makers' programs holds the list.
    s = OpenFromLeftMenu("应用服务", "第三方软件", "the entry 第三方软件", [](const WidgetState& st) {
        // A page in a tab of the main window.
        auto name = st.Widget("lblAppCaption", "frm_MainFrame");
        return st.Widget("frm_3rdPartApp", "frm_MainFrame") && name && name->text == "账务软件";
    });
    EXPECT_FALSE(s.Window("frm_3rdPartApp")) << "no window of its own";
    ASSERT_TRUE(s.Widget("lblAppDescription", "frm_MainFrame"));
    EXPECT_EQ(s.Widget("lblAppDescription", "frm_MainFrame")->text, "单位的记账程序");
    // The entry's balloon, left where the pointer clicked, goes first.
    PointerAway();
    const QImage list = Picture("outside_program_list");
    KeepComposite("outside_program_list");
    EXPECT_GT(Share(list, s.Widget("frm_3rdPartApp", "frm_MainFrame")->rect, shelltest::IsLight), 40) << "the list page is drawn";
    const QRect mainWindow = s.Window("frm_MainFrame") ? s.Window("frm_MainFrame")->rect : list.rect();
    EXPECT_LT(BlackRoundTheForm(list, s.Widget("frm_3rdPartApp", "frm_MainFrame")->rect, mainWindow), 20) << "no black frame";
    EXPECT_GT(shelltest::CountPixels(list, s.Widget("lblAppCaption", "frm_MainFrame")->rect, shelltest::IsDark), 20)
        << "the program's name is drawn";
    // "运行" starts the program through the container's outside login.
    ClickOn(s.Widget("btnRun", "frm_MainFrame"), "运行");
    for (int i = 0; i < 300 && testkit::ScratchDir::read(mark).empty(); ++i) ::usleep(100000);
    EXPECT_EQ(testkit::ScratchDir::read(mark), "started\n") << install_.Log();
    s = WidgetState(testkit::ScratchDir::read(state_));
    ClickUntil(s.Widget("spToolPageClose", "frm_MainFrame"), "the list page's close button",
               [](const WidgetState& st) { return !st.Widget("frm_3rdPartApp", "frm_MainFrame"); });

    // The application centre of the same group.
    s = WidgetState(testkit::ScratchDir::read(state_));
    s = ClickUntil(entry("应用中心")(s), "the entry 应用中心", [](const WidgetState& st) {
        auto menu = st.Widget("CorvaneListMenu1", "frm_MainFrame");
        return menu && !menu->rect.isEmpty() && st.Widget("frm_Yyzx", "frm_MainFrame");
    });
    PointerAway();
    const QImage centre = Picture("application_centre");
    KeepComposite("application_centre");
    EXPECT_GT(Share(centre, s.Widget("frm_Yyzx", "frm_MainFrame")->rect, shelltest::IsLight), 40) << "the centre is drawn";
    EXPECT_LT(BlackRoundTheForm(centre, s.Widget("frm_Yyzx", "frm_MainFrame")->rect, mainWindow), 20) << "no black frame";
    ClickUntil(s.Widget("spToolPageClose", "frm_MainFrame"), "the centre's close button",
               [](const WidgetState& st) { return !st.Widget("frm_Yyzx", "frm_MainFrame"); });
}

// The banner over the main window is the one the installation's navigator
// names: an edition ships its navigator naming its own banner, and its micro
// portal the title picture that the title-image banners show.
struct BannerVariant {
    const char* cls;
    const char* picture;
};

class ProgramBannerTest : public ProgramPeripheryTest, public ::testing::WithParamInterface<BannerVariant> {
protected:
    // The installation's navigator as the variant's edition ships it.
    void ShipEditionNavigator(const std::string& cls) {
        const std::string file = install_.Root() + "AppComs/Main/Views/Navigator.xml";
        std::string xml, reason;
        ASSERT_TRUE(ciphers::FileDecrypt(file, xml, reason)) << reason;
        xml = shelltest::EditionNavigator(xml, cls);
        ASSERT_FALSE(xml.empty()) << "the shipped navigator as expected";
        ASSERT_TRUE(ciphers::FileEncrypt(file, xml, reason)) << reason;
    }
    // The micro portal's title picture: the banner's blue with a white
    // title, as an edition draws it.
    void SupplyTitlePicture() {
        QImage title(497, 64, QImage::Format_RGB32);
        title.fill(QColor(31, 99, 173));
        QPainter p(&title);
        p.setPen(Qt::white);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(26);
        font.setBold(true);
        p.setFont(font);
        p.drawText(title.rect().adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromUtf8("Mirova 个税扣缴客户端"));
        p.end();
        const std::string file = install_.Root() + "AppComs/Main/Image/Banner/title.png";
        ASSERT_TRUE(title.save(QString::fromStdString(file)));
        std::string config = testkit::ScratchDir::read(install_.Root() + "AppComs/Main/SysConfig.ini");
        const std::string section = "[individuation]\n";
        const size_t at = config.find(section);
        ASSERT_NE(at, std::string::npos);
        config.insert(at + section.size(), "CorvaneTitle=Image\\Banner\\title.png\n");
        install_.SetIni("AppComs/Main/SysConfig.ini", config);
    }
};

TEST_P(ProgramBannerTest, TheMainWindowShowsTheBannerItsNavigatorNames) {
    const BannerVariant v = GetParam();
    ASSERT_TRUE(install_.MakeStores(kPeripheryPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.AddCompany(kPeripheryNsrsbh, FixtureCompanyName(), "1101", agency);
    const std::string cls = v.cls;
    if (cls != "TAppStandardBanner") ShipEditionNavigator(cls);
    if (cls == "TGDAppBanner") SupplyTitlePicture();
    StartProgram();
    WidgetState s = Await("the login form", [](const WidgetState& st) {
        return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
    });
    TypeInto("frm_Login", "edtOperatorPwd", kPeripheryPassword, true);
    s = WidgetState(testkit::ScratchDir::read(state_));
    ClickUntil(s.Widget("imgbtn_login", "frm_Login"), "the login button",
               [](const WidgetState& st) { return !st.Window("frm_Login"); });
    s = Await("the main window with the named banner and its tool bar", [&](const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.Widget(cls, "frm_MainFrame") &&
               st.MenuButton("NavigatorToolBar", "ORVIX-MESSAGE");
    });
    for (const char* other : {"TAppStandardBanner", "TBrisavelAppBanner", "TSHAppBanner", "TGDAppBanner"})
        if (cls != other) {
            EXPECT_FALSE(s.Widget(other, "frm_MainFrame")) << other;
        }
    const QRect banner = s.Widget(cls, "frm_MainFrame")->rect & s.Window("frm_MainFrame")->rect;
    const QImage shot = Picture(v.picture);
    // Drawn, in the banner's blue, whatever the variant.
    EXPECT_GT(Share(shot, banner, shelltest::IsBannerBlue), 30) << "the banner's blue";
    EXPECT_GT(shelltest::CountPixels(shot, banner, shelltest::IsGlyphOnBanner), 100) << "white on the banner";
    if (cls == "TBrisavelAppBanner") {
        // The channels in their strip below the head, with the company's
        // industry beside its title.
        auto strip = s.Widget("pnlNavBarBackground", "frm_MainFrame");
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->rect.bottom(), s.Widget(cls, "frm_MainFrame")->rect.bottom());
        EXPECT_TRUE(s.Find([&](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "NavigatorChannelBar" && strip->rect.contains(e.rect.center());
        })) << "a channel in the strip";
        auto title = s.Widget("lblTitleInfo", "frm_MainFrame");
        auto industry = s.Widget("lblHyMc", "frm_MainFrame");
        ASSERT_TRUE(title && industry);
        EXPECT_EQ(title->text, FixtureCompanyName());
        EXPECT_EQ(industry->text, "(请设置所属行业");
    }
    if (cls == "TGDAppBanner") {
        // The title picture in place of logo and channels, the company and
        // the user on the right.
        auto title = s.Widget("imgCorvaneTitle", "frm_MainFrame");
        ASSERT_TRUE(title);
        EXPECT_GT(shelltest::CountPixels(shot, title->rect, shelltest::IsGlyphOnBanner), 200) << "the title picture";
        EXPECT_FALSE(s.Find([](const shelltest::ProbeEntry& e) { return e.kind == 'M' && e.cls == "NavigatorChannelBar"; }))
            << "the channel bar stays hidden";
        auto company = s.Widget("lblQyMC", "frm_MainFrame");
        ASSERT_TRUE(company);
        EXPECT_EQ(company->text, "企业：" + FixtureCompanyName() + "（" + kPeripheryNsrsbh + "）");
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, ProgramBannerTest,
                         ::testing::Values(BannerVariant{"TAppStandardBanner", "banner_standard"},
                                           BannerVariant{"TBrisavelAppBanner", "banner_brisavel"},
                                           BannerVariant{"TGDAppBanner", "banner_title_image"}),
                         [](const ::testing::TestParamInfo<BannerVariant>& info) {
                             return std::string(info.param.cls).substr(1);
                         });

}  // namespace
