// Writes the two reduction schedule templates the installation ships: the
// import template (header row and the titled block of valid code pairs) and
// the export template (title, period, agent, summary and detail rows).
// Usage: tallyforge_jmxx_templategen <output folder>
#include <cstdio>
#include <string>

#include "platform/sheetkit/template_book.h"
#include "subapp/services/tallyforge/jmxx_templates.h"

int main(int argc, char** argv) {
    using namespace tallyforge;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallyforge_jmxx_templategen <output folder>\n");
        return 2;
    }
    sheetkit::TemplateBook in(std::string(argv[1]) + "/" + kJmxxImportTemplate, "减免事项附表");
    if (!in.ok()) return 1;
    in.CaptionRow(0, kJmxxImportHeaders, 18);
    for (size_t i = 0; i < kJmxxLookupHeaders.size(); ++i)
        in.Caption(kJmxxLookupRow - 1, kJmxxLookupCol + static_cast<int>(i), kJmxxLookupHeaders[i], 24);
    in.Text(0, kJmxxLookupCol, "减免事项对照（有效）", in.bold());
    if (!in.Close()) return 1;

    sheetkit::TemplateBook out(std::string(argv[1]) + "/" + kJmxxExportTemplate, "减免信息");
    if (!out.ok()) return 1;
    for (lxw_col_t c = 0; c <= 8; ++c) worksheet_set_column(out.sheet(), c, c, c == 0 ? 8 : 16, nullptr);
    out.Text(0, 0, "减免事项附表", out.bold());
    out.Text(kJmxxExpAgentRow, 0, "扣缴义务人名称：");
    out.Text(kJmxxExpAgentRow, 6, "纳税人识别号：");
    out.Text(5, 0, "汇总", out.bold());
    const char* sumHead[] = {"序号", "减免事项", "", "", "", "", "减免人数", "减免税额"};
    for (int i = 0; i < 8; ++i) out.Text(6, i + 1, sumHead[i], out.bold());
    out.Text(kJmxxExpTotalRow, 1, "合计", out.bold());
    out.Text(10, 0, "明细", out.bold());
    const char* detHead[] = {"序号", "姓名", "证照类型", "证照号码", "减免事项", "", "", "减免税额"};
    for (int i = 0; i < 8; ++i) out.Text(11, i + 1, detHead[i], out.bold());
    return out.Close() ? 0 : 1;
}
