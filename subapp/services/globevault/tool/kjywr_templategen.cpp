// Writes the company list's export workbook template from the readable column
// definitions: the title in the first row and the captions of the exported
// columns in the second, where the export fills its rows under them.
// Usage: globevault_kjywr_templategen <columns.xml> <template.xlsx>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>
#include <vector>

#include <pugixml.hpp>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: globevault_kjywr_templategen <columns.xml> <template.xlsx>\n");
        return 2;
    }
    pugi::xml_document doc;
    if (auto res = doc.load_file(argv[1]); !res) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], res.description());
        return 1;
    }
    struct TemplateColumn {
        std::string caption;
        int width;
    };
    std::vector<TemplateColumn> columns;
    for (auto c : doc.document_element().children("Column"))
        if (c.attribute("IsExport").as_int() == 1)
            columns.push_back({c.attribute("Caption").as_string(), c.attribute("Width").as_int(12)});
    if (columns.empty()) {
        std::fprintf(stderr, "%s has no exported column\n", argv[1]);
        return 1;
    }

    lxw_workbook* book = workbook_new(argv[2]);
    if (!book) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "企业信息列表");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    worksheet_write_string(sheet, 0, 0, "企业信息列表", bold);
    for (size_t i = 0; i < columns.size(); ++i) {
        auto col = static_cast<lxw_col_t>(i);
        worksheet_set_column(sheet, col, col, columns[i].width + 2, nullptr);
        worksheet_write_string(sheet, 1, col, columns[i].caption.c_str(), bold);
    }
    lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], lxw_strerror(err));
        return 1;
    }
    return 0;
}
