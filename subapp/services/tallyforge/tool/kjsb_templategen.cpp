// Writes the two withholding income tax report workbooks the installation
// ships: the full export template and the simplified one.
// Usage: tallyforge_kjsb_templategen <output folder>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

#include "subapp/services/tallyforge/kjsb_templates.h"

namespace {

bool KjsbTplClose(lxw_workbook* book, const std::string& path) {
    lxw_error err = workbook_close(book);
    if (err == LXW_NO_ERROR) return true;
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), lxw_strerror(err));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tallyforge;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallyforge_kjsb_templategen <output folder>\n");
        return 2;
    }
    std::string full = std::string(argv[1]) + "/" + kKjsbFullTemplate;
    lxw_workbook* book = workbook_new(full.c_str());
    if (!book) return 1;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "扣缴所得税报告表");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    worksheet_set_column(sheet, 0, 0, 6, nullptr);
    worksheet_set_column(sheet, 1, kKjsbColumns - 1, 12, nullptr);
    worksheet_write_string(sheet, 0, 0, "扣缴个人所得税报告表", bold);
    worksheet_write_string(sheet, 1, 0, "税款所属期：", nullptr);
    worksheet_write_string(sheet, 2, 0, "扣缴义务人名称：", nullptr);
    worksheet_write_string(sheet, 3, 0, "扣缴义务人编码：", nullptr);
    worksheet_write_string(sheet, 5, 0, "金额单位：人民币元（列至角分）", nullptr);
    for (int c = 0; c < kKjsbColumns; ++c)
        worksheet_write_string(sheet, kKjsbHeaderRow, static_cast<lxw_col_t>(c), kKjsbCaptions[c], bold);
    // The totals row the body is inserted above, a note block and the date.
    worksheet_write_string(sheet, kKjsbBodyRow, 0, "合计", bold);
    worksheet_write_string(sheet, 10, 0, "谨声明：此扣缴报告表是根据国家税收法律法规的规定填报的，我确定它是真实的、可靠的、完整的。",
                           nullptr);
    worksheet_write_string(sheet, 11, 0, "扣缴义务人（签章）：", nullptr);
    worksheet_write_string(sheet, kKjsbDateRow, 0, "填表日期：", nullptr);
    if (!KjsbTplClose(book, full)) return 1;

    std::string brief = std::string(argv[1]) + "/" + kKjsbBriefTemplate;
    book = workbook_new(brief.c_str());
    if (!book) return 1;
    sheet = workbook_add_worksheet(book, "扣缴所得税报告表");
    bold = workbook_add_format(book);
    format_set_bold(bold);
    for (size_t c = 0; c < kKjsbBriefCaptions.size(); ++c) {
        auto col = static_cast<lxw_col_t>(c);
        worksheet_set_column(sheet, col, col, c == 0 ? 6 : 14, nullptr);
        worksheet_write_string(sheet, 0, col, kKjsbBriefCaptions[c], bold);
    }
    return KjsbTplClose(book, brief) ? 0 : 1;
}
