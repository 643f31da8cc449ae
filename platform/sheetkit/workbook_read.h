// Reading the first sheet of a workbook (.xlsx or .xls, told apart by the
// file's first bytes) into a cell table; the .et format is refused.
#pragma once
#include <string>

#include "platform/sheetkit/cell_table.h"

namespace sheetkit {

// False with a message for the user when the file cannot be read, is
// damaged, or passes the readers' limits (table_fill.h); the table is then
// empty.
bool ReadWorkbook(const std::string& fileName, CellTable& table, std::string& error);

}  // namespace sheetkit
