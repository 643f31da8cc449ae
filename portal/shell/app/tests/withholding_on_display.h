// Test fixture of the display tests that open the withholding
// sub-application's views as a clerk does: a new installation with one
// company whose tax services answer from the fake tax server, the program
// started and the withholding channel chosen, the boxes that come up over a
// view closed, and windows' pictures kept. Header-only.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <xlsxwriter.h>

#include <QImage>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/sqldb/sqldb.h"
#include "portal/shell/app/tests/program_on_display.h"
#include "portal/shell/app/tests/sub_app_install.h"
#include "subapp/services/testing/fake_declare_desk.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace shelltest {

class WithholdingOnDisplay : public ProgramOnDisplay {
protected:
    struct SeededPerson {
        const char *nsrid, *zzhm, *xm, *gh, *sre;
        int64_t xb;
    };
    // The persons and, for this month and the monthsBack before it, their
    // declared and accepted wage report with its rows: what a company shows
    // once it has declared. Written while the program is stopped.
    void SeedDeclaredMonths(const std::vector<SeededPerson>& persons, int monthsBack) {
        sqldb::Database db(install_.Root() + kDkdjDb, kDkdjDbKey);
        const int64_t agent = kSubAppKjywrId;
        for (const auto& p : persons) {
            db.Exec("INSERT INTO NSRJCXXZB(KJYWRID, NSRID, ZZLX, ZZHM, XM, GJ, XB, SFJWRY, SBZT, RZZT, GH, GXSJ, GXBZ) "
                    "VALUES(?, ?, '10', ?, ?, '156', ?, 0, 1, 1, ?, datetime('now', 'localtime'), 1)",
                    {agent, std::string(p.nsrid), std::string(p.zzhm), std::string(p.xm), p.xb, std::string(p.gh)});
            db.Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF, BDYF, SFCJLSGL, SFGD, SFGY, NSRZT, SFWZS) "
                    "VALUES(?, ?, '200001', '999999', 0, 0, 1, 0, -1)",
                    {agent, std::string(p.nsrid)});
        }
        for (int back = 0; back <= monthsBack; ++back) {
            const std::string month = "strftime('%Y%m', 'now', 'localtime', 'start of month', '" +
                                      std::to_string(-back) + " months')";
            db.Exec("INSERT INTO SBZB(KJYWRID, WYSBH, SDYF, KJYF, BBLB, SBBZ, SBFKBZ, KKFKBZ, NSRS, NSRC, ZFSRE, "
                    "SJYNSE, SBLX, SBCS, XZCS, CBBZ, SBSJ) VALUES(?, 'W' || " + month + ", " + month + ", " + month +
                        ", 'SB0603', 2, 3, 0, 2, 2, 20500, 435, 0, 1, 0, 0, datetime('now', 'localtime'))",
                    {agent});
            db.Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(?, " + month +
                        ", 'SB0603', '0101', 0, 2, 20500)",
                    {agent});
            for (const auto& p : persons)
                db.Exec("INSERT INTO KJSDSBGB(KJYWRID, WYID, NSRID, SDXM, SDYF, KJYF, SRE, JMSE, SJYNSE, SL, CBBZ, "
                        "BBLB) VALUES(?, ?, ?, '0101', " + month + ", " + month + ", ?, 0, 200, 3, 0, 'SB0603')",
                        {agent, std::string(p.nsrid) + std::to_string(back), std::string(p.nsrid),
                         std::string(p.sre)});
        }
    }
    // Variables the program of StartToTheHomePage gets besides the usual.
    std::vector<std::string> startEnv_;
    // The program on a new installation with one company (seeded by seed
    // before the start), its main window up and the withholding channel
    // chosen until the main view's step named cell shows.
    WidgetState OpenWithholdingChannel(const std::string& cell, const std::function<void()>& seed = {}) {
        const WidgetState s = StartToTheHomePage(seed);
        return ClickUntil(s.MenuButton("NavigatorChannelBar", "CH-KJSB"), "the withholding channel",
                          [&cell](const WidgetState& st) { return st.Widget(cell, "frm_MainFrame").has_value(); });
    }
    // The program on a new installation with one company (seeded by seed
    // before the start), its main window up with the home page.
    WidgetState StartToTheHomePage(const std::function<void()>& seed = {}) {
        PrepareSubAppInstallation(install_, 1, true);
        if (::testing::Test::HasFatalFailure()) throw std::runtime_error("the installation was not prepared");
        if (seed) seed();
        install_.SetIni("DKDJ/AppComs/Net/Communication.ncc", CommunicationFile(server_));
        StartProgram(startEnv_);
        const WidgetState s = Await("the main window", [](const WidgetState& st) {
            return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
        });
        if (!install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) {
            ADD_FAILURE() << install_.Log();
            throw std::runtime_error("the main window's home page did not show");
        }
        return s;
    }

    // "注销" in the main window s shows, 是 to its question and admin's new
    // login: back once the new login's main window shows its channels.
    WidgetState LogOutAndInAgain(const WidgetState& s) {
        ClickOn(s.Widget("lblLongOut", "frm_MainFrame"), "注销");
        AnswerMessage("重新登录系统吗？", "是");
        FillTheLoginForm("admin", kSubAppPassword, " after 注销");
        const WidgetState again = Await("the main window of the new login", [](const WidgetState& st) {
            return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB") &&
                   !st.Window("frm_Login");
        });
        EXPECT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
        return again;
    }

    // The tax authority's answers about the company (J034 lists it, J042
    // gives its assessed information with the wage files gzwj).
    void ServeTheCompany(const std::string& nsrsbh, const std::string& name, const std::string& djxh,
                         const std::string& gzwj = "") {
        const std::string company = R"({"jcxx":{"nsrsbh":")" + nsrsbh + R"(","nsrmc":")" + name + R"(","djxh":")" + djxh +
                                    R"(","zgswj_dm":"11101080000","djrq":"2019-01-02"},"kzxx":{"sftdhy":"0","kznjba":"0"}})";
        server_.SetJson("/dkdj/service/J034", {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "",
                                                                                           R"({"qylist":[)" + company + "]}")});
        server_.SetJson("/dkdj/service/J042",
                        {taxfake::Fault::None, taxfake::JsonEnvelope("SUCCESS", "", "", "",
                                                                     R"({"qyxx":)" + company + R"(,"gzwj":{)" + gzwj + "}}")});
    }
    // A new installation's first start: admin logs in without a password,
    // passes the add-company guide with the company, and the main window
    // shows its banner.
    WidgetState FirstStartToTheMainWindow(const std::string& nsrsbh) {
        StartProgram();
        WidgetState s = Await("the login form", [](const WidgetState& st) {
            return st.Widget("imgbtn_login", "frm_Login") && st.Widget("edtOperatorPwd", "frm_Login");
        });
        EXPECT_EQ(s.Widget("edtOperatorID", "frm_Login")->text, "admin");
        s = ClickUntil(s.Widget("imgbtn_login", "frm_Login"), "the login button",
                       [](const WidgetState& st) { return !st.Window("frm_Login"); });
        PassTheAddCompanyGuide("91110108MA01B7WD7N", "Lianhe Tax Agency", nsrsbh);
        s = Await("the main window", [](const WidgetState& st) {
            return st.Window("frm_MainFrame") && st.MenuButton("NavigatorChannelBar", "CH-KJSB");
        });
        EXPECT_TRUE(install_.WaitForLog("Harrowport.MainFrameHomeShown", kLongWait)) << install_.Log();
        return s;
    }
    // The main view's guide, which the installation ships, shows over the
    // main window at the first opening (its file loaded without an error);
    // "我知道了" in its top right corner ends it. Pictured as name.
    WidgetState FinishTheMainViewGuide(const std::string& name) {
        WidgetState s = Await("the main view's guide", [](const WidgetState& st) {
            return st.Window("TFunNavigation").has_value();
        });
        EXPECT_EQ(install_.Log("Tollbury").find("ShowDKDJGuid"), std::string::npos) << install_.Log("Tollbury");
        const QRect guide = s.Window("TFunNavigation")->rect;
        EXPECT_EQ(guide, s.Window("frm_MainFrame")->rect) << "the guide does not stand over the main window";
        // Its first step lights up the month row, which shows through it
        // (not a black hole).
        const QRect month = s.Widget("pnlSDYF", "frm_MainFrame")->rect;
        auto black = [](const QColor& c) { return c.red() < 16 && c.green() < 16 && c.blue() < 16; };
        QImage shot = Picture(name);
        for (int waited = 0; waited < kShortWait && shelltest::CountPixels(shot, month, black) > month.width() * month.height() / 2;
             waited += 500) {
            ::usleep(500 * 1000);
            shot = Picture(name);
        }
        EXPECT_LT(shelltest::CountPixels(shot, month, black), month.width() * month.height() / 2)
            << "the lit month row shows black";
        if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
            shot.copy(guide).save(QString::fromUtf8(keep) + "/" + QString::fromStdString(name) + "_window.png", "PNG");
        // The button: 72 by 28, 12 from the right, under the banner (92
        // from the top), where it leaves the window's own buttons in sight.
        const QRect button(guide.right() - 12 - 72 + 1, guide.top() + 92, 72, 28);
        for (const char* own : {"ORVIX-MAINMENU", "ORVIX-MIN", "ORVIX-MAX", "ORVIX-RESTORE", "ORVIX-CLOSE"})
            if (auto b = s.MenuButton("Sysbar", own))
                EXPECT_FALSE(b->rect.intersects(button)) << "我知道了 covers the window's button " << own;
        const QPoint finish = button.center();
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_TRUE(display_.Click(finish.x(), finish.y()));
            WidgetState last("");
            if (shelltest::WaitForState(state_, [](const WidgetState& st) { return !st.Window("TFunNavigation"); },
                                        kShortWait, &last))
                return last;
        }
        ADD_FAILURE() << "the guide did not end\n" << testkit::ScratchDir::read(state_);
        return WidgetState(testkit::ScratchDir::read(state_));
    }

    // A workbook of one sheet with the rows as text.
    static void WriteWorkbook(const std::string& book, const std::vector<std::vector<std::string>>& rows) {
        lxw_workbook* workbook = workbook_new(book.c_str());
        ASSERT_TRUE(workbook);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows[r][c].c_str(), nullptr);
        ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    }

    // What can come up over a view: message boxes, the function description
    // of a view's first start, the sub-application's notice, the wage list's
    // step guide.
    static bool BoxShows(const WidgetState& st) {
        return st.Window("QMessageBox") || st.Window("frmGNSMView") || st.Window("frm_AppNotice") ||
               st.Window("frmStepInfo");
    }
    // Closes one box that shows in s: a message by 确定, the description by
    // 关闭 (pictured first), the notice by 关闭 once its count-down has run,
    // the step guide by 我知道了 (pictured first). False when none could be
    // closed.
    bool CloseBox(WidgetState s) {
        if (s.Window("frmStepInfo")) {
            Picture("wage_step_guide");
            ClickUntil(s.Widget("btnClose", "frmStepInfo"), "the guide's 我知道了",
                       [](const WidgetState& st) { return !st.Window("frmStepInfo"); });
            return true;
        }
        if (s.Window("frmGNSMView")) {
            Picture("function_description");
            ClickUntil(s.Widget("btnClose", "frmGNSMView"), "the description's 关闭",
                       [](const WidgetState& st) { return !st.Window("frmGNSMView"); });
            return true;
        }
        if (s.Window("frm_AppNotice")) {
            WaitForState(state_, [](const WidgetState& st) {
                auto b = st.Widget("btnClose", "frm_AppNotice");
                return !b || b->flag;
            }, kShortWait, &s);
            if (auto b = s.Widget("btnClose", "frm_AppNotice"))
                ClickUntil(b, "the notice's 关闭", [](const WidgetState& st) { return !st.Window("frm_AppNotice"); });
            return true;
        }
        if (s.Window("QMessageBox")) {
            auto ok = s.WidgetWithText("QMessageBox", "确定");
            if (!ok) return false;
            ClickUntil(ok, "a message's OK", [](const WidgetState& st) { return !st.Window("QMessageBox"); });
            return true;
        }
        return false;
    }
    // The boxes over a view closed; a question (a list's first-load offer
    // to import) answered 否.
    WidgetState AnswerBoxes() {
        WidgetState s = Now();
        for (int round = 0; round < 8 && BoxShows(s); ++round) {
            if (auto no = s.WidgetWithText("QMessageBox", "否"))
                ClickUntil(no, "a question's 否", [](const WidgetState& st) { return !st.Window("QMessageBox"); });
            else if (!CloseBox(s))
                break;
            s = Now();
        }
        return s;
    }
    // The income edit dialog that shows now, by its 保存; empty when none.
    static std::string EditDialog(const WidgetState& s) {
        auto w = s.Find([&s](const ProbeEntry& e) {
            return e.kind == 'W' && e.name == "btnSave" && e.window != "frm_MainFrame" &&
                   s.Widget("edtEdtXM", e.window).has_value();
        });
        return w ? w->window : std::string();
    }
    // A first start with taxpayers shows the sub-application's notice a
    // moment after the main view (late under load, over whatever the clerk
    // does then): the clerk reads it and closes it first.
    // Boxes that come before it are closed as they come.
    WidgetState CloseTheFirstNotice() {
        bool seen = false;
        for (int round = 0; round < 8 && !seen; ++round) {
            WidgetState s("");
            if (!WaitForState(state_, BoxShows, kLongWait, &s)) break;
            seen = s.Window("frm_AppNotice").has_value();
            if (!CloseBox(s)) break;
        }
        EXPECT_TRUE(seen) << "the sub-application's notice did not show";
        return Await("the notice closed", [](const WidgetState& st) { return !st.Window("frm_AppNotice"); });
    }
    // A picture of the walk, the window also kept alone.
    void WalkPicture(const WidgetState& s, const std::string& name, const std::string& window = "frm_MainFrame") {
        const QImage shot = Picture("walk_" + name);
        if (auto w = s.Window(window)) KeepPart(shot, w->rect, "walk_" + name + "_window");
    }
    // 发送申报 (through the button's menu, 网络申报, when the installation
    // keeps the full declaration mode), then what comes until the feedback
    // was fetched: the wait "自动获取反馈" after the answer "[7001]" (pictured
    // as picture), result viewers and questions. Answers what they said.
    // The declaration view fills its grid a moment after it shows, the one
    // report ticked and tinted: the clerk sends once it shows so (a send
    // before that is refused with "请选择申报表。"). Answers the state then.
    WidgetState AwaitTheReportTicked() {
        const QColor tint(0xDC, 0xEB, 0xFA);
        for (int i = 0; i < 600; ++i) {
            WidgetState s(testkit::ScratchDir::read(state_));
            if (auto grid = s.Widget("VSTSBFKGrid", "frm_MainFrame"))
                if (CountPixels(display_.Shot(), grid->rect, [&](const QColor& c) { return c == tint; }) > 200)
                    return s;
            ::usleep(200 * 1000);
        }
        ADD_FAILURE() << "the report never showed ticked in the grid";
        return WidgetState(testkit::ScratchDir::read(state_));
    }
    std::string SendAndFetchTheFeedback(WidgetState s, taxfake::FakeDeclareDesk& desk, const std::string& picture) {
        s = AwaitTheReportTicked();
        auto netMenu = [](const WidgetState& st) {
            return st.Find([](const ProbeEntry& e) { return e.kind == 'A' && e.text == "网络申报"; });
        };
        s = ClickUntil(s.Widget("btnFSSBWL", "frm_MainFrame"), "发送申报", [&](const WidgetState& st) {
            return netMenu(st) || st.Window("frm_AutoFeedback") || st.Window("ResultViewer") || BoxShows(st);
        });
        if (auto net = netMenu(s))
            s = ClickUntil(net, "网络申报", [&](const WidgetState& st) {
                return st.Window("frm_AutoFeedback") || st.Window("ResultViewer") || BoxShows(st) || !netMenu(st);
            });
        std::string seen;
        for (int round = 0; round < 10 && desk.FeedbackPolls() < 1; ++round) {
            WaitForState(state_, [&](const WidgetState& st) {
                return desk.FeedbackPolls() >= 1 || st.Window("frm_AutoFeedback") || st.Window("ResultViewer") ||
                       BoxShows(st);
            }, kLongWait, &s);
            if (s.Window("frm_AutoFeedback")) {
                seen += "[wait]";
                WalkPicture(s, picture, "frm_AutoFeedback");
                Await("the wait's end", [](const WidgetState& st) { return !st.Window("frm_AutoFeedback"); });
            } else if (auto viewer = s.Window("ResultViewer")) {
                if (auto text = s.Widget("memResult", "ResultViewer")) seen += viewer->text + ": " + text->text + "\n";
                auto go = s.Widget("btnResult1", "ResultViewer");
                if (!go) go = s.Widget("btnClose", "ResultViewer");
                ClickUntil(go, "the result's button", [](const WidgetState& st) { return !st.Window("ResultViewer"); });
            } else if (s.Window("QMessageBox")) {
                for (const auto& e : s.Entries())
                    if (e.kind == 'W' && e.window == "QMessageBox" && e.name == "qt_msgbox_label") seen += e.text + "\n";
                auto yes = s.WidgetWithText("QMessageBox", "是");
                if (!yes) yes = s.WidgetWithText("QMessageBox", "确定");
                if (!yes) break;
                ClickUntil(yes, "the message's " + yes->text, [](const WidgetState& st) { return !st.Window("QMessageBox"); });
            } else if (BoxShows(s) && !CloseBox(s)) {
                break;
            }
            s = WidgetState(testkit::ScratchDir::read(state_));
        }
        for (int i = 0; i < 100 && desk.FeedbackPolls() < 1; ++i) ::usleep(100 * 1000);
        return seen;
    }
    // Closes the boxes that come up until the check holds with none showing.
    WidgetState CloseBoxesUntil(const std::string& what, const std::function<bool(const WidgetState&)>& check) {
        for (int round = 0; round < 8; ++round) {
            WidgetState s("");
            const bool seen = WaitForState(
                state_, [&](const WidgetState& st) { return check(st) || BoxShows(st); }, kLongWait, &s);
            if (seen && !BoxShows(s)) return s;
            if (!CloseBox(s)) break;
        }
        return Await(what, check);
    }
    // Closes the boxes showing now; answers what shows then.
    WidgetState CloseBoxes() {
        WidgetState s(testkit::ScratchDir::read(state_));
        for (int round = 0; round < 8 && BoxShows(s) && CloseBox(s); ++round)
            s = WidgetState(testkit::ScratchDir::read(state_));
        return s;
    }
    // Once the widget's part of the screen shows the same in two pictures
    // in a row (a grid filled and drawn); the last picture.
    QImage AwaitStillPicture(const std::string& widget, const std::string& window = "frm_MainFrame") {
        QImage last;
        for (int waited = 0; waited < kShortWait; waited += 200, ::usleep(200 * 1000)) {
            const auto w = Now().Widget(widget, window);
            const QImage shot = display_.Shot();
            if (w && !last.isNull() && !shot.isNull() && shot.copy(w->rect) == last.copy(w->rect)) return shot;
            last = shot;
        }
        ADD_FAILURE() << widget << " did not come to rest";
        return last;
    }
    // The company's reports the program stored as accepted by the tax
    // authority (the database keyed anew at the program's start).
    int AcceptedReports() {
        try {
            const std::string kept = install_.KeptKey("DKDJDBKey");
            sqldb::Database db(install_.Root() + kDkdjDb, kept.empty() ? kDkdjDbKey : kept, false);
            const auto n = db.Scalar("SELECT COUNT(*) FROM SBZB WHERE SBBZ = 2 AND SBFKBZ = 3", {});
            return n && std::holds_alternative<int64_t>(*n) ? static_cast<int>(std::get<int64_t>(*n)) : 0;
        } catch (const std::exception&) {
            return 0;  // in the middle of the program's own writing
        }
    }
    // After the feedback: the program stored the report accepted (an
    // accepted report's feedback says nothing more), the declaration view
    // shows with nothing over it, and its grid, drawn anew, has come to rest.
    WidgetState AwaitTheReportAccepted() {
        for (int waited = 0; waited < kLongWait && AcceptedReports() == 0; waited += 200) ::usleep(200 * 1000);
        EXPECT_GT(AcceptedReports(), 0) << "the program did not store the report accepted\n" << install_.Log();
        WidgetState s = CloseBoxesUntil("the declaration view", [](const WidgetState& st) {
            return st.Widget("VSTSBFKGrid", "frm_MainFrame") && !st.Window("ResultViewer") && !st.Window("frm_AutoFeedback");
        });
        AwaitStillPicture("VSTSBFKGrid");
        return s;
    }
    // The part r of a picture kept under name when CORVANE_KEEP_PICTURES
    // names a folder (a window on its own, for the documentation).
    static void KeepPart(const QImage& shot, const QRect& r, const std::string& name) {
        if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep && !shot.isNull())
            shot.copy(r).save(QString::fromUtf8(keep) + "/" + QString::fromStdString(name) + ".png", "PNG");
    }

    // A picture of the screen under name, the window also kept alone (name
    // + "_window"); in it the widget of that window must show dark pixels
    // (rows, letters) at more than minDark points, else the fault is told.
    QImage PictureShowing(const WidgetState& s, const std::string& name, const std::string& window,
                          const std::string& widget, int minDark, const std::string& fault) {
        const QImage shot = Picture(name);
        const auto w = s.Widget(widget, window);
        const auto win = s.Window(window);
        EXPECT_FALSE(shot.isNull()) << "no picture " << name;
        EXPECT_TRUE(w && win) << "no " << widget << " in " << window;
        if (shot.isNull() || !w || !win) return shot;
        EXPECT_GT(CountPixels(shot, w->rect, IsDark), minDark) << fault;
        KeepPart(shot, win->rect, name + "_window");
        return shot;
    }

    // The left menu's entry of that text, its group opened first when needed,
    // clicked until the view it opens shows.
    WidgetState OpenMenuEntry(WidgetState s, const std::string& text,
                              const std::function<bool(const WidgetState&)>& opened) {
        auto is = [text](const ProbeEntry& e) { return (e.kind == 'M' || e.kind == 'A') && e.text == text; };
        auto entry = s.Find(is);
        for (const char* groupText : {"查询统计", "扣缴申报"}) {
            if (entry) break;
            auto group = s.Find([groupText](const ProbeEntry& e) {
                return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == groupText;
            });
            if (!group) continue;
            s = ClickUntil(group, groupText, [is](const WidgetState& st) { return st.Find(is).has_value(); });
            entry = s.Find(is);
        }
        EXPECT_TRUE(entry) << "no menu entry " << text;
        if (!entry) throw std::runtime_error("no menu entry " + text);
        s = CloseBoxes();
        return ClickUntil(entry, text.c_str(), opened);
    }
    // The main view's step 扣缴报告表查询: "申报情况查询" with the declared
    // reports, once its export button takes clicks.
    WidgetState OpenTheDeclarationOverview(WidgetState s) {
        s = ClickUntil(s.Widget("cellIncomeQuery", "frm_MainFrame"), "扣缴报告表查询", [](const WidgetState& st) {
            return st.Widget("cbbQSSBYF", "frm_MainFrame").has_value() && st.Widget("btn_Export", "frm_MainFrame");
        });
        s = CloseBoxesUntil("the overview's rows", [](const WidgetState& st) {
            auto exportButton = st.Widget("btn_Export", "frm_MainFrame");
            return exportButton && exportButton->flag;
        });
        EXPECT_TRUE(s.PageNamed("申报情况查询") || s.PageNamed("扣缴报告表查询"));
        return s;
    }
    // The left menu's 个人收入统计 until it lists rows taxpayers.
    WidgetState OpenTheIncomeStatistics(WidgetState s, int rows) {
        s = OpenMenuEntry(s, "个人收入统计", [](const WidgetState& st) {
            return st.Widget("btn5", "frm_MainFrame").has_value() && st.Widget("EdtSdyfQ", "frm_MainFrame").has_value();
        });
        return CloseBoxesUntil("the statistics' rows", [rows](const WidgetState& st) {
            auto count = st.Widget("lblAllCount", "frm_MainFrame");
            return count && count->text == "共" + std::to_string(rows) + "条记录";
        });
    }
    // The left menu's 申报明细查询, which lists nothing until its condition
    // frame's own 查询 (other views name their search buttons alike); then
    // the declared rows.
    WidgetState SearchTheDeclaredRows(WidgetState s) {
        s = OpenMenuEntry(s, "申报明细查询", [](const WidgetState& st) {
            return st.Widget("edtSDXM", "frm_MainFrame").has_value() && st.Widget("cbxSBB", "frm_MainFrame").has_value();
        });
        s = CloseBoxesUntil("the detail query's conditions", [](const WidgetState& st) {
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            return count && count->text == "共0条记录" && st.Widget("btnSearch", "frm_MainFrame").has_value();
        });
        auto frame = s.Widget("FrmSBMXCX", "frm_MainFrame");
        auto search = frame ? s.Find([&frame](const ProbeEntry& e) {
            return e.kind == 'W' && e.name == "btnSearch" && frame->rect.contains(e.rect.center());
        }) : std::nullopt;
        if (!search) {
            Picture("query_detail_conditions");
            std::string seen;
            for (const auto& e : s.Entries())
                if (e.kind == 'W' && (e.name == "btnSearch" || e.name == "FrmSBMXCX" || e.name == "pnlSearchCZRight"))
                    seen += e.name + "@" + std::to_string(e.rect.x()) + "," + std::to_string(e.rect.y()) + " " +
                            std::to_string(e.rect.width()) + "x" + std::to_string(e.rect.height()) + "; ";
            ADD_FAILURE() << "no 查询 in the condition frame: " << seen;
            throw std::runtime_error("no 查询 in the detail query's condition frame");
        }
        s = ClickUntil(search, "申报明细查询's 查询", [](const WidgetState& st) {
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            return count && count->text.rfind("共", 0) == 0 && count->text != "共0条记录";
        });
        auto exportButton = s.Widget("btn_Export", "frm_MainFrame");
        EXPECT_TRUE(exportButton && exportButton->flag);
        EXPECT_TRUE(s.PageNamed("申报明细查询")) << "no page named 申报明细查询";
        return s;
    }
    // The taxpayer view from the main view's first step, loaded once its
    // first start's function description came and went, with rows persons.
    WidgetState OpenTaxpayerView(WidgetState s, int rows = 0) {
        s = ClickUntil(s.Widget("cellClerk", "frm_MainFrame"), "the step 人员信息采集", [](const WidgetState& st) {
            return st.Window("frmGNSMView") || st.Widget("btnAdd", "frm_MainFrame");
        });
        bool described = false;
        return CloseBoxesUntil("the taxpayer view", [&described, rows](const WidgetState& st) {
            described = described || st.Window("frmGNSMView");
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            return described && st.Widget("btnAdd", "frm_MainFrame") && count &&
                   count->text == "共" + std::to_string(rows) + "条记录";
        });
    }
    // A resident added in the taxpayer view's edit form (添加, name, identity
    // type from its list, number, phone, 保存) until the view lists rows
    // persons; the form pictured as picture and picture + "_filled".
    WidgetState AddPersonInTheEditForm(WidgetState s, const std::string& name, const std::string& id,
                                       const std::string& phone, int rows, const std::string& picture) {
        s = ClickUntil(s.Widget("btnAdd", "frm_MainFrame"), "添加",
                       [](const WidgetState& st) { return st.Widget("edtEdtXM", "frmNsrEditView").has_value(); });
        Picture(picture);
        TypeInto("frmNsrEditView", "edtEdtXM", name);
        // The identity type from its list: the first entry after the prompt.
        for (int attempt = 0; attempt < 3; ++attempt) {
            s = WidgetState(testkit::ScratchDir::read(state_));
            if (s.Widget("cbbEdtZZLX", "frmNsrEditView")->text == "居民身份证") break;
            // The box takes the focus (its list closed again), and the arrow
            // key moves to the next entry.
            ClickOn(s.Widget("cbbEdtZZLX", "frmNsrEditView"), "证照类型");
            ::usleep(700 * 1000);
            EXPECT_TRUE(display_.Key("Escape"));
            ::usleep(300 * 1000);
            EXPECT_TRUE(display_.Key("Down"));
            WaitForState(state_, [](const WidgetState& st) {
                auto f = st.Widget("cbbEdtZZLX", "frmNsrEditView");
                return f && f->text == "居民身份证";
            }, kShortWait);
        }
        TypeInto("frmNsrEditView", "edtEdtZZHM", id);
        TypeInto("frmNsrEditView", "edtEdtLXDH", phone);
        s = WidgetState(testkit::ScratchDir::read(state_));
        EXPECT_EQ(s.Widget("cbbEdtZZLX", "frmNsrEditView")->text, "居民身份证");
        Picture(picture + "_filled");
        ClickOn(s.Widget("btnSave", "frmNsrEditView"), "保存");
        return CloseBoxesUntil("the saved person in the list", [rows](const WidgetState& st) {
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            return !st.Window("frmNsrEditView") && count && count->text == "共" + std::to_string(rows) + "条记录";
        });
    }
    // The taxpayer view's import wizard (导入 → 导入文件) with the workbook
    // chosen in its file dialog, its preview showing the row of firstName.
    WidgetState PreviewPersonsWorkbook(WidgetState s, const std::string& book, const std::string& firstName) {
        s = ClickUntil(s.Widget("btnImport", "frm_MainFrame"), "导入", [](const WidgetState& st) {
            return st.WidgetWithText("FrmPopMenuControl", "导入文件").has_value();
        });
        s = ClickUntil(s.WidgetWithText("FrmPopMenuControl", "导入文件"), "导入文件",
                       [](const WidgetState& st) { return st.Widget("BtnBrowser", "frm_import_config").has_value(); });
        EXPECT_EQ(s.Window("frm_import_config")->text, "人员信息");
        return ChooseWorkbook(book, firstName);
    }
    // 选择 in the import wizard: the workbook named in the file dialog, until
    // the preview shows the row holding rowText.
    WidgetState ChooseWorkbook(const std::string& book, const std::string& rowText) {
        WidgetState s(testkit::ScratchDir::read(state_));
        s = ClickUntil(s.Widget("BtnBrowser", "frm_import_config"), "选择",
                       [](const WidgetState& st) { return st.Widget("fileNameEdit", "OpenFileDialog").has_value(); });
        TypeInto("OpenFileDialog", "fileNameEdit", book);
        EXPECT_TRUE(display_.Key("Return"));
        return CloseBoxesUntil("the workbook's preview", [&book, &rowText](const WidgetState& st) {
            auto file = st.Widget("edtImpFile", "frm_import_config");
            return !st.Window("OpenFileDialog") && file && file->text == book && st.Row("StringGrid1", rowText).has_value();
        });
    }
    // 导入 in the wizard's preview, then what the import brings until done
    // holds: the check of the rows read (its first button goes on), the
    // result (关闭), a rule page (导入), a question holding question
    // (answered 否), other boxes closed. The result viewers' reports are
    // kept in results and pictured as picture + their number.
    WidgetState RunTheImport(const std::function<bool(const WidgetState&)>& done, const std::string& question,
                             const std::string& picture, std::string& results) {
        WidgetState s(testkit::ScratchDir::read(state_));
        s = ClickUntil(s.Widget("btnOK", "frm_import_config"), "导入", [](const WidgetState& st) {
            return !st.Window("frm_import_config") || !st.Widget("RBtnWBSJ", "frm_import_config") ||
                   st.Window("ResultViewer");
        });
        for (int round = 0; round < 8 && !done(s); ++round) {
            if (!WaitForState(state_, [&](const WidgetState& st) {
                    return done(st) || BoxShows(st) || st.Window("ResultViewer") || st.Widget("btnOK", "frm_import_config");
                }, kLongWait, &s))
                break;
            if (auto viewer = s.Window("ResultViewer")) {
                auto go = s.Widget("btnResult1", "ResultViewer");
                if (!go) go = s.Widget("btnClose", "ResultViewer");
                if (!go) break;
                if (auto text = s.Widget("memResult", "ResultViewer")) results += viewer->text + ": " + text->text + "\n";
                Picture(picture + std::to_string(round));
                const std::string button = go->name, title = viewer->text;
                // One viewer may follow another at once.
                ClickUntil(go, "the result viewer's " + go->text, [&](const WidgetState& st) {
                    auto v = st.Window("ResultViewer");
                    return !v || v->text != title || !st.Widget(button, "ResultViewer");
                });
            } else if (auto ok = s.Widget("btnOK", "frm_import_config"); ok && ok->flag) {
                ClickUntil(ok, "the rule's 导入", [](const WidgetState& st) { return !st.Widget("btnOK", "frm_import_config"); });
            } else if (BoxShows(s)) {
                if (!question.empty() && s.Window("QMessageBox") && s.WindowShows("QMessageBox", question))
                    AnswerMessage(question, "否");
                else if (!CloseBox(s))
                    break;
            }
            s = WidgetState(testkit::ScratchDir::read(state_));
        }
        EXPECT_TRUE(done(s)) << results;
        return s;
    }

    // The income list shows rows rows under its grid and, a moment later,
    // in its totals line (one row a person).
    static std::function<bool(const WidgetState&)> WageListed(int rows) {
        return [rows](const WidgetState& st) {
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            auto persons = st.Widget("lblRS", "frm_MainFrame");
            return st.Widget("btn_Add", "frm_MainFrame") && count && count->text == "共" + std::to_string(rows) + "条记录" &&
                   persons && persons->text == std::to_string(rows) && !st.Window("QMessageBox");
        };
    }
    // The step 扣缴所得税报告表填写 (or another link named step to it): the
    // month's income forms, once their totals line shows the month's income
    // total.
    WidgetState OpenTheIncomeForms(WidgetState s, const std::string& total, const std::string& step = "cellIncomeFill") {
        // The sub-application's notice may take the first click.
        auto overview = [](const WidgetState& st) { return st.Widget("VSTShowInfo", "frm_MainFrame").has_value(); };
        for (int attempt = 0; attempt < 3 && !overview(s); ++attempt) {
            s = ClickUntil(s.Widget(step, "frm_MainFrame"), "扣缴所得税报告表填写",
                           [&](const WidgetState& st) { return overview(st) || BoxShows(st); });
            s = CloseBoxes();
        }
        s = CloseBoxesUntil("the income forms with the month's totals", [&total](const WidgetState& st) {
            auto sum = st.Widget("lblSRZE", "frm_MainFrame");
            return st.Widget("VSTShowInfo", "frm_MainFrame") && sum && sum->text == total;
        });
        EXPECT_TRUE(s.PageNamed("扣缴所得税报告表填写"));
        return s;
    }
    // The forms' rows in sight with the 填写 each shows in its row.
    static std::map<std::string, ProbeEntry> FillButtons(const WidgetState& st) {
        std::map<std::string, ProbeEntry> fills;
        auto tree = st.Widget("VSTShowInfo", "frm_MainFrame");
        if (!tree) return fills;
        for (const auto& row : st.Entries()) {
            if (row.kind != 'R' || row.cls != "VSTShowInfo") continue;
            const std::string name = row.text.substr(0, row.text.find('|'));
            for (const auto& e : st.Entries())
                if (e.kind == 'W' && e.name == "imgAdd" && e.window == "frm_MainFrame" &&
                    tree->rect.contains(e.rect) && e.rect.center().y() >= row.rect.top() &&
                    e.rect.center().y() <= row.rect.bottom())
                    fills[name] = e;
        }
        return fills;
    }
    // The income forms' topmost 填写 (正常工资薪金, in the last column), the
    // forms scrolled right until it is in sight; none when it never comes.
    std::optional<ProbeEntry> FirstFill(WidgetState& s) {
        const QRect tree = s.Widget("VSTShowInfo", "frm_MainFrame")->rect;
        auto firstFill = [&tree](const WidgetState& st) {
            std::optional<ProbeEntry> top;
            for (const auto& e : st.Entries())
                if (e.kind == 'W' && e.name == "imgAdd" && e.window == "frm_MainFrame" && (!top || e.rect.y() < top->rect.y()))
                    top = e;
            return top && tree.contains(top->rect) ? top : std::nullopt;
        };
        for (int attempt = 0; attempt < 6 && !firstFill(s); ++attempt) {
            EXPECT_TRUE(display_.Drag(tree.left() + 40, tree.bottom() - 8, tree.right() - 10, tree.bottom() - 8));
            WaitForState(state_, [&](const WidgetState& st) { return firstFill(st).has_value(); }, kShortWait, &s);
        }
        return firstFill(s);
    }
    // The forms' 填写 on their first form, 正常工资薪金, which stands in the
    // last column: the clerk scrolls the forms to the right first. Then the
    // 0101 list's first load: the wage step guide closed, its question
    // (about the persons without a wage, or the month without wages)
    // answered 否, rows listed.
    WidgetState OpenTheWageList(WidgetState s, const std::string& question, int rows) {
        const std::optional<ProbeEntry> fill = FirstFill(s);
        if (!fill) throw std::runtime_error("no 填写 in sight\n" + testkit::ScratchDir::read(state_));
        s = ClickUntil(fill, "填写 正常工资薪金", [](const WidgetState& st) {
            return st.Widget("btn_Add", "frm_MainFrame").has_value() || BoxShows(st);
        });
        CloseBoxesUntil("the list's question", [&question](const WidgetState& st) {
            return st.Window("QMessageBox") && st.WindowShows("QMessageBox", question);
        });
        AnswerMessage(question, "否");
        s = CloseBoxesUntil("the wage list", WageListed(rows));
        EXPECT_TRUE(s.PageNamed("正常工资薪金收入"));
        return s;
    }
    // The dialog that holds the widget: the probe also lists an owned
    // dialog's widgets under its owner, the main window.
    static std::string DialogOf(const WidgetState& s, const std::string& widget) {
        auto w = s.Find([&](const ProbeEntry& e) {
            return e.kind == 'W' && e.name == widget && e.window != "frm_MainFrame";
        });
        return w ? w->window : std::string();
    }
    // 添加 in the wage list: the edit dialog, where the clerk types part of
    // a name and takes the person offered (the identity number id shows),
    // then the income; the item computes the tax, and the dialog is
    // pictured as picture. Answers the dialog's window, before 保存.
    std::string EnterWageInTheEditDialog(WidgetState s, const std::string& namePart, const std::string& id,
                                         const std::string& income, const std::string& tax, const std::string& picture) {
        s = ClickUntil(s.Widget("btn_Add", "frm_MainFrame"), "添加",
                       [](const WidgetState& st) { return st.Widget("edtEdtXM").has_value() && st.Widget("edtEdtSRE"); });
        const std::string dialog = DialogOf(s, "edtEdtXM");
        if (dialog.empty()) throw std::runtime_error("no edit dialog\n" + testkit::ScratchDir::read(state_));
        EXPECT_TRUE(s.Window(dialog)->text == "正常工资薪金 新增" || s.WindowShows(dialog, "正常工资薪金 新增"));
        TypeInto(dialog, "edtEdtXM", namePart);
        EXPECT_TRUE(display_.Key("Return"));
        s = Await("the person chosen", [&](const WidgetState& st) {
            auto f = st.Widget("edtEdtZZHM", dialog);
            return f && f->text == id;
        });
        TypeInto(dialog, "edtEdtSRE", income);
        EXPECT_TRUE(display_.Key("Tab"));
        s = Await("the computed tax", [&](const WidgetState& st) {
            auto f = st.Widget("edtEdtYNSE", dialog);
            return f && f->text == tax;
        });
        PictureShowing(s, picture, dialog, "tbcClientPanel", 500, "the wage frame shows nothing");
        return dialog;
    }
    // 保存 in the edit dialog, which closes once the row is saved (关闭 when
    // it stays), until the list shows rows rows.
    WidgetState SaveTheWage(const std::string& dialog, int rows) {
        WidgetState s(testkit::ScratchDir::read(state_));
        s = ClickUntil(s.Widget("btnSave", dialog), "保存", [&](const WidgetState& st) {
            auto count = st.Widget("lblPageRecCount", "frm_MainFrame");
            return (count && count->text == "共" + std::to_string(rows) + "条记录") || BoxShows(st);
        });
        s = CloseBoxes();
        if (!WaitForState(state_, [&](const WidgetState& st) { return !st.Window(dialog); }, 5000, &s) &&
            s.Widget("btnCancel", dialog))
            ClickUntil(s.Widget("btnCancel", dialog), "关闭",
                       [&](const WidgetState& st) { return !st.Window(dialog) || BoxShows(st); });
        return CloseBoxesUntil("the wage list with the saved row", WageListed(rows));
    }
    // 导入 → 导入数据 in the wage list: the import wizard, its template
    // import (标准模板导入, 下一步), the workbook chosen, its preview (with
    // the row of lastName) pictured as picture, then the import until the
    // list shows rows rows. Answers what the import's result viewers said.
    // 导入 → 导入数据 in the wage list, 标准模板导入 and 下一步: the wizard's
    // file page.
    WidgetState ToTheWageWizardsFilePage(WidgetState s) {
        auto importData = [](const WidgetState& st) {
            return st.Find([](const ProbeEntry& e) { return e.kind == 'A' && e.text == "导入数据"; });
        };
        s = ClickUntil(s.Widget("btn_Import", "frm_MainFrame"), "导入",
                       [&](const WidgetState& st) { return importData(st).has_value(); });
        s = ClickUntil(importData(s), "导入数据",
                       [](const WidgetState& st) { return st.Widget("RBtnWBSJ", "frm_import_config").has_value(); });
        ClickOn(s.Widget("RBtnWBSJ", "frm_import_config"), "标准模板导入");
        ::usleep(500 * 1000);
        s = WidgetState(testkit::ScratchDir::read(state_));
        return ClickUntil(s.Widget("btnOK", "frm_import_config"), "下一步", [](const WidgetState& st) {
            return st.Widget("BtnBrowser", "frm_import_config").has_value();
        });
    }
    std::string ImportWagesThroughTheWizard(const std::string& book, const std::string& lastName, int rows,
                                            const std::string& picture) {
        ToTheWageWizardsFilePage(WidgetState(testkit::ScratchDir::read(state_)));
        WidgetState s = ChooseWorkbook(book, lastName);
        EXPECT_TRUE(s.Row("StringGrid1", "收入额")) << "the income column is not matched";
        PictureShowing(s, picture, "frm_import_config", "StringGrid1", 300, "the preview shows no rows");
        std::string results;
        RunTheImport(WageListed(rows), "没有工资信息", picture + "_result_", results);
        return results;
    }

    taxfake::FakeTaxServer server_;
};

}  // namespace shelltest
