// The shell's parameter-list routines. Lookups escape the requested name and
// compare it with the stored, escaped form, so names holding "=" or ";" are
// found again after being written.
#include "portal/common/param_list.h"

#include <vector>

#include "platform/winsys/text.h"

namespace portal {
namespace {

// Reads and edits lists of name=value items held in one string, and normalizes version texts.
// Getter and setter put a separator before the trimmed list, so the first item is found by the
// same search as the others. They match names without regard to ASCII case and act on the first
// match. Lists are handled as bytes, and each edit returns a new string.
constexpr char kSep = ';';

// 0-based search ignoring ASCII case; npos when absent.
size_t FindFrom(std::string_view text, std::string_view sub, size_t from) {
    // An empty search text counts as absent, so callers need no check of their own.
    if (sub.empty() || from > text.size()) return std::string_view::npos;
    return winsys::FindText(text, sub, from);
}

// Splits as a string list's delimited text does with a non-strict
// delimiter: blanks and control characters separate too, a part in double
// quotes is taken as written (doubled quotes inside stand for one), and a
// delimiter at the very end adds an empty part.
std::vector<std::string> DelimitedParts(std::string_view s, char delimiter) {
    std::vector<std::string> parts;
    auto blank = [](char c) { return c >= 1 && c <= ' '; };
    size_t p = 0;
    while (p < s.size() && blank(s[p])) ++p;
    while (p < s.size()) {
        std::string part;
        if (s[p] == '"') {
            ++p;
            while (p < s.size()) {
                if (s[p] == '"') {
                    // A doubled quote adds one quote and the part goes on; a single one ends it. A
                    // part whose closing quote is missing runs to the end of the text.
                    if (p + 1 < s.size() && s[p + 1] == '"') {
                        part += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                part += s[p++];
            }
        } else {
            size_t b = p;
            while (p < s.size() && static_cast<unsigned char>(s[p]) > ' ' && s[p] != delimiter) ++p;
            part.assign(s.substr(b, p - b));
        }
        parts.push_back(std::move(part));
        while (p < s.size() && blank(s[p])) ++p;
        if (p < s.size() && s[p] == delimiter) {
            // "1.2." therefore gives three parts, the last one empty.
            if (p + 1 == s.size()) parts.emplace_back();
            do {
                ++p;
            } while (p < s.size() && blank(s[p]));
        }
    }
    return parts;
}

}  // namespace

// Turns "a=b;c" into "a&eq%b&lim%c", which holds neither separator and so can stand as a name or a
// value.
std::string EscapeParamText(std::string_view text) {
    return winsys::ReplaceAll(winsys::ReplaceAll(text, "=", "&eq%"), ";", "&lim%");
}

std::string UnescapeParamText(std::string_view text) {
    return winsys::ReplaceAll(winsys::ReplaceAll(text, "&eq%", "="), "&lim%", ";");
}

// Positions are 1-based and 0 means not found: "b" in "ABC" from 1 gives 2.
int PosText(std::string_view sub, std::string_view text, int start) {
    if (start < 1 || sub.empty()) return 0;
    size_t at = FindFrom(text, sub, static_cast<size_t>(start - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string GetParamListValue(std::string_view list, std::string_view name) {
    std::string work = ";" + winsys::Trim(list);
    // The leading separator and the "=" pin both ends of the name, so "a" matches neither "ba=1"
    // nor "ab=1".
    std::string key = ";" + EscapeParamText(name) + "=";
    size_t at = FindFrom(work, key, 0);
    if (at == std::string::npos) return {};
    size_t begin = at + key.size();
    // In "x=1;Name=a&lim%b" the key for "name" is found at 4 and its value starts at 10. The
    // search starts at 5 to pass the item's own separator, finds no other, and the value runs to
    // the end.
    size_t end = work.find(kSep, at + 1);
    if (end == std::string::npos) end = work.size();
    std::string value = work.substr(begin, end - begin);
    return value.empty() ? value : UnescapeParamText(value);
}

std::string SetParamListValue(std::string_view list, std::string_view name, std::string_view value) {
    std::string trimmed = winsys::Trim(list);
    std::string en = EscapeParamText(name);
    std::string ev = EscapeParamText(value);
    if (en.empty()) return trimmed;
    if (trimmed.empty()) return en + "=" + ev;
    std::string work = ";" + trimmed;
    size_t at = FindFrom(work, ";" + en + "=", 0);
    if (at == std::string::npos) {
        // A bare item: ";name" followed by ";" or the end.
        std::string bare = ";" + en;
        // Checks the character after the name, so that "a" is not taken for the start of "ab".
        // Setting "a" to "1" in "a;b" gives "a=1;b".
        for (size_t p = FindFrom(work, bare, 0); p != std::string::npos; p = FindFrom(work, bare, p + 1)) {
            size_t next = p + bare.size();
            if (next == work.size() || work[next] == kSep) {
                at = p;
                break;
            }
        }
    }
    if (at == std::string::npos) return trimmed + ";" + en + "=" + ev;
    size_t end = work.find(kSep, at + 1);
    // Leaves out the separator added in front; the case of 0 is handled apart because at - 1 would
    // wrap around.
    std::string before = at == 0 ? std::string() : work.substr(1, at - 1);
    std::string after = end == std::string::npos ? std::string() : work.substr(end + 1);
    std::string out;
    if (!before.empty()) out = before + ";";
    out += en + "=" + ev;
    // When nothing follows the replaced item, a trailing separator is dropped with it.
    if (!after.empty()) out += ";" + after;
    return out;
}

// Counts empty items too: "a;;b" gives 3 and "a;" gives 2.
int GetParamListCount(std::string_view list) {
    std::string t = winsys::Trim(list);
    if (t.empty()) return 0;
    int n = 1;
    for (char c : t)
        if (c == kSep) ++n;
    return n;
}

// The index is 0-based, so "a=1;b;c=3" gives "c" for 2. An empty item and an index past the end
// both answer an empty text.
std::string GetParamListName(std::string_view list, int index) {
    if (index < 0) return {};
    std::string t = winsys::Trim(list);
    if (t.empty()) return {};
    std::string work = ";" + t;
    size_t sep = 0;
    for (int i = 0; i < index; ++i) {
        sep = work.find(kSep, sep + 1);
        if (sep == std::string::npos) return {};
    }
    size_t end = work.find(kSep, sep + 1);
    if (end == std::string::npos) end = work.size();
    std::string item = work.substr(sep + 1, end - sep - 1);
    size_t eq = item.find('=');
    return UnescapeParamText(eq == std::string::npos ? item : item.substr(0, eq));
}

std::string NormalizeVersionText(std::string_view text) {
    std::string t = winsys::AsciiUpper(text);
    if (!t.empty() && t[0] == 'V') t.erase(0, 1);
    std::vector<std::string> parts = DelimitedParts(t, '.');
    if (parts.size() != 3) return {};
    // Minimum widths, not limits: "v1.2.3" becomes "V01.2.003", while "100.12.3" becomes
    // "V100.12.003".
    static constexpr size_t kWidths[3] = {2, 1, 3};
    std::string out = "V";
    for (size_t i = 0; i < 3; ++i) {
        int64_t v = 0;
        if (!winsys::TryStrToInt64(parts[i], v) || v < INT32_MIN || v == -1 || v > 999) return {};
        std::string digits = std::to_string(v);
        if (digits.size() < kWidths[i]) digits.insert(0, kWidths[i] - digits.size(), '0');
        if (i) out += '.';
        out += digits;
    }
    return out;
}

std::string LeftBytes(std::string_view text, int count) {
    // Also keeps a negative count from turning into a huge size in the cast below.
    if (count <= 0) return {};
    return winsys::CutToGbkBytes(text, static_cast<size_t>(count));
}

}  // namespace portal
