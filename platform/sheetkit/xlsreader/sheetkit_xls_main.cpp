// sheetkit_xls: reads the first sheet of a legacy .xls workbook with freexl
// and writes its cells to standard output (xls_records.h). The spreadsheet
// service runs it as a short-lived child under memory and time limits, so a
// crafted file that upsets freexl can bring down only this process.
#include <freexl.h>

#include <cstdio>
#include <string>

#include "platform/sheetkit/xls_records.h"

namespace {

bool Flush(std::string& out) {
    bool ok = out.empty() || std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    out.clear();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    namespace rec = sheetkit::xlsrec;
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheetkit_xls <file.xls>\n");
        return 64;
    }
    const void* handle = nullptr;
    if (freexl_open(argv[1], &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        return rec::kExitNotWorkbook;
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
        freexl_close(handle);
        return rec::kExitNoSheet;
    }
    std::string out;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
            switch (v.type) {
            case FREEXL_CELL_INT: rec::PutNumber(out, r, c, v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: rec::PutNumber(out, r, c, v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (v.value.text_value) rec::PutText(out, r, c, v.value.text_value);
                break;
            default: break;
            }
            if (out.size() >= (1 << 16) && !Flush(out)) return 1;
        }
    }
    freexl_close(handle);
    out.push_back(rec::kEnd);
    if (!Flush(out) || std::fflush(stdout) != 0) return 1;
    return 0;
}
