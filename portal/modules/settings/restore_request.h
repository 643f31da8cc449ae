// The backup window's work without its controls: the restore request left
// for the shell's shut-down, which backup files a restore accepts for the
// chosen system and connection, the time a backup file name carries, and
// the manual backup handed to the data-management tool.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/restore_params.h"

namespace keelhub {

using portal::kRestoreParamName;
using portal::TResotrParams;

// The request made from a chosen backup file: kind "2" with ConnectName
// "02_MainAppCon" and AppCode "01" when the path names the portal's earlier
// backup, else kind "3".
std::unique_ptr<TResotrParams> MakeRestoreRequest(const std::string& fullPath);
// Stores the request in the main frame's bag; it replaces (and frees) the
// one stored before and lives until the next one.
void StoreRestoreRequest(std::unique_ptr<TResotrParams> request);

// What the window has chosen when a restore file is checked.
struct RestoreChoice {
    std::string systemCode;  // sub-application code, the portal's base code or "ALL"
    std::string baseCode;    // the portal's own code
    std::string dbPath;      // database file of the chosen connection, may be empty
    int connIndex = 0;       // position of the chosen connection entry, from 1
    std::vector<std::string> connNames;
};
// Whether the backup file belongs to the chosen system and connection.
bool AcceptRestoreFile(const RestoreChoice& choice, const std::string& fullPath);

// Whether every database in the backup file opens with a key this
// installation holds for it: its own key, or the built-in key older
// installations wrote (the next start moves such a database to its own).
// A database of another installation, under that installation's own key,
// would not open once restored, so the restore is refused before anything
// is replaced, with the reason in message. Entries that are not a
// configured database of the chosen system ("ALL": every sub-application
// and the portal's base code) are not judged.
bool CheckRestoreKeys(const std::string& systemCode, const std::string& baseCode, const std::string& backupFile,
                      std::string& message);

// The configured databases of the chosen system ("ALL": every one) the
// backup file holds, each as its caption and file, for the clerk to see
// what a restore replaces. False with the reason when the file does not
// open as a backup or holds none of them (entries under other names or
// paths are no database a restore would replace).
bool RestorableDatabases(const std::string& systemCode, const std::string& baseCode, const std::string& backupFile,
                         std::vector<std::string>& databases, std::string& message);

// "yyyy-mm-dd hh:nn:ss" from the 14 digits between the file name's last "_"
// and the first "." after it; " ——" when there is no valid time there.
std::string BackupTimeOfFile(const std::string& fileName);

// The name the data-management tool gives a manual backup, the one a
// restore of the system takes back: "Backup_<system>_ALL_<yyyymmddHHMMSS>.dat",
// for the whole system "Backup_ALL_<connection>_<yyyymmddHHMMSS>.dat".
std::string ManualBackupFileName(const std::string& systemCode, const std::string& connName);

// The manual backup: the settings go into "OrvixDBBackup.ini" (section
// ManualBakup) and the data-management tool "drovemere" in the program
// folder runs with the argument "CorvaneDBBackupManual" (as argv), waited
// for. The database files of the run are listed under DBFiles. Answers the
// tool's exit code, -1 when it could not be started; when not 0, message
// says why (the tool's own reason where it left one).
// While it runs, pump (the window's event processing) is called every 100 ms.
int RunManualBackup(const std::string& systemCode, const std::string& connName, const std::string& folder,
                    const std::string& fileName, const std::vector<std::string>& dbFiles, std::string& message,
                    const std::function<void()>& pump = {});

}  // namespace keelhub
