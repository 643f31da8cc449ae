// Reading the cells of a query's current row without making value objects,
// for readers of many rows: a load of a large agent's taxpayers reads
// millions of cells.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace dormath
