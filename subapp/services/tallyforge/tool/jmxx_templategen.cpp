// Writes the two reduction schedule templates the installation ships: the
// import template (header row and the titled block of valid code pairs) and
// the export template (title, period, agent, summary and detail rows).
// Usage: tallyforge_jmxx_templategen <output folder>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

#include "subapp/services/tallyforge/jmxx_templates.h"

namespace {

bool JmxxClose(lxw_workbook* book, const std::string& path) {
    lxw_error err = workbook_close(book);
    if (err == LXW_NO_ERROR) return true;
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), lxw_strerror(err));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tallyforge;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallyforge_jmxx_templategen <output folder>\n");
        return 2;
    }
    std::string in = std::string(argv[1]) + "/" + kJmxxImportTemplate;
    lxw_workbook* book = workbook_new(in.c_str());
    if (!book) return 1;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "减免事项附表");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (size_t i = 0; i < kJmxxImportHeaders.size(); ++i) {
        auto col = static_cast<lxw_col_t>(i);
        worksheet_set_column(sheet, col, col, 18, nullptr);
        worksheet_write_string(sheet, 0, col, kJmxxImportHeaders[i].c_str(), bold);
    }
    for (size_t i = 0; i < kJmxxLookupHeaders.size(); ++i) {
        auto col = static_cast<lxw_col_t>(kJmxxLookupCol + i);
        worksheet_set_column(sheet, col, col, 24, nullptr);
        worksheet_write_string(sheet, kJmxxLookupRow - 1, col, kJmxxLookupHeaders[i].c_str(), bold);
    }
    worksheet_write_string(sheet, 0, kJmxxLookupCol, "减免事项对照（有效）", bold);
    if (!JmxxClose(book, in)) return 1;

    std::string out = std::string(argv[1]) + "/" + kJmxxExportTemplate;
    book = workbook_new(out.c_str());
    if (!book) return 1;
    sheet = workbook_add_worksheet(book, "减免信息");
    bold = workbook_add_format(book);
    format_set_bold(bold);
    for (lxw_col_t c = 0; c <= 8; ++c) worksheet_set_column(sheet, c, c, c == 0 ? 8 : 16, nullptr);
    worksheet_write_string(sheet, 0, 0, "减免事项附表", bold);
    worksheet_write_string(sheet, kJmxxExpAgentRow, 0, "扣缴义务人名称：", nullptr);
    worksheet_write_string(sheet, kJmxxExpAgentRow, 6, "纳税人识别号：", nullptr);
    worksheet_write_string(sheet, 5, 0, "汇总", bold);
    const char* sumHead[] = {"序号", "减免事项", "", "", "", "", "减免人数", "减免税额"};
    for (int i = 0; i < 8; ++i) worksheet_write_string(sheet, 6, static_cast<lxw_col_t>(i + 1), sumHead[i], bold);
    worksheet_write_string(sheet, kJmxxExpTotalRow, 1, "合计", bold);
    worksheet_write_string(sheet, 10, 0, "明细", bold);
    const char* detHead[] = {"序号", "姓名", "证照类型", "证照号码", "减免事项", "", "", "减免税额"};
    for (int i = 0; i < 8; ++i) worksheet_write_string(sheet, 11, static_cast<lxw_col_t>(i + 1), detHead[i], bold);
    return JmxxClose(book, out) ? 0 : 1;
}
