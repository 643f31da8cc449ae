// Reading and writing text tables: lines of TAB-separated cells. Read as
// UTF-8 when the bytes are valid UTF-8 (a byte-order mark is skipped), else
// as GBK; written as GBK with CR LF line ends.
#pragma once
#include <string>

#include "platform/sheetkit/cell_table.h"

namespace sheetkit {

bool ReadTextTable(const std::string& fileName, CellTable& table, std::string& error);
// TAB, CR and LF inside a cell are written as blanks; a cell that has no
// GBK form refuses the write.
bool WriteTextTable(const std::string& fileName, CellTable& table, std::string& error);

}  // namespace sheetkit
