// What one workbook may make the readers hold, and the writer of read cells
// that keeps to it. A package's parts declare their own unpacked sizes and a
// sheet its own row and column numbers; none of them is taken on trust. The
// spreadsheet programs' sheet limits bound the cells, and the byte and count
// limits bound what a few kilobytes of crafted file could otherwise make the
// reader allocate; a real import stays far below them (docs/architecture.md,
// sheetkit, gives what they add up to).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/sheetkit/cell_table.h"

namespace sheetkit {

inline constexpr long kMaxSheetRows = 1048576;
inline constexpr long kMaxSheetCols = 16384;
inline constexpr uint64_t kMaxPackageBytes = uint64_t(256) << 20;   // unpacked parts of one .xlsx
inline constexpr uint64_t kMaxTableBytes = uint64_t(512) << 20;     // the cells read into the table
// Entries of the shared-strings part: each costs a string even when empty.
inline constexpr uint64_t kMaxSharedStrings = uint64_t(1) << 20;
// Elements, texts and attributes of one XML text parsed at a time (the
// parser takes 64 bytes for each of the first two, 40 for an attribute).
inline constexpr uint64_t kMaxXmlItems = uint64_t(4) << 20;

// Not inline: an inline variable becomes a process-unique symbol, and a
// library holding one can never be unloaded, so a second installation
// started in the same process would keep running the first one's code.
constexpr char kBrokenWorkbookText[] = "读取Excel文件出错：文件已损坏或不是Excel文件。";

// "… exceeds the readable limit (<limit> MB)".
std::string TooLargeText(uint64_t limit);
// "… more <what> than the readable limit (<limit>)".
std::string TooManyText(const char* what, uint64_t limit);
// "Row <row> is past the sheet's last row", the row as the file numbers it.
std::string RowPastLimitText(const std::string& row);

// Thrown when a workbook passes a limit; what() is the user's message.
struct WorkbookRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes cells into a table within the sheet limits and the byte budget;
// throws WorkbookRefused past them.
class TableFill {
public:
    explicit TableFill(CellTable& table) : table_(table) {}
    void Text(long col, long row, const std::string& text);
    void Number(long col, long row, double value);

private:
    int Place(long col, long row) const;
    size_t RowBytes(int row);
    void Count(int col, int row, size_t rowBytesBefore);

    CellTable& table_;
    uint64_t used_ = 0;
};

}  // namespace sheetkit
