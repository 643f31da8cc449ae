// The health and pension insurance workbooks: header rows, export forms and
// the header recognition.
#include "subapp/services/tallyforge/syylbx_templates.h"

#include "platform/winsys/text.h"

namespace tallyforge {

// Describes each workbook as a constant record and recognises an import file by hashing its header
// cells. A template is built by a lambda on first use, then shared by reference for the rest of
// the run, so callers may keep its address, as InsureTemplates does. InsureHeaderMatches hashes
// the first hashedCells header texts and compares the result with the hash of the cells the caller
// read. Changing a header text therefore also changes which files are accepted.
const InsureTemplate& SyylbxImportTemplate() {
    static const InsureTemplate t = [] {
        InsureTemplate x;
        x.fileName = "税延养老保险扣除情况明细表_导入模板.xlsx";
        x.sheetName = "税延养老保险";
        x.headerRow = 0;
        x.header = {"报表类型", "序号", "姓名", "证照类型", "证照号码", "税延养老账户编号", "申报扣除月份起",
                    "申报扣除月份止", "报税校验码", "年度保费", "月度保费", "本期扣除金额"};
        x.hashedCells = 12;
        x.firstDataRow = 1;
        return x;
    }();
    return t;
}

const InsureTemplate& SyylbxExportTemplate() {
    static const InsureTemplate t = [] {
        InsureTemplate x;
        x.fileName = "税延养老保险扣除情况明细表_导出模板.xlsx";
        x.sheetName = "税延养老保险";
        // Cell positions are column first, then row: {6, 4} is column 6 of row 4. The title uses
        // the shared placeholder constant, so form and constant stay in step.
        x.cells = {{0, 0, "税收递延型商业养老保险税前扣除情况明细表"},
                   {0, 1, "税款所属期：" + kInsurePeriodPlaceholder},
                   {0, 4, "扣缴义务人名称："},
                   {6, 4, "扣缴义务人编码："}};
        x.headerRow = 6;
        x.header = {"序号", "姓名", "证照类型", "证照号码", "税延养老账户编号", "申报扣除月份", "报税校验码",
                    "年度保费", "月度保费", "本期扣除金额"};
        x.firstDataRow = 7;
        x.spareRows = 19;
        return x;
    }();
    return t;
}

const InsureTemplate& SyjkbxImportExTemplate() {
    static const InsureTemplate t = [] {
        InsureTemplate x;
        x.fileName = "商业健康保险税前扣除情况明细表_导入模板.xlsx";
        x.sheetName = "商业健康保险";
        x.headerRow = 0;
        x.header = {"报表类型", "序号", "姓名", "证照类型", "证照号码", "税优识别码", "保单生效日期", "年度保费",
                    "月度保费", "本期扣除金额"};
        // Nine of the ten headers are hashed; the last one, 本期扣除金额, may differ without affecting
        // recognition.
        x.hashedCells = 9;
        x.firstDataRow = 1;
        return x;
    }();
    return t;
}

const InsureTemplate& SyjkbxImportTemplate() {
    static const InsureTemplate t = [] {
        InsureTemplate x;
        x.fileName = "商业健康保险明细_导入模板.xlsx";
        x.sheetName = "商业健康保险";
        x.cells = {{0, 0, "商业健康保险明细"}};
        x.headerRow = 1;
        x.header = {"序号", "证照类型", "证照号码", "税优识别码", "年度保费", "月度保费", "本期扣除金额",
                    "保单生效日期"};
        // The eighth header, 保单生效日期, stays outside the hash, so a sheet lacking that column is
        // still recognised.
        x.hashedCells = 7;
        x.firstDataRow = 2;
        return x;
    }();
    return t;
}

const InsureTemplate& SyjkbxExportTemplate() {
    static const InsureTemplate t = [] {
        InsureTemplate x;
        x.fileName = "商业健康保险税前扣除情况明细表_导出模板.xlsx";
        x.sheetName = "商业健康保险";
        x.cells = {{0, 0, "商业健康保险税前扣除情况明细表"},
                   {0, 1, "税款所属期：" + kInsurePeriodPlaceholder},
                   {0, 3, "扣缴义务人名称："},
                   {5, 3, "纳税人识别号："}};
        x.headerRow = 5;
        x.header = {"序号", "姓名", "证照类型", "证照号码", "税优识别码", "保单生效日期", "年度保费", "月度保费",
                    "本期扣除金额"};
        x.firstDataRow = 6;
        x.spareRows = 19;
        return x;
    }();
    return t;
}

const std::vector<const InsureTemplate*>& InsureTemplates() {
    static const std::vector<const InsureTemplate*> all = {&SyylbxImportTemplate(), &SyylbxExportTemplate(),
                                                           &SyjkbxImportExTemplate(), &SyjkbxImportTemplate(),
                                                           &SyjkbxExportTemplate(),
                                                           &ZbxSyjkbxExportTemplate()};
    return all;
}

uint32_t InsureHeaderHash(const std::vector<std::string>& cells) {
    std::string joined;
    // Cells are joined without a separator, so only the running text counts: {"AB", "C"} and {"A",
    // "BC"} hash alike.
    for (const auto& c : cells) joined += c;
    uint32_t h = 0;
    // Bytes are taken as unsigned because GBK bytes above 127 would otherwise be negative where
    // char is signed. The 32-bit value wraps on overflow by design of the type. "AB" gives 65 *
    // 131 + 66 = 8581.
    for (unsigned char b : winsys::Utf8ToGbk(joined)) h = h * 131u + b;
    return h;
}

bool InsureHeaderMatches(const InsureTemplate& t, const std::vector<std::string>& cells) {
    // hashedCells must not exceed the header's length, or this range runs past its end. The caller
    // must pass just that many cells, since further text changes the hash.
    std::vector<std::string> expected(t.header.begin(), t.header.begin() + t.hashedCells);
    return InsureHeaderHash(cells) == InsureHeaderHash(expected);
}

}  // namespace tallyforge
