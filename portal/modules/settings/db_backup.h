// The exit backup of local databases: when the program closes, each
// application whose configuration asks for it gets its database copied
// (SQLite online backup, checked) and zipped into one fixed-name archive in
// its backup folder. The archive is written beside the target and renamed
// over it, so a failed or killed run leaves the previous archive whole.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace keelhub {

// Time stamp part of the exit backup's file name.
inline constexpr const char* kExitBackupStamp = "99999999999999";

// "Backup_<code>_<connection>_99999999999999.bak".
std::string ExitBackupFileName(const std::string& code, const std::string& connectionName);

// Free bytes available to this user on the file system that holds the
// folder (the nearest existing folder above it); 0 when it cannot be asked.
int64_t MDiskFree(const std::string& folder);
// Replaces the free-space query (tests); an empty function restores it.
void SetDiskFreeQuery(std::function<int64_t(const std::string& folder)> query);
// Called while an archive is written, with the share done (0 to 1); tests use
// it to stop a backup in the middle. Empty: none.
void SetBackupProgressHook(std::function<void(double share)> hook);

enum class BackupOutcome {
    Written,  // the archive holds the database
    Skipped,  // nothing to back up: no connection list, or a server database
    Failed,   // message says why; the previous archive is kept
};

// Backs up the first connection of the application into folder. Messages:
// "[70021001]" CR LF "数据源文件不存在！", "[70021002]" CR LF "目标磁盘空间不足！",
// "[70021003]" CR LF "文件复制出错！" (the cause follows on a further line). A
// server database is skipped with ServerDatabasesNotice's text in message.
BackupOutcome BackupSubAppDBFile(const std::string& code, const std::string& folder, std::string& message);

// What backup, restore and their settings tell the user when the chosen
// applications' databases include one on a database server ("MYSQL" ...):
// the server keeps its own backups, this program copies only local files.
// Empty when every connection of the codes is a local file.
std::string ServerDatabasesNotice(const std::vector<std::string>& codes);
// Whether every connection of the code is on a server (nothing local to copy).
bool OnlyServerDatabases(const std::string& code);

// Whether the application is backed up at exit: its system configuration's
// individuation UseAutoBackupLocalDB "1" needs the user configuration's
// DBBackup AutoDBBackup "1", "2" also takes it empty; other values never.
bool IsExitBackupWanted(const std::string& code);

// Runs the exit backup of every sub-application and then the main frame.
// 0 when every wanted backup was written (or none was wanted); -1 when one
// failed, with one "数据自动备份失败：" line per failure in message. A failure
// does not stop the others.
int RunExitBackup(std::string& message);

}  // namespace keelhub
