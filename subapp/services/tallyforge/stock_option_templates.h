// The three import templates of stock-option income (stock options, stock
// appreciation rights, restricted stock): their header rows, the file names
// they ship under and the recognition of a workbook's header row. The
// generator of the shipped workbooks and the import share these texts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tallyforge {

struct StockOptionTemplate {
    const char* kind;       // "GPQQ", "GPZZQ", "XZXGP"
    const char* fileName;   // under DKDJ/Misc/Template/
    const char* sheetName;
    std::vector<std::string> header;   // row 0, from column 0
};

// The three templates in kind order.
const std::vector<StockOptionTemplate>& StockOptionTemplates();
// The number of header cells the recognition reads (columns 0 to 24).
inline constexpr int kStockOptionHeaderCells = 25;
// The hash of a template's header row (StockOptionHeaderHash of its cells).
uint32_t StockOptionTemplateHash(const StockOptionTemplate& t);
// The kind whose template header hashes to the value; empty when none.
std::string StockOptionKindOfHeaderHash(uint32_t hash);

}  // namespace tallyforge
