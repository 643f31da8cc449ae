// Writes an introduction document of the insurance platform views from its
// UTF-8 text: sheafview_introgen <in.txt> <out.doc>. The first line is the
// title, every further line a paragraph. The document is rich text, which
// the word processors open under the ".doc" name the views look for; every
// character beyond ASCII is written as its UTF-16 code unit, so the file is
// plain ASCII whatever the reader's code page.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The code points of a UTF-8 text; a malformed byte stands for itself.
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
            out.push_back(b);
            ++i;
            continue;
        }
        char32_t c = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

// One UTF-16 code unit as the rich text's signed \u control word, with "?"
// for readers that know no Unicode.
void Unit(std::string& out, unsigned u) {
    out += "\\u" + std::to_string(u > 0x7FFF ? static_cast<int>(u) - 0x10000 : static_cast<int>(u)) + "?";
}

std::string Escaped(const std::string& line) {
    std::string out;
    for (char32_t c : CodePoints(line)) {
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            Unit(out, 0xD800 + static_cast<unsigned>(v >> 10));
            Unit(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
        } else if (c >= 0x80) {
            Unit(out, static_cast<unsigned>(c));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sheafview_introgen <in.txt> <out.doc>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lines.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (!line.empty()) lines.push_back(line);
    }
    if (lines.empty()) {
        std::fprintf(stderr, "%s holds no text\n", argv[1]);
        return 1;
    }
    // Chinese text in a Chinese face (charset 134), 12 points, the title in
    // 16 points bold and centred; paragraphs indented by two characters.
    std::ostringstream doc;
    doc << "{\\rtf1\\ansi\\ansicpg936\\uc1\\deff0\r\n"
        << "{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
        << "\\paperw11906\\paperh16838\\margl1800\\margr1800\\margt1440\\margb1440\r\n"
        << "\\pard\\qc\\sa240\\b\\f0\\fs32 " << Escaped(lines[0]) << "\\b0\\par\r\n";
    for (size_t i = 1; i < lines.size(); ++i)
        doc << "\\pard\\qj\\fi480\\sa120\\sl360\\slmult1\\fs24 " << Escaped(lines[i]) << "\\par\r\n";
    doc << "}\r\n";
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << doc.str();
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
