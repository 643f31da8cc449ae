// An office's computers on one MariaDB server, used through the real program
// as its clerks use it: three installations, each its own folder with its
// own keys and connection file, whose portal database (and with it the
// account store) is the same database of the tests' private server. In the
// order an office works:
// - computer 1: admin passes the add-company guide (company X), adds the
//   role "Filing clerks" and the operator wang of it in 用户管理, and gives
//   the role company X in 权限分配;
// - computer 2 lists wang with his name and role; the same code typed there
//   for another person of another role is refused with a message and wang
//   keeps his role; computer 2 adds the operator li of the role "Auditors";
// - computer 3 adds company Y through 切换单位 › 增加企业 (offered once
//   the agency has two companies: a colleague's company W is put on the
//   server first): X's row and the privileges stored for it stay as they
//   were;
// - every computer lists the same operators with the same roles, and the
//   same companies (in the company X it entered, the others offered in
//   切换单位); wang logs in on computer 2;
// - the server stopped (its process held, as a pulled cable leaves it):
//   用户管理 on computer 1 names the server in a message within moments
//   while the window goes on.
// One program runs at a time, each at its login form from a start of its
// own. Skipped with a message where the server programs are not installed.
// CORVANE_KEEP_PICTURES keeps the user lists' pictures
// (office_users_computer<N>.png).
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/basalt/db.h"
#include "platform/basalt/db_mysql.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/passtext/stored_password.h"
#include "platform/testkit/mariadb_server.h"
#include "platform/winsys/paths.h"
#include "portal/shell/app/tests/program_on_display.h"

namespace officewalk {

using shelltest::kLongWait;
using shelltest::kShortWait;
using shelltest::WidgetState;

constexpr char kAdminPassword[] = "Admin#2026";
constexpr char kPassword[] = "Office#2026";
constexpr char kAgency[] = "91110108MA01B7WD7N";
constexpr char kCompanyX[] = "91110108MA01XXXX1A";
constexpr char kCompanyY[] = "91110108MA01YYYY2B";
constexpr char kCompanyW[] = "91110108MA01WWWW3C";
constexpr char kClerks[] = "Filing clerks";
constexpr char kAuditors[] = "Auditors";

// The columns of a list row as the probe joins them.
std::vector<std::string> Columns(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        out.push_back(text.substr(start, bar - start));
    out.push_back(text.substr(start));
    return out;
}

class OfficeOnDisplayTest : public shelltest::ProgramOnDisplay {
protected:
    void SetUp() override {
        ProgramOnDisplay::SetUp();
        if (HasFatalFailure()) return;
        std::string why;
        server_ = testkit::MariaDBServer::Shared(why);
        if (!server_ && why.find("not installed") != std::string::npos) GTEST_SKIP() << why;
        ASSERT_TRUE(server_) << why;
        ASSERT_TRUE(server_->NewDatabase(account_, why)) << why;
        machines_ = {&install_};
        for (auto& m : others_) {
            m = std::make_unique<shelltest::LoginInstall>();
            m->KeepShippedSysConfig();
            machines_.push_back(m.get());
        }
        for (shelltest::LoginInstall* m : machines_) {
            UseServer(*m);
            if (HasFatalFailure()) return;
        }
        // The first start makes the stores on the server; admin's password
        // is set there once for the office.
        ASSERT_TRUE(install_.MakeStores(kAdminPassword)) << install_.Log();
    }

    void TearDown() override {
        Resume();
        // The log of the computer the failure came on (the waits show the first one's).
        if (HasFailure() && computer_ > 1) {
            const std::string log = machines_.at(static_cast<size_t>(computer_ - 1))->Log();
            ADD_FAILURE() << "computer " << computer_ << "'s log:\n" << log.substr(log.size() > 12000 ? log.size() - 12000 : 0);
        }
        ProgramOnDisplay::TearDown();
    }


    // The computer's portal database on the server: its connection file's
    // entry "MainAppCon" made a "MYSQL" one, the password enciphered under
    // that installation's own key; the test's own statements on the account
    // store go to the server too.
    void UseServer(shelltest::LoginInstall& machine) {
        struct Root {
            std::string before = winsys::InstallRoot();
            explicit Root(const std::string& now) { winsys::SetInstallRoot(now); }
            ~Root() { winsys::SetInstallRoot(before); }
        } root(machine.Root());
        const std::string file = machine.Root() + "AppComs/Main/DB/MainDB.dbc";
        std::string xml, reason;
        ASSERT_TRUE(ciphers::FileDecrypt(file, xml, reason)) << reason;
        const size_t name = xml.find("<NAME>MainAppCon</NAME>");
        ASSERT_NE(name, std::string::npos) << xml;
        const size_t begin = xml.rfind("<DATABASE>", name), end = xml.find("</DATABASE>", name);
        ASSERT_TRUE(begin != std::string::npos && end != std::string::npos) << xml;
        const std::string old = xml.substr(begin, end - begin);
        const size_t at = old.find("<PASSWORD>"), to = old.find("</PASSWORD>");
        const std::string localKey = at == std::string::npos || to == std::string::npos ? std::string()
                                                                                         : old.substr(at + 10, to - at - 10);
        const std::string entry =
            "<DATABASE><DISPLAY>门户数据库</DISPLAY><NAME>MainAppCon</NAME><ENABLE>1</ENABLE><DBTYPE>MYSQL</DBTYPE>"
            "<LOCALDB>Data\\MainApp.db</LOCALDB><DETAILS><DATASOURCE>" + account_.host +
            "</DATASOURCE><PORT>3306</PORT><INITIAL_CATALOG>" + account_.database + "</INITIAL_CATALOG><USERID>" +
            account_.user + "</USERID><PASSWORD>" + passtext::EncodeStoredPassword(account_.password) +
            "</PASSWORD><LOCALKEY>" + localKey + "</LOCALKEY></DETAILS></DATABASE>";
        xml.replace(begin, end + std::string("</DATABASE>").size() - begin, entry);
        ASSERT_TRUE(ciphers::FileEncrypt(file, xml, reason)) << reason;
        machine.UseAccountServer([this](const std::string& sql, const std::vector<sqldb::Value>& values) {
            auto con = Server();
            if (!con) return std::string();
            if (sql.rfind("SELECT", 0) == 0) {
                auto q = con->CreateQuery();
                EXPECT_TRUE(q->Open(sql, values)) << q->LastError();
                return q->Eof() ? std::string() : q->Field(0)->AsString();
            }
            auto cmd = con->CreateCommand();
            EXPECT_TRUE(cmd->Execute(sql, values)) << sql << ": " << cmd->LastError();
            return std::string();
        });
    }
    std::shared_ptr<basalt::IDBConnection> Server() {
        std::string error;
        basalt::MySQLConParams p;
        p.host = account_.host;
        p.database = account_.database;
        p.user = account_.user;
        p.password = account_.password;
        EXPECT_TRUE(basalt::InitMySQLCon("OfficeWalkCheck", p, error)) << error;
        auto con = basalt::GetDBConnection("OfficeWalkCheck", error);
        EXPECT_TRUE(con) << error;
        return con;
    }
    // Every row the statement answers on the server, its columns joined by "|".
    std::vector<std::string> ServerRows(const std::string& sql, const std::vector<sqldb::Value>& values = {}) {
        std::vector<std::string> rows;
        auto con = Server();
        if (!con) return rows;
        auto q = con->CreateQuery();
        EXPECT_TRUE(q->Open(sql, values)) << sql << ": " << q->LastError();
        for (; !q->Eof(); q->Next()) {
            std::string row;
            for (int i = 0; i < q->FieldCount(); ++i) row += (i ? "|" : "") + q->Field(i)->AsString();
            rows.push_back(row);
        }
        return rows;
    }
    std::string ServerText(const std::string& sql, const std::vector<sqldb::Value>& values = {}) {
        const auto rows = ServerRows(sql, values);
        return rows.empty() ? std::string() : rows.front();
    }

    // The program of the computer (1, 2 or 3) started at its login form; the
    // one running before is ended.
    void StartOn(int computer) {
        Stop();
        shelltest::LoginInstall& m = *machines_.at(static_cast<size_t>(computer - 1));
        UseProbe(m.Scratch() + "/widgets.txt");
        std::filesystem::remove(state_);
        pid_ = m.Start({"FrameCode=A01"}, 0,
                       {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display_.Name(), "CORVANE_TEST_WIDGETS=" + state_,
                        "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu", "QTWEBENGINE_DISABLE_SANDBOX=1"});
        ASSERT_GT(pid_, 0);
        computer_ = computer;
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        shelltest::ShellInstall::Wait(pid_, 5000);
        pid_ = -1;
    }

    // The login form filled and sent; answers once the program goes past it.
    void LogIn(const std::string& code, const std::string& password) {
        FillTheLoginForm(code, password, " on computer " + std::to_string(computer_));
    }
    static bool MainWindowUp(const WidgetState& st) {
        return st.Window("frm_MainFrame") && st.MenuButton("Sysbar", "ORVIX-MAINMENU") &&
               MenuEntry(st, "系统管理").has_value();
    }
    // Past the login: the company chosen where the program asks for one.
    WidgetState MainWindow(const std::string& company = kCompanyX) {
        WidgetState s = Await("the main window or the company choice", [](const WidgetState& st) {
            return MainWindowUp(st) || st.Window("frm_CompanySelect");
        });
        if (!MainWindowUp(s)) {
            s = Await("the company listed in the choice",
                      [&company](const WidgetState& st) { return st.Row("vstCompList", company).has_value(); });
            ClickOn(s.Row("vstCompList", company), "the company " + company);
            ClickUntil(Now().Widget("sBtnConfirm", "frm_CompanySelect"), "the choice's confirm button",
                       [](const WidgetState& st) { return !st.Window("frm_CompanySelect"); });
        }
        return Await("the main window", MainWindowUp);
    }
    static std::optional<shelltest::ProbeEntry> MenuEntry(const WidgetState& st, const std::string& text) {
        return st.Find([&text](const shelltest::ProbeEntry& e) {
            return e.kind == 'M' && e.cls == "mnbrLeftMenu" && e.text == text;
        });
    }
    // 系统管理 › 用户管理 opened.
    WidgetState OpenUserManagement() {
        WidgetState s = Now();
        if (!MenuEntry(s, "用户管理") || MenuEntry(s, "用户管理")->rect.isEmpty())
            ClickUntil(MenuEntry(s, "系统管理"), "the group 系统管理", [](const WidgetState& st) {
                auto e = MenuEntry(st, "用户管理");
                return e && !e->rect.isEmpty();
            });
        return ClickUntil(MenuEntry(Now(), "用户管理"), "用户管理", [](const WidgetState& st) {
            auto add = st.Widget("tbtOperAdd");
            return add && !add->rect.isEmpty() && st.Widget("vstOperator");
        });
    }
    // code -> "name|role" of the operator list.
    static std::map<std::string, std::string> Operators(const WidgetState& st) {
        std::map<std::string, std::string> out;
        for (const auto& e : st.Entries())
            if (e.kind == 'R' && e.cls == "vstOperator") {
                const auto c = Columns(e.text);
                if (c.size() >= 3) out[c[0]] = c[1] + "|" + c[2];
            }
        return out;
    }
    // A message box holding the part, answered with its button; answers its text.
    std::string Answer(const std::string& part, const std::string& button = "确定") {
        const WidgetState s = Await("a message with " + part, [&](const WidgetState& st) {
            return st.Window("QMessageBox") && st.WindowShows("QMessageBox", part);
        });
        std::string text;
        for (const auto& e : s.Entries())
            if (e.kind == 'W' && e.window == "QMessageBox") text += e.text + "\n";
        ClickUntil(s.WidgetWithText("QMessageBox", button), "the message's " + button,
                   [](const WidgetState& st) { return !st.Window("QMessageBox"); });
        return text;
    }
    // The role added in the role settings of 用户管理.
    void AddRole(const std::string& role) {
        ClickUntil(Now().Widget("tbRoleCfg"), "the role settings",
                   [](const WidgetState& st) { return st.Widget("cbxPostName", "frmUserPost").has_value(); });
        TypeInto("frmUserPost", "cbxPostName", role);
        ClickUntil(Now().Widget("btnAdd", "frmUserPost"), "the role's add button",
                   [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
        Answer("成功");
        ClickUntil(Now().Widget("sbtn_Close", "frmUserPost"), "the role dialog's close button",
                   [](const WidgetState& st) { return !st.Window("frmUserPost"); });
    }
    // The add dialog of 用户管理 filled and confirmed; answers the text of
    // the message that came instead of the new row (empty when it was added).
    std::string AddOperator(const std::string& code, const std::string& name, const std::string& role) {
        ClickUntil(Now().Widget("tbtOperAdd"), "the add button",
                   [](const WidgetState& st) { return st.Widget("edt_uesr", "frm_OperatorAddNew").has_value(); });
        TypeInto("frm_OperatorAddNew", "edt_uesr", code);
        TypeInto("frm_OperatorAddNew", "edt_xm", name);
        TypeInto("frm_OperatorAddNew", "edt_pwd", kPassword, true);
        TypeInto("frm_OperatorAddNew", "edt_pwd2", kPassword, true);
        ChooseInBox("cbb_js", role);
        ClickUntil(Now().Widget("btnConfirm", "frm_OperatorAddNew"), "the confirm button",
                   [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
        if (Now().WindowShows("QMessageBox", "操作员已新增")) {
            Answer("操作员已新增");
            Await("the dialog closed", [](const WidgetState& st) { return !st.Window("frm_OperatorAddNew"); });
            return {};
        }
        const std::string said = Answer("");
        ClickUntil(Now().Widget("btn_cancle", "frm_OperatorAddNew"), "the dialog's cancel button",
                   [](const WidgetState& st) { return !st.Window("frm_OperatorAddNew"); });
        return said;
    }
    // The entry of a combo box chosen by the mouse in its opened list.
    void ChooseInBox(const std::string& box, const std::string& text) {
        auto listed = [&text](const WidgetState& st) {
            return st.Find([&text](const shelltest::ProbeEntry& e) { return e.kind == 'R' && e.text == text; });
        };
        WidgetState s = ClickUntil(Now().Widget(box), box, [&](const WidgetState& st) { return listed(st).has_value(); });
        ClickUntil(listed(s), text, [&](const WidgetState& st) {
            auto b = st.Widget(box);
            return b && b->text == text && !listed(st);
        });
    }
    // 权限分配 of 用户管理: the role given the company with every function.
    void GiveRoleTheCompany(const std::string& role, const std::string& company) {
        WidgetState s = ClickUntil(Now().Widget("tbtPrivAssign"), "the privilege assignment",
                                   [](const WidgetState& st) { return st.Widget("cbxRoles").has_value(); });
        ChooseInBox("cbxRoles", role);
        s = Await("the company listed for the role", [&](const WidgetState& st) {
            auto list = st.Widget("vstCompList");
            return list && list->flag && st.Row("vstCompList", company).has_value();
        });
        auto ticked = [&company](const WidgetState& st) {
            auto row = st.Row("vstCompList", company);
            return row && row->flag;
        };
        bool done = false;
        for (int attempt = 0; attempt < 3 && !done; ++attempt) {
            const auto seen = Now().Row("vstCompList", company);
            ASSERT_TRUE(seen) << testkit::ScratchDir::read(state_);
            const auto row = Settled(*seen);
            ASSERT_TRUE(display_.Click(row.rect.left() + 10, row.rect.center().y()));
            done = shelltest::WaitForState(state_, ticked, kShortWait);
        }
        ASSERT_TRUE(done) << "the company's check box\n" << testkit::ScratchDir::read(state_);
        ClickUntil(Now().Widget("tBtnSave"), "the save button",
                   [](const WidgetState& st) { return st.Window("QMessageBox").has_value(); });
        Answer("权限信息成功");
    }
    // The taxpayer number of the company the main window is in, where its
    // status line names it among the given ones.
    std::string CurrentCompany(const std::vector<std::string>& among) {
        auto line = Now().Widget("lbl_qymc_bottom", "frm_MainFrame");
        for (const std::string& c : among)
            if (line && line->text.find(c) != std::string::npos) return c;
        return {};
    }
    // 切换单位 opened; answers the taxpayer numbers it lists (the other
    // companies: the one the clerk is in is not offered).
    std::set<std::string> OpenCompanyChoice() {
        WidgetState s = ClickUntil(Now().MenuButton("NavigatorToolBar", "ORVIX-CHANGECOMPANY"), "切换单位",
                                   [](const WidgetState& st) { return st.Row("vstCompList", "").has_value(); });
        std::set<std::string> listed;
        for (const auto& e : s.Entries())
            if (e.kind == 'R' && e.cls == "vstCompList")
                for (const std::string& c : Columns(e.text))
                    if (c.size() == 18) listed.insert(c);
        return listed;
    }
    void CloseCompanyChoice() {
        auto close = Now().Widget("sbtn_Close", "frm_CompanySelect");
        ClickUntil(close, "the company choice's close button",
                   [](const WidgetState& st) { return !st.Window("frm_CompanySelect"); });
    }
    // The add-company guide from 增加企业 of the company choice.
    void AddCompanyThroughTheChoice(const std::string& nsrsbh) {
        ClickUntil(Now().Widget("btnAddCompany", "frm_CompanySelect"), "增加企业", [](const WidgetState& st) {
            return st.Widget("edtNsrsbh", "frm_UnitMain") || st.Widget("edtAgentCode", "frm_UnitMain");
        });
        if (Now().Widget("edtAgentCode", "frm_UnitMain") && !Now().Widget("edtNsrsbh", "frm_UnitMain")) {
            ClickUntil(Now().Widget("btnNext", "frm_UnitMain"), "the guide's next button",
                       [](const WidgetState& st) { return st.Widget("edtNsrsbh", "frm_UnitMain").has_value(); });
        }
        TypeInto("frm_UnitMain", "edtNsrsbh", nsrsbh);
        ClickUntil(Now().Widget("btnNext", "frm_UnitMain"), "the guide's next button", [](const WidgetState& st) {
            return st.Window("QMessageBox") || !st.Window("frm_UnitMain");
        });
        if (Now().WindowShows("QMessageBox", "继续添加企业")) AnswerMessage("继续添加企业", "否");
        // The choice announces the added company, as 单位管理's 新增 does.
        AnswerMessage("企业列表已刷新", "确定");
        Await("the company listed", [&nsrsbh](const WidgetState& st) {
            return !st.Window("frm_UnitMain") && st.Row("vstCompList", nsrsbh).has_value();
        });
    }
    // The picture of the main window alone, kept where pictures are kept.
    void KeepWindowPicture(const std::string& name) {
        const QImage shot = Picture(name);
        const auto win = Now().Window("frm_MainFrame");
        if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep && win && !shot.isNull())
            shot.copy(win->rect).save(QString::fromUtf8(keep) + "/" + QString::fromStdString(name) + "_window.png", "PNG");
    }

    // The server stops answering (its process stopped, as a pulled cable
    // leaves it) until Resume.
    void Silence() {
        std::string why;
        ASSERT_TRUE(server_->Freeze(why)) << why;
        silenced_ = true;
    }
    void Resume() {
        if (silenced_) server_->Thaw();
        silenced_ = false;
    }

    testkit::MariaDBServer* server_ = nullptr;
    bool silenced_ = false;
    testkit::MariaDBServer::Account account_;
    std::unique_ptr<shelltest::LoginInstall> others_[2];
    std::vector<shelltest::LoginInstall*> machines_;
    int computer_ = 0;
};

TEST_F(OfficeOnDisplayTest, ThreeComputersOnOneServerShareOperatorsRolesAndCompaniesAndNoneReplacesAnothersRows) {
    // Computer 1: the guide adds the agency and company X; the role and wang.
    StartOn(1);
    LogIn("admin", kAdminPassword);
    PassTheAddCompanyGuide(kAgency, "Lianhe Tax Agency", kCompanyX);
    MainWindow();
    OpenUserManagement();
    AddRole(kClerks);
    ASSERT_EQ(AddOperator("wang", "王五", kClerks), "");
    WidgetState s = Await("wang in the list", [](const WidgetState& st) { return st.Row("vstOperator", "王五").has_value(); });
    EXPECT_EQ(Operators(s)["wang"], std::string("王五|") + kClerks);
    GiveRoleTheCompany(kClerks, kCompanyX);
    const std::string clerksCode = ServerText("SELECT JS_DM FROM Orvix_ROLES WHERE JS_MC=?", {std::string(kClerks)});
    ASSERT_FALSE(clerksCode.empty());
    const std::string x = ServerText("SELECT CONCAT(QYID,'|',QYSBH,'|',QYMC) FROM Orvix_QYKZXX WHERE QYSBH=?", {std::string(kCompanyX)});
    ASSERT_FALSE(x.empty()) << "company X lies on the server";
    const std::vector<std::string> privileges =
        ServerRows("SELECT * FROM Orvix_ROLEPRMS WHERE JS_DM=? ORDER BY 1", {clerksCode});
    ASSERT_FALSE(privileges.empty()) << "the role's privileges lie on the server";

    // Computer 2 lists wang; the same code for another person is refused
    // and wang keeps his role; li of the role Auditors is added.
    StartOn(2);
    LogIn("admin", kAdminPassword);
    MainWindow();
    s = OpenUserManagement();
    s = Await("wang listed on computer 2", [](const WidgetState& st) { return st.Row("vstOperator", "王五").has_value(); });
    EXPECT_EQ(Operators(s)["wang"], std::string("王五|") + kClerks);
    AddRole(kAuditors);
    const std::string refused = AddOperator("wang", "李四", kAuditors);
    EXPECT_NE(refused.find("已被使用"), std::string::npos) << refused;
    EXPECT_EQ(ServerRows("SELECT JS_DM FROM Orvix_CZYROLE WHERE CZY_DM=?", {std::string("wang")}),
              std::vector<std::string>{clerksCode});
    ASSERT_EQ(AddOperator("li", "李四", kAuditors), "");
    s = Await("li and wang in the list", [](const WidgetState& st) {
        return st.Row("vstOperator", "李四").has_value() && st.Row("vstOperator", "王五").has_value();
    });
    EXPECT_EQ(Operators(s)["wang"], std::string("王五|") + kClerks);

    // A colleague's company W of the agency, added meanwhile: with two
    // companies the program offers the company choice, whose 增加企业 adds
    // one more. Computer 3 adds company Y there: X's row and its privileges
    // stay.
    const std::string agency = ServerText("SELECT CAST(g_id AS CHAR) FROM UC_COMPANY WHERE nsrsbh=?", {std::string(kAgency)});
    ASSERT_FALSE(agency.empty()) << "the guide's agency lies on the server";
    const std::string w = machines_[2]->AddAccountCompany(kCompanyW, "W Trading", "1101", agency);
    {
        auto con = Server();
        ASSERT_TRUE(con);
        auto cmd = con->CreateCommand();
        ASSERT_TRUE(cmd->Execute("INSERT INTO Orvix_QYKZXX(QYID,QYSBH,QYMC,XZQHDM) VALUES(?,?,?,?)",
                                 {std::stoll(w), std::string(kCompanyW), std::string("W Trading"), std::string("1101")}))
            << cmd->LastError();
    }
    StartOn(3);
    LogIn("admin", kAdminPassword);
    MainWindow();
    const std::set<std::string> before = OpenCompanyChoice();
    EXPECT_EQ(CurrentCompany({kCompanyX, kCompanyW}), kCompanyX);
    EXPECT_EQ(before, std::set<std::string>{kCompanyW}) << "computer 3 offers company W besides X";
    AddCompanyThroughTheChoice(kCompanyY);
    CloseCompanyChoice();
    EXPECT_EQ(ServerText("SELECT CONCAT(QYID,'|',QYSBH,'|',QYMC) FROM Orvix_QYKZXX WHERE QYSBH=?", {std::string(kCompanyX)}), x);
    EXPECT_EQ(ServerText("SELECT COUNT(*) FROM Orvix_QYKZXX WHERE QYSBH=?", {std::string(kCompanyY)}), "1");
    EXPECT_EQ(ServerRows("SELECT * FROM Orvix_ROLEPRMS WHERE JS_DM=? ORDER BY 1", {clerksCode}), privileges);

    // Every computer lists the same operators with their roles, and both
    // companies.
    const std::map<std::string, std::string> office = {{"wang", std::string("王五|") + kClerks},
                                                       {"li", std::string("李四|") + kAuditors}};
    for (int computer : {1, 2, 3}) {
        SCOPED_TRACE("computer " + std::to_string(computer));
        StartOn(computer);
        LogIn("admin", kAdminPassword);
        MainWindow();
        s = OpenUserManagement();
        s = Await("the office's operators", [](const WidgetState& st) {
            return st.Row("vstOperator", "王五").has_value() && st.Row("vstOperator", "李四").has_value();
        });
        std::map<std::string, std::string> listed = Operators(s);
        for (const auto& [code, row] : office) EXPECT_EQ(listed[code], row) << code;
        if (computer <= 2) KeepWindowPicture("office_users_computer" + std::to_string(computer));
        const std::set<std::string> companies = OpenCompanyChoice();
        EXPECT_EQ(CurrentCompany({kCompanyX, kCompanyW, kCompanyY}), kCompanyX);
        EXPECT_EQ(companies, (std::set<std::string>{kCompanyW, kCompanyY}));
        CloseCompanyChoice();
    }

    // wang, added on computer 1, logs in on computer 2.
    StartOn(2);
    LogIn("wang", kPassword);
    s = MainWindow();
    EXPECT_NE(s.Widget("lbl_qymc_bottom", "frm_MainFrame")->text.find(kCompanyX), std::string::npos);

    // The server stops answering while admin works on computer 1: 用户管理
    // comes with a message naming the server, and the window goes on
    // meanwhile (its widget probe, written by a timer of the window thread,
    // keeps being rewritten).
    StartOn(1);
    LogIn("admin", kAdminPassword);
    MainWindow();
    s = Now();
    if (!MenuEntry(s, "用户管理") || MenuEntry(s, "用户管理")->rect.isEmpty())
        s = ClickUntil(MenuEntry(s, "系统管理"), "the group 系统管理", [](const WidgetState& st) {
            auto e = MenuEntry(st, "用户管理");
            return e && !e->rect.isEmpty();
        });
    const auto entry = Settled(*MenuEntry(s, "用户管理"));
    Silence();
    ASSERT_TRUE(display_.Click(entry.rect.center().x(), entry.rect.center().y()));
    int writes = 0;
    std::filesystem::file_time_type last{};
    const auto start = std::chrono::steady_clock::now();
    bool told = false;
    while (!told && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        std::error_code ec;
        const auto now = std::filesystem::last_write_time(state_, ec);
        if (!ec && now != last) ++writes, last = now;
        told = Now().WindowShows("QMessageBox", "没有回答");
        ::usleep(50 * 1000);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(told) << "no message names the silent server\n" << testkit::ScratchDir::read(state_);
    EXPECT_TRUE(Now().WindowShows("QMessageBox", "取用户信息出错"));
    EXPECT_LT(seconds, 15.0) << "seconds until the message came";
    EXPECT_GT(writes, static_cast<int>(seconds * 5 / 3)) << "the window's probe was rewritten " << writes << " times in "
                                                       << seconds << " s";
    Resume();
    Answer("没有回答");
    Stop();
}

}  // namespace officewalk
