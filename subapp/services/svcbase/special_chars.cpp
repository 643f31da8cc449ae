/*
 * Decodes UTF-8 one code point at a time and looks each up in the table, stopping at the first
 * hit.
 */
#include "subapp/services/svcbase/special_chars.h"

#include <algorithm>
#include <iterator>

namespace svcbase {

// Needs i below s.size(), as the first byte is read unchecked.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE3 >> 4 is 14, so three bytes.
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text counts as broken too.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return U'\xFFFD';
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

bool ContainsSpecialChar(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (std::find(std::begin(kSpecialChars), std::end(kSpecialChars), c) != std::end(kSpecialChars)) return true;
    }
    return false;
}

}  // namespace svcbase
