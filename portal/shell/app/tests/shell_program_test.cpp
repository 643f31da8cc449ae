// The program run as a child process from a scratch copy of the
// installation folder: the updater's restart that ends at once, the full
// start-up with its step lines and module-library calls, the refused starts
// (frame code, runtime folder, installation) with their reason on standard
// error, in a message box and in the exit status, a second start, the server
// date check, the close-time backup, a damaged start-up definition, the
// application file of the core and the end of the framework debug log.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <zip.h>

#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "platform/sqldb/sqldb.h"
#include "platform/winsys/keystore.h"
#include "portal/shell/app/startup_steps.h"
#include "portal/shell/app/tests/shell_run.h"
#include "platform/ciphers/cfg_file.h"

namespace {

using shelltest::CallsInOrder;
using shelltest::ShellInstall;
namespace fs = std::filesystem;

// Lines of the full start-up, in the order written.
const std::vector<std::string> kStepLines = {
    "1 SystemInit_GlobalParam consume：", "    LoadAppContainerCfgInfo", "    doFirstDiffer",
    "1.0 LoadBaseAppContainerInfo consume：", "1.1 initNetTime consume：",
    "2 LoadBaseAppContainerInfo consume：", "2.1 CheckAppIsRun consume：", "2.3 ChangeDBC consume：",
    "7 DoExcAppOnStartup consume：", "8 ShowLorimer consume：", "9 CheckSystemInit consume：",
    "10 LoadAppContainerInfo consume：", "11 LoadSubAppInfo consume：", "12 InitSubModelParameter consume：",
    "13 LoadMainDBConnect consume：", "14.1 LoadMessagesProc consume：",
    "15.1 Application.CreateForm(Tfrm_MainFrame, frm_MainFrame)", "16 LoadLoginForm consume：",
    "18 InitGlobalUserInfo consume：", "19 FrameLoadSelectCompany consume：", "21 InitGlobalCompanyInfo consume：",
    "23 doSecondDiffer consume：", "30 InitMainFrame consume：", "31 ModuleWebReLoadProc consume：",
    "33 LoadDefaultAutoBakSetting consume：", "36 GetOrvixAccountImp.SYNCData consume：",
    "Harrowport.MessageLoop begin", "Harrowport.TerminateProcess"};

bool LinesInOrder(const std::string& log, const std::vector<std::string>& lines, std::string& missing) {
    size_t at = 0;
    for (const auto& line : lines) {
        size_t next = log.find(line, at);
        if (next == std::string::npos) {
            missing = line;
            return false;
        }
        at = next + line.size();
    }
    return true;
}

TEST(ShellProgramTest, UpdaterRestartEndsAtOnceWithoutALog) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"AutoRunWhenUpdated=0", "PwdCrypted=1"},
                                                 std::vector<std::string>{"FrameCode=A01;pwdcrypted=1;AUTORUNWHENUPDATED=0"}}) {
        ShellInstall install;
        auto r = install.Run(args, 0, {}, 20000);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(install.LogFiles().empty()) << install.LogFiles()[0];
        EXPECT_FALSE(fs::exists(install.RecordFile()));
    }
}

TEST(ShellProgramTest, FullStartLogsEveryStepAndCallsTheModuleLibraryInOrder) {
    ShellInstall install;
    // AutoRunWhenUpdated=0 alone is an ordinary start.
    auto r = install.Run({"FrameCode=A01", "AutoRunWhenUpdated=0"});
    ASSERT_FALSE(r.timedOut);
    const std::string log = install.Log();
    std::string missing;
    EXPECT_TRUE(LinesInOrder(log, kStepLines, missing)) << "missing: " << missing << "\n" << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("2\\.1 CheckAppIsRun consume：[0-9]+ms")));
    EXPECT_EQ(log.find("InitSystem:not end"), std::string::npos);

    const auto calls = install.Calls();
    EXPECT_TRUE(CallsInOrder(calls,
                             {"InitSubModelParameter", "UpdateOrvixData", "LoadLoginForm", "LoadInitProc",
                              "InitGlobalUserInfo", "LoadSelectCompanyForm", "InitGlobalCompanyInfo",
                              "SyncHZPersonAccount", "InitCurCompanyCryptType", "DBSavRestoreDefaultSetting"},
                             &missing))
        << "missing: " << missing;
    for (const auto& [name, params] : calls) {
        if (name == "LoadLoginForm") {
            EXPECT_EQ(params.rfind("pamCZY_DM=", 0), 0u) << params;
            EXPECT_NE(params.find(";CanAutoLogin=1;"), std::string::npos) << params;
        }
        if (name == "LoadSelectCompanyForm") {
            EXPECT_NE(params.find(";pamIsFirst=1"), std::string::npos) << params;
        }
        if (name == "InitGlobalCompanyInfo") {
            EXPECT_NE(params.find(";occasion=InitSystem"), std::string::npos) << params;
        }
    }
}

// Started from the portable device, the program knows it through both
// run-time libraries: the close backs the certificates up on the device
// (the runtime library's flag); started off the device, or with the device
// folder empty, it does not.
TEST(ShellProgramTest, StartedFromTheDeviceTheCloseTakesTheDevicesPath) {
    struct Case {
        const char* name;
        bool deviceIn;
        bool onDevice;
    } cases[] = {{"device in", true, true}, {"device folder without the device", false, false}};
    for (const Case& c : cases) {
        ShellInstall install;
        const std::string device = install.Scratch() + "/device/";
        fs::create_directories(c.deviceIn ? device + "Tavrin" : device);
        auto r = install.Run({"FrameCode=A01"}, 1500, {"CORVANE_TAVRIN_DIR=" + device});
        ASSERT_FALSE(r.timedOut) << c.name;
        const std::string log = install.Log();
        // The window's close runs to its end (a closed window ends the process with -1).
        EXPECT_NE(log.find("Harrowport.MessageLoop end"), std::string::npos) << c.name;
        ASSERT_NE(log.find("FormCloseQuery 3"), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(log.find("程序运行于Tavrin设备") != std::string::npos, c.onDevice) << c.name;
        EXPECT_EQ(log.find("TavrinAppCABack ret=") != std::string::npos, c.onDevice) << c.name;
        EXPECT_EQ(log.find("未运行TavrinAppCABack") == std::string::npos, c.onDevice) << c.name;
    }
}

TEST(ShellProgramTest, EveryStartSetsTheBrowserEmulationMakesTheTempFolderAndWritesTheProductInfo) {
    ShellInstall install;
    fs::remove_all(install.Root() + "Temp");
    auto r = install.Run({"FrameCode=A01"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_TRUE(fs::is_directory(install.Root() + "Temp"));
    // The program's own key store: no engine version is recorded there, so
    // the program gets the lowest emulation value.
    const char* old = std::getenv("CORVANE_REGISTRY_DIR");
    const std::string kept = old ? old : "";
    setenv("CORVANE_REGISTRY_DIR", (install.Scratch() + "/registry").c_str(), 1);
    const std::string key = "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\";
    const auto emulation =
        winsys::keystore::ReadInteger(winsys::Hive::LocalMachine, key + "FEATURE_BROWSER_EMULATION", "Harrowport");
    const auto sounds = winsys::keystore::ReadInteger(winsys::Hive::LocalMachine,
                                                      key + "FEATURE_DISABLE_NAVIGATION_SOUNDS", "Harrowport");
    if (old) setenv("CORVANE_REGISTRY_DIR", kept.c_str(), 1);
    else unsetenv("CORVANE_REGISTRY_DIR");
    EXPECT_EQ(emulation.value_or(0), 8000);
    EXPECT_EQ(sounds.value_or(0), 1);
    // The container's step leaves the portal's product code and inner
    // version in the cookie file.
    winsys::IniFile cookie(install.Root() + "cookie.ini");
    EXPECT_NE(cookie.ReadString("AppInfo", "PortalProductCode", ""), "");
    EXPECT_NE(cookie.ReadString("AppInfo", "gdsVer", ""), "");
}

// A refused start ends with status 1 and its reason on standard error and
// in the message box (the test's close delay dismisses the box).
void ExpectRefused(const ShellInstall& install, const shelltest::ChildResult& r, const std::string& reason) {
    EXPECT_FALSE(r.timedOut) << reason;
    EXPECT_EQ(r.exitCode, harrowport::kRefusedExitStatus) << reason;
    EXPECT_NE(install.Stderr().find("Harrowport: " + reason), std::string::npos)
        << "standard error: " << install.Stderr();
    EXPECT_NE(install.Log().find("InfoMsgBox:" + reason), std::string::npos) << install.Log();
    EXPECT_EQ(install.Log().find("Harrowport.MessageLoop begin"), std::string::npos) << install.Log();
}

TEST(ShellProgramTest, WrongOrMissingFrameCodeIsRefusedWithTheCleanUp) {
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {{{}, "启动参数FrameCode缺失（应为A01、A02或A03），程序不能启动。"},
                 {{"FrameCode=a01"}, "启动参数FrameCode[a01]无效（应为A01、A02或A03），程序不能启动。"}};
    for (const auto& c : cases) {
        ShellInstall install;
        for (const char* temp : {"OrvixPortalTemp/x", "KVPXTemp/y", "task_temp/z"}) install.SetIni(temp, "left over");
        auto r = install.Run(c.args, 1500, {}, 30000);
        ASSERT_FALSE(r.timedOut);
        ExpectRefused(install, r, c.reason);
        const std::string log = install.Log();
        std::string missing;
        EXPECT_TRUE(LinesInOrder(log,
                                 {"1 CmdLine:[", "Harrowport.ClearOrvixportalTempDir", "Harrowport.CloseAllDBConn",
                                  "Harrowport.AppInitFrame.InitSystem:not end", "Harrowport.AppInitFrame.FinallyApp",
                                  "Harrowport.TerminateProcess"},
                                 missing))
            << "missing: " << missing << "\n" << log;
        EXPECT_EQ(log.find("1 SystemInit_GlobalParam consume："), std::string::npos);
        for (const char* temp : {"OrvixPortalTemp", "KVPXTemp", "task_temp"})
            EXPECT_FALSE(fs::exists(install.Root() + temp)) << temp;
        EXPECT_TRUE(install.Calls().empty());
    }
}

// The first start has no close timer: it runs until the test ends it, so
// however slowly the second start comes up under load, the first is there to
// be found and its record is in the shared block (a normal end takes the
// record out). The second has a timer: one that missed the first reaches its
// own message loop and ends there, which the test sees.
TEST(ShellProgramTest, SecondStartBringsTheFirstForwardAndEnds) {
    ShellInstall install;
    pid_t first = install.Start({"FrameCode=A01"}, 0);
    ASSERT_TRUE(install.WaitForLog("Harrowport.MessageLoop begin", 120000)) << install.Log();

    auto second = install.Run({"FrameCode=A01"}, 1500, {}, 120000);
    EXPECT_FALSE(second.timedOut);
    EXPECT_EQ(second.exitCode, 0);
    const std::string debug = install.Log();
    const size_t loop = debug.find("Harrowport.MessageLoop begin");
    EXPECT_EQ(debug.find("Harrowport.MessageLoop begin", loop + 1), std::string::npos)
        << "the second start reached its own message loop:\n" << debug;
    // The first one still runs; only the second ended.
    EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0);

    const std::string general = install.Log("Corvane");
    EXPECT_NE(general.find("CheckAppIsRun Result:True"), std::string::npos) << general;
    EXPECT_NE(general.find("CheckAppIsRun: do Active otherOrvixportal."), std::string::npos);
    // The mutex is named after the frame code, the installation number and the inner version (1).
    EXPECT_TRUE(fs::exists(install.Runtime() + "/mutex-A01%7B3A415AA9-54F5-4333-91DB-82284E9B3194%7D1.exists"));
    EXPECT_TRUE(install.WaitForLog("Harrowport.BringToFront", 60000)) << install.Log();

    // The shared block of login records: 10,240 bytes, this user only, no password.
    // It is the block of the installation's runtime folder.
    const std::string block = [&] {
        shelltest::ScopedRuntimeFolder scoped(install.Runtime());
        return "/dev/shm" + winsys::SharedMemory::ObjectName(harrowport::ShareMemBlockName(harrowport::kOrvixShareMapName));
    }();
    EXPECT_EQ(block.rfind("/dev/shm/corvane-" + std::to_string(::getuid()) + "-ORVIXMAP-65579834-B9F8-4213-B932-6994069406F7-", 0), 0u)
        << block;
    struct stat st {};
    EXPECT_EQ(::stat(block.c_str(), &st), 0) << block;
    EXPECT_EQ(st.st_size, 10240);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string bytes = testkit::ScratchDir::read(block);
    bytes = bytes.substr(0, bytes.find('\0'));
    const size_t at = bytes.find(install.Root() + "_A01=");
    EXPECT_NE(at, std::string::npos) << bytes;
    if (at != std::string::npos) {
        const std::string record = bytes.substr(at, bytes.find(';', at) - at);
        EXPECT_NE(record.find("User&eq%"), std::string::npos) << record;
        EXPECT_NE(record.find("MainAppHandle_A01&eq%"), std::string::npos) << record;
    }
    EXPECT_EQ(bytes.find("Password"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("PWD"), std::string::npos) << bytes;

    ::kill(first, SIGKILL);
    ShellInstall::Wait(first, 10000);
}

// A run that was killed leaves its record in the shared block, which
// outlives it; a new session numbers its window handles afresh, so the old
// record may name this very start's own window. The start prunes it, runs,
// and takes its own record and login token out when it ends.
// The block is one per user, so a program started by another test at the
// same time may prune the killed run's record first: the record is checked
// while its run lives, and the start must not take it for a running copy
// whoever pruned it.
TEST(ShellProgramTest, RecordOfAKilledRunIsPrunedAndANormalEndLeavesNone) {
    ShellInstall install;
    auto record = [&] { return install.Record("A01"); };
    pid_t killed = install.Start({"FrameCode=A01"}, 0);
    ASSERT_TRUE(install.WaitForLog("Harrowport.MessageLoop begin", 30000)) << install.Log();
    ASSERT_NE(record(), "") << "the running program publishes its record";
    ::kill(killed, SIGKILL);
    ShellInstall::Wait(killed, 5000);
    fs::remove_all(install.Runtime());
    fs::create_directories(install.Runtime());
    fs::permissions(install.Runtime(), fs::perms::owner_all, fs::perm_options::replace);
    fs::remove_all(install.Root() + "Log");
    fs::create_directories(install.Root() + "Log");

    auto r = install.Run({"FrameCode=A01"});
    ASSERT_FALSE(r.timedOut);
    const std::string general = install.Log("Corvane");
    EXPECT_NE(general.find("CheckAppIsRun Result:False"), std::string::npos) << general;
    EXPECT_NE(install.Log().find("Harrowport.MessageLoop begin"), std::string::npos) << install.Log();
    EXPECT_EQ(record(), "") << "a normal end takes its record out";
    for (const auto& e : fs::directory_iterator(install.Runtime()))
        EXPECT_NE(e.path().filename().string().rfind("logintoken-", 0), 0u) << e.path();
}

// Without a private runtime folder of the user (the session folder and the
// home are open to others) the single-instance mutex cannot exist: the start
// stops with its message instead of running unprotected.
TEST(ShellProgramTest, WithoutAPrivateRuntimeFolderTheStartStopsWithItsMessage) {
    ShellInstall install;
    const std::string open = install.Scratch() + "/open";
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all, fs::perm_options::replace);
    auto r = install.Run({"FrameCode=A01"}, 1500,
                         {"CORVANE_RUNTIME_DIR=", "XDG_RUNTIME_DIR=" + open, "HOME=" + open}, 30000);
    ASSERT_FALSE(r.timedOut);
    const std::string log = install.Log();
    EXPECT_NE(log.find("InfoMsgBox:单实例保护无法建立"), std::string::npos) << log;
    EXPECT_EQ(r.exitCode, harrowport::kRefusedExitStatus);
    EXPECT_NE(install.Stderr().find("Harrowport: 单实例保护无法建立"), std::string::npos) << install.Stderr();
    EXPECT_EQ(log.find("2.1 CheckAppIsRun consume："), std::string::npos) << log;
    EXPECT_EQ(log.find("Harrowport.MessageLoop begin"), std::string::npos) << log;
    EXPECT_NE(log.find("Harrowport.TerminateProcess"), std::string::npos) << log;
    EXPECT_TRUE(install.Calls().empty()) << "nothing of the start after the check ran";
}

// What the installation or its machine does not allow stops the start with
// its reason, before the module library is asked for anything.
TEST(ShellProgramTest, AnInstallationThatMayNotStartIsRefusedWithItsReason) {
    const struct {
        const char* what;
        std::function<void(ShellInstall&)> prepare;
        std::vector<std::string> env;
        const char* reason;
    } cases[] = {
        {"an outside program beside the portal",
         [](ShellInstall& i) {
             i.SetIndividuation("checkServerTime=0\nCheck3rdExeCall=1\n3rdExeName=Tool.exe\n");
             // The text as the configuration keeps it (GBK).
             winsys::IniFile(i.Root() + "AppComs/Main/SysConfig.ini")
                 .WriteString("individuation", "3rdExeCallTips", "请先关闭辅助工具后再启动本软件。");
             i.SetIni("Tool.exe", "x");
         },
         {},
         "请先关闭辅助工具后再启动本软件。"},
        {"a system of another language",
         [](ShellInstall& i) { i.SetIndividuation("checkServerTime=0\n[SysConfig]\nCheckChineseEvi=1\n"); },
         {"LANG=en_US.UTF-8"},
         "对不起，本软件暂不支持非中文操作系统，请使用中文操作系统使用本软件！"},
        {"a removable drive under a disk installation", [](ShellInstall&) {}, {"CORVANE_USB_FOLDERS=@root"},
         "本软件安装为在本机磁盘上运行，不能从移动存储设备启动，请在本机磁盘上安装后再使用。"},
        {"no application file",
         [](ShellInstall& i) { fs::remove(i.Root() + "AppComs/Main/application.app"); },
         {},
         "[70017023]没有找到子系统的信息记录！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShellInstall install;
        c.prepare(install);
        std::vector<std::string> env;
        for (std::string e : c.env) {
            if (const size_t at = e.find("@root"); at != std::string::npos) e.replace(at, 5, install.Root());
            env.push_back(e);
        }
        auto r = install.Run({"FrameCode=A01"}, 1500, env, 60000);
        ExpectRefused(install, r, c.reason);
        EXPECT_TRUE(install.Calls().empty()) << "the module library was asked";
    }
}

// The time service asks the configured server and a public one at once and
// takes the first answer: every query goes to the test's server (through the
// portal's proxy), or a public answer with today's date could come first and
// the program would run on.
TEST(ShellProgramTest, DifferingServerDateEndsThroughTheNormalShutdown) {
    httplib::Server server;
    std::mutex askedLock;
    std::vector<std::string> asked;
    server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(askedLock);
            asked.push_back(req.target);
        }
        res.set_header("Date", "Tue, 15 Nov 1994 08:12:31 GMT");
        res.status = 200;
        return httplib::Server::HandlerResponse::Handled;
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    ShellInstall install;
    install.SetIni("AppComs/Main/OrvixCommon.ini",
                   "[SysCofig]\nTimeSvcURL=http://127.0.0.1:" + std::to_string(port) + "/\n");
    install.RoutePortalWebThrough(port);
    install.SetIndividuation("checkServerTime=1\n");
    auto r = install.Run({"FrameCode=A01"}, 30000, {}, 40000);
    server.stop();
    serving.join();

    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, harrowport::kRefusedExitStatus);
    EXPECT_NE(install.Stderr().find("Harrowport: 当前服务器时间为1994年11月15日，\n本机时间为"), std::string::npos)
        << install.Stderr();
    {
        std::lock_guard<std::mutex> lock(askedLock);
        std::string all;
        for (const auto& target : asked) all += target + "\n";
        EXPECT_NE(all.find("/ncsi.txt"), std::string::npos) << "the public time server was asked directly:\n" << all;
    }
    // Ended by the check, well before the test's own close.
    EXPECT_LT(r.seconds, 25.0);
    const std::string log = install.Log();
    EXPECT_NE(log.find("Recive SaveServerTime Event: Now:1994-11-15 16:12:31"), std::string::npos) << log;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[64];
    std::strftime(today, sizeof today, "%Y年%m月%d日", &local);
    EXPECT_NE(log.find(std::string("当前服务器时间为1994年11月15日，\r\n本机时间为") + today + "，请修改本机时间。"),
              std::string::npos)
        << log;
    std::string missing;
    EXPECT_TRUE(LinesInOrder(log,
                             {"Harrowport.RequestShutdown", "Harrowport.MainFormClose.CloseAllDBConn",
                              "Harrowport.MainFormClose.ClearOrvixportalTempDir", "Harrowport.AppInitFrame.FinallyApp",
                              "Harrowport.TerminateProcess"},
                             missing))
        << "missing: " << missing << "\n" << log;
}

std::vector<std::pair<std::string, std::string>> ZipEntries(const std::string& file) {
    std::vector<std::pair<std::string, std::string>> out;
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t s;
        zip_stat_index(z, i, 0, &s);
        std::string data(s.size, '\0');
        zip_file_t* f = zip_fopen_index(z, i, 0);
        if (f) {
            zip_fread(f, data.data(), data.size());
            zip_fclose(f);
        }
        out.push_back({s.name, data});
    }
    zip_discard(z);
    return out;
}

// The key of the portal database, as the installation's connection file gives it.
std::string PortalKey(const ShellInstall& install) {
    std::string xml, reason;
    EXPECT_TRUE(ciphers::FileDecrypt(install.Root() + "AppComs/Main/DB/MainDB.dbc", xml, reason)) << reason;
    size_t a = xml.find("<PASSWORD>"), b = xml.find("</PASSWORD>");
    return a == std::string::npos ? std::string() : xml.substr(a + 10, b - a - 10);
}

std::vector<std::string> Rows(sqldb::Database& db) {
    std::vector<std::string> rows;
    sqldb::Statement tables(db, "SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY name");
    while (tables.Step()) {
        rows.push_back(tables.Text(0) + ":" + tables.Text(1));
        sqldb::Statement all(db, "SELECT * FROM \"" + tables.Text(0) + "\"");
        while (all.Step()) {
            std::string row;
            for (int i = 0; i < all.ColumnCount(); ++i) row += (all.IsNull(i) ? "<null>" : all.Text(i)) + "|";
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST(ShellProgramTest, CloseWritesACheckedBackupOfThePortalDatabase) {
    ShellInstall install;
    install.SetIndividuation("checkServerTime=0\nUseAutoBackupLocalDB=1\n");
    install.SetIni("AppComs/Main/UserData/UserConfig.ini", "[DBBackup]\nAutoDBBackup=1\n");
    auto r = install.Run({"FrameCode=A01"});
    ASSERT_FALSE(r.timedOut);
    const std::string bak = install.DriveC() + "Corvane/Backup_02_MainAppCon_99999999999999.bak";
    ASSERT_TRUE(fs::exists(bak)) << install.Log();
    auto entries = ZipEntries(bak);
    ASSERT_EQ(entries.size(), 1u);

    // The backup restores under the key the installation holds.
    const std::string key = install.KeptKey("MainAppDBKey");
    ASSERT_FALSE(key.empty());
    const std::string copy = install.Scratch() + "/restored.db";
    {
        std::ofstream(copy, std::ios::binary) << entries[0].second;
    }
    sqldb::Database restored(copy, key, false);
    auto check = restored.Scalar("PRAGMA integrity_check");
    ASSERT_TRUE(check);
    EXPECT_EQ(std::get<std::string>(*check), "ok");
    // The backup is made early in the close; the log the close writes after
    // it (the company's synchronisation at the safe-exit signal) is all the
    // live database holds beyond it.
    sqldb::Database live(install.Root() + "Data/MainApp.db", key, false);
    auto withoutTheLog = [](std::vector<std::string> rows) {
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const std::string& row) {
                                      return row.find("TAsyncExecProcess.DoSyncCompanyToQoxCommon") != std::string::npos ||
                                             row.rfind("Orvix_LOG|", 0) == 0;
                                  }),
                   rows.end());
        return rows;
    };
    EXPECT_EQ(withoutTheLog(Rows(restored)), withoutTheLog(Rows(live)));
    EXPECT_TRUE(restored.TableExists("Orvix_PARAMS"));
}

bool OpensUnder(const std::string& file, const std::string& key) {
    try {
        sqldb::Database db(file, key, false);
        return true;
    } catch (const sqldb::Error&) {
        return false;
    }
}

// A first start keys the portal database with a key the installation keeps
// in a file only the user reads; another installation makes another key.
TEST(ShellProgramTest, FirstStartKeysThePortalDatabaseWithAKeyOfItsOwn) {
    ShellInstall first, second;
    for (ShellInstall* install : {&first, &second}) {
        auto r = install->Run({"FrameCode=A01"});
        ASSERT_FALSE(r.timedOut);
        ASSERT_NE(install->Log().find("13 LoadMainDBConnect consume："), std::string::npos) << install->Log();
    }
    const std::string shipped = PortalKey(first);
    ASSERT_FALSE(shipped.empty());
    const std::string key = first.KeptKey("MainAppDBKey"), otherKey = second.KeptKey("MainAppDBKey");
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(otherKey.size(), 32u);
    EXPECT_NE(key, shipped);
    EXPECT_NE(key, otherKey);
    EXPECT_TRUE(OpensUnder(first.Root() + "Data/MainApp.db", key));
    EXPECT_FALSE(OpensUnder(first.Root() + "Data/MainApp.db", shipped));
    struct stat st {};
    ASSERT_EQ(::stat((first.Root() + "AppComs/Main/Crypt.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// An older installation's portal database, under the shipped key, opens
// with its data and is moved to a key of the installation's own once.
TEST(ShellProgramTest, OlderPortalDatabaseUnderTheShippedKeyOpensAndIsRekeyedOnce) {
    ShellInstall install;
    const std::string db = install.Root() + "Data/MainApp.db", shipped = PortalKey(install);
    {
        sqldb::Database older(db, shipped, true);
        older.ExecScript("CREATE TABLE OLDMARK(V TEXT); INSERT INTO OLDMARK VALUES('from the older installation');");
    }
    std::string key;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "next start");
        auto r = install.Run({"FrameCode=A01"});
        ASSERT_FALSE(r.timedOut);
        if (start == 0) key = install.KeptKey("MainAppDBKey");
        ASSERT_EQ(key.size(), 32u);
        EXPECT_EQ(install.KeptKey("MainAppDBKey"), key);
        EXPECT_FALSE(OpensUnder(db, shipped));
        sqldb::Database now(db, key, false);
        EXPECT_EQ(std::get<std::string>(*now.Scalar("SELECT V FROM OLDMARK")), "from the older installation");
        EXPECT_TRUE(now.TableExists("Orvix_PARAMS")) << "the start went on with the database";
    }
    EXPECT_FALSE(fs::exists(db + ".rekey"));
}

// The framework debug log of a run with the switch DEBUG, beside the program.
std::string FrameworkLog(const ShellInstall& install, pid_t pid) {
    const std::string file = install.Root() + "Harrowport_" + std::to_string(pid) + ".log";
    std::error_code ec;
    return fs::exists(file, ec) ? testkit::ScratchDir::read(file) : std::string();
}

// With the switch DEBUG, a run that ended normally and one refused at its
// first step both end their framework debug log with the core's
// finalization and the closing line; the start had the core read the
// installation's application file.
TEST(ShellProgramTest, TheDebugLogEndsWithTheCoresFinalizationAndItsClosingLine) {
    const std::vector<std::string> finalization = {
        "Corvane_Application_HostInitializer.Finalize begin", "Free interface end.",
        "Dispose(MemoryManagerShared) begin.", "Dispose(CoreShared) begin.",
        "Corvane_Application_HostInitializer.Finalize end", "Dispose(MemoryManagerShared) begin.",
        "<<================================================>>"};
    for (const bool refused : {false, true}) {
        ShellInstall install;
        install.SetIni("ApplicationInitialize.xml",
                       "<ApplicationInitialize><Property name=\"Trace\" value=\"0\"/></ApplicationInitialize>");
        const pid_t pid = install.Start({refused ? "FrameCode=A04" : "FrameCode=A01", "-DEBUG"});
        ASSERT_GT(pid, 0);
        const auto r = ShellInstall::Wait(pid, 60000);
        ASSERT_FALSE(r.timedOut) << refused;
        const std::string log = FrameworkLog(install, pid);
        std::string missing;
        EXPECT_TRUE(LinesInOrder(log, {"Process begin;Name: Harrowport"}, missing)) << log;
        if (!refused)
            EXPECT_NE(log.find("Configuration.LoadFromFile: " + install.Root() + "ApplicationInitialize.xml"),
                      std::string::npos)
                << log;
        EXPECT_TRUE(LinesInOrder(log, finalization, missing)) << refused << " missing: " << missing << "\n" << log;
        const std::string closing = "]  <<================================================>>\r\n";
        EXPECT_TRUE(log.size() >= closing.size() && log.compare(log.size() - closing.size(), closing.size(), closing) == 0)
            << "the closing line is the last\n" << log;
        EXPECT_NE(install.Log().find("Harrowport.TerminateProcess"), std::string::npos);
    }
}

// An application file that is not well-formed stops the start with its
// name, through the refused start's clean-up.
TEST(ShellProgramTest, AnUnreadableApplicationFileStopsTheStartWithItsName) {
    ShellInstall install;
    install.SetIni("ApplicationInitialize.xml", "<ApplicationInitialize><Property name=\"x\">");
    auto r = install.Run({"FrameCode=A01"}, 1500, {}, 30000);
    ASSERT_FALSE(r.timedOut);
    const std::string log = install.Log();
    EXPECT_EQ(r.exitCode, harrowport::kRefusedExitStatus);
    EXPECT_NE(log.find("系统启动时出错：配置文件[" + install.Root() + "ApplicationInitialize.xml]无法读取"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Harrowport.MessageLoop begin"), std::string::npos);
    EXPECT_NE(log.find("Harrowport.AppInitFrame.InitSystem:not end"), std::string::npos);
}

// The start clears the installation's old log files in the background: a
// module's log of long ago goes, this month's log stays.
TEST(ShellProgramTest, TheStartClearsTheInstallationsOldLogs) {
    ShellInstall install;
    install.SetIni("Modules/Log/Keelhub_日志_202001.log", "old\n");
    const std::string old = install.Root() + "Modules/Log/Keelhub_日志_202001.log";
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    const pid_t pid = install.Start({"FrameCode=A01"}, 0);
    ASSERT_GT(pid, 0);
    const bool cleared = install.WaitForLog("ClearHistoryLog: 已清理1个旧日志文件", 60000, "Corvane");
    ::kill(pid, SIGKILL);
    ShellInstall::Wait(pid, 5000);
    EXPECT_TRUE(cleared) << install.Log("Corvane");
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(install.Log("Corvane").find("ClearHistoryLog err"), std::string::npos) << install.Log("Corvane");
    EXPECT_NE(install.Log().find("32 ClearHistoryLog consume："), std::string::npos);
}

TEST(ShellProgramTest, DamagedStartupDefinitionDoesNotStopTheStart) {
    // A definition whose check fails, and one whose deciphered text is no XML.
    for (int kind = 0; kind < 2; ++kind) {
        ShellInstall install;
        const std::string file = install.Root() + "AppComs/Main/SysInitPrcoess.app";
        std::string reason;
        if (kind == 0) {
            ASSERT_TRUE(ciphers::FileEncrypt(file, "<sysprcoess><node><id>X</id></node></sysprcoess>", reason));
            std::string bytes = testkit::ScratchDir::read(file);
            bytes[5] = bytes[5] == 'F' ? 'E' : 'F';
            install.SetIni("AppComs/Main/SysInitPrcoess.app", bytes);
        } else {
            ASSERT_TRUE(ciphers::FileEncrypt(file, "not <xml", reason));
        }
        auto r = install.Run({"FrameCode=A01"});
        ASSERT_FALSE(r.timedOut);
        const std::string log = install.Log();
        EXPECT_NE(log.find("Harrowport.MessageLoop begin"), std::string::npos) << kind << "\n" << log;
        bool asked = false;
        for (const auto& [name, params] : install.Calls())
            if (name == "GetSysProcess" && params.find("SysInitPrcoess.app") != std::string::npos) asked = true;
        EXPECT_TRUE(asked) << kind;
    }
}

}  // namespace
