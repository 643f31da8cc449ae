// Zipping listed files into one archive and unpacking an archive into a
// folder.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace portal {

// Zips exactly the listed files (one name per line) into zipFile, each under
// its file name, in place of what the zip held. False, and the old zip left
// as it was, when a listed file is missing or unreadable, two listed files
// share a name, or the zip cannot be written.
bool ZipFiles(std::string_view fileList, std::string_view zipFile);
// Extracts every entry into destFolder, overwriting existing files; with
// recreateFolders off the entries' folders are dropped. False when the zip
// cannot be read, an entry would land outside destFolder (nothing is then
// extracted), an entry cannot be written, or the entries would unpack to
// more than maxBytes in all (0: the installation's setting [NetWork]
// MaxAnswerMB of AppComs/Main/SysConfig.ini).
bool UnZipFile(std::string_view zipFile, std::string_view destFolder, bool recreateFolders, uint64_t maxBytes = 0);

}  // namespace portal
