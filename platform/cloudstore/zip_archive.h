// Zipping for the cloud backup: a list of files under names of the caller's
// choice (the pack archives) and the files of a folder. Neither routine
// throws; failure is false with "压缩文件出现异常: " and the reason. An
// archive is written whole or not at all: on failure the file at the
// archive path is what it was before (or absent), never a part.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cloudstore {

// Each line is "entry name|source file"; both are trimmed and the entry is
// stored deflated under exactly that name. Blank lines are skipped. Without
// keepExisting the archive is made anew; with it the entries join those of
// an existing archive (an entry of the same name is replaced). fastest picks
// the fastest deflate level, else the normal one.
bool ZipFileList(const std::vector<std::string>& lines, const std::string& archivePath, std::string& message,
                 bool keepExisting = false, bool fastest = false);

// Every regular file below baseFolder whose name matches mask ("*.*" and
// "*" match all; links are not followed), stored under its path relative to
// baseFolder ("sub/name"), in an archive made anew.
bool ZipFolder(const std::string& baseFolder, const std::string& archivePath, std::string& message,
               std::string_view mask = "*.*");

}  // namespace cloudstore
