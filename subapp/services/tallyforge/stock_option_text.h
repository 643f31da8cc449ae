// Small text rules of the stock-option income: the special characters a
// stock name or code may not hold, which detail figures print with four
// places, and the header hash that recognises the three import templates.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallyforge {

// True when the text holds one of the 59 characters names may not contain.
bool StockOptionContainsSpecialChar(std::string_view text);

// The detail figures that GetPropTextByName writes with four decimals (the
// prices and share counts); the others with two.
bool StockOptionFigureOfFourPlaces(std::string_view propName);

// h := h × 131 + byte over the header cells joined and converted to GBK
// (the byte rule is measured on the GBK form), 32-bit wrapping.
uint32_t StockOptionHeaderHash(const std::vector<std::string>& cells);

}  // namespace tallyforge
