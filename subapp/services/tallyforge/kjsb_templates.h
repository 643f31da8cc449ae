// The two workbooks of the withholding income tax report export: the full
// template (header block, body from sheet row 8, totals row, date row) and
// the simplified one. Shared by the report manager and the build's writer.
#pragma once
#include <array>

namespace tallyforge {

inline constexpr const char* kKjsbFullTemplate = "扣缴所得税报告表_导出模板.xlsx";
inline constexpr const char* kKjsbBriefTemplate = "扣缴所得税报告表_精简样式.xlsx";

// Full layout (column, row from 0). The body rows are inserted before
// kKjsbBodyRow, so the template's totals row and everything below move down.
inline constexpr int kKjsbBodyRow = 8;
inline constexpr int kKjsbDateRow = 14;
inline constexpr int kKjsbColumns = 31;
inline constexpr int kKjsbHeaderRow = 7;

// Column captions of the full layout (sheet row 7).
inline const std::array<const char*, kKjsbColumns> kKjsbCaptions = {
    "序号", "姓名", "身份证照类型", "身份证照号码", "所得项目", "所得期间", "收入额", "免税所得",
    "基本养老保险费", "基本医疗保险费", "失业保险费", "住房公积金", "财产原值", "允许扣除的税费",
    "年金", "商业健康保险费", "投资抵扣", "税延养老保险费", "其他", "合计", "减除费用",
    "准予扣除的捐赠额", "应纳税所得额", "税率%", "速算扣除数", "应纳税额", "减免税额",
    "应扣缴税额", "已扣缴税额", "应补（退）税额", "备注"};

// Simplified layout: captions in row 0, body from row 1.
inline const std::array<const char*, 8> kKjsbBriefCaptions = {"序号", "姓名", "所得项目", "收入额",
                                                              "应纳税所得额", "减免税额", "应补（退）税额", "备注"};

}  // namespace tallyforge
