// The cell records the legacy-workbook reader program writes to its
// standard output and the spreadsheet service reads back: one letter, the
// row and column (32-bit), then a number (8-byte double) or a text (32-bit
// length and UTF-8 bytes); "E" closes a complete sheet. Both ends are built
// together, so the numbers are in the machine's own byte order.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace sheetkit::xlsrec {

inline constexpr char kNumber = 'N';
inline constexpr char kText = 'T';
inline constexpr char kEnd = 'E';

// Exit codes of the reader program besides 0 (a complete sheet).
inline constexpr int kExitNotWorkbook = 2;
inline constexpr int kExitNoSheet = 3;

inline void PutU32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

inline void PutNumber(std::string& out, uint32_t row, uint32_t col, double value) {
    out.push_back(kNumber);
    PutU32(out, row);
    PutU32(out, col);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

inline void PutText(std::string& out, uint32_t row, uint32_t col, std::string_view text) {
    out.push_back(kText);
    PutU32(out, row);
    PutU32(out, col);
    PutU32(out, static_cast<uint32_t>(text.size()));
    out.append(text);
}

}  // namespace sheetkit::xlsrec
