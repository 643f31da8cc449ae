// The administration in the real program on a virtual X display, as the
// system administrator and then a clerk use it: admin adds the role
// "Filing clerks" and the operator "O'Brien" (code "obrien": the code field
// takes letters, digits, " #$." only) of that role from 系统管理 › 用户管理,
// and in 权限分配 gives the role the company with every function but 用户管理
// and 权限分配. The program is closed and started again: O'Brien logs in and
// the menu 系统管理 offers only what the role was given, and in 系统日志 the
// operator filter set to O'Brien's code lists only O'Brien's lines (its
// login among them). Each step is checked
// by the widgets' own state and by a picture of the screen where they lie.
// The walk runs on the portal database file and once on a MariaDB server
// ("MYSQL" MainAppCon; skipped with a message where the server programs are
// not installed), where the rows (operators and companies among them) must
// lie on the server, no local file is made and neither a file nor any
// process's command line holds the server password. CORVANE_KEEP_PICTURES
// keeps the pictures (the main window alone as <name>_window.png).
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/basalt/db.h"
#include "platform/basalt/db_mysql.h"
#include "platform/passtext/stored_password.h"
#include "platform/testkit/mariadb_server.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/shell/app/tests/program_on_display.h"

namespace {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::FixtureCompanyName;
using shelltest::WidgetState;

constexpr char kAdminPassword[] = "Admin#2026";
constexpr char kClerk[] = "obrien";
constexpr char kClerkPassword[] = "Obrien#2026";
// The clerk's name and role. Kept pictures show them as an office names its
// own; the other runs keep the quote and the Latin letters, which the
// stores and lists must carry.
bool KeepingPictures() {
    const char* keep = std::getenv("CORVANE_KEEP_PICTURES");
    return keep && *keep;
}
std::string ClerkName() { return KeepingPictures() ? "王丽" : "O'Brien"; }
std::string Role() { return KeepingPictures() ? "申报专员" : "Filing clerks"; }
constexpr char kClientCompany[] = "91110108MA01C4HN0X";
const char* const kAdminEntries[] = {"用户管理", "权限分配", "密码修改", "系统日志", "个人信息"};
const char* const kTakenEntries[] = {"用户管理", "权限分配"};

// The process numbers whose command line holds the text (the program runs
// while this is asked).
std::vector<std::string> CommandLinesHolding(const std::string& text) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (line.find(text) != std::string::npos) out.push_back(name);
    }
    return out;
}

// The columns of a list row as the probe joins them.
std::vector<std::string> Columns(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        out.push_back(text.substr(start, bar - start));
    out.push_back(text.substr(start));
    return out;
}

class AdminOnDisplayTest : public shelltest::ProgramOnDisplay {
protected:
    // The portal database "MainAppCon" of the installation on the server:
    // the connection file's entry replaced by a "MYSQL" one, its password
    // enciphered under the installation's own key.
    void UseServer(const testkit::MariaDBServer::Account& account, const std::string& storedPassword = {}) {
        server_ = account;
        struct Root {
            std::string before = winsys::InstallRoot();
            explicit Root(const std::string& now) { winsys::SetInstallRoot(now); }
            ~Root() { winsys::SetInstallRoot(before); }
        } root(install_.Root());
        const std::string file = install_.Root() + "AppComs/Main/DB/MainDB.dbc";
        std::string xml, reason;
        ASSERT_TRUE(ciphers::FileDecrypt(file, xml, reason)) << reason;
        const size_t name = xml.find("<NAME>MainAppCon</NAME>");
        ASSERT_NE(name, std::string::npos) << xml;
        const size_t begin = xml.rfind("<DATABASE>", name), end = xml.find("</DATABASE>", name);
        ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << xml;
        // The local file's key waits aside, as the settings dialog keeps it.
        const std::string old = xml.substr(begin, end - begin);
        auto between = [&old](const std::string& tag) {
            const size_t at = old.find("<" + tag + ">"), to = old.find("</" + tag + ">");
            return at == std::string::npos || to == std::string::npos ? std::string()
                                                                      : old.substr(at + tag.size() + 2, to - at - tag.size() - 2);
        };
        const std::string localKey =
            old.find("<LOCALKEY>") != std::string::npos ? between("LOCALKEY") : between("PASSWORD");
        const std::string entry =
            "<DATABASE><DISPLAY>门户数据库</DISPLAY><NAME>MainAppCon</NAME><ENABLE>1</ENABLE><DBTYPE>MYSQL</DBTYPE>"
            "<LOCALDB>Data\\MainApp.db</LOCALDB><DETAILS><DATASOURCE>" +
            (account.tcpHost.empty() ? account.host : account.tcpHost) + "</DATASOURCE><PORT>" +
            std::to_string(account.port ? account.port : 3306) + "</PORT><INITIAL_CATALOG>" + account.database +
            "</INITIAL_CATALOG><USERID>" +
            account.user + "</USERID><PASSWORD>" +
            passtext::EncodeStoredPassword(storedPassword.empty() ? account.password : storedPassword) +
            "</PASSWORD><LOCALKEY>" + localKey + "</LOCALKEY></DETAILS></DATABASE>";
        xml.replace(begin, end + std::string("</DATABASE>").size() - begin, entry);
        ASSERT_TRUE(ciphers::FileEncrypt(file, xml, reason)) << reason;
        // The operators and companies lie on the server too.
        install_.UseAccountServer([this](const std::string& sql, const std::vector<sqldb::Value>& values) {
            auto con = Server();
            if (!con) return std::string();
            auto q = con->CreateQuery();
            if (sql.rfind("SELECT", 0) == 0) {
                EXPECT_TRUE(q->Open(sql, values)) << q->LastError();
                return q->Eof() ? std::string() : q->Field(0)->AsString();
            }
            auto cmd = con->CreateCommand();
            EXPECT_TRUE(cmd->Execute(sql, values)) << sql << ": " << cmd->LastError();
            return std::string();
        });
    }
    // The test's own connection to the server's database of the walk.
    std::shared_ptr<basalt::IDBConnection> Server() {
        std::string error;
        basalt::MySQLConParams p;
        p.host = server_->host;
        p.database = server_->database;
        p.user = server_->user;
        p.password = server_->password;
        EXPECT_TRUE(basalt::InitMySQLCon("AdminWalkCheck", p, error)) << error;
        auto con = basalt::GetDBConnection("AdminWalkCheck", error);
        EXPECT_TRUE(con) << error;
        return con;
    }
    // The company in the account store and its row in the portal database
    // (the file or the server).
    void AddCompany(const std::string& agency) {
        if (!server_) {
            install_.AddCompany(kClientCompany, FixtureCompanyName(), "1101", agency);
            return;
        }
        const std::string qyid = install_.AddAccountCompany(kClientCompany, FixtureCompanyName(), "1101", agency);
        auto con = Server();
        ASSERT_TRUE(con);
        auto cmd = con->CreateCommand();
        ASSERT_TRUE(cmd->Execute("INSERT INTO Orvix_QYKZXX(QYID,QYSBH,QYMC,XZQHDM) VALUES(?,?,?,?)",
                                 {std::stoll(qyid), std::string(kClientCompany), FixtureCompanyName(), std::string("1101")}))
            << cmd->LastError();
    }
    // The first text the query answers on the server; empty without a row.
    std::string ServerText(const std::string& sql, const std::string& value) {
        auto con = Server();
        if (!con) return {};
        auto q = con->CreateQuery();
        EXPECT_TRUE(q->Open(sql, {value})) << q->LastError();
        return q->Eof() ? std::string() : q->Field(0)->AsString();
    }

    WidgetState LogInAs(const std::string& code, const std::string& password) {
        FillTheLoginForm(code, password);
        return Await("the main window", [](const WidgetState& st) {
            return st.Window("frm_MainFrame") && st.MenuButton("Sysbar", "ORVIX-MAINMENU") &&
                   MenuEntry(st, "系统管理").has_value();
        });
    }
    // The program ended and started again, at its login form.
    void Restart() {
        ::kill(pid_, SIGKILL);
        shelltest::ShellInstall::Wait(pid_, 5000);
        pid_ = -1;
        std::filesystem::remove(state_);
        StartProgram();
    }
    static std::optional<shelltest::ProbeEntry> MenuEntry(const WidgetState& st, const std::string& text) {
        return st.Find([&text](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == text;
        });
    }
    // The group 系统管理 of the left menu opened; answers the entries of
    // the administration it shows.
    std::set<std::string> OpenAdminGroup() {
        WidgetState s = Now();
        if (!MenuEntry(s, "密码修改")) {
            auto group = MenuEntry(s, "系统管理");
            s = ClickUntil(group, "the group 系统管理", [](const WidgetState& st) { return MenuEntry(st, "密码修改").has_value(); });
        }
        // The group opens by growing: its entries read once they stay put.
        if (auto first = MenuEntry(s, "密码修改")) Settled(*first);
        s = Now();
        std::set<std::string> shown;
        for (const char* text : kAdminEntries)
            if (auto e = MenuEntry(s, text); e && !e->rect.isEmpty()) shown.insert(text);
        return shown;
    }
    WidgetState OpenAdminEntry(const std::string& text, const std::function<bool(const WidgetState&)>& opened) {
        OpenAdminGroup();
        return ClickUntil(MenuEntry(Now(), text), text, opened);
    }
    // A message box holding the part, answered with its button.
    void Answer(const std::string& part, const std::string& button = "确定") {
        const WidgetState s = Await("a message with " + part, [&](const WidgetState& st) {
            return st.Window("QMessageBox") && st.WindowShows("QMessageBox", part);
        });
        ClickUntil(s.WidgetWithText("QMessageBox", button), "the message's " + button,
                   [](const WidgetState& st) { return !st.Window("QMessageBox"); });
    }
    // A row of the list by its text, ticked or not.
    static bool RowTicked(const WidgetState& st, const std::string& list, const std::string& text, bool ticked) {
        auto row = st.Find([&](const shelltest::ProbeEntry& e) {
            return e.kind == 'R' && e.cls == list && Columns(e.text).front() == text;
        });
        return row && row->flag == ticked;
    }
    // The keyboard's input to the main window: with no window manager on
    // the virtual display a click does not give a window the focus, and
    // once a dialog of it closed, keys reach no window.
    void FocusMainWindow() {
        // The program's visible window takes the focus.
        const std::vector<std::vector<std::string>> ways = {
            {"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid_), "windowfocus", "--sync"},
            {"xdotool", "search", "--onlyvisible", "--name", "Mirova", "windowfocus", "--sync"},
            {"xdotool", "search", "--onlyvisible", "--class", "Harrowport", "windowfocus", "--sync"},
        };
        // A window that goes while xdotool walks the windows fails a try.
        bool focused = false;
        for (int attempt = 0; attempt < 5 && !focused; ++attempt, ::usleep(200 * 1000))
            for (const auto& way : ways)
                if (!focused && xtest::RunWithDisplay(display_.Name(), way) == 0) focused = true;
        EXPECT_TRUE(focused) << "no way to give the main window the focus";
    }
    // The entry of a combo box chosen by the mouse in its opened list.
    WidgetState ChooseInBox(const std::string& box, const std::string& text) {
        auto listed = [&text](const WidgetState& st) {
            return st.Find([&text](const shelltest::ProbeEntry& e) { return e.kind == 'R' && e.text == text; });
        };
        WidgetState s = ClickUntil(Now().Widget(box), box, [&](const WidgetState& st) { return listed(st).has_value(); });
        return ClickUntil(listed(s), text, [&](const WidgetState& st) {
            auto b = st.Widget(box);
            return b && b->text == text && !listed(st);
        });
    }
    // The row of the list by its first column, scrolled into sight by the
    // mouse wheel over the list where it is longer than its window.
    std::optional<shelltest::ProbeEntry> RowInSight(const std::string& list, const std::string& text) {
        auto view = Now().Widget(list);
        if (!view) return std::nullopt;
        // Wholly in sight: a click on a row cut by the list's edge scrolls
        // the list between press and release.
        const int bottom = view->rect.bottom() - 3;
        auto is = [&](const shelltest::ProbeEntry& e) {
            return e.kind == 'R' && e.cls == list && Columns(e.text).front() == text && e.rect.bottom() < bottom;
        };
        if (auto row = Now().Find(is)) return Settled(*row);
        const QPoint at = view->rect.center();
        for (int step = 0; step < 40; ++step) {
            if (xtest::RunWithDisplay(display_.Name(), {"xdotool", "mousemove", std::to_string(at.x()),
                                                        std::to_string(at.y()), "click", "5"}) != 0)
                return std::nullopt;
            WidgetState seen("");
            if (shelltest::WaitForState(state_, [&](const WidgetState& st) { return st.Find(is).has_value(); }, 400, &seen))
                return Settled(*seen.Find(is));
        }
        return std::nullopt;
    }
    // Dark text and a light face where the widget lies: an empty or black
    // frame fails.
    static void ExpectDrawn(const QImage& shot, const std::optional<shelltest::ProbeEntry>& e, const std::string& what,
                            int minDark = 40) {
        ASSERT_TRUE(e) << what;
        ASSERT_FALSE(shot.isNull()) << what;
        const QRect r = e->rect;
        EXPECT_GT(shelltest::CountPixels(shot, r, shelltest::IsLight), r.width() * r.height() / 3) << what << " has a face";
        EXPECT_GT(shelltest::CountPixels(shot, r, shelltest::IsDark), minDark) << what << " shows text";
    }
    // The picture of the screen, and of the main window alone where the
    // pictures are kept.
    QImage MainWindowPicture(const std::string& name) {
        const QImage shot = Picture(name);
        const auto win = Now().Window("frm_MainFrame");
        if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep && win && !shot.isNull())
            shot.copy(win->rect).save(QString::fromUtf8(keep) + "/" + QString::fromStdString(name) + "_window.png", "PNG");
        return shot;
    }

    void AdminAddsTheRoleAndOBrien();
    void AdminAssignsTheRolesPrivileges();
    void OBrienSeesOnlyItsEntries();
    void OBrienFiltersTheLogToItsOwnLines();
    void Walk() {
        ASSERT_TRUE(install_.MakeStores(kAdminPassword)) << install_.Log();
        const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
        install_.SetAdminMainID(agency);
        AddCompany(agency);
        if (HasFatalFailure()) return;
        StartProgram();
        LogInAs("admin", kAdminPassword);
        const std::set<std::string> shown = OpenAdminGroup();
        EXPECT_TRUE(shown.count("用户管理") && shown.count("权限分配") && shown.count("系统日志")) << "admin sees all";
        AdminAddsTheRoleAndOBrien();
        if (HasFatalFailure()) return;
        AdminAssignsTheRolesPrivileges();
        if (HasFatalFailure()) return;
        Restart();
        OBrienSeesOnlyItsEntries();
        if (HasFatalFailure()) return;
        OBrienFiltersTheLogToItsOwnLines();
        if (HasFatalFailure() || !server_) return;
        // The rows lie on the server, and no local file was made instead.
        const std::string role = ServerText("SELECT JS_DM FROM Orvix_ROLES WHERE JS_MC=?", Role());
        EXPECT_FALSE(role.empty());
        EXPECT_EQ(ServerText("SELECT JS_DM FROM Orvix_CZYROLE WHERE CZY_DM=?", kClerk), role);
        EXPECT_NE(ServerText("SELECT CAST(COUNT(*) AS CHAR) FROM Orvix_ROLEPRMS WHERE JS_DM=?", role), "0");
        EXPECT_NE(ServerText("SELECT CAST(COUNT(*) AS CHAR) FROM Orvix_LOG WHERE CZY=?", "admin"), "0");
        EXPECT_NE(ServerText("SELECT CAST(COUNT(*) AS CHAR) FROM Orvix_LOG WHERE CZY=?", kClerk), "0");
        EXPECT_EQ(ServerText("SELECT account_name FROM UC_Account WHERE account=?", kClerk), ClerkName());
        EXPECT_FALSE(std::filesystem::exists(install_.Root() + "Data/MainApp.db"));
        EXPECT_TRUE(install_.FilesHolding(server_->password).empty()) << "no log or temporary file holds the password";
        EXPECT_TRUE(std::filesystem::exists("/proc/" + std::to_string(pid_) + "/cmdline")) << "the program runs";
        EXPECT_EQ(CommandLinesHolding(server_->password), std::vector<std::string>{})
            << "no command line of the running program or any other process holds the password";
    }

    std::optional<testkit::MariaDBServer::Account> server_;
};

// 用户管理: the role first, then the operator of that role.
void AdminOnDisplayTest::AdminAddsTheRoleAndOBrien() {
    WidgetState s = OpenAdminEntry("用户管理", [](const WidgetState& st) {
        auto add = st.Widget("tbtOperAdd");
        return add && !add->rect.isEmpty() && st.Widget("vstOperator");
    });
    // The search panel is hidden: the list follows the tool bar at once,
    // with no empty band where the panel would lie.
    {
        const auto add = s.Widget("tbtOperAdd");
        const auto list = s.Widget("vstOperator");
        ASSERT_TRUE(add && list);
        EXPECT_GE(list->rect.top(), add->rect.bottom());
        EXPECT_LT(list->rect.top() - add->rect.bottom(), 16) << "an empty band lies between the tool bar and the list";
    }
    s = ClickUntil(s.Widget("tbRoleCfg"), "the role settings", [](const WidgetState& st) {
        return st.Widget("cbxPostName", "frmUserPost").has_value();
    });
    TypeInto("frmUserPost", "cbxPostName", Role());
    ClickUntil(Now().Widget("btnAdd", "frmUserPost"), "the role's add button",
               [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    Answer("成功");
    ClickUntil(Now().Widget("sbtn_Close", "frmUserPost"), "the role dialog's close button",
               [](const WidgetState& st) { return !st.Window("frmUserPost"); });

    ClickUntil(Now().Widget("tbtOperAdd"), "the add button", [](const WidgetState& st) {
        return st.Widget("edt_uesr", "frm_OperatorAddNew").has_value();
    });
    TypeInto("frm_OperatorAddNew", "edt_uesr", kClerk);
    TypeInto("frm_OperatorAddNew", "edt_xm", ClerkName());
    TypeInto("frm_OperatorAddNew", "edt_pwd", kClerkPassword, true);
    TypeInto("frm_OperatorAddNew", "edt_pwd2", kClerkPassword, true);
    // The role box: opened, the last role (the new one) taken.
    ClickOn(Now().Widget("cbb_js", "frm_OperatorAddNew"), "the role box");
    Await("the role box's list", [](const WidgetState& st) {
        return st.Find([](const shelltest::ProbeEntry& e) { return e.kind == 'R' && e.text == Role(); }).has_value();
    });
    ASSERT_TRUE(display_.Key("End"));
    ASSERT_TRUE(display_.Key("Return"));
    s = Await("the role chosen", [](const WidgetState& st) {
        auto box = st.Widget("cbb_js", "frm_OperatorAddNew");
        return box && box->text == Role();
    });
    ClickUntil(s.Widget("btnConfirm", "frm_OperatorAddNew"), "the confirm button",
               [](const WidgetState& st) { return !st.Window("frm_OperatorAddNew") || st.Window("QMessageBox"); });
    if (Now().Window("QMessageBox")) Answer("", "确定");
    s = Await("O'Brien in the list", [](const WidgetState& st) { return st.Row("vstOperator", ClerkName()).has_value(); });
    const auto row = s.Row("vstOperator", ClerkName());
    EXPECT_NE(row->text.find(kClerk), std::string::npos) << row->text;
    EXPECT_NE(row->text.find(Role()), std::string::npos) << "the row shows the role: " << row->text;
    const QImage operators = MainWindowPicture("admin_operator_page");
    ExpectDrawn(operators, row, "O'Brien's row", 20);
}

// 权限分配: the role chosen first fills the company list; the company ticked
// gives every function, 用户管理 and 权限分配 are taken away again, saved.
void AdminOnDisplayTest::AdminAssignsTheRolesPrivileges() {
    WidgetState s = ClickUntil(Now().Widget("tbtPrivAssign"), "the privilege assignment",
                               [](const WidgetState& st) { return st.Widget("cbxRoles").has_value(); });
    ChooseInBox("cbxRoles", Role());
    s = Await("the role chosen and the company listed", [](const WidgetState& st) {
        auto box = st.Widget("cbxRoles");
        auto list = st.Widget("vstCompList");
        return box && box->text == Role() && list && list->flag && st.Row("vstCompList", kClientCompany).has_value();
    });
    EXPECT_TRUE(RowTicked(s, "vstCompList", "", false)) << "a new role has no company yet";
    // The company's check box, at the left end of its row.
    {
        auto row = s.Row("vstCompList", kClientCompany);
        // Every function in sight ticked with the company.
        auto ticked = [](const WidgetState& st) {
            auto funcs = st.Widget("vstSysFuncs");
            int rows = 0, on = 0;
            for (const auto& e : st.Entries())
                if (e.kind == 'R' && e.cls == "vstSysFuncs") ++rows, on += e.flag;
            return funcs && funcs->flag && RowTicked(st, "vstCompList", "", true) && rows > 0 && on == rows;
        };
        // A click on the box, else the row's first cell made current and
        // the space bar.
        bool done = false;
        for (int attempt = 0; attempt < 3 && !done; ++attempt) {
            row = Settled(*row);
            ASSERT_TRUE(display_.Click(row->rect.left() + 10, row->rect.center().y()));
            done = shelltest::WaitForState(state_, ticked, 3000);
            if (done) break;
            FocusMainWindow();
            ASSERT_TRUE(display_.Key("space"));
            done = shelltest::WaitForState(state_, ticked, kShortWait);
        }
        ASSERT_TRUE(done) << "the company's check box\n" << testkit::ScratchDir::read(state_);
    }
    for (const char* taken : kTakenEntries) {
        auto untick = [taken](const WidgetState& st) { return RowTicked(st, "vstSysFuncs", taken, false); };
        bool done = false;
        for (int attempt = 0; attempt < 3 && !done; ++attempt) {
            auto row = RowInSight("vstSysFuncs", taken);
            ASSERT_TRUE(row) << taken << "\n" << testkit::ScratchDir::read(state_);
            // The box of a function's row: past the branch marks of the
            // tree's two levels.
            const auto at = Settled(*row).rect;
            ASSERT_TRUE(display_.Click(at.left() + 50, at.center().y()));
            done = shelltest::WaitForState(state_, untick, 5000);
            if (done) break;
            ClickOn(row, taken);
            FocusMainWindow();
            ASSERT_TRUE(display_.Key("space"));
            done = shelltest::WaitForState(state_, untick, kShortWait);
        }
        ASSERT_TRUE(done) << taken << " stays ticked\n" << testkit::ScratchDir::read(state_);
    }
    for (const char* kept : {"密码修改", "系统日志"}) {
        auto row = RowInSight("vstSysFuncs", kept);
        EXPECT_TRUE(row && row->flag) << kept << " stays ticked";
    }
    s = Now();
    const QImage privileges = MainWindowPicture("admin_privileges");
    ExpectDrawn(privileges, s.Widget("vstSysFuncs"), "the function tree", 100);
    ClickUntil(s.Widget("tBtnSave"), "the save button", [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
    Answer("权限信息成功");
}

// O'Brien, after a new start, sees in 系统管理 only what the role was given.
void AdminOnDisplayTest::OBrienSeesOnlyItsEntries() {
    LogInAs(kClerk, kClerkPassword);
    const std::set<std::string> shown = OpenAdminGroup();
    EXPECT_EQ(shown, (std::set<std::string>{"密码修改", "系统日志", "个人信息"}));
    const WidgetState s = Now();
    const QImage menu = MainWindowPicture("admin_clerk_menu");
    const auto entry = MenuEntry(s, "系统日志");
    ASSERT_TRUE(entry);
    ASSERT_FALSE(menu.isNull());
    // The entry's caption drawn over its face: pixels of another colour.
    const QColor face = menu.pixelColor(entry->rect.topLeft() + QPoint(1, 1));
    EXPECT_GT(shelltest::CountPixels(menu, entry->rect, [&face](const QColor& c) {
                  return std::abs(c.lightness() - face.lightness()) > 60;
              }),
              20)
        << "the entry 系统日志 shows its caption";
}

// The operators of the log viewer's rows in sight (its third column).
std::multiset<std::string> LogOperators(const WidgetState& st) {
    std::multiset<std::string> out;
    for (const auto& e : st.Entries())
        if (e.kind == 'R' && e.cls == "vstLog") {
            const auto columns = Columns(e.text);
            if (columns.size() > 2) out.insert(columns[2]);
        }
    return out;
}

// 系统日志, opened by O'Brien: today's lines of both operators (admin's
// operator added, O'Brien's login); the search panel's operator filter set
// to O'Brien's code leaves only O'Brien's lines.
void AdminOnDisplayTest::OBrienFiltersTheLogToItsOwnLines() {
    WidgetState s = OpenAdminEntry("系统日志", [](const WidgetState& st) {
        auto grid = st.Widget("vstLog");
        return grid && !grid->rect.isEmpty() && st.Widget("tbtnFind").has_value();
    });
    s = Await("today's lines of admin and O'Brien", [](const WidgetState& st) {
        const auto ops = LogOperators(st);
        return ops.count("admin") > 0 && ops.count(kClerk) > 0;
    });
    EXPECT_TRUE(s.Row("vstLog", "登录系统。")) << "a login leaves a line";
    s = ClickUntil(s.Widget("tbtnFind"), "查找...", [](const WidgetState& st) {
        auto field = st.Widget("cbxOperator");
        return field && !field->rect.isEmpty();
    });
    TypeInto("", "cbxOperator", kClerk);
    s = ClickUntil(Now().Widget("sBtnFind"), "查 找", [](const WidgetState& st) {
        const auto ops = LogOperators(st);
        auto label = st.Widget("lblOperator");
        return !ops.empty() && ops.count(kClerk) == ops.size() && label && label->text == kClerk;
    });
    const auto row = s.Row("vstLog", "登录系统。");
    ASSERT_TRUE(row) << "O'Brien's login line stays\n" << testkit::ScratchDir::read(state_);
    EXPECT_EQ(Columns(row->text).at(2), kClerk);
    const QImage viewer = MainWindowPicture("admin_log_viewer");
    ExpectDrawn(viewer, row, "O'Brien's login line", 20);
    ExpectDrawn(viewer, s.Widget("cbxOperator"), "the operator filter", 10);
}

TEST_F(AdminOnDisplayTest, AdminGivesOBrienARoleWithSomeFunctionsAndOBrienSeesOnlyThoseAfterANewStart) { Walk(); }

// A computer whose server cannot be reached at start: the question offers
// the database settings there (the password typed on this computer mends
// it) and, for a server that is gone, this computer's own database again.
TEST_F(AdminOnDisplayTest, AServerThatCannotBeReachedAtStartIsMendedThereOrLeftForThisComputersDatabase) {
    std::string why;
    testkit::MariaDBServer* server = testkit::MariaDBServer::Shared(why);
    if (!server && why.find("not installed") != std::string::npos) GTEST_SKIP() << why;
    ASSERT_TRUE(server) << why;
    ASSERT_TRUE(install_.MakeStores(kAdminPassword)) << install_.Log();
    testkit::MariaDBServer::Account account;
    ASSERT_TRUE(server->NewDatabase(account, why)) << why;
    UseServer(account, "not-the-password");
    if (HasFatalFailure()) return;
    auto asked = [](const WidgetState& st) {
        return st.WindowShows("QMessageBox", "数据库服务器连接失败") || st.WindowShows("QMessageBox", "改用本机数据库");
    };
    StartProgram();
    WidgetState s = Await("the question about the server", asked);
    ClickUntil(s.WidgetWithText("QMessageBox", "数据库参数设置"), "数据库参数设置",
               [](const WidgetState& st) { return st.Widget("edtpass", "frm_DBConfig").has_value(); });
    TypeInto("frm_DBConfig", "edtpass", account.password, true);
    ClickUntil(Now().Widget("BtnSave", "frm_DBConfig"), "确定",
               [](const WidgetState& st) { return st.WindowShows("QMessageBox", "数据库参数已保存"); });
    Answer("数据库参数已保存");
    Await("the login form on the server", [](const WidgetState& st) { return st.Widget("imgbtn_login", "frm_Login").has_value(); });
    EXPECT_NE(ServerText("SELECT CAST(COUNT(*) AS CHAR) FROM UC_Account WHERE account=?", "admin"), "0")
        << "the account store was made on the server";

    // The server gone: this computer's own database, as it was.
    ::kill(pid_, SIGKILL);
    shelltest::ShellInstall::Wait(pid_, 5000);
    pid_ = -1;
    std::filesystem::remove(state_);
    testkit::MariaDBServer::Account gone = account;
    gone.host = install_.Scratch() + "/no-server.sock";
    UseServer(gone);
    if (HasFatalFailure()) return;
    StartProgram();
    s = Await("the question about the server", asked);
    ClickUntil(s.WidgetWithText("QMessageBox", "改用本机数据库"), "改用本机数据库",
               [](const WidgetState& st) { return st.Widget("imgbtn_login", "frm_Login").has_value(); });
    EXPECT_TRUE(std::filesystem::exists(install_.Root() + "Data/MainApp.db")) << "this computer's own database is open";
}

// A start while the office's server is silent (its process held, as a
// pulled cable leaves it), the server reached as host and port: the
// question names it so with the cause in Chinese and offers "重试"; the
// server back, "重试" goes on to the login on the server's data. There
// "数据库参数设置" takes the CA certificate file (a path with spaces and
// capitals) and the time-out (a time-out that is no number refused), and
// shows both again when opened anew. At the next start, the server silent
// again and then back, the settings dialog confirmed unchanged goes on into
// the start.
TEST_F(AdminOnDisplayTest, AStartWhileTheServerIsSilentNamesItAndGoesOnByRetryOrTheUnchangedSettings) {
    testkit::MariaDBServer server;
    server.ListenOnLoopback();
    std::string why;
    if (!server.Start(why)) {
        if (why.find("not installed") != std::string::npos) GTEST_SKIP() << why;
        FAIL() << why;
    }
    testkit::MariaDBServer::Account account;
    ASSERT_TRUE(server.NewDatabase(account, why)) << why;
    UseServer(account);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(install_.MakeStores(kAdminPassword)) << install_.Log();
    const std::string agency = install_.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install_.SetAdminMainID(agency);
    AddCompany(agency);
    if (HasFatalFailure()) return;
    // Let go whatever happens, so that the server's folder goes with the test.
    struct Held {
        testkit::MariaDBServer& server;
        ~Held() { server.Thaw(); }
    } held{server};
    auto answering = [&server] {
        std::string ignored;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!server.AdminRun("SELECT 1", ignored) && std::chrono::steady_clock::now() < until) ::usleep(50 * 1000);
        return server.AdminRun("SELECT 1", ignored);
    };
    const std::string named = "数据库服务器[127.0.0.1:" + std::to_string(account.port) + "]没有回答";
    auto asked = [&named](const WidgetState& st) {
        return st.WindowShows("QMessageBox", named) && st.WidgetWithText("QMessageBox", "重试").has_value();
    };

    ASSERT_TRUE(server.Freeze(why)) << why;
    StartProgram();
    WidgetState s = Await("the question naming the server", asked);
    EXPECT_TRUE(s.WindowShows("QMessageBox", "连接中断或服务器停止响应")) << "the cause in Chinese";
    for (const char* button : {"数据库参数设置", "改用本机数据库", "退出"})
        EXPECT_TRUE(s.WidgetWithText("QMessageBox", button)) << button;
    Picture("db_start_question");
    server.Thaw();
    ASSERT_TRUE(answering());
    ClickUntil(Now().WidgetWithText("QMessageBox", "重试"), "重试",
               [](const WidgetState& st) { return st.Widget("imgbtn_login", "frm_Login").has_value(); });
    LogInAs("admin", kAdminPassword);
    EXPECT_FALSE(std::filesystem::exists(install_.Root() + "Data/MainApp.db")) << "no local file was taken";

    // 系统服务 › 数据库参数设置 with the new fields typed into.
    const std::string ca = install_.Scratch() + "/Office Certs/Server CA.pem";
    std::filesystem::create_directories(install_.Scratch() + "/Office Certs");
    std::ofstream(ca) << "-----BEGIN CERTIFICATE-----\n";
    auto entry = [](const char* text) {
        return [text](const WidgetState& st) {
            return st.Find([text](const shelltest::ProbeEntry& e) { return e.kind == 'A' && e.text == text; });
        };
    };
    auto openSettings = [&] {
        s = ClickUntil(Now().MenuButton("Sysbar", "ORVIX-MAINMENU"), "the system menu button",
                       [&](const WidgetState& st) { return entry("系统服务")(st).has_value(); });
        s = ClickUntil(entry("系统服务")(s), "the services entry",
                       [&](const WidgetState& st) { return entry("数据库参数设置")(st).has_value(); });
        return ClickUntil(entry("数据库参数设置")(s), "the database settings entry", [](const WidgetState& st) {
            auto box = st.Widget("edttimeout", "frm_DBConfig");
            return box && !box->rect.isEmpty();
        });
    };
    s = openSettings();
    EXPECT_EQ(s.Widget("edttimeout", "frm_DBConfig")->text, "5") << "the default shown";
    EXPECT_TRUE(s.Widget("btnca", "frm_DBConfig")) << "the certificate may be chosen";
    TypeInto("frm_DBConfig", "edtca", ca);
    TypeInto("frm_DBConfig", "edttimeout", "abc");
    ClickUntil(Now().Widget("BtnSave", "frm_DBConfig"), "确定",
               [](const WidgetState& st) { return st.WindowShows("QMessageBox", "超时时间“abc”不正确"); });
    Answer("1至300之间的整数秒");
    TypeInto("frm_DBConfig", "edttimeout", "12");
    ClickUntil(Now().Widget("BtnSave", "frm_DBConfig"), "确定",
               [](const WidgetState& st) { return st.WindowShows("QMessageBox", "数据库参数已保存"); });
    Answer("数据库参数已保存");
    Await("the dialog closed", [](const WidgetState& st) { return !st.Window("frm_DBConfig"); });
    s = openSettings();
    EXPECT_EQ(s.Widget("edtca", "frm_DBConfig")->text, ca);
    EXPECT_EQ(s.Widget("edttimeout", "frm_DBConfig")->text, "12");
    Picture("db_config_mysql");
    {
        std::string xml, reason;
        ASSERT_TRUE(ciphers::FileDecrypt(install_.Root() + "AppComs/Main/DB/MainDB.dbc", xml, reason)) << reason;
        EXPECT_NE(xml.find("<SSL_CA>" + ca + "</SSL_CA>"), std::string::npos) << "stored in DETAILS";
        EXPECT_NE(xml.find("<TIMEOUT>12</TIMEOUT>"), std::string::npos) << "stored in DETAILS";
    }
    ClickUntil(s.Widget("BtnClose", "frm_DBConfig"), "the dialog's close button",
               [](const WidgetState& st) { return !st.Window("frm_DBConfig"); });

    // The next start, the server silent again: named with the stored
    // time-out; back, the dialog confirmed unchanged lets the start go on.
    ::kill(pid_, SIGKILL);
    shelltest::ShellInstall::Wait(pid_, 5000);
    pid_ = -1;
    std::filesystem::remove(state_);
    ASSERT_TRUE(server.Freeze(why)) << why;
    StartProgram();
    s = Await("the question naming the server", asked);
    EXPECT_TRUE(s.WindowShows("QMessageBox", "等待上限12秒")) << "the stored time-out is the start's wait";
    server.Thaw();
    ASSERT_TRUE(answering());
    ClickUntil(s.WidgetWithText("QMessageBox", "数据库参数设置"), "数据库参数设置",
               [](const WidgetState& st) { return st.Widget("BtnSave", "frm_DBConfig").has_value(); });
    ClickUntil(Now().Widget("BtnSave", "frm_DBConfig"), "确定", [](const WidgetState& st) {
        return !st.Window("frm_DBConfig") && st.Widget("imgbtn_login", "frm_Login").has_value();
    });
    EXPECT_FALSE(Now().Window("QMessageBox")) << "no question again";
}

TEST_F(AdminOnDisplayTest, TheSameWalkWithThePortalDatabaseOnAMariaDBServer) {
    std::string why;
    testkit::MariaDBServer* server = testkit::MariaDBServer::Shared(why);
    if (!server && why.find("not installed") != std::string::npos) GTEST_SKIP() << why;
    ASSERT_TRUE(server) << why;
    testkit::MariaDBServer::Account account;
    ASSERT_TRUE(server->NewDatabase(account, why)) << why;
    UseServer(account);
    if (HasFatalFailure()) return;
    Walk();
}

}  // namespace
