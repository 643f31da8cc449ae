// What one workbook may make the readers hold, and the writer of read cells
// that keeps to it. A package's parts declare their own unpacked sizes and a
// sheet its own row and column numbers; none of them is taken on trust. The
// spreadsheet programs' sheet limits bound the cells, and the byte and count
// limits bound what a few kilobytes of crafted file could otherwise make the
// reader hold or spend; a real import stays far below them
// (docs/architecture.md, sheetkit, gives what they add up to).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/sheetkit/cell_table.h"

namespace sheetkit {

inline constexpr long kMaxSheetRows = 1048576;
inline constexpr long kMaxSheetCols = 16384;
// The unpacked text of one .xlsx's parts: parsed as it unpacks and never
// held, it bounds the reading's time, not its memory.
inline constexpr uint64_t kMaxPackageBytes = uint64_t(256) << 20;
// What the cell table may hold (CellTable::Bytes: rows, cells, texts and
// shared texts, docs/architecture.md gives the figures).
inline constexpr uint64_t kMaxTableBytes = uint64_t(160) << 20;
// Entries of the shared-strings part.
inline constexpr uint64_t kMaxSharedStrings = uint64_t(1) << 20;
// The XML parser's own memory: the start tag it holds with its attributes,
// its buffers and names.
inline constexpr uint64_t kMaxXmlParserBytes = uint64_t(16) << 20;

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
// throws WorkbookRefused past them. Cells may come in any order; Finish
// settles the rows.
class TableFill {
public:
    explicit TableFill(CellTable& table) : table_(table) {}
    void Text(long col, long row, std::string_view text);
    void Number(long col, long row, double value);
    void Bool(long col, long row, bool value);
    void Serial(long col, long row, double serial, int kind);
    void Shared(long col, long row, size_t index);
    // A text of `bytes` still being gathered: refused when the table could
    // not take it.
    void Pending(size_t bytes) const;
    void Finish() { table_.Settle(); }

private:
    int Place(long col, long row) const;
    void Check() const;

    CellTable& table_;
};

}  // namespace sheetkit
