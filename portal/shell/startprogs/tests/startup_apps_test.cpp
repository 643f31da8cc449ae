// The start-up programs: reading the configuration files, which entries run
// at which moment and in which frame, run-once records, the arguments a
// program receives (never a password, never through a shell), refusal of
// scripts and of programs outside the installation, the backup entry's
// preparation and the repair tool's parameter file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/ciphers/aes_string.h"
#include "contracts/portal/restore_params.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/startprogs/startup_apps.h"
#include "portal/shell/startprogs/tests/startprogs_test_env.h"

using harrowport::TAppExtInfo;
using harrowport::TStartupConfig;
using startprogs_test::ScratchRoot;

namespace {

namespace fs = std::filesystem;

// A stand-in program that writes its arguments, one a line, to
// "<itself>.args".
std::string MakeRecorder(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    // The arguments go to a temporary file that is then renamed, so whoever polls for ".args"
    // never finds it half written. Without arguments printf still prints one empty line, which
    // tells "ran with nothing" from "never ran".
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

// The arguments the recorder saw; waits up to 5 s for a program started
// without waiting. Empty (no element) when it never ran.
std::vector<std::string> SeenArgs(const std::string& recorder, int waitMs = 0) {
    // Without waitMs the file is looked for once, which suits programs the run has waited for and
    // programs that must not run. With 5000 it is polled every 20 ms, at most 250 times.
    const std::string file = recorder + ".args";
    for (int t = 0; t < waitMs && !fs::exists(file); t += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!fs::exists(file)) return {};
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Values are kept as the text to appear in the XML, so a test can write "0" as well as "false".
// Empty optional fields leave their element out and let the loader's default apply. Tests fill the
// fields by position, so their order matters.
struct Entry {
    std::string name, path, params, always = "", wait = "", moment = "", frame = "", tavrin = "";
};

// Nothing is escaped here: a text containing "<" or "&" has to be passed in already escaped.
std::string ConfigXml(const std::vector<Entry>& entries) {
    std::string xml = "<?xml version=\"1.0\"?><apps>";
    for (const auto& e : entries) {
        xml += "<app><appname>" + e.name + "</appname><entrypath>" + e.path + "</entrypath><runparams>" + e.params +
               "</runparams>";
        if (!e.always.empty()) xml += "<alwaysexc>" + e.always + "</alwaysexc>";
        if (!e.wait.empty()) xml += "<waitforsingle>" + e.wait + "</waitforsingle>";
        if (!e.moment.empty()) xml += "<exerunoccasion>" + e.moment + "</exerunoccasion>";
        if (!e.frame.empty()) xml += "<framecode>" + e.frame + "</framecode>";
        if (!e.tavrin.empty()) xml += "<runontavrin>" + e.tavrin + "</runontavrin>";
        xml += "</app>";
    }
    return xml + "</apps>";
}

// The folder must end in a slash because the names are simply appended. An existing file is
// overwritten, which lets one test switch to another configuration halfway.
void WriteConfig(const std::string& folder, const std::vector<Entry>& entries,
                 const std::string& name = "StartupConfig.xml") {
    fs::create_directories(folder + "Startup");
    std::ofstream(folder + "Startup/" + name) << ConfigXml(entries);
}

}  // namespace

// The portal state the runs read, restored afterwards.
class StartupAppsTest : public ::testing::Test {
protected:
    // root_ is a member and so is set up before this body runs: the installation root already
    // points at the scratch folder. With this sub-application list the runs read the "Startup"
    // folder of the root and that of "DKDJ/".
    StartupAppsTest() {
        orvix::SetFrameAppCode("A01");
        orvix::SetRealFrameCode("A01");
        basalt::GetMainFrameDataVO()->setStringParameter("DLCS_ALLSubAppPathLst", "\"\",DKDJ");
        // A password and a token are among the arguments on purpose, so the tests can check that
        // they are dropped while their neighbours are passed on.
        harrowport::SetShellArguments({"FrameCode=A01", "CZY_DM=001;PWD=secret;PwdCrypted=1", "Token=ABCDEF"});
    }
    // These settings are global to the process and would leak into the next test. root_ is
    // destroyed after this body, so the former installation root comes back last.
    ~StartupAppsTest() override {
        basalt::GetMainFrameDataVO()->delParameter("DLCS_ALLSubAppPathLst");
        basalt::GetMainFrameDataVO()->delParameter(portal::kRestoreParamName);
        harrowport::SetShellArguments({});
        orvix::SetFrameAppCode("A01");
        orvix::SetRealFrameCode("");
        harrowport::SetStartupSubAppDbSource({});
        harrowport::SetStartupAgencySource({});
    }
    std::string Root() const { return root_.root(); }
    ScratchRoot root_;
};

TEST(StartupConfigTest, EntriesTakeTheirValuesDefaultsAndDecodedTexts) {
    testkit::ScratchDir dir;
    const std::string folder = dir.str() + "/";
    fs::create_directories(folder + "Startup");
    // The root and its children carry arbitrary tag names to show that they do not matter. The
    // parser turns "&amp;lt;1&amp;gt;" into "&lt;1&gt;", and the second decoding makes "<1>" of
    // it.
    std::ofstream(folder + "Startup/StartupConfig.xml")
        << "<r><x><appname> Tool </appname><entrypath>%OrvixPath%Tool.EXE</entrypath>"
           "<runparams>a=&amp;lt;1&amp;gt; &amp;quot;q&amp;quot;</runparams><alwaysexc>0</alwaysexc>"
           "<waitforsingle>false</waitforsingle><exerunoccasion>11</exerunoccasion>"
           "<runontavrin>no</runontavrin><framecode>A02,A03</framecode></x>"
           "<y><appname>Doc</appname><entrypath>run.bat</entrypath><exerunoccasion>x</exerunoccasion></y></r>";
    WriteConfig(folder, {{"Common", "c.exe", ""}}, "StartupConfig_Common.xml");
    TStartupConfig config;
    std::string message;
    ASSERT_TRUE(config.LoadFolder(folder, message)) << message;
    // Two entries from the main file and one from the common file, appended in that order.
    ASSERT_EQ(config.Count(), 3);
    TAppExtInfo t = config.Item(0);
    EXPECT_EQ(t.name, "Tool");
    EXPECT_EQ(t.runParams, "a=<1> \"q\"");
    EXPECT_FALSE(t.alwaysExc);
    EXPECT_FALSE(t.waitForSingle);
    EXPECT_TRUE(t.isExe);
    EXPECT_EQ(t.runOccasion, 11);
    EXPECT_TRUE(t.runOnTavrin);  // an unreadable Boolean means true
    EXPECT_EQ(t.frameCode, "A02,A03");
    TAppExtInfo d = config.Item(1);
    EXPECT_FALSE(d.isExe);
    EXPECT_TRUE(d.alwaysExc && d.waitForSingle);
    EXPECT_EQ(d.runOccasion, 0);
    // The name is configured as "Common" and sought as "common": the lookup ignores case.
    EXPECT_TRUE(config.FindByName("common", d));
    EXPECT_EQ(d.entryPath, "c.exe");

    // Called twice on purpose: the second call finds the entry and adds nothing, so the count goes
    // from 3 to 4 and not to 5.
    config.AddDefaultBackupEntry();
    config.AddDefaultBackupEntry();
    ASSERT_EQ(config.Count(), 4);
    EXPECT_TRUE(config.FindByName("orvixdbbackup", d));
    EXPECT_EQ(d.runOccasion, 2);
    EXPECT_FALSE(d.waitForSingle || d.runOnTavrin);

    // Errors: a folder without its file, a file that is not XML.
    EXPECT_FALSE(config.LoadFolder(dir.str() + "/none/", message));
    EXPECT_EQ(message, "配置文件[" + dir.str() + "/none/Startup/StartupConfig.xml]不存在。");
    // Four entries were loaded before; the failed load has dropped them.
    EXPECT_EQ(config.Count(), 0);
    // Mismatched tags make the parse fail. The rest of the message is pugixml's own description,
    // so the check below compares just the beginning: rfind with position 0 can match nowhere
    // else.
    std::ofstream(folder + "bad.xml") << "<r><x></r>";
    EXPECT_FALSE(config.LoadFile(folder + "bad.xml", message));
    EXPECT_EQ(message.rfind("解析文件" + folder + "bad.xml出错：", 0), 0u) << message;
}

TEST_F(StartupAppsTest, DueProgramsRunWithArgumentsAndNoPassword) {
    const std::string sub = Root() + "DKDJ/";
    // The recorders have no extension while the configuration says "bin\\plain.exe", so the runs
    // work just when the backslash and ".exe" are mapped to the file on disk.
    const std::string plain = MakeRecorder(sub + "bin/plain"), other = MakeRecorder(sub + "bin/other"),
                      later = MakeRecorder(Root() + "later"), nowait = MakeRecorder(sub + "bin/nowait");
    WriteConfig(Root(), {{"Later", "%OrvixPath%later.exe", "", "", "", "1"}});
    // Relative paths are taken from the folder whose configuration names them, here "DKDJ/". None
    // of these entries names a moment, so they belong to moment 0, the start-up.
    WriteConfig(sub, {
                         {"Plain", "bin\\plain.exe", "\"a b\" ;touch %parentcmdparams%"},
                         {"Other", "bin\\other.exe", "", "", "", "", "A02,A03"},
                         {"NoWait", "bin\\nowait.exe", "x", "", "0"},
                     });
    // Plain waits by default, so it has finished when this call returns and its arguments can be
    // read without polling.
    harrowport::DoExcAppOnStartup(harrowport::kMomentStartup);
    // Arguments as argv: blanks kept by quotes, no shell sees ";touch"; the
    // shell's arguments follow without the password and the token.
    EXPECT_EQ(SeenArgs(plain),
              (std::vector<std::string>{"a b", ";touch", "FrameCode=A01", "CZY_DM=001;PwdCrypted=1"}));
    EXPECT_TRUE(SeenArgs(other).empty());  // not allowed in frame A01
    EXPECT_TRUE(SeenArgs(later).empty());  // another moment
    // Configured with "0" for waiting, so the call may return before the program has written its
    // file.
    EXPECT_EQ(SeenArgs(nowait, 5000), (std::vector<std::string>{"x"}));
    harrowport::DoExcAppOnStartup(harrowport::kMomentMainFormClose);
    // The single empty string is the blank line of a run without arguments; an empty list would
    // mean that it never ran.
    EXPECT_EQ(SeenArgs(later, 5000), (std::vector<std::string>{""}));

    // With frame code A02 the entry limited to A02,A03 runs.
    orvix::SetRealFrameCode("A02");
    // The file of the first run has to go, or the poll below would be satisfied by it at once.
    fs::remove(nowait + ".args");
    harrowport::DoExcAppOnStartup(harrowport::kMomentStartup);
    // Other has no arguments, so one blank line is the proof that it ran.
    EXPECT_EQ(SeenArgs(other).size(), 1u);
    // The program started on a worker has run before the folder goes.
    EXPECT_EQ(SeenArgs(nowait, 5000).size(), 1u);
}

TEST_F(StartupAppsTest, ARunOnceProgramIsRecordedOnlyOnceItStarted) {
    const std::string once = MakeRecorder(Root() + "once");
    // "0" and "false" both read as false and make the entry run once. The program of the second
    // entry does not exist.
    WriteConfig(Root(), {{"Once", "once.exe", "", "0"}, {"Missing", "missing.exe", "", "false"}});
    // Created before the record file is written, yet expected to show the new values: the reads
    // below must see what the run has put there since.
    winsys::IniFile record(Root() + "Startup/appexc.ini");
    harrowport::DoExcAppOnStartup(harrowport::kMomentStartup);
    EXPECT_EQ(SeenArgs(once).size(), 1u);
    EXPECT_EQ(record.ReadString("Once", "excTag", ""), "1");
    EXPECT_FALSE(record.SectionExists("Missing"));
    // The record is written for "Once" and asked for as "once": case does not matter here either.
    EXPECT_TRUE(harrowport::HasStartupRun(Root(), "once"));

    // With the old file removed, a new one could come just from a second run.
    fs::remove(once + ".args");
    harrowport::DoExcAppOnStartup(harrowport::kMomentStartup);
    EXPECT_TRUE(SeenArgs(once).empty());

    // A program that cannot be started is not recorded and is tried again.
    const std::string broken = Root() + "broken";
    // The file exists and is executable, but its interpreter does not exist. The start itself
    // therefore fails, which is a different case from the missing program above.
    std::ofstream(broken) << "#!/nonexistent/interpreter\n";
    ::chmod(broken.c_str(), 0755);
    WriteConfig(Root(), {{"Broken", "broken.exe", "", "0"}});
    harrowport::DoExcAppOnStartup(harrowport::kMomentStartup);
    EXPECT_FALSE(record.SectionExists("Broken"));
    // Both ways of starting, with and without waiting, report the failed start as -1, which is
    // what keeps it out of the record.
    EXPECT_EQ(harrowport::RunAndWait(broken, "", 1), -1);
    EXPECT_EQ(harrowport::StartDetached(portal::SetFuncParamsValue("", "FilePath", broken)), -1);
}

TEST_F(StartupAppsTest, ScriptsAndProgramsOutsideTheInstallationAreRefused) {
    // A second scratch folder that does not lie under the installation root.
    testkit::ScratchDir outsideDir;
    const std::string outside = MakeRecorder(outsideDir.str() + "/tool");
    const std::string script = MakeRecorder(Root() + "run.bat");
    // Each entry breaks one rule: the script lies inside the installation but is a ".bat", the
    // other is an ".exe" but lies outside. Both files are executable recorders, so a missing
    // ".args" file points to a refusal and not to a failed start.
    WriteConfig(Root(), {{"Script", "run.bat", ""}, {"Outside", outsideDir.str() + "/tool.exe", ""}});
    harrowport::DoExcAppOnStartup(harrowport::kMomentStartup);
    EXPECT_TRUE(SeenArgs(script).empty());
    EXPECT_TRUE(SeenArgs(outside).empty());

    // Unless the installation names that program.
    basalt::WriteIniValueStr(basalt::GetSysConfigFile(), "StartupPrograms", "AllowedOutside", outside);
    // The setting holds the path as it lies on disk, without the ".exe" of the entry, so the
    // comparison has to be made on the resolved path.
    harrowport::DoExcAppOnStartup(harrowport::kMomentStartup);
    EXPECT_EQ(SeenArgs(outside).size(), 1u);
    // The exception covers the named program alone; the script is still refused in the same run.
    EXPECT_TRUE(SeenArgs(script).empty());
}

TEST_F(StartupAppsTest, TheBackupEntryRunsAtCloseInFrameA01Only) {
    // The default entry asks for "Drovemere.exe" and the recorder is called "drovemere", so the
    // file must be found without regard to case and extension.
    const std::string tool = MakeRecorder(Root() + "drovemere");
    // An empty configuration will do, because the backup entry is added by AddDefaultBackupEntry
    // and not read from a file.
    WriteConfig(Root(), {});
    basalt::WriteIniValueStr(Root() + "AppComs/Main/AutoBackupConfig.ini", "autoBakup", "Enable", "1");
    // The two runs that must do nothing come first, each failing one condition: the close in frame
    // A02, then the start in frame A01. Had either started the tool, its file could spoil the last
    // check.
    orvix::SetFrameAppCode("A02");
    harrowport::DoExcAppOnStartup(harrowport::kMomentMainFormClose);
    EXPECT_TRUE(SeenArgs(tool).empty());
    orvix::SetFrameAppCode("A01");
    harrowport::DoExcAppOnStartup(harrowport::kMomentStartup);
    EXPECT_TRUE(SeenArgs(tool).empty());
    harrowport::DoExcAppOnStartup(harrowport::kMomentMainFormClose);
    // The entry does not wait for its program, so the file has to be polled for.
    EXPECT_EQ(SeenArgs(tool, 5000), (std::vector<std::string>{"CorvaneDBBackup"}));
    // The preparation leaves the path of the automatic backup's settings in OrvixDBBackup.ini,
    // where the tool can find it.
    EXPECT_EQ(winsys::IniFile(Root() + "OrvixDBBackup.ini").ReadString("AutoBakUP", "AutoBakUPFile", ""),
              Root() + "AppComs/Main/AutoBackupConfig.ini");
}

TEST_F(StartupAppsTest, ARestoreRequestPreparesTheBackupEntry) {
    // What one request kind must turn the default entry into; an empty section means that no INI
    // value is checked for it.
    struct Case {
        std::string kind, params, section, key, value;
        int moment;
    };
    // Kinds 2, 3 and 4 move the entry from moment 2 to moment 1, the close. Kind 1 gets its
    // parameters but stays at 2, and so does the unknown kind 9, whose parameters stay empty.
    const std::vector<Case> cases = {
        {"1", "CorvaneDBRestore", "", "", "", 2},
        {"2", "CorvaneDBRestoreOrvix20", "Restore", "OrvixPortal20DBPath", "/b/r.bak", 1},
        {"3", "CorvaneDBRestoreSpecial", "autoBakup", "RestoreFileName", "/b/r.bak", 1},
        {"4", "CorvaneDBBackupManual", "ManualBakup", "ManualBakUpFilePath", "/b/folder", 1},
        {"9", "", "", "", "", 2},
    };
    portal::TResotrParams request;
    request.RestoreFile = "/b/r.bak";
    request.BackupFolder = "/b/folder";
    request.Params = "p=1";
    // The parameter refers to this local object and is no copy: the loop changes Kind in place and
    // the preparation sees it. The object must therefore outlive each preparation.
    basalt::GetMainFrameDataVO()->setObjectParameter(portal::kRestoreParamName, &request);
    for (const auto& c : cases) {
        request.Kind = c.kind;
        // A fresh entry for each case, so the moment starts at 2 again and nothing is carried over
        // from the previous kind.
        TStartupConfig config;
        config.AddDefaultBackupEntry();
        TAppExtInfo info = config.Item(0);
        harrowport::PrepareDBBackupEntry(info);
        EXPECT_EQ(info.runParams, c.params) << c.kind;
        EXPECT_EQ(info.runOccasion, c.moment) << c.kind;
        if (!c.section.empty()) {
            // The cases share one INI file, but those that are checked use different sections, so
            // a value left by an earlier case cannot satisfy a later one.
            winsys::IniFile ini(Root() + "OrvixDBBackup.ini");
            EXPECT_EQ(ini.ReadString(c.section, c.key, ""), c.value) << c.kind;
            EXPECT_EQ(ini.ReadString(c.section, "OrvixPoratalPath30", ""), basalt::GetSubAppUserPath("01"));
        }
        // The default entry has this flag off; kind 2 is the one that switches it on.
        EXPECT_EQ(info.runOnTavrin, c.kind == "2") << c.kind;
    }
}

// A restore prepared at close is told at the next start when it was not
// made: the tool failed (its reason), or never ran; a made one is not told,
// and each is told once.
TEST_F(StartupAppsTest, ARestoreThatWasNotMadeIsToldOnceAtTheNextStart) {
    // One request serves all cases; its file name must reappear in the notice.
    portal::TResotrParams request;
    request.Kind = "3";
    request.RestoreFile = "/b/Backup_03_ALL_20260101000000.dat";
    basalt::GetMainFrameDataVO()->setObjectParameter(portal::kRestoreParamName, &request);
    struct Case {
        const char* status;  // what the tool left; nullptr: it did not run
        const char* reason;
        const char* told;    // part of the notice; nullptr: none
    } cases[] = {
        {nullptr, "", "数据管理工具没有运行"},
        {"failed", "数据恢复失败，现有数据保持不变：备份文件中的[DKDJ.db]与清单不符", "备份文件中的[DKDJ.db]与清单不符"},
        {"done", "", nullptr},
    };
    for (const auto& c : cases) {
        TStartupConfig config;
        config.AddDefaultBackupEntry();
        TAppExtInfo info = config.Item(0);
        // The preparation itself records the restore as pending, so each round starts with a new
        // record to be told about.
        harrowport::PrepareDBBackupEntry(info);
        // Plays the part of the tool by writing its outcome over the pending record. With a null
        // status nothing is written, as when the tool never ran.
        if (c.status) {
            winsys::IniFile ini(Root() + "OrvixDBBackup.ini");
            ini.WriteString("RestoreResult", "Status", c.status);
            ini.WriteString("RestoreResult", "ResultMsg", c.reason);
        }
        const std::string notice = harrowport::TakeUnfinishedRestoreNotice();
        if (c.told) {
            EXPECT_NE(notice.find("上次关闭软件时的数据恢复没有完成"), std::string::npos) << notice;
            // Just the file name is sought, so the test does not depend on whether the notice
            // shows the folder.
            EXPECT_NE(notice.find("Backup_03_ALL_20260101000000.dat"), std::string::npos) << notice;
            EXPECT_NE(notice.find(c.told), std::string::npos) << notice;
        } else {
            EXPECT_EQ(notice, "");
        }
        // The first call has used up the record, so asking again gives nothing, whichever outcome
        // was stored.
        EXPECT_EQ(harrowport::TakeUnfinishedRestoreNotice(), "") << "told once";
    }
    // Removed while the request still exists, because the parameter refers to this local object.
    basalt::GetMainFrameDataVO()->delParameter(portal::kRestoreParamName);
}

// A restore run is told which of the installation's database files it
// replaces: those the chosen backup holds, whatever the backup's kind.
TEST_F(StartupAppsTest, ARestoreRunListsTheInstallationsDatabasesTheBackupHolds) {
    const std::string portalDb = root_.dir().write("Data/MainApp.db", "portal");
    const std::string subDb = root_.dir().write("DKDJ/Data/DKDJ.db", "withholding");
    // The registry is global to the process; paths registered by another test would add databases
    // to the expected lists.
    basalt::ClearADOConNamePaths();
    basalt::SubAppInfo main;
    main.appCode = "02";
    basalt::SetMainFrameInfo(std::move(main));
    // The main frame and the sub-application each register one SQLite file. The registered paths
    // are what DBFiles must list, while the archives hold bare file names.
    basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户", "SQLITE3", portalDb, ""}});
    basalt::SubAppInfo sub;
    sub.appCode = "57";
    basalt::RegisterSubAppInfo(std::move(sub));
    basalt::RegisterADOConNamePath("57", {{"DKDJMainCon", "代扣", "SQLITE3", subDb, ""}});
    // An archive of the portal's database alone, and one of both.
    auto archive = [this](const std::string& name, const std::vector<std::string>& entries) {
        // Each entry's content is simply its own name: the test is about which names an archive
        // holds, not about real databases.
        const std::string path = Root() + name;
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr);
        for (const std::string& e : entries) {
            // With the last argument 0 libzip neither copies nor frees the bytes. They are read in
            // zip_close, so the entries have to stay alive until then.
            zip_source_t* src = zip_source_buffer(z, e.data(), e.size(), 0);
            zip_file_add(z, e.c_str(), src, ZIP_FL_OVERWRITE);
        }
        EXPECT_EQ(zip_close(z), 0);
        return path;
    };
    // The first archive holds one database and gives one path. The second holds both and gives the
    // two paths joined by "|", while "manifest.json" matches no database and is left out. The
    // third names the sub-application's file alone.
    struct Case {
        std::string kind, section, file, files;
    } cases[] = {
        {"2", "Restore", archive("Backup_02_MainAppCon_20260101120000.bak", {"MainApp.db"}), portalDb},
        {"3", "autoBakup", archive("Backup_ALL_ALLDBFILE_20260101120000.dat", {"MainApp.db", "DKDJ.db", "manifest.json"}),
         portalDb + "|" + subDb},
        {"3", "autoBakup", archive("Backup_57_ALL_20260101120000.dat", {"DKDJ.db", "manifest.json"}), subDb},
    };
    portal::TResotrParams request;
    basalt::GetMainFrameDataVO()->setObjectParameter(portal::kRestoreParamName, &request);
    for (const auto& c : cases) {
        request.Kind = c.kind;
        request.RestoreFile = c.file;
        TStartupConfig config;
        config.AddDefaultBackupEntry();
        TAppExtInfo info = config.Item(0);
        harrowport::PrepareDBBackupEntry(info);
        // The last two cases write to the same section: the third expects one path where the
        // second left two, so the old value must be replaced and not extended.
        EXPECT_EQ(winsys::IniFile(Root() + "OrvixDBBackup.ini").ReadString(c.section, "DBFiles", ""), c.files) << c.file;
    }
    // The fixture's destructor does not touch these registrations, so they are undone here.
    basalt::ClearADOConNamePaths();
    basalt::ClearSubAppInfos();
    basalt::SetMainFrameInfo(std::nullopt);
}

TEST_F(StartupAppsTest, TheRepairParameterFileIsPrivateAndCarriesNoPassword) {
    // The operator code comes from the user information and not from the shell's arguments, and
    // has to turn up in CmdParam all the same.
    basalt::GetUserInfoVO()->setStringParameter("CZY_DM", "007");
    harrowport::SetShellArguments({"FrameCode=A01", "PWD=secret"});
    harrowport::SetStartupSubAppDbSource([] {
        return std::vector<harrowport::TStartupSubAppDb>{{"01", "C:\\App\\DKDJ\\", "C:\\U\\", "DB.dbc"},
                                                         {"02", "C:\\App\\X\\", "C:\\U2\\", ""}};
    });
    const std::string program = Root() + "Repair/RepaireSqliteDB.exe";
    fs::create_directories(Root() + "Repair");
    // The parameter file already exists with a section of its own and an old database list. The
    // first has to survive the rewrite, the second must be replaced.
    basalt::WriteIniValueStr(Root() + "Repair/RepaireSqliteDB_Param.ini", "Own", "k", "kept");
    basalt::WriteIniValueStr(Root() + "Repair/RepaireSqliteDB_Param.ini", "dbcList", "old", "gone");
    basalt::WriteIniValueStr(Root() + "cookie.ini", "QYXX", "QYSBH", "91440000X");
    ASSERT_TRUE(harrowport::WriteRepairParamFile(program));
    const std::string file = Root() + "Repair/RepaireSqliteDB_Param.ini";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type; 0600 lets the owner read and
    // write and gives group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    winsys::IniFile ini(file);
    EXPECT_EQ(ini.ReadString("Own", "k", ""), "kept");
    // ReadSection gives the key names. The one expected is the sub-application's folder joined
    // with its database name, and the "old" key is gone.
    EXPECT_EQ(ini.ReadSection("dbcList"), (std::vector<std::string>{"C:\\App\\DKDJ\\DB.dbc"}));
    EXPECT_EQ(ini.ReadString("SubApp", "C:\\App\\DKDJ\\DB.dbc", ""), "01");
    EXPECT_EQ(ini.ReadString("OrvixPortal", "Nsrsbh", ""), "91440000X");
    EXPECT_EQ(ini.ReadString("OrvixPortal", "Path", ""), Root());
    std::string cmd = ini.ReadString("OrvixPortal", "CmdParam", "");
    // CmdParam is stored encrypted, so it is decrypted to see its content: the remaining argument
    // and the operator code, separated by a blank, and no password.
    EXPECT_EQ(ciphers::DecryptString(cmd, "mk52rq9;", true, ciphers::kb128), "FrameCode=A01 CZY_DM=007");
    // Looks for the password in the raw file, which covers the plain values; the check above
    // covers the encrypted one.
    EXPECT_EQ(testkit::ScratchDir::read(file).find("secret"), std::string::npos);

    // The key is a setting of the installation.
    basalt::WriteIniValueStr(Root() + "AppComs/Main/Crypt.ini", "Keys", "LaunchTokenKey", "other-key");
    // Written again after the key setting has changed: the same command text must now decrypt with
    // the configured key.
    ASSERT_TRUE(harrowport::WriteRepairParamFile(program));
    cmd = winsys::IniFile(file).ReadString("OrvixPortal", "CmdParam", "");
    EXPECT_EQ(ciphers::DecryptString(cmd, "other-key", true, ciphers::kb128), "FrameCode=A01 CZY_DM=007");
    // The user information is global and the fixture's destructor does not clear it.
    basalt::GetUserInfoVO()->delParameter("CZY_DM");
}

TEST_F(StartupAppsTest, TheTransferToolLearnsTheAgencysCompanyCountAndTheIndividualAgentsMobile) {
    // Records the flag of each query, so a test sees how often the source was asked as well as
    // with what.
    std::vector<bool> asked;
    // The lambda holds a reference to a local vector, so it must not be called after this test; it
    // is replaced further down and the destructor clears the source as well.
    harrowport::SetStartupAgencySource([&asked](bool personal, harrowport::TStartupAgency& agency) {
        asked.push_back(personal);
        agency = {personal ? "13800000000" : "", personal ? 2 : 17};
        return true;
    });
    const std::string program = Root() + "Fenrow/FENROWTransfer.exe";
    const std::string file = Root() + "Fenrow/FENROWTransferCfg.ini";
    fs::create_directories(Root() + "Fenrow");
    // The edition is global and not restored by the fixture, hence the explicit reset at the end
    // of the test.
    const std::string oldEdition = basalt::GetAppVerTypeCode();
    // Edition 10 does not ask the source and reports 1 company. Edition 50 asks with the personal
    // flag and gets 2 and a mobile number; edition 100 asks without it and gets 17.
    const struct {
        const char* edition;
        std::vector<bool> asked;
        const char* agencyType;
        const char* mobile;
        int count;
    } cases[] = {
        {"10", {}, "0", "", 1},
        {"50", {true}, "1", "13800000000", 2},
        {"100", {false}, "2", "", 17},
    };
    for (const auto& c : cases) {
        // The file is reset to a bare section in each round, so a value left by the previous
        // edition cannot pass for a new one.
        std::ofstream(file) << "[Environment]\n";
        asked.clear();
        basalt::SetAppVerTypeCode(c.edition);
        ASSERT_TRUE(harrowport::WriteFenrowTransferCfg(program)) << c.edition;
        winsys::IniFile ini(file);
        EXPECT_EQ(asked, c.asked) << c.edition;
        EXPECT_EQ(ini.ReadString("Environment", "AgencyType", ""), c.agencyType) << c.edition;
        EXPECT_EQ(ini.ReadString("Environment", "Mobile", ""), c.mobile) << c.edition;
        EXPECT_EQ(ini.ReadString("Environment", "CompanyCount", ""), std::to_string(c.count)) << c.edition;
    }
    // Without a company service the count is 0.
    harrowport::SetStartupAgencySource({});
    basalt::SetAppVerTypeCode("100");
    // The file still holds the 17 of the last round, so the 0 must really have been written.
    ASSERT_TRUE(harrowport::WriteFenrowTransferCfg(program));
    EXPECT_EQ(winsys::IniFile(file).ReadString("Environment", "CompanyCount", ""), "0");
    basalt::SetAppVerTypeCode(oldEdition);
}

TEST(StartupAppsPathsTest, EntryPathsAndParentParameters) {
    // This test does without the fixture, so it sets up its own root and has to clear the shell
    // arguments itself at the end.
    ScratchRoot root;
    struct Case {
        std::string entry, expected;
    };
    // A relative entry is appended to the folder with its backslash kept. "%orvixpath%" is
    // recognised in lower case too, and a path with a drive letter stays as it is.
    const std::vector<Case> cases = {
        {"bin\\a.exe", "/f/bin\\a.exe"},
        {"%orvixpath%a.exe", root.root() + "a.exe"},
        {"D:\\x\\a.exe", "D:\\x\\a.exe"},
        {"%SysCorvanePath%a.exe", winsys::SystemDrive() + "\\Corvane\\a.exe"},
    };
    for (const auto& c : cases) EXPECT_EQ(harrowport::ExpandEntryPath("/f/", c.entry), c.expected) << c.entry;

    // The first argument loses just its token part and keeps "user=a"; the two password arguments
    // vanish altogether. An argument with a blank is quoted, and each one is followed by a blank.
    harrowport::SetShellArguments({"Token=T;user=a", "a b", "password=x", "PWD=1"});
    EXPECT_EQ(harrowport::ParentCmdParams(), "user=a \"a b\" ");
    // The blank that ends the inserted text stays, and is what separates "y" from the last
    // argument.
    EXPECT_EQ(harrowport::ExpandParentCmdParams("x %PARENTCMDPARAMS%y"), "x user=a \"a b\" y");
    harrowport::SetShellArguments({});
}
