// Private per-user folder for the process-shared named objects (mutex lock
// files, published window sockets) and the mapping of Windows object names
// to names that are safe in a file or shared-memory name.
#pragma once
#include <string>
#include <string_view>

namespace winsys {

// CORVANE_RUNTIME_DIR when set, else $XDG_RUNTIME_DIR/corvane, else
// /tmp/corvane-<uid>. Created 0700 on first use; a folder that is not a
// real folder of this user with mode 0700 exactly (a link, another owner,
// others may enter) is refused (empty result).
std::string RuntimeFolder();

// An object name ("Global\Harrowport_Instance") as a name of only
// [A-Za-z0-9._-] characters; every other byte becomes "%XX". Names differ in
// case as Windows object names do.
std::string EscapeObjectName(std::string_view name);

}  // namespace winsys
