// The cell table behind the spreadsheet and text-table services: rows of
// cells that hold a text or a number, growing as cells are written. A cell
// is 16 bytes: numbers, dates and truth values in place, a text of up to
// 12 bytes in place, a longer one in the table's text blocks, a workbook's
// shared text by its number; a row keeps only the cells it has, so what a
// table holds follows the cells written, not where they lie.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "contracts/services/cells.h"
#include "platform/tollbury/object.h"

namespace sheetkit {

// Cells joined into one, both corners included (columns and rows from 0).
struct MergedRange {
    int col1, row1, col2, row2;
};

// A number in its shortest decimal form without an exponent ("12", "0.1",
// "123456789012345").
std::string NumberText(double value);

// A day number from 30 December 1899 as the text of a date (kind 1,
// "yyyy-MM-dd"), a date and time (2, with " hh:nn:ss" when it has a time of
// day) or a time of day (3, "hh:nn:ss").
std::string SerialText(double serial, int kind);

struct Cell {
    enum Kind : uint8_t { kSmallText, kText, kShared, kNumber, kBool, kSerial };
    uint16_t col = 0;
    Kind kind = kSmallText;
    uint8_t small = 0;    // the length of a small text; the kind of a date (SerialText)
    char payload[12] = {};
};
static_assert(sizeof(Cell) == 16);

class CellTable final : public tollbury::Object<svc::ICells> {
public:
    static constexpr size_t kCellBytes = sizeof(Cell);
    CellTable() = default;
    ~CellTable() override;

    int GetRowCount() override { return static_cast<int>(rows_.size()); }
    int GetColCount() override;
    bool IsRowEmpty(int row) override;
    std::string GetCellText(int col, int row) override;
    void SetCellText(int col, int row, const std::string& text) override;
    void SetCellFloat(int col, int row, double value) override;
    void Clear() override;

    // Null outside the table.
    const Cell* Find(int col, int row);
    std::string Text(const Cell& cell) const;
    static bool IsNumber(const Cell& cell) { return cell.kind == Cell::kNumber; }
    static double Number(const Cell& cell);
    // Whether the cell shows anything (a number, or a text that is not empty).
    bool HasContent(const Cell& cell) const;
    // A row's cells in column order (rows past the end have none).
    const Cell* RowCells(int row, size_t& count);
    int64_t FontColor(int col, int row) const;   // 0xRRGGBB, or -1 for the default font

    // The readers' writes: a row's cells may come in any order (a later
    // write of a column replaces the earlier one once Settle has run).
    void PutText(int col, int row, std::string_view text);
    void PutNumber(int col, int row, double value);
    void PutBool(int col, int row, bool value);
    void PutSerial(int col, int row, double serial, int kind);
    // Shared texts: added in order, put in cells by their number; a number
    // past those added puts an empty text.
    void AddShared(std::string_view text);
    size_t SharedCount() const { return shared_.size(); }
    void DropShared() { shared_.clear(); }
    void PutShared(int col, int row, size_t index);
    // Puts every row in column order after the readers' writes.
    void Settle();
    // The bytes the table holds: rows, cells, texts (counted as they are
    // allocated, slack included).
    uint64_t Bytes() const { return bytes_; }

    // Rows move with their cells, colours and joined ranges.
    void InsertRows(int startRow, int count);
    void DeleteRows(int fromRow, int toRow);
    // Joins the range (corners in any order); a range that overlaps one
    // joined before replaces it.
    void MergeCells(int col1, int row1, int col2, int row2);
    const std::vector<MergedRange>& Merged() const { return merged_; }
    void SetFontColor(int col, int row, uint32_t rgb);

private:
    // A row's cells, allocated for the cells it holds.
    struct Row {
        Cell* cells = nullptr;
        uint32_t size = 0, cap = 0;
        bool unsorted = false;
        Row() = default;
        Row(Row&& o) noexcept : cells(o.cells), size(o.size), cap(o.cap), unsorted(o.unsorted) {
            o.cells = nullptr;
            o.size = o.cap = 0;
        }
        Row& operator=(Row&& o) noexcept {
            if (this != &o) {
                std::free(cells);
                cells = o.cells;
                size = o.size;
                cap = o.cap;
                unsorted = o.unsorted;
                o.cells = nullptr;
                o.size = o.cap = 0;
            }
            return *this;
        }
        ~Row() { std::free(cells); }
    };
    // Where a long text lies in the blocks.
    struct TextRef {
        uint32_t block, offset, length;
    };
    static constexpr size_t kBlockBytes = size_t(1) << 20;
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size = 0, used = 0;
    };

    Row& RowAt(int row);
    void Reserve(Row& r, uint32_t cap);
    // The reader's append (order settled later) and the keyed write.
    void Append(int row, const Cell& cell);
    void Put(int row, const Cell& cell);
    static void SettleRow(Row& r);
    Cell TextCell(int col, std::string_view text);
    TextRef Store(std::string_view text);
    std::string_view View(const TextRef& ref) const;
    static TextRef RefOf(const Cell& cell);
    static uint64_t ColourKey(int col, int row) { return (static_cast<uint64_t>(row) << 16) | static_cast<uint32_t>(col); }
    void CountRows(size_t capacityBefore);

    std::vector<Row> rows_;
    std::vector<Block> blocks_;
    size_t filling_ = SIZE_MAX;   // the block short texts go into
    std::vector<TextRef> shared_;
    std::vector<MergedRange> merged_;
    std::unordered_map<uint64_t, uint32_t> colours_;
    uint64_t bytes_ = 0;
};

}  // namespace sheetkit
