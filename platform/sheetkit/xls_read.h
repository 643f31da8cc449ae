// Reading a legacy .xls workbook. freexl is not trusted with hostile files:
// the file goes to the reader program sheetkit_xls of the installation
// folder, run as a short-lived child under memory and time limits, and its
// cell records (xls_records.h) come back into the table. A crash, a run past
// the limits or an answer that does not parse reports the file as damaged.
#pragma once
#include <string>

#include "platform/sheetkit/cell_table.h"
#include "platform/winsys/process.h"

namespace sheetkit {

// False with the user's message; throws WorkbookRefused past the limits of
// table_fill.h.
bool ReadXls(const std::string& path, CellTable& table, std::string& error);

struct XlsReaderSetup {
    std::string program;            // full path of the reader program
    winsys::ProcessLimits limits;
};

// sheetkit_xls in the installation folder, with at most 1 GiB of address
// space (freexl holds a sheet's cells as one array), 20 s of processor time
// and 60 s in all.
XlsReaderSetup DefaultXlsReader();

// Only tests call this: another reader program or other limits. An empty
// program returns to the default.
void SetXlsReaderForTests(const XlsReaderSetup& setup);

}  // namespace sheetkit
