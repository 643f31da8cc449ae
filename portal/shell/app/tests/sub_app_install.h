// Test helper of the program tests that open the withholding
// sub-application: the portal's stores made by a first run, the operator and
// the company chosen at the login, and that company in the sub-application's
// database. Header-only.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/sqldb/sqldb.h"
#include "portal/shell/app/tests/shell_run.h"
#include "portal/shell/app/tests/widget_state.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace shelltest {

constexpr char kSubAppPassword[] = "Right#4711";
constexpr char kSubAppNsrsbh[] = "91110108MA01C4HN0X";
constexpr int kSubAppKjywrId = 7;
constexpr char kSubAppDjxh[] = "10111101000000000007";
// The sub-application's database as its configuration names it.
constexpr char kDkdjDb[] = "DKDJ/Data/DKDJ.db";
constexpr char kDkdjDbKey[] = "VADIZ-GRSDS-5713";

// What the sub-application's main view must show, checked where its widgets
// say they are: the caption "税款所属月份" and the six steps of the month
// inside the main window, each with its title, its coloured picture and
// dark letters. offset turns screen coordinates into the picture's.
// Answers what is wrong (empty when everything shows).
inline std::vector<std::string> MainViewFaults(const WidgetState& state, const QImage& shot, const QPoint& offset = {}) {
    std::vector<std::string> faults;
    if (shot.isNull()) return {"no picture"};
    auto window = state.Window("frm_MainFrame");
    if (!window) return {"no main window"};
    auto caption = state.Widget("lblSDYF", "frm_MainFrame");
    if (!caption || caption->text != "税款所属月份") faults.push_back("no caption 税款所属月份 of the month");
    const struct {
        const char* name;
        const char* title;
    } steps[] = {{"cellClerk", "人员信息采集"},   {"cellIncomeFill", "扣缴所得税报告表填写"}, {"cellSuffix", "附表填写"},
                 {"cellDeclare", "申报表报送"}, {"cellPayTax", "网上缴款"},                 {"cellIncomeQuery", "扣缴报告表查询"}};
    for (const auto& step : steps) {
        auto cell = state.Widget(step.name, "frm_MainFrame");
        if (!cell) {
            faults.push_back(std::string("no step ") + step.name);
            continue;
        }
        if (cell->text != step.title) faults.push_back(std::string(step.name) + " reads " + cell->text);
        if (!window->rect.contains(cell->rect)) faults.push_back(std::string(step.name) + " lies outside the window");
        const QRect r = cell->rect.translated(offset);
        if (CountPixels(shot, r, [](const QColor& c) { return c.saturation() > 120; }) <= 200)
            faults.push_back(std::string(step.name) + " shows no picture");
        if (CountPixels(shot, r, IsDark) <= 40) faults.push_back(std::string(step.name) + " shows no title");
    }
    return faults;
}

// The sub-application's communication file with its acceptance server
// entry on the fake tax server.
inline std::string CommunicationFile(const taxfake::FakeTaxServer& server) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><COMMUNICATIONCONFIG><COMMUNICATIONS><COMMUNICATION>"
           "<NAME>GRSDSFSJSCOMMUNICATION</NAME><SERVERS><SERVER><SERVERIP>" +
           server.Host() + "</SERVERIP><PORT>" + std::to_string(server.Port()) + "</PORT><SERVERACTION>" +
           server.Path() + "</SERVERACTION></SERVER></SERVERS><TIMEOUT>20</TIMEOUT></COMMUNICATION>"
                           "</COMMUNICATIONS></COMMUNICATIONCONFIG>";
}

// The sub-application's system configuration (DKDJ/SysConfig.dat, stored
// enciphered) with one value of [SysConfig] set, deciphered and enciphered
// again by the tool that makes the shipped one.
inline void SetSubAppSysConfig(const LoginInstall& install, const std::string& key, const std::string& value) {
    const std::string dat = install.Root() + "DKDJ/SysConfig.dat", plain = dat + ".ini";
    ASSERT_EQ(std::system((std::string(CODEDICT_DATGEN) + " decrypt '" + dat + "' '" + plain + "'").c_str()), 0);
    std::string text = testkit::ScratchDir::read(plain), out;
    bool set = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (line.rfind(key + "=", 0) == 0) {
            line = key + "=" + value;
            set = true;
        }
        out += line + "\n";
        start = end + 1;
    }
    if (!set) out += key + "=" + value + "\n";
    {
        std::ofstream f(plain, std::ios::binary | std::ios::trunc);
        f << out;
    }
    ASSERT_EQ(std::system((std::string(CODEDICT_DATGEN) + " encrypt '" + plain + "' '" + dat + "'").c_str()), 0);
    std::filesystem::remove(plain);
}

// The main view's guide as an installation keeps it once the clerk has
// finished it: every step of the shipped guide file marked in the history
// beside it. A fresh installation shows the guide over the first main view.
inline void MarkMainViewGuideSeen(const ShellInstall& install) {
    const std::string folder = install.Root() + "DKDJ/Guide/";
    const std::string xml = testkit::ScratchDir::read(folder + "myGuide.xml");
    std::smatch id;
    ASSERT_TRUE(std::regex_search(xml, id, std::regex("<Guide ID=\"([^\"]+)\""))) << "no guide shipped";
    std::string his = "[" + id[1].str() + "]\r\n";
    const std::regex step("<Step ID=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), step); it != std::sregex_iterator(); ++it)
        his += (*it)[1].str() + "=1\r\n";
    std::ofstream(folder + "myGuide.His", std::ios::binary | std::ios::trunc) << his;
}

// sbms: the company's declaration mode (1 network, 0 medium). remember: the
// login remembers admin and logs in by itself; otherwise the clerk types.
// region: the portal company's region. detailsToday: the company's assessed
// details were brought up to date today, so its login asks the tax
// authority nothing; otherwise they were last brought up to date yesterday.
inline void PrepareSubAppInstallation(LoginInstall& install, int sbms = 0, bool remember = true,
                                      const std::string& region = "1101", bool detailsToday = true) {
    install.AddSubApp();
    MarkMainViewGuideSeen(install);
    if (remember) install.RememberAdmin(kSubAppPassword);
    pid_t pid = install.Start({"FrameCode=A01"}, 0);
    ASSERT_TRUE(install.WaitForLog("Tfrm_Login.FormShow", 40000)) << install.Log();
    ::kill(pid, SIGKILL);
    ShellInstall::Wait(pid, 5000);
    install.SetAdminPassword(kSubAppPassword);
    const std::string agency = install.AddAgency("91110108MA01B7WD7N", "联合税务代理");
    install.AddCompany(kSubAppNsrsbh, FixtureCompanyName(), region, agency);

    std::filesystem::create_directories(std::filesystem::path(install.Root() + kDkdjDb).parent_path());
    sqldb::Database db(install.Root() + kDkdjDb, kDkdjDbKey);
    dkdj_schema::Apply(db);
    db.Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, NSRSBH, DJXH, SBMS, GXSJ, YXBZ) "
            "VALUES(?, ?, ?, ?, ?, ?, datetime('now', 'localtime', ?), 1)",
            {int64_t{kSubAppKjywrId}, kSubAppNsrsbh, FixtureCompanyName(), kSubAppNsrsbh, kSubAppDjxh,
             int64_t{sbms}, std::string(detailsToday ? "+0 days" : "-1 days")});
    db.Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, SBMS, YXBZ) VALUES(?, ?, ?, 1)",
            {int64_t{kSubAppKjywrId}, kSubAppNsrsbh, int64_t{sbms}});
    std::filesystem::remove_all(install.Root() + "Log");
    std::filesystem::create_directories(install.Root() + "Log");
}

}  // namespace shelltest
