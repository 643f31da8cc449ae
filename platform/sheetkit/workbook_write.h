// Writing a cell table as the one sheet of an .xlsx workbook (libzip):
// number cells as numbers, the rest as texts, chosen columns widened.
#pragma once
#include <set>
#include <string>

#include "platform/sheetkit/cell_table.h"

namespace sheetkit {

// Writes through a private temporary beside the target, renamed over it;
// false with the reason when it cannot be written.
bool WriteWorkbook(const std::string& fileName, CellTable& table, const std::set<int>& autoFitColumns,
                   std::string& error);

}  // namespace sheetkit
