// The cell table behind the spreadsheet and text-table services: rows of
// cells that hold a text or a number, growing as cells are written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/services/cells.h"
#include "platform/tollbury/object.h"

namespace sheetkit {

struct SheetCell {
    std::string text;      // the shown text (numbers in their shortest decimal form)
    double number = 0;
    bool isNumber = false;
    int64_t fontColor = -1;   // 0xRRGGBB, or -1 for the default font
};

// Cells joined into one, both corners included (columns and rows from 0).
struct MergedRange {
    int col1, row1, col2, row2;
};

// A number in its shortest decimal form without an exponent ("12", "0.1",
// "123456789012").
std::string NumberText(double value);

class CellTable final : public tollbury::Object<svc::ICells> {
public:
    int GetRowCount() override { return static_cast<int>(rows_.size()); }
    int GetColCount() override;
    bool IsRowEmpty(int row) override;
    std::string GetCellText(int col, int row) override;
    void SetCellText(int col, int row, const std::string& text) override;
    void SetCellFloat(int col, int row, double value) override;
    void Clear() override {
        rows_.clear();
        merged_.clear();
    }

    // Null outside the table.
    const SheetCell* Cell(int col, int row) const;
    SheetCell& At(int col, int row);   // grows the table
    std::vector<std::vector<SheetCell>>& Rows() { return rows_; }
    // Rows move with their cells, colours and joined ranges.
    void InsertRows(int startRow, int count);
    void DeleteRows(int fromRow, int toRow);
    // Joins the range (corners in any order); a range that overlaps one
    // joined before replaces it.
    void MergeCells(int col1, int row1, int col2, int row2);
    const std::vector<MergedRange>& Merged() const { return merged_; }
    void SetFontColor(int col, int row, uint32_t rgb);

private:
    std::vector<std::vector<SheetCell>> rows_;
    std::vector<MergedRange> merged_;
};

}  // namespace sheetkit
