// Reading the cells of a query's current row without making value objects,
// for readers of many rows: a load of a large agent's taxpayers reads
// millions of cells.
#pragma once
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

}  // namespace dormath
