// The readers' limits: cells placed only inside the sheet limits, and the
// table's memory counted as it grows.
#include "platform/sheetkit/table_fill.h"

namespace sheetkit {

// Builds the refusal messages and writes cells in a fixed order: the position is checked before
// the table is touched, and the table's bytes are counted after the write. Failing either check
// throws, which leaves the cells written so far in the table. Putting the rows in column order is
// left to Finish.
std::string TooLargeText(uint64_t limit) {
    return "读取Excel文件出错：文件内容超过可读取的上限（" + std::to_string(limit >> 20) + "MB），无法读取。";
}

std::string TooManyText(const char* what, uint64_t limit) {
    return std::string("读取Excel文件出错：文件中的") + what + "超过可读取的上限（" + std::to_string(limit) +
           "个），无法读取。";
}

std::string RowPastLimitText(const std::string& row) {
    // The row comes as text, so a number too long for an integer type can still be quoted in full.
    return "读取Excel文件出错：第[" + row + "]行超出工作表的最大行数[" + std::to_string(kMaxSheetRows) + "]。";
}

void TableFill::Text(long col, long row, std::string_view text) {
    table_.PutText(Place(col, row), static_cast<int>(row), text);
    Check();
}

void TableFill::Number(long col, long row, double value) {
    table_.PutNumber(Place(col, row), static_cast<int>(row), value);
    Check();
}

void TableFill::Bool(long col, long row, bool value) {
    table_.PutBool(Place(col, row), static_cast<int>(row), value);
    Check();
}

void TableFill::Serial(long col, long row, double serial, int kind) {
    table_.PutSerial(Place(col, row), static_cast<int>(row), serial, kind);
    Check();
}

void TableFill::Shared(long col, long row, size_t index) {
    table_.PutShared(Place(col, row), static_cast<int>(row), index);
    Check();
}

int TableFill::Place(long col, long row) const {
    if (row < 0 || col < 0) throw WorkbookRefused(kBrokenWorkbookText);
    // Positions count from 0 but messages from 1: row 1048576 is the first refused and is reported
    // as 1048577.
    if (row >= kMaxSheetRows) throw WorkbookRefused(RowPastLimitText(std::to_string(row + 1)));
    if (col >= kMaxSheetCols)
        throw WorkbookRefused("读取Excel文件出错：第[" + std::to_string(row + 1) + "]行第[" + std::to_string(col + 1) +
                              "]列超出工作表的最大列数[" + std::to_string(kMaxSheetCols) + "]。");
    return static_cast<int>(col);
}

void TableFill::Check() const {
    if (table_.Bytes() > kMaxTableBytes) throw WorkbookRefused(TooLargeText(kMaxTableBytes));
}

void TableFill::Pending(size_t bytes) const {
    // The text being gathered is not yet in Bytes(), so its size is added here; a sum of exactly
    // 160 MB still passes.
    if (table_.Bytes() + bytes > kMaxTableBytes) throw WorkbookRefused(TooLargeText(kMaxTableBytes));
}

}  // namespace sheetkit
