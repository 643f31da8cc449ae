// Writes the export workbook of the insurance platform's pension policies:
// one sheet whose row 0 holds the headings; the export fills rows 1..n.
// Usage: tallyforge_insplat_pension_templategen <output folder>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

#include "subapp/services/tallyforge/insplat_pension_template.h"

// Creates the workbook in the given folder, sets a column width and writes a bold, bordered
// heading for each entry of the shared heading list, then closes it. File name, sheet name and
// headings come from the shared header. The exit code is 2 for wrong usage and 1 when the file
// can't be created or written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallyforge_insplat_pension_templategen <output folder>\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/" + tallyforge::insplat::kZbxPensionExportTemplate;
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        return 1;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, tallyforge::insplat::kZbxPensionExportSheet);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    format_set_border(bold, LXW_BORDER_THIN);
    const auto& headings = tallyforge::insplat::kZbxPensionExportHeadings;
    for (size_t i = 0; i < headings.size(); ++i) {
        auto col = static_cast<lxw_col_t>(i);
        worksheet_set_column(sheet, col, col, 16, nullptr);
        worksheet_write_string(sheet, 0, col, headings[i], bold);
    }
    // libxlsxwriter assembles the file on closing, so write errors such as a missing folder
    // surface here. The call also frees the book, which must not be used afterwards.
    lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), lxw_strerror(err));
        return 1;
    }
    return 0;
}
