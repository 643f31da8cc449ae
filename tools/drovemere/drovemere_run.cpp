// The runs of the data-management stand-in.
#include "tools/drovemere/drovemere_run.h"

#include <ctime>
#include <map>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "tools/drovemere/backup_archive.h"
#include "tools/drovemere/installation_databases.h"

namespace drovemere {

namespace {

// Turns one run argument into a backup or a restore and leaves the outcome in the settings file.
// RunDrovemere reads the settings, picks the branch and passes paths to Backup or Restore; these
// return 0 or 1 and put the reason of a failure into message, which the branch writes back once
// the call returns. Files supplies the database list in both directions, and Stamp the time in a
// new archive's name. The archive work is done by WriteBackupArchive and RestoreBackupArchive; a
// restore also hands over a check that opens each extracted copy against the configured databases.
std::string Stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Fourteen digits and the terminator take 15 of the 16 bytes; the fixed width lets names sort
    // by time.
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

std::vector<std::string> Files(const winsys::IniFile& ini, const std::string& section) {
    std::vector<std::string> out;
    // Blank parts are dropped, so "a.db| |b.db" gives two files and a missing key an empty list,
    // which both Backup and Restore refuse.
    for (auto& f : winsys::Split(ini.ReadString(section, "DBFiles", ""), '|', false))
        if (!winsys::Trim(f).empty()) out.push_back(winsys::ToNativePath(winsys::Trim(f)));
    return out;
}

int Backup(const std::vector<std::string>& files, const std::string& folder, const std::string& name,
           std::string& message) {
    if (files.empty()) {
        message = "没有要备份的数据库文件";
        return 1;
    }
    std::string dir = winsys::ToNativePath(winsys::Trim(folder));
    // The folder is made here when missing; the message shows the setting as it was written,
    // untrimmed.
    if (dir.empty() || !winsys::ForceDirectories(dir)) {
        message = "备份目录不存在：" + folder;
        return 1;
    }
    return WriteBackupArchive(files, winsys::JoinPath(dir, name), message) ? 0 : 1;
}

int Restore(const winsys::IniFile& ini, const std::string& section, const std::string& archiveKey,
            const std::string& programFolder, std::string& message) {
    std::string archive = winsys::ToNativePath(ini.ReadString(section, archiveKey, ""));
    std::map<std::string, std::string> dest;
    // Archive entries carry bare file names, so the live path is filed under its last part:
    // "/x/Data/MainApp.db" under "MainApp.db".
    for (auto& f : Files(ini, section)) dest[winsys::ExtractFileName(f)] = f;
    if (archive.empty()) {
        message = "恢复参数不完整";
        return 1;
    }
    if (dest.empty()) {
        message = "备份文件中没有本安装的数据库，未恢复任何数据";
        return 1;
    }
    // Each file must open as the installation's database it replaces, under
    // the installation's key, before any live file goes.
    const std::vector<ConfiguredDatabase> databases = ConfiguredDatabases(programFolder);
    // databases is captured by reference and must outlive the RestoreBackupArchive call below,
    // which it does as a local of this function.
    const auto opens = [&databases](const std::string& destination, const std::string& extracted, std::string& why) {
        return OpensAsInstallationDatabase(databases, destination, extracted, why);
    };
    if (RestoreBackupArchive(archive, dest, message, opens)) return 0;
    message = "数据恢复失败，现有数据保持不变：" + message;
    return 1;
}

}  // namespace

std::string DefaultBackupFolder(const std::string& programFolder) {
    return winsys::JoinPath(programFolder, kDefaultBackupFolder);
}

int RunDrovemere(const std::vector<std::string>& args, const std::string& programFolder, std::string& message) {
    message.clear();
    if (args.empty()) {
        message = "缺少运行参数";
        return 2;
    }
    winsys::IniFile ini(winsys::JoinPath(programFolder, kSettingsFile));
    const std::string& cmd = args[0];
    if (cmd == "CorvaneDBBackupManual") {
        std::string name = ini.ReadString("ManualBakup", "ManualBakUpFileName", "");
        if (name.empty()) name = "Backup_" + ini.ReadString("ManualBakup", "ManualBakUpParams", "ALL") + "_" + Stamp() + ".dat";
        // Checked before Backup, so a name with either separator makes no folder and writes no
        // file.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
            message = "备份文件名无效：" + name;
            return 1;
        }
        const std::string folder = ini.ReadString("ManualBakup", "ManualBakUpFilePath", "");
        const int rc = Backup(Files(ini, "ManualBakup"), folder, name, message);
        // The portal tells the clerk where the backup went or why it was
        // not made.
        ini.WriteString("ManualBakup", "ResultFile",
                        rc == 0 ? winsys::JoinPath(winsys::ToNativePath(winsys::Trim(folder)), name) : std::string());
        ini.WriteString("ManualBakup", "ResultMsg", rc == 0 ? std::string() : message);
        return rc;
    }
    if (cmd == "CorvaneDBBackup") {
        winsys::IniFile cfg(ini.ReadString("AutoBakUP", "AutoBakUPFile", ""));
        std::string folder = winsys::Trim(cfg.ReadString("autoBakup", "BackupPath", ""));
        // Switched on without a folder: the installation's backup folder.
        if (folder.empty()) folder = DefaultBackupFolder(programFolder);
        const std::string prefix = "Backup_ALL_ALLDBFILE_";
        int rc = Backup(Files(ini, "AutoBakUP"), folder, prefix + Stamp() + ".dat", message);
        // Old archives go only after a new one was written, so a failing backup never costs an
        // earlier one. The shared prefix limits pruning to archives of this kind of run, and
        // without SaveLastCnt ten stay.
        if (rc == 0 && cfg.ReadString("autoBakup", "AutoDelete", "0") == "1")
            PruneBackups(winsys::ToNativePath(folder), prefix,
                         winsys::StrToIntDef(cfg.ReadString("autoBakup", "SaveLastCnt", "10"), 10));
        // The portal shows the clerk why the backup at close was not made.
        ini.WriteString("AutoBakUP", "ResultMsg", rc == 0 ? std::string() : message);
        return rc;
    }
    if (cmd == "CorvaneDBRestore" || cmd == "CorvaneDBRestoreEP20" || cmd == "CorvaneDBRestoreOrvix20" ||
        cmd == "CorvaneDBRestoreSpecial") {
        // The four arguments share one restore; only the special one takes its file list and
        // archive path from another section and key.
        const bool special = cmd == "CorvaneDBRestoreSpecial";
        const int rc = Restore(ini, special ? "autoBakup" : "Restore", special ? "RestoreFileName" : "OrvixPortal20DBPath",
                               programFolder, message);
        // The portal's next start tells the clerk a restore that was not made.
        ini.WriteString(kRestoreResultSection, "Status", rc == 0 ? "done" : "failed");
        ini.WriteString(kRestoreResultSection, "ResultMsg", rc == 0 ? std::string() : message);
        return rc;
    }
    message = "未知的运行参数：" + cmd;
    return 2;
}

}  // namespace drovemere
