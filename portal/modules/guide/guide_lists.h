// The guide pages' lists read from the installation's dictionary files: the
// regions ("AppComs/Dmzd/CantonCode.dat"), the industries ("hy.txt") and the
// posts of the sub-application ("sygw.txt"). Plain C++, no widgets.
#pragma once
#include <string>
#include <vector>

namespace keelhub {

// The lines of a dictionary file as UTF-8 (a file that is not UTF-8 is read
// as GBK), without line ends; empty when the file is missing.
std::vector<std::string> ReadGuideDictLines(const std::string& file);

// Regions: one line a region, the first six characters its code padded with
// blanks or full-width blanks; a line beginning "－" carries no code.
// With areaCode set, every line but the first that does not begin with it
// is dropped.
std::vector<std::string> LoadCantonLines(const std::string& file, const std::string& areaCode);
// The code of a region line: its first `width` characters (6 on the company
// page, 4 on the agency page) without blanks and full-width blanks; empty
// for a "－" line or an empty one.
std::string CantonCodeOf(const std::string& line, size_t width);
// False when the line at index has sub-regions: the next line's code begins
// with this line's code.
bool IsLeafCanton(const std::vector<std::string>& lines, int index);
// Index of the first line that contains the text; -1 when none.
int FindLineContaining(const std::vector<std::string>& lines, const std::string& text);

// An industry: code, "|", name (the name cut to 100 characters).
struct THyInfo {
    std::string code;
    std::string name;
};
// The industries of the file after a first item "请选择所属行业" with an
// empty code and name; lines whose name part is empty are left out.
std::vector<THyInfo> LoadIndustryList(const std::string& file);

// A post of the post file: "ID=name".
struct TGuidePostLine {
    std::string id;
    std::string name;
};
std::vector<TGuidePostLine> LoadPostFile(const std::string& file);

}  // namespace keelhub
