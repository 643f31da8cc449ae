// What the data-management stand-in does for each argument the portal
// passes: a manual or automatic backup, or a restore, with its settings read
// from "OrvixDBBackup.ini" in the program folder. The database files of a
// run are listed under the key DBFiles of the run's section, separated by
// "|". The automatic and the manual backup leave their failure's reason
// under ResultMsg of their section (empty when it was made), the manual one
// also the file it wrote under ResultFile. A restore leaves Status ("done"
// or "failed") and ResultMsg in the section RestoreResult.
#pragma once
#include <string>
#include <vector>

namespace drovemere {

inline constexpr const char* kSettingsFile = "OrvixDBBackup.ini";
// Where the backup at close goes when its settings name no folder: this
// folder of the installation, made when missing.
inline constexpr const char* kDefaultBackupFolder = "DataBackup";
inline constexpr const char* kRestoreResultSection = "RestoreResult";

std::string DefaultBackupFolder(const std::string& programFolder);

// args without the program name. 0 on success, 1 when the run failed (the
// reason in message), 2 for an unknown or missing argument.
int RunDrovemere(const std::vector<std::string>& args, const std::string& programFolder, std::string& message);

}  // namespace drovemere
