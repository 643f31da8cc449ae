// The backup window's checks without its controls: which backup files a
// restore accepts, the time a file name carries, the request left for the
// shut-down, and the manual backup run by the data-management tool.
#include "portal/modules/settings/restore_request.h"

#include <cstdlib>
#include <filesystem>

#include "contracts/values/data_vo.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/ini_file.h"
#include "portal/common/param_list.h"
#include "portal/modules/settings/db_backup.h"
#include "portal/modules/settings/tests/settings_test_env.h"

namespace {

using keelhub::RestoreChoice;

// The table runs three kinds of choice against file names: the whole system, sub-application 03
// with its first or second connection, and the portal 02. None of the files is created here, so
// the verdict rests on the path text and the choice.
TEST(RestoreFileTest, AcceptedFilesFollowTheChosenSystemAndConnection) {
    RestoreChoice all{"ALL", "02", "", 1, {}};
    // connIndex counts from 1 into the connection names at the end: 1 stands for VADIZMainCon and
    // 2 for VADIZ_TJMainCon. sub03tj below is the same choice moved to the second connection.
    RestoreChoice sub03{"03", "02", "/d/VADIZ.db", 1, {"VADIZMainCon", "VADIZ_TJMainCon"}};
    RestoreChoice sub03tj = sub03;
    sub03tj.connIndex = 2;
    RestoreChoice portal{"02", "02", "", 1, {"MainAppCon"}};
    struct Case {
        const RestoreChoice* choice;
        const char* file;
        bool accepted;
    };
    // The whole-system choice takes ALL_ALLDBFILE names with .dat or .bak and refuses a
    // sub-application's file. For 03, the .dat may say ALL, while a .bak must name the selected
    // connection, so VADIZ_TJMainCon passes with connIndex 2 and fails with 1.
    // VADIZ_03_old-copy.dat passes without the Backup_ prefix or a time, but not as .bak. The
    // portal takes its connection's .bak and refuses the same name as .dat.
    const Case cases[] = {
        {&all, "/b/Backup_ALL_ALLDBFILE_20260101120000.dat", true},
        {&all, "/b/Backup_ALL_ALLDBFILE_20260101120000.bak", true},
        {&all, "/b/Backup_03_ALL_20260101120000.dat", false},
        {&sub03, "/b/Backup_03_ALL_20260101120000.dat", true},
        {&sub03, "/b/Backup_03_VADIZMainCon_99999999999999.bak", true},
        {&sub03, "/b/Backup_03_VADIZ_TJMainCon_99999999999999.bak", false},
        {&sub03tj, "/b/Backup_03_VADIZ_TJMainCon_99999999999999.bak", true},
        {&sub03, "/b/Backup_04_VADIZMainCon_99999999999999.bak", false},
        {&sub03, "/b/VADIZ_03_old-copy.dat", true},
        {&sub03, "/b/VADIZ_03_old-copy.bak", false},
        {&portal, "/b/Backup_02_MainAppCon_20200101000000.bak", true},
        {&portal, "/b/Backup_02_MainAppCon_20200101000000.dat", false},
        {&sub03, "/b/Backup_02_MainAppCon_20200101000000.bak", false},
    };
    for (const auto& c : cases) EXPECT_EQ(keelhub::AcceptRestoreFile(*c.choice, c.file), c.accepted) << c.file;
}

TEST(RestoreFileTest, BackupTimeOfAFileName) {
    struct Case {
        const char* name;
        const char* time;
    };
    // The fourteen digits after the last underscore must form a real date: 20240229080000 gives
    // 2024-02-29 08:00:00, but 2023 had no 29 February. The all-nines stamp, a name without an
    // underscore, one without an extension and one with ten digits give the placeholder " ——",
    // leading space included.
    const Case cases[] = {
        {"Backup_03_ALL_20260131235959.dat", "2026-01-31 23:59:59"},
        {"/x/Backup_ALL_ALLDBFILE_20240229080000.bak", "2024-02-29 08:00:00"},
        {"Backup_ALL_ALLDBFILE_20230229080000.bak", " ——"},
        {"Backup_02_MainAppCon_99999999999999.bak", " ——"},
        {"nounderscore.dat", " ——"},
        {"Backup_03_ALL_20260131235959", " ——"},
        {"Backup_03_ALL_2026013123.dat", " ——"},
    };
    for (const auto& c : cases) EXPECT_EQ(keelhub::BackupTimeOfFile(c.name), c.time) << c.name;
}

TEST(RestoreFileTest, TheLatestRequestIsLeftInTheMainFramesBag) {
    // For the portal's .bak the system code and connection name are joined into ConnectName,
    // giving 02_MainAppCon, and the request is of Kind 2. AppCode reads 01, not the 02 of the file
    // name.
    keelhub::StoreRestoreRequest(keelhub::MakeRestoreRequest("/b/Backup_02_MainAppCon_20200101000000.bak"));
    auto* r = basalt::GetMainFrameDataVO()->getObjectAs<keelhub::TResotrParams>(keelhub::kRestoreParamName);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Kind, "2");
    EXPECT_EQ(portal::GetParamListValue(r->Params, "ConnectName"), "02_MainAppCon");
    EXPECT_EQ(portal::GetParamListValue(r->Params, "AppCode"), "01");

    // Stored without deleting the first request, so this one has to take its place under the same
    // parameter name. The pointer is fetched again, because the earlier one belongs to the request
    // that was replaced.
    keelhub::StoreRestoreRequest(keelhub::MakeRestoreRequest("/b/Backup_03_ALL_20260101120000.dat"));
    r = basalt::GetMainFrameDataVO()->getObjectAs<keelhub::TResotrParams>(keelhub::kRestoreParamName);
    ASSERT_NE(r, nullptr);
    // A backup of system 03 gives Kind 3 and needs no connection parameters, so Params is empty.
    EXPECT_EQ(r->Kind, "3");
    EXPECT_EQ(r->RestoreFile, "/b/Backup_03_ALL_20260101120000.dat");
    EXPECT_EQ(r->Params, "");
    // The main frame's bag outlives the test. A request left in it would be found by later tests
    // in the same process that expect none.
    basalt::GetMainFrameDataVO()->delParameter(keelhub::kRestoreParamName);
}

class RestoreKeysTest : public settingstest::SettingsEnv {
protected:
    // Packs an archive into the scratch folder and returns its path. Each entry pairs the name
    // inside the archive with the path of the file to put there.
    std::string Zip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        return settingstest::BackupZip(dir_.file(name), entries);
    }
    // Makes a database under the given key and returns its path, ready to be the second half of an
    // entry for Zip.
    std::string Db(const std::string& name, const std::string& key) {
        return settingstest::KeyedDb(dir_.file(name), key);
    }
};

// A backup restores only when its database opens with a key this
// installation holds for it; another installation's backup is refused
// before anything is replaced.
TEST_F(RestoreKeysTest, BackupsAreJudgedByTheKeysTheInstallationHolds) {
    const std::string live = OpenPortalDb("MainApp.db");
    basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户数据库", "SQLITE3", live, settingstest::kPortalKey}});
    ASSERT_EQ(PortalFileKey().size(), 32u);
    std::string msg;
    const std::string folder = dir_.file("bk");
    winsys::ForceDirectories(folder);
    // The first case uses a real exit backup of the live database, not one packed by hand, so the
    // check is tried against what the program itself writes. It must be Written, or the case would
    // point at a missing file.
    ASSERT_EQ(keelhub::BackupSubAppDBFile("02", folder, msg), keelhub::BackupOutcome::Written) << msg;
    const std::string exitBackup = folder + "/" + keelhub::ExitBackupFileName("02", "MainAppCon");

    // The two accepted kinds of key are the one the exit backup carries and the built-in one. The
    // last archive is under a foreign key too, yet passes: notes.db belongs to no configured
    // connection, so there is no key to judge it by.
    struct Case {
        const char* name;
        std::string backup;
        bool accepted;
    } cases[] = {
        {"this installation's exit backup", exitBackup, true},
        {"an older installation's backup under the built-in key",
         Zip("Backup_02_ALL_20250101000000.dat", {{"MainApp.db", Db("older.db", settingstest::kPortalKey)}}), true},
        {"another installation's backup",
         Zip("Backup_02_ALL_20260101000000.dat", {{"MainApp.db", Db("other.db", "AnotherInstallationsKey")}}), false},
        {"entries that are no configured database",
         Zip("Backup_02_ALL_20260202000000.dat", {{"notes.db", Db("notes.db", "AnotherInstallationsKey")}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The live database's bytes are taken before the check and compared after it, for accepted
        // and refused backups alike: checking must not change the database.
        const std::string before = testkit::ScratchDir::read(live);
        EXPECT_EQ(keelhub::CheckRestoreKeys("02", "02", c.backup, msg), c.accepted) << msg;
        // A refusal has to name the database at fault and say that this installation's key does
        // not open it, so that the user can tell a foreign backup from a damaged one.
        if (!c.accepted) {
            EXPECT_NE(msg.find("MainApp.db"), std::string::npos) << msg;
            EXPECT_NE(msg.find("本安装的密钥"), std::string::npos) << msg;
        }
        EXPECT_EQ(testkit::ScratchDir::read(live), before);
        // Temporary files of the check carry the prefix .corvane-tmp. and must be gone from the
        // Data folder when it returns, whatever the verdict.
        for (const auto& e : std::filesystem::directory_iterator(dir_.file("Data")))
            EXPECT_EQ(e.path().filename().string().rfind(".corvane-tmp.", 0), std::string::npos) << e.path();
    }
    // A file with an accepted extension that is not an archive is refused with a message, not
    // passed as having no database to check.
    EXPECT_FALSE(keelhub::CheckRestoreKeys("02", "02", dir_.write("junk.dat", "no zip"), msg));
    EXPECT_FALSE(msg.empty());
}

class ManualBackupTest : public settingstest::SettingsEnv {};

TEST_F(ManualBackupTest, TheToolRunsWithItsArgumentAndWritesTheArchive) {
    // The tool runs from the program folder: a link to the built one.
    std::string tool = testkit::DistDir() + "/drovemere";
    // Tested before linking, because a symbolic link to a missing file is created without an error
    // and the failure would only show later, when the tool is started.
    ASSERT_TRUE(winsys::FileExists(tool)) << tool;
    std::filesystem::create_symlink(tool, dir_.file("drovemere"));
    // Plain bytes are enough: the backup succeeds without the source being a real database.
    std::string db = dir_.write("Data/portal.db", "bytes of the portal");
    // The space in the folder name has to survive the way to the tool. The closing slash matters
    // as well, since folder and name are simply joined below.
    std::string folder = dir_.file("manual backups") + "/";
    winsys::ForceDirectories(folder);
    ::setenv("CORVANE_HOME", dir_.str().c_str(), 1);
    std::string msg;
    int pumps = 0;
    // The name carries the time, so it is made once and handed to the backup. A second call could
    // give another time, and the check for the written file would look in the wrong place.
    std::string name = keelhub::ManualBackupFileName("ALL", "ALLDBFILE");
    int rc = keelhub::RunManualBackup("ALL", "ALLDBFILE", folder, name, {db}, msg, [&] { ++pumps; });
    ::unsetenv("CORVANE_HOME");
    EXPECT_EQ(rc, 0) << msg;
    EXPECT_TRUE(winsys::FileExists(folder + name));
    EXPECT_EQ(name.rfind("Backup_ALL_ALLDBFILE_", 0), 0u);
    EXPECT_NE(keelhub::BackupTimeOfFile(name), " ——");
    // The choice is also left in the ini file, where system and connection stand as one value
    // joined by an underscore: ALL and ALLDBFILE become ALL_ALLDBFILE.
    winsys::IniFile ini(dir_.file("OrvixDBBackup.ini"));
    EXPECT_EQ(ini.ReadString("ManualBakup", "ManualBakUpParams", ""), "ALL_ALLDBFILE");
    EXPECT_EQ(ini.ReadString("ManualBakup", "ManualBakUpFilePath", ""), folder);
}

// The tool is told it runs from the device only on a fourth-generation one:
// off the device and on a fifth-generation one it is told it does not.
TEST_F(ManualBackupTest, TheToolIsToldOfTheDeviceOnlyOnTheFourthGeneration) {
    std::filesystem::create_symlink(testkit::DistDir() + "/drovemere", dir_.file("drovemere"));
    std::string db = dir_.write("Data/portal.db", "bytes of the portal");
    std::string folder = dir_.file("backups") + "/";
    winsys::ForceDirectories(folder);
    ::setenv("CORVANE_HOME", dir_.str().c_str(), 1);
    struct Case {
        int generation;
        const char* onDevice;
    } cases[] = {{0, "0"}, {4, "1"}, {5, "0"}};
    for (const Case& c : cases) {
        basalt::SetTavrinGeneration(c.generation);
        // Each round starts without the ini file, so the value read is the one written by this
        // run. The default <absent> keeps a missing key apart from a written 0.
        std::filesystem::remove(dir_.file("OrvixDBBackup.ini"));
        std::string msg;
        const std::string name = keelhub::ManualBackupFileName("ALL", "ALLDBFILE");
        EXPECT_EQ(keelhub::RunManualBackup("ALL", "ALLDBFILE", folder, name, {db}, msg), 0)
            << "generation " << c.generation << ": " << msg;
        EXPECT_EQ(winsys::IniFile(dir_.file("OrvixDBBackup.ini")).ReadString("ManualBakup", "IsOnTavrin", "<absent>"),
                  c.onDevice)
            << "generation " << c.generation;
    }
    ::unsetenv("CORVANE_HOME");
}

// A manual backup of one sub-application carries the name its restore
// takes; a failed one answers the tool's own reason.
TEST_F(ManualBackupTest, ASubApplicationsBackupIsTheFileItsRestoreTakesAndAFailureSaysWhy) {
    std::filesystem::create_symlink(testkit::DistDir() + "/drovemere", dir_.file("drovemere"));
    std::string db = dir_.write("Data/VADIZ.db", "bytes of the withholding");
    std::string folder = dir_.file("backups") + "/";
    winsys::ForceDirectories(folder);
    ::setenv("CORVANE_HOME", dir_.str().c_str(), 1);
    // The connection is given, but the name says ALL in its place: 03 with VADIZMainCon yields
    // Backup_03_ALL_ and the time.
    const std::string name = keelhub::ManualBackupFileName("03", "VADIZMainCon");
    EXPECT_EQ(name.rfind("Backup_03_ALL_", 0), 0u) << name;
    std::string msg;
    EXPECT_EQ(keelhub::RunManualBackup("03", "VADIZMainCon", folder, name, {db}, msg), 0) << msg;
    EXPECT_TRUE(winsys::FileExists(folder + name));
    // The name goes straight back into the restore's own check, so a change to how backups are
    // named that restores do not follow fails here.
    const keelhub::RestoreChoice choice{"03", "02", db, 1, {"VADIZMainCon"}};
    EXPECT_TRUE(keelhub::AcceptRestoreFile(choice, folder + name));

    // A plain file stands where the parent folder would be, so blocker/sub cannot exist. The call
    // returns 1, and msg must hold the reason about the missing backup folder.
    const std::string blocker = dir_.write("blocker", "a file");
    EXPECT_EQ(keelhub::RunManualBackup("03", "VADIZMainCon", blocker + "/sub", name, {db}, msg), 1);
    ::unsetenv("CORVANE_HOME");
    EXPECT_NE(msg.find("备份目录不存在"), std::string::npos) << msg;
}

}  // namespace
