// Small text rules of the stock-option income (special characters, printed
// places, template header hash).
#include "subapp/services/tallyforge/stock_option_text.h"


#include "platform/winsys/text.h"
#include "subapp/services/svcbase/special_chars.h"

namespace tallyforge {

// Three stateless helpers: one hands the character check to svcbase, one matches a property name
// against a fixed list, one folds header cells into a number.
bool StockOptionContainsSpecialChar(std::string_view text) { return svcbase::ContainsSpecialChar(text); }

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
    // Cells are joined without separators, so only the running text counts; bytes 65, 66 give 65 ×
    // 131 + 66 = 8581.
    for (unsigned char b : winsys::Utf8ToGbk(joined)) h = h * 131u + b;
    return h;
}

}  // namespace tallyforge
