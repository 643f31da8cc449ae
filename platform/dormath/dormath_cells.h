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

private:
    [[noreturn]] static void OutOfRange(int index);
    std::string_view NumberText(const Cell& c);
    std::vector<Cell> cells_;
    std::vector<std::string> texts_;   // another library's cell texts
    std::string scratch_;              // a number's text
};

}  // namespace dormath
