// Writes the three stock-option import templates the installation ships:
// one workbook per kind whose first sheet holds the template's header row.
// Usage: tallyforge_stock_templategen <output folder>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

#include "subapp/services/tallyforge/stock_option_templates.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallyforge_stock_templategen <output folder>\n");
        return 2;
    }
    for (const auto& t : tallyforge::StockOptionTemplates()) {
        std::string path = std::string(argv[1]) + "/" + t.fileName;
        lxw_workbook* book = workbook_new(path.c_str());
        if (!book) {
            std::fprintf(stderr, "cannot create %s\n", path.c_str());
            return 1;
        }
        lxw_worksheet* sheet = workbook_add_worksheet(book, t.sheetName);
        lxw_format* bold = workbook_add_format(book);
        format_set_bold(bold);
        for (size_t i = 0; i < t.header.size(); ++i) {
            auto col = static_cast<lxw_col_t>(i);
            worksheet_set_column(sheet, col, col, 16, nullptr);
            worksheet_write_string(sheet, 0, col, t.header[i].c_str(), bold);
        }
        lxw_error err = workbook_close(book);
        if (err != LXW_NO_ERROR) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), lxw_strerror(err));
            return 1;
        }
    }
    return 0;
}
