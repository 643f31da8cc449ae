// The data-management stand-in: archives with a manifest that a restore
// checks before anything is replaced, the restore's check that each file
// opens as the installation's database under its key, the backup at close
// into the installation's backup folder, pruning of old backups, and the
// program run with its arguments as argv (paths with blanks included).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/paths.h"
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
    // libzip reads the buffer when the archive is closed and, with the last argument 0, does not
    // free it, so bytes must live until zip_close.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    // With ZIP_FL_OVERWRITE an entry of that name is replaced and a new name is added, so the same
    // call serves damaged and surplus entries.
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
}

// For tests that work on plain files: they need no configured installation and no key, only a
// scratch folder.
class DrovemereTest : public ::testing::Test {
protected:
    testkit::ScratchDir dir_;
};

// An installation folder as the tool meets it: the portal's and the
// withholding sub-application's database configurations (enciphered .dbc
// files), the keys the installation keeps for them, and both databases
// holding a row that says whose they are.
class DrovemereInstallationTest : public ::testing::Test {
protected:
    // The root is set first, since the key settings and the configuration key are asked for
    // without a folder. Each database is created under its kept key, not the configured one, so a
    // test can tell by the key which file it has before it.
    void SetUp() override {
        home_ = dir_.file("install dir") + "/";
        winsys::SetInstallRoot(home_);
        // The configuration names the file with a backslash; this must come out as the path MainDb
        // answers, or a restore would find no configured database for it.
        Config("AppComs/Main/DB/MainDB.dbc", "MainAppCon", "Data\\MainApp.db", "Built-In-Main");
        Config("DKDJ/AppComs/DB/DKDJDB.dbc", "VADIZMainCon", "DKDJ\\Data\\DKDJ.db", "Built-In-DKDJ");
        ASSERT_TRUE(winsys::WriteKeySetting("MainAppDBKey", "kept-main-key"));
        ASSERT_TRUE(winsys::WriteKeySetting("DKDJDBKey", "kept-dkdj-key"));
        MakeDatabase(MainDb(), "kept-main-key", "live portal");
        MakeDatabase(DkdjDb(), "kept-dkdj-key", "live withholding");
        winsys::IniFile ini(home_ + "OrvixDBBackup.ini");
        ini.WriteString("Restore", "DBFiles", MainDb() + "|" + DkdjDb());
    }
    // Clears the root again, so a later test does not work on this test's folder.
    void TearDown() override { winsys::SetInstallRoot(""); }

    // Writes a one-database configuration in plain XML and enciphers it to its place below the
    // installation. The values go in unescaped, so they must hold no markup characters; plain.xml
    // is overwritten by the next call.
    void Config(const std::string& rel, const std::string& name, const std::string& local, const std::string& key) {
        const std::string plain = dir_.write("plain.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DBCONFIG><DATABASES>"
                                                          "<DATABASE><NAME>" + name + "</NAME><ENABLE>1</ENABLE>"
                                                          "<DBTYPE>SQLITE3</DBTYPE><LOCALDB>" + local + "</LOCALDB>"
                                                          "<DETAILS><PASSWORD>" + key + "</PASSWORD></DETAILS>"
                                                          "</DATABASE></DATABASES></DBCONFIG>");
        std::filesystem::create_directories(std::filesystem::path(home_ + rel).parent_path());
        // Zero is success here, while ConfiguredDatabases goes on only when LoadEncryptedCfgFile
        // answers 1.
        ASSERT_EQ(ciphers::EncryptCfgFile(plain, home_ + rel, ciphers::ConfigFileKey()), 0) << rel;
    }
    // Leaves a new enciphered database whose single row names its owner; it is closed on return,
    // so the file can be copied at once.
    static void MakeDatabase(const std::string& file, const std::string& key, const std::string& owner) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // CREATE TABLE would fail on a database left by an earlier call.
        std::filesystem::remove(file);
        sqldb::Database db(file, key, true);
        db.ExecScript("CREATE TABLE OWNER(NAME TEXT)");
        db.Exec("INSERT INTO OWNER(NAME) VALUES(?)", {owner});
    }
    // Whose the database is, read under the key; "" when it does not open.
    static std::string Owner(const std::string& file, const std::string& key) {
        try {
            sqldb::Database db(file, key, false);
            auto v = db.Scalar("SELECT NAME FROM OWNER");
            return v ? std::get<std::string>(*v) : std::string();
        } catch (const sqldb::Error&) {
            return {};
        }
    }
    std::string MainDb() const { return home_ + "Data/MainApp.db"; }
    std::string DkdjDb() const { return home_ + "DKDJ/Data/DKDJ.db"; }
    // An archive of these files under the live files' names, its manifest
    // matching them.
    std::string Archive(const std::string& mainFile, const std::string& dkdjFile) {
        // An entry is named after its file, so the copies take the live names; each has its own
        // stage folder.
        std::filesystem::create_directories(dir_.file("stage/a"));
        std::filesystem::create_directories(dir_.file("stage/b"));
        std::filesystem::copy_file(mainFile, dir_.file("stage/a/MainApp.db"), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(dkdjFile, dir_.file("stage/b/DKDJ.db"), std::filesystem::copy_options::overwrite_existing);
        // The path is fixed, so a second call writes over the archive of the first.
        const std::string archive = dir_.file("Backup_ALL_ALLDBFILE_20260101000000.dat");
        std::string err;
        // EXPECT rather than ASSERT, which GoogleTest allows only in functions returning void.
        EXPECT_TRUE(drovemere::WriteBackupArchive({dir_.file("stage/a/MainApp.db"), dir_.file("stage/b/DKDJ.db")}, archive,
                                                  err))
            << err;
        // Also points the restore setting at the archive, so a RunDrovemere restore after this
        // call takes it.
        winsys::IniFile(home_ + "OrvixDBBackup.ini").WriteString("Restore", "OrvixPortal20DBPath", archive);
        return archive;
    }
    // Files of the database folders that are neither database nor journal.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> out;
        for (const std::string& dir : {home_ + "Data", home_ + "DKDJ/Data"})
            for (const auto& e : std::filesystem::directory_iterator(dir)) {
                // Any other name is reported, journals such as MainApp.db-wal included, so an
                // empty list means the run left nothing beside the databases.
                const std::string name = e.path().filename().string();
                if (name != "MainApp.db" && name != "DKDJ.db") out.push_back(name);
            }
        return out;
    }

    testkit::ScratchDir dir_;
    // Ends in a slash, so paths are built by appending; the blank in the folder's name goes into
    // each of them.
    std::string home_;
};

// Writes, verifies and restores two files through the archive functions alone, without settings or
// a database check.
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
    // A SHA-256 digest has 32 bytes, two hex digits each.
    EXPECT_EQ(entries[1].sha256.size(), 64u);

    // The live files are altered so that only a real restore brings the old bytes back.
    dir_.write("live/portal.db", "changed");
    dir_.write("live/sub.db", "changed too");
    ASSERT_TRUE(drovemere::RestoreBackupArchive(archive, {{"portal.db", a}, {"sub.db", b}}, err)) << err;
    EXPECT_EQ(testkit::ScratchDir::read(a), std::string(70000, 'p'));
    EXPECT_EQ(testkit::ScratchDir::read(b), "sub data");
}

// Takes a good archive, spoils one entry per case and expects the restore to fail with a reason
// while both live files keep their bytes.
TEST_F(DrovemereTest, ABackupThatDoesNotMatchItsManifestReplacesNothing) {
    std::string a = dir_.write("live/portal.db", "original portal");
    std::string b = dir_.write("live/sub.db", "original sub");
    struct Case {
        const char* what;
        const char* entry;
        const char* bytes;
    };
    // Each case breaks another rule of the check: data against size and digest, an entry outside
    // the manifest, a manifest that cannot be parsed, one that names nothing, and one whose sizes
    // are off. In the last, the manifest gives 1 byte for entries holding 11 ("live portal") and 8
    // ("live sub").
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
        // Written anew each round, so the damage of one case does not carry into the next.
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

// An archive without manifest passes with exactly one entry: first it is restored, then a second
// entry is added and the same file is refused.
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

    // Now two entries and still no manifest.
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
    // Neither home nor Data exists yet; the restore has to make them.
    const std::string live = dir_.file("home/Data/portal.db");
    // This mask alone would let new files be 0644 and folders 0755, so the stricter modes checked
    // below must come from the restore. The result is kept and asserted after the mask is put
    // back, as a failing ASSERT would return with it still changed.
    const mode_t oldMask = ::umask(022);
    const bool restored = drovemere::RestoreBackupArchive(archive, {{"portal.db", live}}, err);
    ::umask(oldMask);
    ASSERT_TRUE(restored) << err;
    auto mode = [](const std::string& p) { return std::filesystem::status(p).permissions() & std::filesystem::perms::all; };
    EXPECT_EQ(mode(live), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(mode(dir_.file("home/Data")), std::filesystem::perms::owner_all);
}

TEST_F(DrovemereTest, PruningKeepsTheNewestBackups) {
    // Written out of time order: with two to keep, January goes, and February and March stay.
    // Other_20250101.dat has an older date but not the prefix, so it is not counted.
    for (const char* n : {"Backup_ALL_ALLDBFILE_20260101000000.dat", "Backup_ALL_ALLDBFILE_20260301000000.dat",
                          "Backup_ALL_ALLDBFILE_20260201000000.dat", "Other_20250101.dat"})
        dir_.write(std::string("bk/") + n, "x");
    drovemere::PruneBackups(dir_.file("bk"), "Backup_ALL_ALLDBFILE_", 2);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("bk/Backup_ALL_ALLDBFILE_20260101000000.dat")));
    EXPECT_TRUE(std::filesystem::exists(dir_.file("bk/Backup_ALL_ALLDBFILE_20260201000000.dat")));
    EXPECT_TRUE(std::filesystem::exists(dir_.file("bk/Backup_ALL_ALLDBFILE_20260301000000.dat")));
    EXPECT_TRUE(std::filesystem::exists(dir_.file("bk/Other_20250101.dat")));
}

// Runs the restore once per argument name; the portal database is changed before each run, so the
// second must restore it again to pass.
TEST_F(DrovemereInstallationTest, TheEarlierPortalsRestoreRunsUnderBothItsNames) {
    MakeDatabase(dir_.file("backed/MainApp.db"), "kept-main-key", "backed-up portal");
    MakeDatabase(dir_.file("backed/DKDJ.db"), "kept-dkdj-key", "backed-up withholding");
    Archive(dir_.file("backed/MainApp.db"), dir_.file("backed/DKDJ.db"));
    for (const char* run : {"CorvaneDBRestoreEP20", "CorvaneDBRestoreOrvix20"}) {
        MakeDatabase(MainDb(), "kept-main-key", "changed");
        std::string message;
        EXPECT_EQ(drovemere::RunDrovemere({run}, home_, message), 0) << run << message;
        EXPECT_EQ(Owner(MainDb(), "kept-main-key"), "backed-up portal") << run;
        EXPECT_EQ(Owner(DkdjDb(), "kept-dkdj-key"), "backed-up withholding") << run;
    }
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

// A backup whose manifest matches its contents but whose files are no
// database of this installation is refused before any live file goes:
// junk bytes, one good file beside a junk one, a database under another
// installation's key.
TEST_F(DrovemereInstallationTest, ARestoreOfFilesThatAreNoDatabaseOfTheInstallationReplacesNothing) {
    // Each archive's manifest matches its files, so the refusal has to come from opening the
    // extracted copies.
    MakeDatabase(dir_.file("good/MainApp.db"), "kept-main-key", "backed-up portal");
    MakeDatabase(dir_.file("good/DKDJ.db"), "kept-dkdj-key", "backed-up withholding");
    MakeDatabase(dir_.file("other/DKDJ.db"), "another-installations-key", "someone else");
    const std::string junkMain = dir_.write("junk/MainApp.db", std::string(4096, 'J'));
    // Starts with the words of a SQLite header, which must not be enough.
    const std::string junkDkdj = dir_.write("junk/DKDJ.db", "SQLite format 3 but not really");
    struct Case {
        const char* what;
        std::string main, dkdj;
        const char* named;  // the file the message names
    };
    // With both files junk the message is expected to name DKDJ.db, which sorts before MainApp.db
    // in the map of destinations. In the second and third case only one file is bad, and it is the
    // one named.
    const Case cases[] = {
        {"junk bytes", junkMain, junkDkdj, "DKDJ.db"},
        {"a good withholding database beside a junk portal one", junkMain, dir_.file("good/DKDJ.db"), "MainApp.db"},
        {"another installation's database", dir_.file("good/MainApp.db"), dir_.file("other/DKDJ.db"), "DKDJ.db"},
    };
    // Compared byte for byte, so even a rewrite with equal rows would show.
    const std::string mainBefore = testkit::ScratchDir::read(MainDb());
    const std::string dkdjBefore = testkit::ScratchDir::read(DkdjDb());
    for (const auto& c : cases) {
        Archive(c.main, c.dkdj);
        std::string message;
        EXPECT_EQ(drovemere::RunDrovemere({"CorvaneDBRestore"}, home_, message), 1) << c.what;
        // Restore puts this text before the reason it got, and the reason names the file.
        EXPECT_NE(message.find("现有数据保持不变"), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.named), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(testkit::ScratchDir::read(MainDb()), mainBefore) << c.what;
        EXPECT_EQ(testkit::ScratchDir::read(DkdjDb()), dkdjBefore) << c.what;
        EXPECT_EQ(Owner(MainDb(), "kept-main-key"), "live portal") << c.what;
        EXPECT_EQ(Owner(DkdjDb(), "kept-dkdj-key"), "live withholding") << c.what;
        // Extracted copies and the journals from opening them must be gone after a refusal as
        // well.
        EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << c.what;
    }

    // The shipped program says so and ends with a non-zero exit code.
    Archive(junkMain, junkDkdj);
    // A child process does not see the SetInstallRoot made in this one, so the folder is passed in
    // CORVANE_HOME.
    const std::string exe = testkit::DistDir() + "/drovemere";
    ::setenv("CORVANE_HOME", home_.c_str(), 1);
    std::string err;
    const auto pid = winsys::StartProcess(exe, {"CorvaneDBRestore"}, home_, &err);
    ASSERT_GT(pid, 0) << err;
    int code = -1;
    ASSERT_EQ(winsys::WaitProcess(pid, 30000, &code), winsys::WaitStatus::Exited);
    ::unsetenv("CORVANE_HOME");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(testkit::ScratchDir::read(MainDb()), mainBefore);
    EXPECT_EQ(testkit::ScratchDir::read(DkdjDb()), dkdjBefore);
}

// A database still under the configuration's built-in key (an older
// installation's backup) is restored, as the database layer opens it.
TEST_F(DrovemereInstallationTest, ABackupUnderTheBuiltInKeyIsRestored) {
    // The live files are under the kept keys, the backups under the configured ones, so the check
    // has to go beyond the kept key.
    MakeDatabase(dir_.file("old/MainApp.db"), "Built-In-Main", "older portal");
    MakeDatabase(dir_.file("old/DKDJ.db"), "Built-In-DKDJ", "older withholding");
    Archive(dir_.file("old/MainApp.db"), dir_.file("old/DKDJ.db"));
    std::string message;
    ASSERT_EQ(drovemere::RunDrovemere({"CorvaneDBRestore"}, home_, message), 0) << message;
    // The restored file still opens with the built-in key: a restore replaces the file and does
    // not change its key.
    EXPECT_EQ(Owner(MainDb(), "Built-In-Main"), "older portal");
    EXPECT_EQ(Owner(DkdjDb(), "Built-In-DKDJ"), "older withholding");
}

// Switched on without a folder, the backup at close goes into the
// installation's backup folder, made for it; a folder it cannot write
// leaves the reason for the portal to show.
TEST_F(DrovemereInstallationTest, TheBackupAtCloseGoesIntoTheInstallationsBackupFolderUnlessNamedOne) {
    // Without BackupPath the run falls back to DefaultBackupFolder, and without AutoDelete it
    // prunes nothing.
    const std::string settings = dir_.write("AutoBackupConfig.ini", "[autoBakup]\r\nEnable=1\r\n");
    winsys::IniFile ini(home_ + "OrvixDBBackup.ini");
    ini.WriteString("AutoBakUP", "AutoBakUPFile", settings);
    ini.WriteString("AutoBakUP", "DBFiles", MainDb() + "|" + DkdjDb());
    std::string message;
    ASSERT_EQ(drovemere::RunDrovemere({"CorvaneDBBackup"}, home_, message), 0) << message;
    std::vector<std::string> made;
    for (const auto& e : std::filesystem::directory_iterator(home_ + "DataBackup")) made.push_back(e.path().string());
    // DataBackup did not exist before, so exactly one file also shows that no temporary stayed.
    ASSERT_EQ(made.size(), 1u);
    // rfind from position 0 finds the prefix only at the very start; the time after it varies.
    EXPECT_EQ(std::filesystem::path(made[0]).filename().string().rfind("Backup_ALL_ALLDBFILE_", 0), 0u) << made[0];
    std::vector<ManifestEntry> entries;
    ASSERT_TRUE(drovemere::VerifyBackupArchive(made[0], entries, message)) << message;
    EXPECT_EQ(entries.size(), 2u);
    // The default "x" tells an empty ResultMsg that was written from a missing one.
    EXPECT_EQ(winsys::IniFile(home_ + "OrvixDBBackup.ini").ReadString("AutoBakUP", "ResultMsg", "x"), "");

    // A folder that is no folder: the reason is left for the portal.
    const std::string blocker = dir_.write("blocker", "a file");
    // A folder below a plain file cannot be made, so Backup fails before an archive is begun.
    dir_.write("AutoBackupConfig.ini", "[autoBakup]\r\nEnable=1\r\nBackupPath=" + blocker + "/sub\r\n");
    EXPECT_EQ(drovemere::RunDrovemere({"CorvaneDBBackup"}, home_, message), 1);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(winsys::IniFile(home_ + "OrvixDBBackup.ini").ReadString("AutoBakUP", "ResultMsg", ""), message);
}

// Sets the uncompressed size an archive's only entry declares, in its local
// header and in the central directory alike (a forged archive).
void DeclareSize(const std::string& archive, uint32_t size) {
    std::string bytes = testkit::ScratchDir::read(archive);
    // Stores the value low byte first, as zip headers do: 0xF0000000 becomes 00 00 00 F0.
    auto put = [&bytes, size](size_t at) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    const std::string local("PK\x03\x04", 4), central("PK\x01\x02", 4);
    ASSERT_EQ(bytes.rfind(local, 0), 0u);
    // The uncompressed size lies 22 bytes into a local header and 24 into a central one. Both are
    // set, so the two headers agree with each other.
    put(22);
    const size_t c = bytes.find(central);
    ASSERT_NE(c, std::string::npos);
    put(c + 24);
    // The unnamed stream closes at the end of the statement, so the file is whole before it is
    // opened again.
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
}

// An archive that declares far more than it holds is read within what it
// really holds: the tool, held to 1 GB of memory, refuses it with a reason
// (it does not make room for the declared size first), and the restore's
// outcome is left for the portal.
TEST_F(DrovemereInstallationTest, AnArchiveDeclaringMoreThanItHoldsIsRefusedWithinItsRealSize) {
    const std::string archive = dir_.file("Backup_03_ALL_20260101000000.dat");
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    const std::string content(65536, 'A');
    // One entry and no manifest: the form of archive that is accepted without digests.
    ASSERT_GE(zip_file_add(z, "DKDJ.db", zip_source_buffer(z, content.data(), content.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    // Below kMaxEntryBytes (8 GB), so the declared size by itself breaks no limit, yet far above
    // the 1 GB the tool gets.
    DeclareSize(archive, 0xF0000000u);  // 3.75 GB
    winsys::IniFile(home_ + "OrvixDBBackup.ini").WriteString("Restore", "OrvixPortal20DBPath", archive);
    const std::string dkdjBefore = testkit::ScratchDir::read(DkdjDb());

    const std::string exe = testkit::DistDir() + "/drovemere";
    ::setenv("CORVANE_HOME", home_.c_str(), 1);
    std::string why;
    // The shell limits itself to 1048576 KB of address space, then exec puts the tool in its
    // place, so the limit holds for the tool and the exit code is the tool's. "$0" is exe, quoted
    // for blanks in its path.
    const auto pid = winsys::StartProcess("/bin/sh", {"-c", "ulimit -v 1048576; exec \"$0\" CorvaneDBRestore", exe},
                                          home_, &why);
    ASSERT_GT(pid, 0) << why;
    int code = -1;
    ASSERT_EQ(winsys::WaitProcess(pid, 30000, &code), winsys::WaitStatus::Exited);
    ::unsetenv("CORVANE_HOME");
    EXPECT_EQ(code, 1) << "refused with a reason, not aborted";
    winsys::IniFile ini(home_ + "OrvixDBBackup.ini");
    // RunDrovemere writes this section after Restore has returned, so a run that died midway would
    // leave no "failed" here.
    EXPECT_EQ(ini.ReadString("RestoreResult", "Status", ""), "failed");
    EXPECT_NE(ini.ReadString("RestoreResult", "ResultMsg", "").find("现有数据保持不变"), std::string::npos);
    EXPECT_EQ(testkit::ScratchDir::read(DkdjDb()), dkdjBefore);

    // The entry is taken at the size it really holds.
    std::vector<ManifestEntry> entries;
    // The archive as such passes. A restore from it cannot succeed all the same, as MainApp.db is
    // not in it and 65536 times 'A' is no database.
    ASSERT_TRUE(drovemere::VerifyBackupArchive(archive, entries, why)) << why;
    EXPECT_EQ(entries.at(0).size, 65536);
}

// A restore that is made says so for the portal's next start.
TEST_F(DrovemereInstallationTest, AMadeRestoreLeavesItsOutcomeForThePortal) {
    MakeDatabase(dir_.file("backed/MainApp.db"), "kept-main-key", "backed-up portal");
    MakeDatabase(dir_.file("backed/DKDJ.db"), "kept-dkdj-key", "backed-up withholding");
    Archive(dir_.file("backed/MainApp.db"), dir_.file("backed/DKDJ.db"));
    winsys::IniFile ini(home_ + "OrvixDBBackup.ini");
    // A value left from before must be overwritten, not merely added when missing.
    ini.WriteString("RestoreResult", "Status", "pending");
    std::string message;
    ASSERT_EQ(drovemere::RunDrovemere({"CorvaneDBRestore"}, home_, message), 0) << message;
    EXPECT_EQ(winsys::IniFile(home_ + "OrvixDBBackup.ini").ReadString("RestoreResult", "Status", ""), "done");

    // No database of the installation to replace: said, not passed over.
    ini.WriteString("Restore", "DBFiles", "");
    // An empty list leaves Restore without destinations, so it returns before the archive is
    // touched; the outcome is still written, over the "done" of the first run.
    EXPECT_EQ(drovemere::RunDrovemere({"CorvaneDBRestore"}, home_, message), 1);
    EXPECT_NE(message.find("没有本安装的数据库"), std::string::npos) << message;
    EXPECT_EQ(winsys::IniFile(home_ + "OrvixDBBackup.ini").ReadString("RestoreResult", "Status", ""), "failed");
}

// The manual backup leaves the file it wrote, or why it wrote none, for
// the portal to tell the clerk.
TEST_F(DrovemereInstallationTest, TheManualBackupLeavesItsFileOrItsReason) {
    winsys::IniFile ini(home_ + "OrvixDBBackup.ini");
    // The folder does not exist yet; the backup makes it.
    ini.WriteString("ManualBakup", "ManualBakUpFilePath", dir_.file("manual"));
    ini.WriteString("ManualBakup", "ManualBakUpFileName", "Backup_03_ALL_20260102030405.dat");
    ini.WriteString("ManualBakup", "DBFiles", DkdjDb());
    std::string message;
    ASSERT_EQ(drovemere::RunDrovemere({"CorvaneDBBackupManual"}, home_, message), 0) << message;
    winsys::IniFile after(home_ + "OrvixDBBackup.ini");
    EXPECT_EQ(after.ReadString("ManualBakup", "ResultFile", ""), dir_.file("manual/Backup_03_ALL_20260102030405.dat"));
    EXPECT_EQ(after.ReadString("ManualBakup", "ResultMsg", "x"), "");

    const std::string blocker = dir_.write("blocker", "a file");
    ini.WriteString("ManualBakup", "ManualBakUpFilePath", blocker + "/sub");
    EXPECT_EQ(drovemere::RunDrovemere({"CorvaneDBBackupManual"}, home_, message), 1);
    EXPECT_FALSE(message.empty());
    winsys::IniFile failed(home_ + "OrvixDBBackup.ini");
    EXPECT_EQ(failed.ReadString("ManualBakup", "ResultMsg", ""), message);
    // The path of the earlier, successful backup must not stay beside the new failure.
    EXPECT_EQ(failed.ReadString("ManualBakup", "ResultFile", "x"), "");
}

// The database here is plain text and there is no configuration: a backup packs the bytes without
// opening them as a database.
TEST_F(DrovemereTest, TheProgramTakesItsRunAsArgvAndPathsWithBlanks) {
    std::string exe = testkit::DistDir() + "/drovemere";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    std::string home = dir_.file("install dir");
    std::filesystem::create_directories(home);
    std::string db = dir_.write("install dir/Data/my portal.db", "portal bytes");
    winsys::IniFile ini(home + "/OrvixDBBackup.ini");
    // Blanks in the install folder, the target folder and the database name all have to survive.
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

    // Arguments are compared whole, so a known name with more text after it is an unknown
    // argument.
    pid = winsys::StartProcess(exe, {"CorvaneDBBackupManual; rm -rf /"}, home, &err);
    ASSERT_GT(pid, 0) << err;
    ASSERT_EQ(winsys::WaitProcess(pid, 30000, &code), winsys::WaitStatus::Exited);
    EXPECT_EQ(code, 2) << "the whole text is one argument, never a shell line";
    ::unsetenv("CORVANE_HOME");
}

}  // namespace
