// Writes the three workbooks the taxpayer views open in the help folder: the
// person template (also downloaded from the list's "模板下载") and the
// normal wage templates of domestic and foreign persons that the declared
// information download fills. One caption row; "*" marks a column the import
// requires.
// Usage: sheafview_nsr_templategen <output folder>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sheetkit/template_book.h"

namespace {

bool Write(const std::string& path, const char* sheet, const std::vector<const char*>& captions) {
    sheetkit::TemplateBook book(path, sheet);
    if (!book.ok()) return false;
    book.CaptionRow(0, captions, 16);
    return book.Close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheafview_nsr_templategen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Columns 1 to 3 and 7, 8 are those the download writes.
    const std::vector<const char*> persons = {
        "工号",       "*姓名",     "*证照类型",   "*证照号码", "*国籍(地区)", "性别",         "出生日期",
        "*人员状态", "*是否雇员", "手机号码",   "任职受雇从业日期", "离职日期", "学历",       "职业",
        "开户银行",   "银行账号",   "电子邮箱",   "居住省份",   "居住城市",   "居住所在区（县）", "居住街道",
        "居住详细地址", "是否残疾", "残疾证号",   "是否烈属",   "烈属证号",   "是否孤老",   "是否股东、投资者",
        "个人股本（投资）额", "是否特定行业", "备注"};
    const std::vector<const char*> wages = {
        "工号",           "*姓名",        "*证照类型",    "*证照号码",   "税款负担方式", "*收入额",
        "免税所得",       "基本养老保险费", "基本医疗保险费", "失业保险费", "住房公积金",   "允许扣除的税费",
        "年金",           "商业健康保险费", "税延养老保险费", "财产原值",   "其他",         "减除费用",
        "准予扣除的捐赠额", "分摊月份数",   "实际捐赠额",   "减免税额",   "已扣缴税额",   "备注"};
    std::vector<const char*> foreign = {
        "工号",           "*姓名",          "*证照类型",      "*证照号码",    "税款负担方式", "雇主负担税额",
        "雇主负担比例",   "适用公式",       "境内工作天数",   "境外工作天数", "境内支付",     "境外支付",
        "境内所得境外支付", "境外所得境内支付", "基本养老保险费", "基本医疗保险费", "失业保险费", "住房公积金",
        "允许扣除的税费", "年金",           "商业健康保险费", "税延养老保险费", "财产原值",   "其他",
        "住房补贴",       "伙食补贴",       "洗衣费",         "搬迁费",       "出差补贴",     "探亲费",
        "语言训练费",     "子女教育费",     "免税所得",       "准予扣除的捐赠额", "分摊月份数", "实际捐赠额",
        "减免税额",       "备注"};
    if (!Write(folder + "/人员信息.xlsx", "人员信息", persons)) return 1;
    if (!Write(folder + "/正常工资薪金.xlsx", "正常工资薪金", wages)) return 1;
    if (!Write(folder + "/外籍人员正常工资薪金.xlsx", "外籍人员正常工资薪金", foreign)) return 1;
    return 0;
}
