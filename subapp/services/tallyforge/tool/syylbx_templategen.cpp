// Writes the health and pension insurance workbooks the installation ships:
// the import templates (their header row) and the export forms (title,
// company cells, column header and the framed spare rows).
// Usage: tallyforge_insure_templategen <output folder>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

#include "subapp/services/tallyforge/syylbx_templates.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallyforge_insure_templategen <output folder>\n");
        return 2;
    }
    for (const auto* t : tallyforge::InsureTemplates()) {
        std::string path = std::string(argv[1]) + "/" + t->fileName;
        lxw_workbook* book = workbook_new(path.c_str());
        if (!book) {
            std::fprintf(stderr, "cannot create %s\n", path.c_str());
            return 1;
        }
        lxw_worksheet* sheet = workbook_add_worksheet(book, t->sheetName.c_str());
        lxw_format* bold = workbook_add_format(book);
        format_set_bold(bold);
        format_set_border(bold, LXW_BORDER_THIN);
        lxw_format* framed = workbook_add_format(book);
        format_set_border(framed, LXW_BORDER_THIN);
        for (const auto& c : t->cells)
            worksheet_write_string(sheet, static_cast<lxw_row_t>(c.row), static_cast<lxw_col_t>(c.col),
                                   c.text.c_str(), nullptr);
        for (size_t i = 0; i < t->header.size(); ++i) {
            auto col = static_cast<lxw_col_t>(i);
            worksheet_set_column(sheet, col, col, 16, nullptr);
            worksheet_write_string(sheet, static_cast<lxw_row_t>(t->headerRow), col, t->header[i].c_str(), bold);
        }
        for (int r = 0; r < t->spareRows; ++r)
            for (size_t i = 0; i < t->header.size(); ++i)
                worksheet_write_blank(sheet, static_cast<lxw_row_t>(t->firstDataRow + r), static_cast<lxw_col_t>(i),
                                      framed);
        lxw_error err = workbook_close(book);
        if (err != LXW_NO_ERROR) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), lxw_strerror(err));
            return 1;
        }
    }
    return 0;
}
