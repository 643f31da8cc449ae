// The restore or manual-backup request the module library's backup window
// leaves in the main frame's bag for the shell's shut-down.
#pragma once
#include <string>

#include "contracts/values/object.h"

namespace portal {

// A restore or manual-backup request (kind "2" earlier portal backup, "3"
// other accepted backup, "4" manual backup).
struct TResotrParams : TObject {
    std::string Kind;
    std::string RestoreFile;
    std::string Reserved3;
    std::string BackupFolder;
    std::string Reserved5;
    std::string Params;
};

// Name of the main frame's bag entry that holds the latest restore request.
inline constexpr const char* kRestoreParamName = "RestoreParam";

}  // namespace portal
