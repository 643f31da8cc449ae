// The exit backup: a checked copy of the live SQLite database zipped as the
// one entry of Backup_<code>_<connection>_99999999999999.bak, written by way
// of a temporary so that a full disk, a failed copy or a killed process
// leaves the previous archive whole; which applications are backed up; and
// the failure reported to the caller.
#include "portal/modules/settings/db_backup.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>

#include "platform/basalt/runtime.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/temp_files.h"
#include "portal/modules/settings/tests/settings_test_env.h"

namespace {

using keelhub::BackupOutcome;

// Every table's create statement and rows, in a stable order.
std::string Dump(sqldb::Database& db) {
    std::string out;
    std::vector<std::string> tables;
    sqldb::Statement st(db, "SELECT name, sql FROM sqlite_master ORDER BY type, name");
    while (st.Step()) {
        out += st.Text(1) + "\n";
        if (st.Text(0).rfind("sqlite_", 0) != 0 && st.Text(1).rfind("CREATE TABLE", 0) == 0) tables.push_back(st.Text(0));
    }
    for (auto& t : tables) {
        sqldb::Statement rows(db, "SELECT * FROM " + t + " ORDER BY rowid");
        while (rows.Step())
            for (int i = 0; i < rows.ColumnCount(); ++i) out += rows.Text(i) + "|";
        out += "\n";
    }
    return out;
}

struct Entry {
    std::string name;
    std::string bytes;
};

// The entries of a zip, checked for consistency; empty when it cannot be read.
std::vector<Entry> ReadZip(const std::string& file) {
    std::vector<Entry> out;
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t s;
        zip_stat_index(z, i, 0, &s);
        std::string data(s.size, '\0');
        zip_file_t* f = zip_fopen_index(z, i, 0);
        if (!f || zip_fread(f, data.data(), data.size()) != static_cast<zip_int64_t>(data.size())) {
            if (f) zip_fclose(f);
            zip_discard(z);
            return {};
        }
        zip_fclose(f);
        out.push_back({s.name, data});
    }
    zip_discard(z);
    return out;
}

class ExitBackupTest : public settingstest::SettingsEnv {
protected:
    void SetUp() override {
        SettingsEnv::SetUp();
        live_ = OpenPortalDb();
        Exec("CREATE TABLE CZY (DM TEXT PRIMARY KEY, MC TEXT, JE NUMERIC(18,4))");
        Exec("CREATE INDEX CZY_MC ON CZY (MC)");
        Exec("INSERT INTO CZY VALUES ('001', 'O''Brien', 12.5), ('002', '张三', NULL)");
        Register("SQLITE3");
        folder_ = dir_.file("bk");
        winsys::ForceDirectories(folder_);
        target_ = folder_ + "/" + keelhub::ExitBackupFileName("02", "MainAppCon");
    }
    void TearDown() override {
        keelhub::SetDiskFreeQuery({});
        keelhub::SetBackupProgressHook({});
        SettingsEnv::TearDown();
    }
    void Register(const std::string& kind, const std::string& path = {}) {
        basalt::RegisterADOConNamePath(
            "02", {{"MainAppCon", "门户数据库", kind, path.empty() ? live_ : path, settingstest::kPortalKey},
                   {"Second", "第二", "SQLITE3", live_, settingstest::kPortalKey}});
    }
    BackupOutcome Backup(std::string& msg) { return keelhub::BackupSubAppDBFile("02", folder_, msg); }

    std::string live_, folder_, target_;
};

TEST_F(ExitBackupTest, TheArchiveHoldsOneCheckedCopyWithTheLiveSchemaAndRows) {
    std::string msg;
    ASSERT_EQ(Backup(msg), BackupOutcome::Written) << msg;
    EXPECT_EQ(target_, folder_ + "/Backup_02_MainAppCon_99999999999999.bak");
    auto entries = ReadZip(target_);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "portal.db");

    std::string copy = dir_.write("copy/portal.db", entries[0].bytes);
    EXPECT_THROW(sqldb::Database(copy, "wrong key", false), sqldb::Error) << "the copy stays enciphered";
    sqldb::Database restored(copy, PortalFileKey(), false);
    EXPECT_EQ(std::get<std::string>(*restored.Scalar("PRAGMA integrity_check")), "ok");
    sqldb::Database live(live_, PortalFileKey(), false);
    EXPECT_TRUE(Dump(restored) == Dump(live)) << "schema or rows differ";
    EXPECT_NE(Dump(live).find("O'Brien|12.5"), std::string::npos);
}

TEST_F(ExitBackupTest, FreeSpaceEqualToTheDatabaseSizeIsRefusedAndKeepsThePreviousArchive) {
    std::string msg;
    ASSERT_EQ(Backup(msg), BackupOutcome::Written) << msg;
    std::string before = testkit::ScratchDir::read(target_);
    Exec("INSERT INTO CZY VALUES ('003', 'new', 1)");

    auto size = static_cast<int64_t>(std::filesystem::file_size(live_));
    keelhub::SetDiskFreeQuery([&](const std::string&) { return size; });
    EXPECT_EQ(Backup(msg), BackupOutcome::Failed);
    EXPECT_EQ(msg, "[70021002]\r\n目标磁盘空间不足！");
    EXPECT_TRUE(testkit::ScratchDir::read(target_) == before) << "the previous archive changed";

    keelhub::SetDiskFreeQuery([&](const std::string&) { return size + 1; });
    EXPECT_EQ(Backup(msg), BackupOutcome::Written) << msg;
    EXPECT_TRUE(testkit::ScratchDir::read(target_) != before) << "the new archive was not written";
}

TEST_F(ExitBackupTest, AProcessKilledDuringTheZipLeavesThePreviousArchiveWhole) {
    // Enough data that the zip takes several steps.
    Exec("CREATE TABLE BIG (B BLOB)");
    for (int i = 0; i < 8; ++i) Exec("INSERT INTO BIG VALUES (randomblob(262144))");
    std::string msg;
    ASSERT_EQ(Backup(msg), BackupOutcome::Written) << msg;
    std::string before = testkit::ScratchDir::read(target_);

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        keelhub::SetBackupProgressHook([&](double share) {
            if (share >= 1.0) return;
            (void)!::write(fds[1], "z", 1);
            for (;;) ::pause();
        });
        std::string m;
        keelhub::BackupSubAppDBFile("02", folder_, m);
        ::_exit(0);
    }
    ::close(fds[1]);
    char c = 0;
    ASSERT_EQ(::read(fds[0], &c, 1), 1) << "the child finished without zipping";
    ::close(fds[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_TRUE(testkit::ScratchDir::read(target_) == before) << "the previous archive changed";
    auto entries = ReadZip(target_);
    ASSERT_EQ(entries.size(), 1u) << "the previous archive still reads";
    if (std::system("command -v unzip >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("unzip -tq '" + target_ + "' >/dev/null").c_str()), 0);
    }
    // What the killed run left behind is known as a dead writer's temporary
    // and cleared by the next process that writes there.
    EXPECT_GE(winsys::RemoveStaleTemporaries(folder_), 1u);
    for (auto& f : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(f.path().filename().string(), "Backup_02_MainAppCon_99999999999999.bak");
}

TEST_F(ExitBackupTest, SourcesThatCannotBeBackedUp) {
    std::string msg;
    Register("SQLITE3", dir_.file("Data/missing.db"));
    EXPECT_EQ(Backup(msg), BackupOutcome::Failed);
    EXPECT_EQ(msg, "[70021001]\r\n数据源文件不存在！");

    Register("MYSQL");
    EXPECT_EQ(Backup(msg), BackupOutcome::Skipped) << "a server database is not a local file";
    EXPECT_NE(msg.find("保存在数据库服务器上，由服务器自行备份"), std::string::npos) << "and says so: " << msg;

    Register("MSACCESS");
    EXPECT_EQ(Backup(msg), BackupOutcome::Written) << msg;

    basalt::ClearADOConNamePaths();
    EXPECT_EQ(Backup(msg), BackupOutcome::Skipped);

    // A file no configured connection knows cannot be opened (no key): the
    // copy fails and nothing is left behind.
    std::string before = testkit::ScratchDir::read(target_);
    std::string stray = dir_.write("Data/stray.db", "not a database");
    basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户数据库", "SQLITE3", stray, "k"}});
    EXPECT_EQ(Backup(msg), BackupOutcome::Failed);
    EXPECT_EQ(msg.rfind("[70021003]\r\n文件复制出错！", 0), 0u) << msg;
    EXPECT_TRUE(testkit::ScratchDir::read(target_) == before) << "the previous archive changed";
    for (auto& f : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(f.path().filename().string().rfind(".corvane-tmp.", 0), std::string::npos) << f.path();
}

TEST_F(ExitBackupTest, WhichApplicationsAreBackedUp) {
    struct Case {
        const char* mode;  // nullptr: key absent
        const char* wanted;
        bool backedUp;
    };
    const Case cases[] = {
        {"1", "1", true}, {"1", nullptr, false}, {"1", "", false}, {"1", "0", false},
        {"2", "1", true}, {"2", "", true},       {"2", "0", false}, {"2", nullptr, false},
        {"3", "1", false}, {nullptr, "1", false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir_.file("AppComs/X1"));
        winsys::ForceDirectories(dir_.file("AppComs/X1"));
        if (c.mode) winsys::IniFile(dir_.file("AppComs/X1/SysConfig.ini")).WriteString("individuation", "UseAutoBackupLocalDB", c.mode);
        winsys::ForceDirectories(dir_.file("AppComs/X1/UserData"));
        if (c.wanted)
            winsys::IniFile(dir_.file("AppComs/X1/UserData/UserConfig.ini")).WriteString("DBBackup", "AutoDBBackup", c.wanted);
        EXPECT_EQ(keelhub::IsExitBackupWanted("X1"), c.backedUp)
            << (c.mode ? c.mode : "-") << "/" << (c.wanted ? c.wanted : "-");
    }
}

TEST_F(ExitBackupTest, ExitBackupOfAllApplicationsReportsAFailureAndGoesOn) {
    basalt::SubAppInfo bad;
    bad.appCode = "01";
    basalt::RegisterSubAppInfo(std::move(bad));
    basalt::SubAppInfo main;
    main.appCode = "02";
    basalt::SetMainFrameInfo(std::move(main));
    basalt::RegisterADOConNamePath("01", {{"VADIZMainCon", "扣缴", "SQLITE3", dir_.file("gone.db"), "k"}});
    for (const char* code : {"01", "02"}) {
        winsys::ForceDirectories(dir_.file(std::string("AppComs/") + code));
        winsys::IniFile(dir_.file(std::string("AppComs/") + code + "/SysConfig.ini"))
            .WriteString("individuation", "UseAutoBackupLocalDB", "1");
        winsys::ForceDirectories(dir_.file(std::string("AppComs/") + code + "/UserData"));
        winsys::IniFile ini(dir_.file(std::string("AppComs/") + code + "/UserData/UserConfig.ini"));
        ini.WriteString("DBBackup", "AutoDBBackup", "1");
        ini.WriteString("DBBackup", "AutoDBBackupPath", folder_ + "/" + code + "/");
    }
    std::string msg;
    EXPECT_EQ(keelhub::RunExitBackup(msg), -1);
    EXPECT_EQ(msg, "数据自动备份失败：[70021001]\r\n数据源文件不存在！");
    EXPECT_EQ(ReadZip(folder_ + "/02/Backup_02_MainAppCon_99999999999999.bak").size(), 1u)
        << "the main frame is still backed up, into its folder made on demand";

    basalt::RegisterADOConNamePath("01", {{"VADIZMainCon", "扣缴", "SQLITE3", live_, settingstest::kPortalKey}});
    EXPECT_EQ(keelhub::RunExitBackup(msg), 0) << msg;
    EXPECT_EQ(msg, "");
}

// The clerk who closed the program is shown what keeps it: the status is up
// while the archive is written and gone afterwards, also when a backup
// fails; a close with nothing to back up shows none.
TEST_F(ExitBackupTest, TheStatusShowsWhileTheExitBackupRunsAndClosesAfterIt) {
    basalt::SubAppInfo main;
    main.appCode = "02";
    basalt::SetMainFrameInfo(std::move(main));
    std::vector<std::string> events;
    basalt::SetSplashHooks({[&](const std::string& text) { events.push_back("show:" + text); },
                            [&] { events.push_back("close"); }});
    keelhub::SetBackupProgressHook([&](double) {
        if (events.empty() || events.back() != "writing") events.push_back("writing");
    });
    struct Unhook {
        ~Unhook() { basalt::SetSplashHooks({}); }
    } unhook;
    std::string msg;
    EXPECT_EQ(keelhub::RunExitBackup(msg), 0) << msg;
    EXPECT_TRUE(events.empty()) << "nothing is backed up, nothing is shown: " << events.front();

    winsys::ForceDirectories(dir_.file("AppComs/02/UserData"));
    winsys::IniFile(dir_.file("AppComs/02/SysConfig.ini")).WriteString("individuation", "UseAutoBackupLocalDB", "1");
    winsys::IniFile user(dir_.file("AppComs/02/UserData/UserConfig.ini"));
    user.WriteString("DBBackup", "AutoDBBackup", "1");
    user.WriteString("DBBackup", "AutoDBBackupPath", folder_ + "/");
    EXPECT_EQ(keelhub::RunExitBackup(msg), 0) << msg;
    EXPECT_EQ(events, (std::vector<std::string>{"show:正在进行数据备份操作，请稍候...", "writing", "close"}));
    EXPECT_EQ(ReadZip(target_).size(), 1u);

    events.clear();
    Register("SQLITE3", dir_.file("gone.db"));
    EXPECT_EQ(keelhub::RunExitBackup(msg), -1);
    EXPECT_EQ(events, (std::vector<std::string>{"show:正在进行数据备份操作，请稍候...", "close"}));
}

}  // namespace
