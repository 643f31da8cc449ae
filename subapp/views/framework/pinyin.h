// Pinyin initials of Chinese characters and the matching of typed initials
// against names: the search box finds 中国银行 by "zgyh". The initials come
// from a built-in table over the GBK double-byte characters (three bytes
// per character: main reading first, lowercase, blank-padded). Plain C++.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace viewfw {

// The initials of one GBK double-byte character: the main one, then (unless
// firstOnly) those of its other readings. A character without an entry
// comes back unchanged (its two bytes).
std::string GetPinyinInitials(unsigned char lead, unsigned char trail, bool firstOnly);

// For each character of a GBK text, the letters it may stand for: the
// initials of a Chinese character, the byte itself otherwise (a double-byte
// character without an entry gives its two bytes as two alternatives).
std::vector<std::string> PinyinAlternatives(std::string_view gbk);

// Every combination of those letters, as comma-delimited text (an entry
// holding a blank, a comma or a double quote is quoted): 中国银行 gives
// "zgyx,zgyh". The count is the product of the alternatives per character,
// so the search list does not call it (MatchPinyinAlternatives answers the
// same question without building them); no view calls it today, and it
// stays as a seam for tests that check the letters a text stands for.
std::string GetPinyinCombos(std::string_view gbk);

// Whether an upper-cased query occurs in some combination of the
// alternatives: the same answer as a substring search over the upper-cased
// combinations for any query without a comma or quote, without building
// them (names with many characters of several readings would make millions).
bool MatchPinyinAlternatives(const std::vector<std::string>& alternatives, std::string_view upperQuery);

// Upper-cases a to z only; every other byte passes unchanged.
std::string UpperAscii(std::string_view s);

// The rows of a search list with their initials, computed once per row.
class TPinyinSearchList {
public:
    // Appends a row; false (nothing added) when the text is only blanks.
    bool Add(const std::string& utf8Text, void* data);
    void Clear() { rows_.clear(); }
    size_t Count() const { return rows_.size(); }
    const std::string& Text(size_t i) const { return rows_[i].text; }
    void* Data(size_t i) const { return rows_[i].data; }
    const std::vector<std::string>& Initials(size_t i) const { return rows_[i].alternatives; }
    // The rows that pass the query, in the order they were added: all for a
    // query of blanks; else those whose text holds the query or whose
    // initials match it, both ignoring the case of a to z.
    std::vector<size_t> Filter(std::string_view utf8Query) const;

private:
    struct Row {
        std::string text, upper;
        std::vector<std::string> alternatives;
        void* data;
    };
    std::vector<Row> rows_;
};

}  // namespace viewfw
