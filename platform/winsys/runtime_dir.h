// Private per-user folder for the process-shared named objects (mutex lock
// files, published window sockets) and the mapping of Windows object names
// to names that are safe in a file or shared-memory name.
#pragma once
#include <string>
#include <string_view>

#include "platform/winsys/process.h"

namespace winsys {

// The user's own runtime folder: CORVANE_RUNTIME_DIR when set; else
// $XDG_RUNTIME_DIR/corvane when XDG_RUNTIME_DIR is a private folder of this
// user (0700); else ".corvane-run" in the user's home, when the home
// folder belongs to the user and only the user may write to it. Created
// 0700 on first use; a folder that is not a real folder of this user with
// mode 0700 exactly (a link, another owner, others may enter) is refused.
// Empty when none is usable; *why then says what was refused.
std::string RuntimeFolder(std::string* why = nullptr);

// The runtime folder another process of this user uses, by the same rules
// from the environment it started with (never created here); empty for
// another user's process or when it has none. Resolved to its real path.
std::string RuntimeFolderOf(ProcessId pid);
// The process uses this process's runtime folder: it shares its named
// objects, so only then can it be an instance this process must reckon with.
bool SharesRuntimeFolder(ProcessId pid);

// An object name ("Global\Harrowport_Instance") as a name of only
// [A-Za-z0-9._-] characters; every other byte becomes "%XX". Names differ in
// case as Windows object names do. A name whose escaped form would not fit a
// file name keeps its beginning and gets a digest of the whole name.
std::string EscapeObjectName(std::string_view name);

}  // namespace winsys
