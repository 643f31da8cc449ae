// Writes the workbooks the query and statistics exports fill: the
// declaration overview ("申报情况查询导出模板": title in row 0, captions in
// row 1, rows 2 and 3 prepared for data) and the personal income list
// ("个人收入纳税统计_统计清单": title, the header lines 1 to 3 the export
// writes, captions in row 5, data from row 6).
// Usage: sheafview_query_templategen <output folder>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sheetkit/template_book.h"

namespace {

bool WriteOverview(const std::string& path) {
    sheetkit::TemplateBook book(path, "申报情况");
    if (!book.ok()) return false;
    book.Text(0, 0, "申报情况", book.bold());
    const std::vector<const char*> captions = {"报表名称", "", "所得月份", "申报时间", "申报类型",
                                               "报表状态", "收入额", "纳税人数", "应补（退）税额"};
    book.CaptionRow(1, captions, 16);
    return book.Close();
}

bool WriteIncomeList(const std::string& path) {
    sheetkit::TemplateBook book(path, "统计清单");
    if (!book.ok()) return false;
    book.Text(0, 0, "个人收入纳税统计清单", book.bold());
    const std::vector<const char*> captions = {"工号",           "姓名",     "证照号码",      "收入额",
                                               "允许扣除的税费", "减免税额", "应补（退）税额"};
    book.CaptionRow(5, captions, 18);
    return book.Close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheafview_query_templategen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!WriteOverview(folder + "/申报情况查询导出模板.xlsx")) return 1;
    if (!WriteIncomeList(folder + "/个人收入纳税统计_统计清单.xlsx")) return 1;
    return 0;
}
