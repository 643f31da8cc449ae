// The characters a taxpayer's name, a document number or a stock-option
// text may not hold, shared by the modules that check them, and the UTF-8
// reading they check with.
#pragma once
#include <cstddef>
#include <string_view>

namespace svcbase {

// In this order; the first eleven make the message text that names them (the
// eleventh is DEL), and U+2026 stands twice as it always has.
inline constexpr char32_t kSpecialChars[59] = {
    0x007E, 0x003F, 0x0021, 0x0040, 0x0023, 0x0024, 0x0025, 0x005E, 0x0026, 0x002A, 0x007F, 0x005C,
    0x002F, 0x003C, 0x003E, 0x007B, 0x007D, 0x002B, 0x003D, 0x003B, 0x003A, 0x0022, 0x007C, 0xFF5C,
    0x005D, 0x005B, 0xFF5E, 0xFF40, 0xFF0A, 0xFE3F, 0xFF01, 0xFF20, 0xFF06, 0xFF03, 0xFFE5, 0xFF05,
    0x2026, 0x2026, 0x2014, 0x00D7, 0xFF0D, 0xFF3F, 0xFF0B, 0xFF1D, 0xFF3B, 0xFF3D, 0xFF5B, 0xFF5D,
    0x3010, 0x3011, 0xFF3C, 0xFF1A, 0xFF1B, 0x201C, 0x300A, 0x300B, 0x3002, 0xFF1F, 0xFF0F};

// The code point that starts at i of UTF-8 text, moving i past it; a broken
// byte reads as U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view text, size_t& i);

// True when any character of kSpecialChars occurs.
bool ContainsSpecialChar(std::string_view text);

}  // namespace svcbase
