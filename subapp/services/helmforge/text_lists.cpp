// String-list texts of the manager services.
#include "subapp/services/helmforge/text_lists.h"

#include "platform/winsys/text.h"

namespace helmforge {

namespace {

bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::vector<std::string> Split(const std::string& s, char delimiter, bool blanksSeparate) {
    std::vector<std::string> out;
    size_t i = 0;
    auto skipBlanks = [&] {
        if (blanksSeparate)
            while (i < s.size() && Blank(s[i])) ++i;
    };
    skipBlanks();
    while (i < s.size()) {
        std::string field;
        if (s[i] == '"') {
            ++i;
            while (i < s.size()) {
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += s[i++];
            }
            while (i < s.size() && s[i] != delimiter && !(blanksSeparate && Blank(s[i]))) ++i;
        } else {
            while (i < s.size() && s[i] != delimiter && !(blanksSeparate && Blank(s[i]))) field += s[i++];
        }
        out.push_back(field);
        skipBlanks();
        if (i < s.size() && s[i] == delimiter) {
            ++i;
            skipBlanks();
            if (i >= s.size()) out.emplace_back();
        }
    }
    return out;
}

std::string Join(const std::vector<std::string>& list, char delimiter) {
    std::string out;
    for (size_t n = 0; n < list.size(); ++n) {
        if (n) out += delimiter;
        const std::string& item = list[n];
        bool quote = item.find_first_of(std::string("\"") + delimiter) != std::string::npos;
        for (char c : item)
            if (Blank(c)) quote = true;
        if (!quote) {
            out += item;
            continue;
        }
        out += '"';
        for (char c : item) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

}  // namespace

std::vector<std::string> SplitCommaText(const std::string& text) { return Split(text, ',', true); }
std::string JoinCommaText(const std::vector<std::string>& list) { return Join(list, ','); }
std::vector<std::string> SplitDelimited(const std::string& text, char delimiter) {
    return Split(text, delimiter, false);
}
std::string JoinDelimited(const std::vector<std::string>& list, char delimiter) { return Join(list, delimiter); }

int IndexOfText(const std::vector<std::string>& list, const std::string& text) {
    for (size_t i = 0; i < list.size(); ++i)
        if (winsys::SameText(list[i], text)) return static_cast<int>(i);
    return -1;
}

}  // namespace helmforge
