// Text helpers. Text is UTF-8 inside the system; GBK (code page 936) is used
// only where a file, a peer or a byte count is GBK, through these routines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace winsys {

// UTF-8 -> GBK. Characters GBK cannot hold become '?'.
std::string Utf8ToGbk(std::string_view utf8);
// GBK -> UTF-8. Invalid or truncated byte sequences become U+FFFD, never a throw.
std::string GbkToUtf8(std::string_view gbk);
// Length of the text once written as GBK.
size_t GbkLength(std::string_view utf8);
// The longest prefix of a UTF-8 text whose GBK form fits in maxBytes; never
// splits a character.
std::string CutToGbkBytes(std::string_view utf8, size_t maxBytes);
// The same on a GBK byte string: never leaves half of a double-byte character.
std::string CutGbkBytes(std::string_view gbk, size_t maxBytes);
// True when the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view s);

// ASCII-only case handling, as the Windows routines the system relies on.
std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);
bool SameText(std::string_view a, std::string_view b);
bool StartsText(std::string_view prefix, std::string_view s);  // ignoring ASCII case
// Position of sub in s at or after start, ignoring ASCII case; npos when absent.
size_t FindText(std::string_view s, std::string_view sub, size_t start = 0);

// Removes bytes <= 0x20 at both ends (the Delphi Trim rule).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Replaces every occurrence; with ignoreCase, ASCII letters match either case.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to,
                       bool ignoreCase = false);
std::vector<std::string> Split(std::string_view s, char delimiter, bool keepEmpty = true);

// Integer parsing that never throws: the default for anything not a whole number.
int64_t StrToInt64Def(std::string_view s, int64_t def);
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt64(std::string_view s, int64_t& out);
bool TryStrToFloat(std::string_view s, double& out);

// Path text helpers for stored Windows paths.
std::string IncludeTrailingBackslash(std::string_view p);
std::string IncludeTrailingSlash(std::string_view p);

}  // namespace winsys
