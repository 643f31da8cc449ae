// Reading the guide's dictionary files: regions, industries and posts.
#include "portal/modules/guide/guide_lists.h"

#include <fstream>
#include <sstream>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace keelhub {
namespace {

// Splits UTF-8 into characters (each a byte sequence).
std::vector<std::string> GuideListChars(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xE4 >> 4 is 14, so three bytes. A stray byte counts as
        // one, which keeps the loop moving on malformed text.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

const char kFullWidthBlank[] = "\xE3\x80\x80";  // "　"
const char kFullWidthDash[] = "\xEF\xBC\x8D";   // "－"

}  // namespace

std::vector<std::string> ReadGuideDictLines(const std::string& file) {
    std::ifstream in(winsys::ToNativePath(file), std::ios::binary);
    if (!in) return {};
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // The byte order mark must go first, or it would stay glued to the first line and spoil its
    // code or prefix comparison.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (!winsys::IsValidUtf8(text)) text = winsys::GbkToUtf8(text);
    std::vector<std::string> lines;
    std::string line;
    std::istringstream lineStream(text);
    while (std::getline(lineStream, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> LoadCantonLines(const std::string& file, const std::string& areaCode) {
    std::vector<std::string> lines = ReadGuideDictLines(file);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (areaCode.empty() || lines.empty()) return lines;
    // The first line stays whatever its code. With areaCode "44", a line starting "4401" is kept
    // and one starting "1101" is dropped, as are blank lines in between.
    std::vector<std::string> kept{lines.front()};
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].compare(0, areaCode.size(), areaCode) == 0) kept.push_back(lines[i]);
    return kept;
}

std::string CantonCodeOf(const std::string& line, size_t width) {
    if (line.compare(0, sizeof kFullWidthDash - 1, kFullWidthDash) == 0) return {};
    std::vector<std::string> chars = GuideListChars(line);
    std::string code;
    // The width counts characters before blanks are skipped, so "44" padded with four full-width
    // blanks gives "44" at width 6, and the name after it is not reached.
    for (size_t i = 0; i < chars.size() && i < width; ++i) {
        if (chars[i] == " " || chars[i] == kFullWidthBlank || chars[i] == "\t") continue;
        code += chars[i];
    }
    return winsys::Trim(code);
}

bool IsLeafCanton(const std::vector<std::string>& lines, int index) {
    // An index out of range and the last line both count as leaves, since no line follows that
    // could be a sub-region.
    if (index < 0 || index + 1 >= static_cast<int>(lines.size())) return true;
    const std::string code = CantonCodeOf(lines[index], 6);
    if (code.empty()) return true;
    const std::string next = CantonCodeOf(lines[index + 1], 6);
    // Only the next line is examined, so sub-regions must directly follow their parent: "44"
    // followed by "4401" is not a leaf, while "4401" followed by "4402" is. A following line
    // without a code also makes this one a leaf.
    return next.compare(0, code.size(), code) != 0;
}

int FindLineContaining(const std::vector<std::string>& lines, const std::string& text) {
    // An empty text would be found in the first line, so it is answered as no match.
    if (text.empty()) return -1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

std::vector<THyInfo> LoadIndustryList(const std::string& file) {
    // The prompt takes index 0, so industries from the file start at 1; a missing file leaves just
    // the prompt.
    std::vector<THyInfo> list{{"", "请选择所属行业"}};
    list.front().name = "请选择所属行业";
    for (const std::string& line : ReadGuideDictLines(file)) {
        size_t bar = line.find('|');
        // A line without "|" names no industry.
        if (bar == std::string::npos) continue;
        // Cutting by characters rather than bytes keeps a multi-byte character from being split at
        // the limit.
        std::vector<std::string> chars = GuideListChars(line.substr(bar + 1));
        std::string name;
        for (size_t i = 0; i < chars.size() && i < 100; ++i) name += chars[i];
        if (name.empty()) continue;
        list.push_back({line.substr(0, bar), name});
    }
    return list;
}

std::vector<TGuidePostLine> LoadPostFile(const std::string& file) {
    std::vector<TGuidePostLine> posts;
    for (const std::string& line : ReadGuideDictLines(file)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Only the first "=" separates, so "7=A=B" gives id "7" and name "A=B".
        posts.push_back({winsys::Trim(line.substr(0, eq)), winsys::Trim(line.substr(eq + 1))});
    }
    return posts;
}

}  // namespace keelhub
