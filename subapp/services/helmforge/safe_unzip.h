// Unpacking of a zip archive received from outside into a folder, refusing
// any entry whose name would leave the folder ("../x", "/x", "C:\x").
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace helmforge {

// True when the entry name stays inside the folder it is unpacked into.
bool IsSafeZipEntryName(std::string_view name);

// Unpacks every file of the archive into the folder (made when missing) and
// answers their full paths in archive order. Nothing is unpacked when one
// entry name is unsafe or the archive cannot be read: false with the reason.
// What was written before a read failure is removed again.
bool UnzipToFolderSafe(const std::string& archive, const std::string& folder, std::vector<std::string>& files,
                       std::string& error);

}  // namespace helmforge
