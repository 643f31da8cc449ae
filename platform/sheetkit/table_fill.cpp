// The readers' limits: cells placed only inside the sheet limits, and the
// table's memory counted as it grows.
#include "platform/sheetkit/table_fill.h"

namespace sheetkit {

std::string TooLargeText(uint64_t limit) {
    return "读取Excel文件出错：文件内容超过可读取的上限（" + std::to_string(limit >> 20) + "MB），无法读取。";
}

std::string TooManyText(const char* what, uint64_t limit) {
    return std::string("读取Excel文件出错：文件中的") + what + "超过可读取的上限（" + std::to_string(limit) +
           "个），无法读取。";
}

std::string RowPastLimitText(const std::string& row) {
    return "读取Excel文件出错：第[" + row + "]行超出工作表的最大行数[" + std::to_string(kMaxSheetRows) + "]。";
}

void TableFill::Text(long col, long row, const std::string& text) {
    int c = Place(col, row);
    size_t before = RowBytes(static_cast<int>(row));
    table_.SetCellText(c, static_cast<int>(row), text);
    Count(c, static_cast<int>(row), before);
}

void TableFill::Number(long col, long row, double value) {
    int c = Place(col, row);
    size_t before = RowBytes(static_cast<int>(row));
    table_.SetCellFloat(c, static_cast<int>(row), value);
    Count(c, static_cast<int>(row), before);
}

int TableFill::Place(long col, long row) const {
    if (row < 0 || col < 0) throw WorkbookRefused(kBrokenWorkbookText);
    if (row >= kMaxSheetRows) throw WorkbookRefused(RowPastLimitText(std::to_string(row + 1)));
    if (col >= kMaxSheetCols)
        throw WorkbookRefused("读取Excel文件出错：第[" + std::to_string(row + 1) + "]行第[" + std::to_string(col + 1) +
                              "]列超出工作表的最大列数[" + std::to_string(kMaxSheetCols) + "]。");
    return static_cast<int>(col);
}

// The cell slots a row holds: its capacity, since a row may reserve the
// width of the row above when it first grows.
size_t TableFill::RowBytes(int row) {
    auto& rows = table_.Rows();
    return static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)].capacity() * sizeof(SheetCell) : 0;
}

void TableFill::Count(int col, int row, size_t rowBytesBefore) {
    used_ += RowBytes(row) - rowBytesBefore;
    // A text beyond the string's own small buffer holds memory of its own
    // (one shared text may fill any number of cells).
    const std::string& text = table_.Rows()[static_cast<size_t>(row)][static_cast<size_t>(col)].text;
    if (text.size() > 15) used_ += text.capacity();
    if (used_ > kMaxTableBytes) throw WorkbookRefused(TooLargeText(kMaxTableBytes));
}

}  // namespace sheetkit
