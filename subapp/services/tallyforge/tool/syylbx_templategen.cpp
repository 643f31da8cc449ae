// Writes the health and pension insurance workbooks the installation ships:
// the import templates (their header row) and the export forms (title,
// company cells, column header and the framed spare rows).
// Usage: tallyforge_insure_templategen <output folder>
#include <cstdio>
#include <string>

#include "platform/sheetkit/template_book.h"
#include "subapp/services/tallyforge/syylbx_templates.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallyforge_insure_templategen <output folder>\n");
        return 2;
    }
    for (const auto* t : tallyforge::InsureTemplates()) {
        sheetkit::TemplateBook book(std::string(argv[1]) + "/" + t->fileName, t->sheetName.c_str());
        if (!book.ok()) return 1;
        format_set_border(book.bold(), LXW_BORDER_THIN);
        lxw_format* framed = workbook_add_format(book.book());
        format_set_border(framed, LXW_BORDER_THIN);
        for (const auto& c : t->cells) book.Text(c.row, c.col, c.text);
        book.CaptionRow(t->headerRow, t->header, 16);
        for (int r = 0; r < t->spareRows; ++r)
            for (size_t i = 0; i < t->header.size(); ++i)
                worksheet_write_blank(book.sheet(), static_cast<lxw_row_t>(t->firstDataRow + r),
                                      static_cast<lxw_col_t>(i), framed);
        if (!book.Close()) return 1;
    }
    return 0;
}
