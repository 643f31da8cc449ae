// Writes the two withholding income tax report workbooks the installation
// ships: the full export template and the simplified one.
// Usage: tallyforge_kjsb_templategen <output folder>
#include <cstdio>
#include <string>

#include "platform/sheetkit/template_book.h"
#include "subapp/services/tallyforge/kjsb_templates.h"

int main(int argc, char** argv) {
    using namespace tallyforge;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallyforge_kjsb_templategen <output folder>\n");
        return 2;
    }
    sheetkit::TemplateBook full(std::string(argv[1]) + "/" + kKjsbFullTemplate, "扣缴所得税报告表");
    if (!full.ok()) return 1;
    worksheet_set_column(full.sheet(), 0, 0, 6, nullptr);
    worksheet_set_column(full.sheet(), 1, kKjsbColumns - 1, 12, nullptr);
    full.Text(0, 0, "扣缴个人所得税报告表", full.bold());
    full.Text(1, 0, "税款所属期：");
    full.Text(2, 0, "扣缴义务人名称：");
    full.Text(3, 0, "扣缴义务人编码：");
    full.Text(5, 0, "金额单位：人民币元（列至角分）");
    for (int c = 0; c < kKjsbColumns; ++c) full.Text(kKjsbHeaderRow, c, kKjsbCaptions[c], full.bold());
    // The totals row the body is inserted above, a note block and the date.
    full.Text(kKjsbBodyRow, 0, "合计", full.bold());
    full.Text(10, 0, "谨声明：此扣缴报告表是根据国家税收法律法规的规定填报的，我确定它是真实的、可靠的、完整的。");
    full.Text(11, 0, "扣缴义务人（签章）：");
    full.Text(kKjsbDateRow, 0, "填表日期：");
    if (!full.Close()) return 1;

    sheetkit::TemplateBook brief(std::string(argv[1]) + "/" + kKjsbBriefTemplate, "扣缴所得税报告表");
    if (!brief.ok()) return 1;
    for (size_t c = 0; c < kKjsbBriefCaptions.size(); ++c)
        brief.Caption(0, static_cast<int>(c), kKjsbBriefCaptions[c], c == 0 ? 6 : 14);
    return brief.Close() ? 0 : 1;
}
