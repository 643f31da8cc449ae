// Stateless file, folder, INI, text and date helpers of the module library.
// Paths may be stored Windows paths ("C:\a\b.txt", "Data\x.json"); they are
// mapped to files on disk. Texts are written and read as the bytes given.
// Some (ForceDeleteFile, IncludePathEnd, FastReplace, DateToInt,
// GetCorvaneFolderPath, WriteTextFile, IsDirectory, PosFrom, IsDigitChar)
// have no caller in the program yet:
// they are the module library's shared routines, kept for its modules and
// reached by the tests only.
#pragma once
#include <string>
#include <string_view>

#include "portal/common/date_time.h"
#include "contracts/values/object.h"

namespace portal {

// Creates the file's folder and writes the text's bytes in place of the old
// file (by way of a temporary file, so a failure leaves the old one whole).
// False when the file could not be written.
bool SaveStrToFile(std::string_view fileName, std::string_view text);
bool WriteTextFile(std::string_view fileName, std::string_view text);
// The whole file; empty when it is missing or unreadable.
std::string LoadStrFromFile(std::string_view fileName);
std::string ReadTextFile(std::string_view fileName);
// True when the file is gone afterwards (also when it never existed); a
// read-only file is made writable first.
bool ForceDeleteFile(std::string_view fileName);
// The same routine under the name the company and login code uses.
inline bool DeleteFileForce(std::string_view fileName) { return ForceDeleteFile(fileName); }
// Deletes the folder and everything in it; nothing for an empty path or a
// path that is not a folder.
void DeleteFolder(std::string_view folder);
// Creates the folder and its missing parents; a folder that cannot be made
// is left alone without an error.
void ForceFolders(std::string_view folder);
bool IsDirectory(std::string_view path);
// Trimmed path with a trailing "\" (none added to an empty text or to a path
// that already ends with a separator).
std::string IncludePathEnd(std::string_view path);
// The file of the module this library is linked into, and its folder with a
// trailing '/'.
std::string GetModuleFileNameStr();
std::string GetLibraryPath();

std::string IniReadString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view def);
bool IniWriteString(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value);

// Replaces every occurrence of search (case-sensitive, left to right, not
// overlapping); an empty search leaves the text as it is.
std::string FastReplace(std::string_view search, std::string_view replacement, std::string_view text);
// 1-based position of search in text at or after the 1-based start; 0 when
// absent, when either text is empty or the start is out of range.
int PosFrom(std::string_view search, std::string_view text, int start);
// yyyymmdd of the date part.
int DateToInt(TDateTime date);
bool IsDigitChar(char c);

// Where stored paths put the Windows folder ("C:\Windows"), its drive's
// "\corvane" folder, and that folder with a trailing "\".
std::string GetWindowsFolder();
std::string GetCorvaneFolder();
std::string GetCorvaneFolderPath();

}  // namespace portal
