// The data-management stand-in: archives with a manifest that a restore
// checks before anything is replaced, pruning of old backups, and the
// program run with its arguments as argv (paths with blanks included).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>

#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/process.h"
#include "tools/drovemere/backup_archive.h"
#include "tools/drovemere/drovemere_run.h"

namespace {

using drovemere::ManifestEntry;

// Replaces one entry of a zip with other bytes (a damaged or forged backup).
void Tamper(const std::string& archive, const std::string& name, const std::string& bytes) {
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), 0, &err);
    ASSERT_NE(z, nullptr);
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
}

class DrovemereTest : public ::testing::Test {
protected:
    testkit::ScratchDir dir_;
};

TEST_F(DrovemereTest, ArchiveRoundTripRestoresEveryFile) {
    std::string a = dir_.write("live/portal.db", std::string(70000, 'p'));
    std::string b = dir_.write("live/sub.db", "sub data");
    std::string archive = dir_.file("bk/Backup_ALL_ALLDBFILE_20260101000000.dat");
    std::filesystem::create_directories(dir_.file("bk"));
    std::string err;
    ASSERT_TRUE(drovemere::WriteBackupArchive({a, b}, archive, err)) << err;

    std::vector<ManifestEntry> entries;
    ASSERT_TRUE(drovemere::VerifyBackupArchive(archive, entries, err)) << err;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "portal.db");
    EXPECT_EQ(entries[0].size, 70000);
    EXPECT_EQ(entries[1].sha256.size(), 64u);

    dir_.write("live/portal.db", "changed");
    dir_.write("live/sub.db", "changed too");
    ASSERT_TRUE(drovemere::RestoreBackupArchive(archive, {{"portal.db", a}, {"sub.db", b}}, err)) << err;
    EXPECT_EQ(testkit::ScratchDir::read(a), std::string(70000, 'p'));
    EXPECT_EQ(testkit::ScratchDir::read(b), "sub data");
}

TEST_F(DrovemereTest, ABackupThatDoesNotMatchItsManifestReplacesNothing) {
    std::string a = dir_.write("live/portal.db", "original portal");
    std::string b = dir_.write("live/sub.db", "original sub");
    struct Case {
        const char* what;
        const char* entry;
        const char* bytes;
    };
    const Case cases[] = {
        {"changed data", "sub.db", "forged sub"},
        {"entry the manifest lacks", "extra.db", "x"},
        {"broken manifest", "manifest.json", "{not json"},
        {"empty manifest", "manifest.json", "[]"},
        {"manifest of other sizes", "manifest.json",
         R"([{"name":"portal.db","size":1,"sha256":"00"},{"name":"sub.db","size":1,"sha256":"00"}])"},
    };
    for (const auto& c : cases) {
        std::string archive = dir_.file("bk.dat");
        std::string err;
        ASSERT_TRUE(drovemere::WriteBackupArchive({a, b}, archive, err)) << err;
        Tamper(archive, c.entry, c.bytes);
        dir_.write("live/portal.db", "live portal");
        dir_.write("live/sub.db", "live sub");
        EXPECT_FALSE(drovemere::RestoreBackupArchive(archive, {{"portal.db", a}, {"sub.db", b}}, err)) << c.what;
        EXPECT_FALSE(err.empty()) << c.what;
        EXPECT_EQ(testkit::ScratchDir::read(a), "live portal") << c.what;
        EXPECT_EQ(testkit::ScratchDir::read(b), "live sub") << c.what;
    }
}

TEST_F(DrovemereTest, ASingleFileExitBackupIsAcceptedAndAnythingElseWithoutManifestIsNot) {
    std::string live = dir_.write("live/portal.db", "live");
    std::string bak = dir_.file("Backup_02_MainAppCon_99999999999999.bak");
    int err = 0;
    zip_t* z = zip_open(bak.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    std::string content = "backed up";
    zip_file_add(z, "portal.db", zip_source_buffer(z, content.data(), content.size(), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    std::string msg;
    ASSERT_TRUE(drovemere::RestoreBackupArchive(bak, {{"portal.db", live}}, msg)) << msg;
    EXPECT_EQ(testkit::ScratchDir::read(live), "backed up");

    Tamper(bak, "other.db", "x");
    EXPECT_FALSE(drovemere::RestoreBackupArchive(bak, {{"portal.db", live}}, msg));
    EXPECT_FALSE(drovemere::RestoreBackupArchive(dir_.write("junk.bak", "not a zip"), {{"portal.db", live}}, msg));
}

// A restore into a database folder that is gone makes it readable by the
// user alone, and the restored file too.
TEST_F(DrovemereTest, RestoredDatabaseAndTheFolderMadeForItAreTheUsersAlone) {
    std::string db = dir_.write("old/portal.db", "backed up");
    std::string archive = dir_.file("Backup_ALL_ALLDBFILE_20260101000000.dat");
    std::string err;
    ASSERT_TRUE(drovemere::WriteBackupArchive({db}, archive, err)) << err;
    const std::string live = dir_.file("home/Data/portal.db");
    const mode_t oldMask = ::umask(022);
    const bool restored = drovemere::RestoreBackupArchive(archive, {{"portal.db", live}}, err);
    ::umask(oldMask);
    ASSERT_TRUE(restored) << err;
    auto mode = [](const std::string& p) { return std::filesystem::status(p).permissions() & std::filesystem::perms::all; };
    EXPECT_EQ(mode(live), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(mode(dir_.file("home/Data")), std::filesystem::perms::owner_all);
}

TEST_F(DrovemereTest, PruningKeepsTheNewestBackups) {
    for (const char* n : {"Backup_ALL_ALLDBFILE_20260101000000.dat", "Backup_ALL_ALLDBFILE_20260301000000.dat",
                          "Backup_ALL_ALLDBFILE_20260201000000.dat", "Other_20250101.dat"})
        dir_.write(std::string("bk/") + n, "x");
    drovemere::PruneBackups(dir_.file("bk"), "Backup_ALL_ALLDBFILE_", 2);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("bk/Backup_ALL_ALLDBFILE_20260101000000.dat")));
    EXPECT_TRUE(std::filesystem::exists(dir_.file("bk/Backup_ALL_ALLDBFILE_20260201000000.dat")));
    EXPECT_TRUE(std::filesystem::exists(dir_.file("bk/Backup_ALL_ALLDBFILE_20260301000000.dat")));
    EXPECT_TRUE(std::filesystem::exists(dir_.file("bk/Other_20250101.dat")));
}

TEST_F(DrovemereTest, TheEarlierPortalsRestoreRunsUnderBothItsNames) {
    std::string db = dir_.write("home/Data/portal.db", "backed up");
    std::string archive = dir_.file("Backup_02_MainAppCon_20260101000000.bak");
    std::string err;
    ASSERT_TRUE(drovemere::WriteBackupArchive({db}, archive, err)) << err;
    winsys::IniFile ini(dir_.file("home/OrvixDBBackup.ini"));
    ini.WriteString("Restore", "OrvixPortal20DBPath", archive);
    ini.WriteString("Restore", "DBFiles", db);
    for (const char* run : {"CorvaneDBRestoreEP20", "CorvaneDBRestoreOrvix20"}) {
        dir_.write("home/Data/portal.db", "changed");
        std::string message;
        EXPECT_EQ(drovemere::RunDrovemere({run}, dir_.file("home"), message), 0) << run << message;
        EXPECT_EQ(testkit::ScratchDir::read(db), "backed up") << run;
    }
}

TEST_F(DrovemereTest, TheProgramTakesItsRunAsArgvAndPathsWithBlanks) {
    std::string exe = testkit::DistDir() + "/drovemere";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    std::string home = dir_.file("install dir");
    std::filesystem::create_directories(home);
    std::string db = dir_.write("install dir/Data/my portal.db", "portal bytes");
    winsys::IniFile ini(home + "/OrvixDBBackup.ini");
    ini.WriteString("ManualBakup", "ManualBakUpFilePath", dir_.file("back ups"));
    ini.WriteString("ManualBakup", "ManualBakUpFileName", "Backup_ALL_ALLDBFILE_20260102030405.dat");
    ini.WriteString("ManualBakup", "DBFiles", db);
    ::setenv("CORVANE_HOME", home.c_str(), 1);

    int code = -1;
    std::string err;
    auto pid = winsys::StartProcess(exe, {"CorvaneDBBackupManual"}, home, &err);
    ASSERT_GT(pid, 0) << err;
    ASSERT_EQ(winsys::WaitProcess(pid, 30000, &code), winsys::WaitStatus::Exited);
    EXPECT_EQ(code, 0);
    std::string archive = dir_.file("back ups/Backup_ALL_ALLDBFILE_20260102030405.dat");
    std::vector<ManifestEntry> entries;
    ASSERT_TRUE(drovemere::VerifyBackupArchive(archive, entries, err)) << err;
    EXPECT_EQ(entries.at(0).name, "my portal.db");

    pid = winsys::StartProcess(exe, {"CorvaneDBBackupManual; rm -rf /"}, home, &err);
    ASSERT_GT(pid, 0) << err;
    ASSERT_EQ(winsys::WaitProcess(pid, 30000, &code), winsys::WaitStatus::Exited);
    EXPECT_EQ(code, 2) << "the whole text is one argument, never a shell line";
    ::unsetenv("CORVANE_HOME");
}

}  // namespace
