// Path and text helpers the core library host uses to find the core library:
// folder macros ("%APPDATA|Desktop%\Data"), joining a base folder with a
// relative path in the base's own separator, and small text routines.
#pragma once
#include <string>
#include <vector>

namespace harrowport {

// Expands a leading "%name|name|...%" with the first name that gives a
// non-empty value: an environment variable, the user's (then the machine's)
// Shell Folders value, or a key-store reference "ROOT\key@value". False and
// the path unchanged when none does or the path has no macro.
bool ExpandPathMacro(std::string& path);
// Base + separator + relative, leading ".." components climbing the base;
// empty when either is empty. The separator is the base's first "\" or "/".
std::string CombinePath(const std::string& base, const std::string& relative);
// Longer than 2 characters and a drive ("C:") or "\\" at the start; an
// absolute native path ("/...") counts too, as it is one on this system.
bool IsAbsolutePath(const std::string& path);
// The path without its last component (trailing delimiters removed first).
std::string ParentFolder(const std::string& path);
std::string StripLeadingDelimiters(const std::string& path);
std::string StripTrailingDelimiters(const std::string& path);
// 1-based position of the first / last "\" or "/"; 0 when none.
size_t FirstDelimiterPos(const std::string& path);
size_t LastDelimiterPos(const std::string& path);
// Removes leading and trailing bytes up to 0x20.
std::string TrimControl(const std::string& text);
// count bytes from the 1-based start (a start below 1 counts as 1; a count
// beyond the end is cut).
std::string CopyText(const std::string& text, int start, int count);
// Pieces between any of the characters; empty pieces are dropped.
std::vector<std::string> SplitByChars(const std::string& text, const std::string& chars);

}  // namespace harrowport
