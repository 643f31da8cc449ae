// Writes the three stock-option import templates the installation ships:
// one workbook per kind whose first sheet holds the template's header row.
// Usage: tallyforge_stock_templategen <output folder>
#include <cstdio>
#include <string>

#include "platform/sheetkit/template_book.h"
#include "subapp/services/tallyforge/stock_option_templates.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallyforge_stock_templategen <output folder>\n");
        return 2;
    }
    for (const auto& t : tallyforge::StockOptionTemplates()) {
        sheetkit::TemplateBook book(std::string(argv[1]) + "/" + t.fileName, t.sheetName);
        if (!book.ok()) return 1;
        book.CaptionRow(0, t.header, 16);
        if (!book.Close()) return 1;
    }
    return 0;
}
