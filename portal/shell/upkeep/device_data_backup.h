// The data backup of the portable device's installation (OrvixDataBackup):
// the data-management tool that ships beside the program ("drovemere")
// backs every local database file of the portal and the sub-applications up
// into one archive, before an eject, at close in the portable frames, and
// from the device's data button.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace harrowport {

// The local database files of the portal and every sub-application that
// exist (a database on a server is the server's to back up).
std::vector<std::string> DeviceBackupDatabaseFiles();

// Those of the installation's local database files that the backup archive
// holds (by file name, as a backup stores them): what a restore of it
// replaces. Empty when the archive cannot be read.
std::vector<std::string> DatabaseFilesHeldBy(const std::string& archive);

// The folder the backups go to: [autoBakup] BackupPath of the automatic
// backup settings (AppComs/Main/AutoBackupConfig.ini), else the program
// folder's "DataBackup/", where the backup window looks for backups.
std::string DeviceBackupFolder();

// Mode 1 backs up: the tool runs "CorvaneDBBackupManual" with the files, the
// folder and the name "Backup_ALL_ALLDBFILE_<yyyymmddhhnnss>.dat" in
// OrvixDBBackup.ini of the program folder, waited for while pump (the
// window's event processing) runs every 100 ms. 0 with "BackupFile" (the
// archive) added to params; otherwise -1 with the reason under "ResultMsg".
// Other modes are not offered here (-1 with the reason).
int OrvixDataBackup(int mode, std::string& params, const std::function<void()>& pump = {});

}  // namespace harrowport
