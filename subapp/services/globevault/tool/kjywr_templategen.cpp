// Writes the company list's export workbook template from the readable column
// definitions: the title in the first row and the captions of the exported
// columns in the second, where the export fills its rows under them.
// Usage: globevault_kjywr_templategen <columns.xml> <template.xlsx>
#include <cstdio>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/sheetkit/template_book.h"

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

    sheetkit::TemplateBook book(argv[2], "企业信息列表");
    if (!book.ok()) return 1;
    book.Text(0, 0, "企业信息列表", book.bold());
    for (size_t i = 0; i < columns.size(); ++i)
        book.Caption(1, static_cast<int>(i), columns[i].caption, columns[i].width + 2);
    if (!book.Close()) return 1;
    return 0;
}
