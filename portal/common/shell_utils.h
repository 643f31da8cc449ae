// Small file and path utilities of the shell that the module library links
// too: INI key test, module and program folders, file MD5, folder removal.
#pragma once
#include <string>
#include <string_view>

#include "platform/winsys/paths.h"

namespace portal {

// True when the file exists and its section holds the key (names without case).
bool IniKeyExists(std::string_view iniFile, std::string_view section, std::string_view key);

// Folder of the module this is compiled into (a library's own file, else the
// program's), with a trailing '/'. Defined here with internal linkage so
// that the address it asks about lies in the calling module.
namespace {
[[maybe_unused]] inline std::string GetModulePath() {
    return winsys::ModuleDir(reinterpret_cast<const void*>(&GetModulePath));
}
}  // namespace
// Folder of the running program file, with a trailing '/'.
std::string GetExePath();

// MD5 of the file's bytes as 32 upper-case hexadecimal characters; empty
// when the file cannot be read.
std::string GetFileMD5(std::string_view file);

// Deletes the folder with everything in it; nothing for an empty path or a
// missing folder. Read-only entries are made writable first; a symbolic link
// is removed, never followed. Failures of single deletions are passed over.
void DeleteFolderTree(std::string_view folder);

}  // namespace portal
