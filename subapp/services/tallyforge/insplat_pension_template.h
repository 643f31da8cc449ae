// The export workbook of the platform's pension policies: its file name and
// the headings of row 0. The template generator and the export share them.
#pragma once
#include <array>

namespace tallyforge::insplat {

inline constexpr const char* kZbxPensionExportTemplate = "中保信税延养老保险导出模板.xlsx";
inline constexpr const char* kZbxPensionExportSheet = "税延养老保险";
inline constexpr std::array<const char*, 15> kZbxPensionExportHeadings = {
    "工号", "姓名", "国籍(地区)", "证照类型", "证照号码", "税延养老账户编号", "报税校验码", "月度保费",
    "年度保费", "月平均保费", "缴费期起", "缴费期止", "申报扣除月份", "抵扣状态", "数据修改时间"};

}  // namespace tallyforge::insplat
