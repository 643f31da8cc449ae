// The cell table: texts and numbers by column and row.
#include "platform/sheetkit/cell_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/winsys/text.h"

namespace sheetkit {

std::string NumberText(double value) {
    if (!std::isfinite(value)) return "0";
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return "0";
    std::string s(buf, r.ptr);
    if (s == "-0") s = "0";
    return s;
}

int CellTable::GetColCount() {
    size_t n = 0;
    for (auto& r : rows_) n = std::max(n, r.size());
    return static_cast<int>(n);
}

bool CellTable::IsRowEmpty(int row) {
    if (row < 0 || row >= GetRowCount()) return true;
    for (auto& c : rows_[row])
        if (c.isNumber || !winsys::Trim(c.text).empty()) return false;
    return true;
}

const SheetCell* CellTable::Cell(int col, int row) const {
    if (row < 0 || col < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    auto& r = rows_[row];
    if (col >= static_cast<int>(r.size())) return nullptr;
    return &r[col];
}

std::string CellTable::GetCellText(int col, int row) {
    auto* c = Cell(col, row);
    return c ? c->text : std::string();
}

SheetCell& CellTable::At(int col, int row) {
    if (static_cast<int>(rows_.size()) <= row) rows_.resize(row + 1);
    auto& r = rows_[row];
    if (static_cast<int>(r.size()) <= col) {
        // A row filled from its first column grows to the width of the row
        // above at once instead of through a copy of its cells at every
        // doubling. (Not to the widest row's: one far cell would make every
        // row that large.)
        const size_t above = row > 0 ? rows_[static_cast<size_t>(row) - 1].size() : 0;
        if (r.capacity() <= static_cast<size_t>(col)) r.reserve(std::max(static_cast<size_t>(col) + 1, above));
        r.resize(col + 1);
    }
    return r[col];
}

void CellTable::SetCellText(int col, int row, const std::string& text) {
    if (col < 0 || row < 0) return;
    auto& c = At(col, row);
    c.text = text;
    c.isNumber = false;
    c.number = 0;
}

void CellTable::SetCellFloat(int col, int row, double value) {
    if (col < 0 || row < 0) return;
    auto& c = At(col, row);
    c.text = NumberText(value);
    c.isNumber = true;
    c.number = std::isfinite(value) ? value : 0;
}

void CellTable::InsertRows(int startRow, int count) {
    if (startRow < 0 || count <= 0 || startRow >= GetRowCount()) return;
    rows_.insert(rows_.begin() + startRow, static_cast<size_t>(count), std::vector<SheetCell>());
    for (MergedRange& m : merged_) {
        if (m.row1 >= startRow) m.row1 += count;
        if (m.row2 >= startRow) m.row2 += count;
    }
}

void CellTable::DeleteRows(int fromRow, int toRow) {
    if (fromRow < 0) fromRow = 0;
    if (toRow >= GetRowCount()) toRow = GetRowCount() - 1;
    if (fromRow > toRow) return;
    rows_.erase(rows_.begin() + fromRow, rows_.begin() + toRow + 1);
    const int gone = toRow - fromRow + 1;
    auto shift = [&](int row) { return row > toRow ? row - gone : row < fromRow ? row : fromRow; };
    std::vector<MergedRange> kept;
    for (MergedRange m : merged_) {
        // A range wholly inside the removed rows goes with them.
        if (m.row1 >= fromRow && m.row2 <= toRow) continue;
        const bool endGone = m.row2 >= fromRow && m.row2 <= toRow;
        m.row1 = shift(m.row1);
        m.row2 = endGone ? fromRow - 1 : shift(m.row2);
        if (m.row1 <= m.row2 && (m.row1 != m.row2 || m.col1 != m.col2)) kept.push_back(m);
    }
    merged_ = std::move(kept);
}

void CellTable::MergeCells(int col1, int row1, int col2, int row2) {
    if (col1 > col2) std::swap(col1, col2);
    if (row1 > row2) std::swap(row1, row2);
    if (col1 < 0 || row1 < 0 || (col1 == col2 && row1 == row2)) return;
    std::erase_if(merged_, [&](const MergedRange& m) {
        return m.col1 <= col2 && col1 <= m.col2 && m.row1 <= row2 && row1 <= m.row2;
    });
    merged_.push_back({col1, row1, col2, row2});
}

void CellTable::SetFontColor(int col, int row, uint32_t rgb) {
    if (col < 0 || row < 0) return;
    At(col, row).fontColor = rgb & 0xFFFFFF;
}

}  // namespace sheetkit
