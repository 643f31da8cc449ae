// The pinyin initial table and the matching built on it.
#include "subapp/views/framework/pinyin.h"

#include "platform/winsys/text.h"

namespace viewfw {

namespace {
#include "subapp/views/framework/pinyin_table.inc"

// The table entry of a character, or null when it has none.
const char* PinyinEntry(unsigned char lead, unsigned char trail) {
    int index = -1;
    const char* table = nullptr;
    const bool highTrail = trail >= 0xA1 && trail <= 0xFE;
    const bool lowTrail = trail >= 0x40 && trail <= 0xA0 && trail != 0x7F;
    // 0x7F is not a trail byte, so the trails above it move down by one: 0x7E gives 62, 0x80 gives
    // 63 and 0xA0 gives 95, which makes 96 cells per lead byte. The value is used only when
    // lowTrail holds.
    const int lowIndex = trail - 0x40 - (trail > 0x7F ? 1 : 0);
    // High trails fill 94 cells per lead byte, 0xA1 to 0xFE: B0 A1 is cell 0 and B1 A1 is cell 94.
    // A pair outside the five regions leaves the table null.
    if (lead >= 0xB0 && lead <= 0xD7 && highTrail) {
        table = kRegion1;
        index = (lead - 0xB0) * 94 + (trail - 0xA1);
    } else if (lead >= 0xD8 && lead <= 0xF7 && highTrail) {
        table = kRegion2;
        index = (lead - 0xD8) * 94 + (trail - 0xA1);
    } else if (lead >= 0x81 && lead <= 0xA0 && highTrail) {
        table = kRegion3;
        index = (lead - 0x81) * 94 + (trail - 0xA1);
    } else if (lead >= 0x81 && lead <= 0xA0 && lowTrail) {
        table = kRegion4;
        index = (lead - 0x81) * 96 + lowIndex;
    } else if (lead >= 0xB0 && lead <= 0xFD && lowTrail) {
        table = kRegion5;
        index = (lead - 0xB0) * 96 + lowIndex;
    }
    if (!table) return nullptr;
    // Each cell is three characters wide, filled from the left and padded with spaces, so a
    // leading space marks a character without an entry.
    const char* entry = table + 3 * index;
    return entry[0] == ' ' ? nullptr : entry;
}

// Quotes only when a space, comma or quote is present, doubling inner quotes, so a comma inside an
// item can't be taken for the separator in GetPinyinCombos.
std::string Quoted(const std::string& s) {
    if (s.find_first_of(" ,\"") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

// Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and would
// be trimmed as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}
}  // namespace

// Never returns an empty string: a character without an entry comes back as its own two bytes.
std::string GetPinyinInitials(unsigned char lead, unsigned char trail, bool firstOnly) {
    const char* entry = PinyinEntry(lead, trail);
    if (!entry) return std::string{char(lead), char(trail)};
    std::string letters(1, entry[0]);
    if (!firstOnly)
        for (int i = 1; i < 3 && entry[i] != ' '; ++i) letters += entry[i];
    return letters;
}

// Gives one element per character, not per byte, so positions in the result are character
// positions. A lead byte at the very end has no trail and is kept as a single byte.
std::vector<std::string> PinyinAlternatives(std::string_view gbk) {
    std::vector<std::string> alts;
    for (size_t i = 0; i < gbk.size(); ++i) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        if (b >= 0x80 && i + 1 < gbk.size()) {
            alts.push_back(GetPinyinInitials(b, static_cast<unsigned char>(gbk[i + 1]), false));
            ++i;
        } else {
            alts.emplace_back(1, char(b));
        }
    }
    return alts;
}

// Builds every combination, the first character varying fastest: "AB", "C", "DE" give
// ACD,BCD,ACE,BCE. The number of combinations is the product of the letter counts, so it grows
// quickly with characters of several readings.
std::string GetPinyinCombos(std::string_view gbk) {
    std::vector<std::string> combos;
    for (const std::string& letters : PinyinAlternatives(gbk)) {
        std::vector<std::string> next;
        if (combos.empty()) {
            for (char c : letters) next.emplace_back(1, c);
        } else {
            next.reserve(combos.size() * letters.size());
            for (char c : letters)
                for (const std::string& combo : combos) next.push_back(combo + c);
        }
        combos.swap(next);
    }
    std::string out;
    for (size_t i = 0; i < combos.size(); ++i) {
        if (i) out += ',';
        out += Quoted(combos[i]);
    }
    return out;
}

// Changes only a to z, whatever the locale; the bytes of multi-byte UTF-8 characters lie above
// that range and stay as they are.
std::string UpperAscii(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

// Slides q along the characters, each byte of q needing a match among the letters at its position:
// "HA" matches "Z", "GH", "A" from the second character. Only the alternatives are folded here, so
// q must already be in upper case.
bool MatchPinyinAlternatives(const std::vector<std::string>& alternatives, std::string_view q) {
    if (q.empty()) return true;
    if (q.size() > alternatives.size()) return false;
    for (size_t start = 0; start + q.size() <= alternatives.size(); ++start) {
        bool all = true;
        for (size_t k = 0; k < q.size() && all; ++k) {
            const std::string& letters = alternatives[start + k];
            bool found = false;
            for (char c : letters) {
                const char u = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
                if (u == q[k]) {
                    found = true;
                    break;
                }
            }
            all = found;
        }
        if (all) return true;
    }
    return false;
}

// Blank texts are refused and take no row, so the indices Filter returns count accepted rows only.
bool TPinyinSearchList::Add(const std::string& utf8Text, void* data) {
    if (Trimmed(utf8Text).empty()) return false;
    rows_.push_back(Row{utf8Text, UpperAscii(utf8Text), PinyinAlternatives(winsys::Utf8ToGbk(utf8Text)), data});
    return true;
}

std::vector<size_t> TPinyinSearchList::Filter(std::string_view utf8Query) const {
    std::vector<size_t> out;
    const std::string_view query = Trimmed(utf8Query);
    // The text is compared as UTF-8, so a query never matches across two
    // characters; the initials in the GBK bytes the table is indexed by.
    const std::string upper = UpperAscii(query);
    const std::string upperGbk = UpperAscii(winsys::Utf8ToGbk(query));
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        // A blank query keeps every row; otherwise a hit in the text or in the initials is enough,
        // and the indices come out in the order the rows were added.
        if (query.empty() || r.upper.find(upper) != std::string::npos || MatchPinyinAlternatives(r.alternatives, upperGbk))
            out.push_back(i);
    }
    return out;
}

}  // namespace viewfw
