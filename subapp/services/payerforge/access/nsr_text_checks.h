// Text checks of the taxpayer interface unit: special characters in names
// and numbers, the Chinese-name rules, escape characters, Chinese
// characters and names equal but for blanks.
#pragma once
#include <string>

namespace payerforge {

// True when any character of the special-character table occurs.
bool ContainsSpecialChar(const std::string& text);
// The first eleven characters of that table, each in single quotes, joined
// by commas, followed by "等".
std::string GetSpecialCharsText();
// True when a character lies outside the Chinese-name alphabet (the
// ideograph ranges and the eight name-separator marks).
bool CheckExistTSZF_JN(const std::string& text);
// -1 with the reason when the name is no acceptable Chinese name, else 0.
int CheckChineseXM(const std::string& name, std::string& message);
// True when a character of the escape table (< > & " { } [ ] , : / \) occurs.
bool CheckExistZYZF(const std::string& text);
// True when a character lies in U+4E00..U+9FA5.
bool CheckExistHZ(const std::string& text);
// False when the names are equal ignoring case; else whether they are equal
// ignoring case once every blank is dropped.
bool SameNameIgnoringBlanks(const std::string& a, const std::string& b);

}  // namespace payerforge
