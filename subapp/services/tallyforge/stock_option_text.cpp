// Small text rules of the stock-option income (special characters, printed
// places, template header hash).
#include "subapp/services/tallyforge/stock_option_text.h"

#include <algorithm>
#include <iterator>

#include "platform/winsys/text.h"

namespace tallyforge {
namespace {

constexpr char32_t kSoSpecialChars[59] = {
    0x007E, 0x003F, 0x0021, 0x0040, 0x0023, 0x0024, 0x0025, 0x005E, 0x0026, 0x002A, 0x007F, 0x005C,
    0x002F, 0x003C, 0x003E, 0x007B, 0x007D, 0x002B, 0x003D, 0x003B, 0x003A, 0x0022, 0x007C, 0xFF5C,
    0x005D, 0x005B, 0xFF5E, 0xFF40, 0xFF0A, 0xFE3F, 0xFF01, 0xFF20, 0xFF06, 0xFF03, 0xFFE5, 0xFF05,
    0x2026, 0x2026, 0x2014, 0x00D7, 0xFF0D, 0xFF3F, 0xFF0B, 0xFF1D, 0xFF3B, 0xFF3D, 0xFF5B, 0xFF5D,
    0x3010, 0x3011, 0xFF3C, 0xFF1A, 0xFF1B, 0x201C, 0x300A, 0x300B, 0x3002, 0xFF1F, 0xFF0F};

// Next code point of UTF-8 text; a broken byte reads as U+FFFD.
char32_t SoNextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return U'\xFFFD';
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

}  // namespace

bool StockOptionContainsSpecialChar(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t c = SoNextCodePoint(text, i);
        if (std::find(std::begin(kSoSpecialChars), std::end(kSoSpecialChars), c) != std::end(kSoSpecialChars))
            return true;
    }
    return false;
}

bool StockOptionFigureOfFourPlaces(std::string_view p) {
    for (const char* n : {"GPQQXQGPMGJG", "GPQQZFMGSQJG", "GPZZXQRGPJG", "GPZZSQRGPJG", "XZXGPDJRJG", "XZXGPJJZJG",
                          "XZXGPJJGPFS", "XZXGPBJLDXGPFS"})
        if (winsys::SameText(p, n)) return true;
    return false;
}

uint32_t StockOptionHeaderHash(const std::vector<std::string>& cells) {
    std::string joined;
    for (const auto& c : cells) joined += c;
    uint32_t h = 0;
    for (unsigned char b : winsys::Utf8ToGbk(joined)) h = h * 131u + b;
    return h;
}

}  // namespace tallyforge
