// String-list texts as the manager services store and exchange them: comma
// text (items quoted when they hold a blank, comma or quote) and lists
// joined by one delimiter character.
#pragma once
#include <string>
#include <vector>

namespace helmforge {

// Splits at "," and at blanks outside double quotes; "" inside quotes is one quote.
std::vector<std::string> SplitCommaText(const std::string& text);
std::string JoinCommaText(const std::vector<std::string>& list);
// Delimited text with quoting at the delimiter, blanks kept ("a|b c").
std::vector<std::string> SplitDelimited(const std::string& text, char delimiter);
std::string JoinDelimited(const std::vector<std::string>& list, char delimiter);
// Index of the first entry equal to text ignoring ASCII case, -1 when none.
int IndexOfText(const std::vector<std::string>& list, const std::string& text);

}  // namespace helmforge
