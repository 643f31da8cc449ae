// Reading the cells of a query's current row without making value objects,
// for readers of many rows: a load of a large agent's taxpayers reads
// millions of cells.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dormath/dormath.h"

namespace dormath {

// The field's text as fields->GetField(index)->AsString() gives it: a view
// of the stored text, or of scratch for a number. It stays valid while the
// result is held (by fields or its query) and scratch is unchanged. Raises
// Error as GetField does.
std::string_view FieldText(IDBFields* fields, int index, std::string& scratch);
// Whether the field is NULL, as fields->GetField(index)->IsNull().
bool FieldIsNull(IDBFields* fields, int index);
// The field's number when the cell holds a whole number (an INTEGER cell);
// false, with out unchanged, for any other cell and for the fields of
// another library. Raises Error as GetField does.
bool FieldInteger(IDBFields* fields, int index, int64_t& out);

// Every cell of the current row read in one pass, for a reader that takes
// most columns of many rows: asking cell by cell walks the row anew and
// checks the column each time, which costs more than the reading.
class HeldRows;

class RowCells {
public:
    enum Type : uint8_t { kNull, kInteger, kFloat, kText };
    struct Cell {
        Type type = kNull;
        int64_t i = 0;
        double d = 0;
        std::string_view text;   // of a text cell
    };
    // The cells of the fields' current row (all NULL past the last row).
    // Another library's fields are read through their values, each cell
    // as its text or NULL. The texts stay valid as FieldText's do, until
    // the next Read.
    void Read(IDBFields* fields);
    int Count() const { return static_cast<int>(cells_.size()); }
    // Raises Error for a column out of range, as GetField does.
    const Cell& At(int index) const {
        if (index < 0 || index >= Count()) OutOfRange(index);
        return cells_[static_cast<size_t>(index)];
    }
    bool IsNull(int index) const { return At(index).type == kNull; }
    // As FieldText: the text, or a number written as AsString writes it.
    std::string_view Text(int index) {
        const Cell& c = At(index);
        return c.type == kText ? c.text : NumberText(c);
    }
    // As FieldInteger: true with the number for a whole-number cell.
    bool Integer(int index, int64_t& out) const {
        const Cell& c = At(index);
        if (c.type != kInteger) return false;
        out = c.i;
        return true;
    }
    // The cell's amount as IDBValue::AsCurrency gives it (0 for NULL);
    // raises Error for a text that is no amount.
    winsys::Currency Currency(int index) const;

private:
    friend class HeldRows;
    [[noreturn]] static void OutOfRange(int index);
    std::string_view NumberText(const Cell& c);
    std::vector<Cell> cells_;
    std::vector<std::string> texts_;   // another library's cell texts
    std::string scratch_;              // a number's text
};

// The result of a query kept after the query closed or ran another
// statement, for readers that make their records from the rows later and
// in any order (a large load makes only the records it is asked for).
// Copies share the result; the last one lets it go. Holding it holds every
// row's cells in memory, as the query did.
class HeldRows {
public:
    HeldRows() = default;
    // The query's current result; an empty hold when the query is closed or
    // of another library.
    static HeldRows Of(IDBQuery* query);
    explicit operator bool() const { return static_cast<bool>(fields_); }
    int Count() const { return count_; }
    // The result's columns (nullptr for an empty hold).
    Ref<IDBFieldDefs> FieldDefs() const { return defs_; }
    // The cells of that row (all NULL outside the result), as RowCells::Read
    // gives those of a query's current row; valid until the next read into
    // cells. With columns >= 0 only the first that many are read (a reader
    // of a few leading columns skips decoding the rest).
    void Read(int row, RowCells& cells, int columns = -1) const;

private:
    Ref<IDBFields> fields_;   // of the result, moved to the row read
    Ref<IDBFieldDefs> defs_;
    int count_ = 0;
};

}  // namespace dormath
