// The automatic backup at close in the real program, started from a copy of
// the installation: with the automatic backup on, closing the program leaves
// the data tool's archive of the installation's databases in the backup
// folder the settings name, or in the installation's backup folder when
// they name none.
#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "portal/shell/app/tests/shell_run.h"
#include "portal/shell/app/tests/sub_app_install.h"
#include "tools/drovemere/backup_archive.h"

namespace {

namespace fs = std::filesystem;

// The archives the automatic backup wrote into the folder.
std::vector<std::string> Archives(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind("Backup_ALL_ALLDBFILE_", 0) == 0) found.push_back(e.path().string());
    return found;
}

// One entry of a zip archive, written to a file.
bool ExtractEntry(const std::string& archive, const std::string& name, const std::string& to) {
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!z) return false;
    zip_stat_t st;
    bool ok = zip_stat(z, name.c_str(), 0, &st) == 0;
    std::string data(ok ? st.size : 0, '\0');
    if (zip_file_t* f = ok ? zip_fopen(z, name.c_str(), 0) : nullptr) {
        ok = zip_fread(f, data.data(), data.size()) == static_cast<zip_int64_t>(data.size());
        zip_fclose(f);
    } else {
        ok = false;
    }
    zip_discard(z);
    if (ok) std::ofstream(to, std::ios::binary) << data;
    return ok;
}

TEST(ExitBackupProgramTest, ClosingWithTheAutomaticBackupOnArchivesTheInstallationsDatabases) {
    shelltest::LoginInstall install;
    shelltest::PrepareSubAppInstallation(install, 1, true);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string folder = install.Scratch() + "/backups";
    install.SetIni("AppComs/Main/AutoBackupConfig.ini",
                   "[autoBakup]\r\nEnable=1\r\nBackupPath=" + folder + "\r\nSaveLastCnt=10\r\nAutoDelete=1\r\n");

    // The program logs in by itself; once its main window shows, it is closed.
    const std::string closeFile = install.Scratch() + "/close-now";
    const pid_t pid = install.Start({"FrameCode=A01"}, 120000, {"CORVANE_TEST_CLOSE_FILE=" + closeFile});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(install.WaitForLog("Harrowport.MainFrameHomeShown", 90000)) << install.Log();
    std::ofstream(closeFile) << "close";
    const shelltest::ChildResult r = shelltest::ShellInstall::Wait(pid, 90000);
    ASSERT_FALSE(r.timedOut) << install.Log();

    // The tool goes on after the program has ended: its archive is awaited.
    std::vector<std::string> archives;
    std::vector<drovemere::ManifestEntry> entries;
    std::string error;
    for (int waited = 0; waited < 30000; waited += 100) {
        archives = Archives(folder);
        if (archives.size() == 1 && drovemere::VerifyBackupArchive(archives[0], entries, error)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(archives.size(), 1u) << install.Log();
    ASSERT_TRUE(drovemere::VerifyBackupArchive(archives[0], entries, error)) << error;
    std::set<std::string> names;
    for (const auto& e : entries) names.insert(e.name);
    EXPECT_TRUE(names.count("MainApp.db")) << "the portal's database is not in the backup";
    ASSERT_TRUE(names.count(fs::path(shelltest::kDkdjDb).filename().string()))
        << "the withholding sub-application's database is not in the backup";

    // The backed-up withholding database holds the company.
    const std::string copy = install.Scratch() + "/backed_up.db";
    ASSERT_TRUE(ExtractEntry(archives[0], fs::path(shelltest::kDkdjDb).filename().string(), copy));
    const std::string kept = install.KeptKey("DKDJDBKey");
    sqldb::Database db(copy, kept.empty() ? shelltest::kDkdjDbKey : kept, false);
    auto company = db.Scalar("SELECT NSRSBH FROM KJYWRXXB WHERE KJYWRID = ?", {int64_t{shelltest::kSubAppKjywrId}});
    ASSERT_TRUE(company);
    EXPECT_EQ(std::get<std::string>(*company), shelltest::kSubAppNsrsbh);
}

// "Enable=1" alone, as the README has the clerk write it: the archive is in
// the installation's backup folder, made for it, once the program has
// ended (the close waits for the backup).
TEST(ExitBackupProgramTest, ClosingWithTheBackupOnAndNoFolderNamedArchivesIntoTheInstallationsBackupFolder) {
    shelltest::LoginInstall install;
    shelltest::PrepareSubAppInstallation(install, 1, true);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string folder = install.Root() + "DataBackup";
    ASSERT_FALSE(fs::exists(folder));
    install.SetIni("AppComs/Main/AutoBackupConfig.ini", "[autoBakup]\r\nEnable=1\r\n");

    const std::string closeFile = install.Scratch() + "/close-now";
    const pid_t pid = install.Start({"FrameCode=A01"}, 120000, {"CORVANE_TEST_CLOSE_FILE=" + closeFile});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(install.WaitForLog("Harrowport.MainFrameHomeShown", 90000)) << install.Log();
    std::ofstream(closeFile) << "close";
    const shelltest::ChildResult r = shelltest::ShellInstall::Wait(pid, 90000);
    ASSERT_FALSE(r.timedOut) << install.Log();

    const std::vector<std::string> archives = Archives(folder);
    ASSERT_EQ(archives.size(), 1u) << install.Log();
    std::vector<drovemere::ManifestEntry> entries;
    std::string error;
    ASSERT_TRUE(drovemere::VerifyBackupArchive(archives[0], entries, error)) << error;
    std::set<std::string> names;
    for (const auto& e : entries) names.insert(e.name);
    EXPECT_TRUE(names.count("MainApp.db"));
    EXPECT_TRUE(names.count(fs::path(shelltest::kDkdjDb).filename().string()));
    EXPECT_EQ(install.Log().find("关闭时的数据自动备份未能完成"), std::string::npos) << install.Log();
}

}  // namespace
