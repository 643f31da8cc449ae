// The shell's own parameter-list routines: a trimmed "name=value;" text in
// which names and values are escaped ("=" as "&eq%", ";" as "&lim%") and a
// name's first item counts. Also the version-text normaliser and the byte cut
// that live beside them.
#pragma once
#include <string>
#include <string_view>

namespace portal {

std::string EscapeParamText(std::string_view text);
std::string UnescapeParamText(std::string_view text);
// 1-based position of sub in text at or after start (1-based), ASCII letters
// compared without case; 0 when absent.
int PosText(std::string_view sub, std::string_view text, int start = 1);

// The un-escaped value of the first item with that name; empty when absent,
// bare or empty.
std::string GetParamListValue(std::string_view list, std::string_view name);
// A new list text in which the name has the value (the item keeps its place;
// a new item is appended).
std::string SetParamListValue(std::string_view list, std::string_view name, std::string_view value);
// Number of items (empty items count); 0 for an empty list.
int GetParamListCount(std::string_view list);
// The un-escaped name of the item at the 0-based index; empty when none.
std::string GetParamListName(std::string_view list, int index);

// "V" + the three parts padded to 2, 1 and 3 digits (1.2.3 -> V01.2.003);
// empty when the text is not a valid three-part version.
std::string NormalizeVersionText(std::string_view text);

// The text when its GBK form is shorter than count bytes, else its longest
// prefix that fits in count GBK bytes (a character is never split).
std::string LeftBytes(std::string_view text, int count);

}  // namespace portal
