// The reduction schedule's spreadsheet layouts: the import template's header
// row and the block of valid code pairs written beside it, and the export
// template's fixed rows. Shared by the manager and the template generator.
#pragma once
#include <array>
#include <string>

namespace tallyforge {

// The installed templates (in the sub-application's template folder).
inline constexpr const char* kJmxxImportTemplate = "减免事项附表.xlsx";
inline constexpr const char* kJmxxExportTemplate = "减免信息导出.xlsx";

// Import sheet: row 0 holds these headers in columns 0..7.
inline const std::array<std::string, 8> kJmxxImportHeaders = {"*报表类别", "姓名",      "*证照类型", "*证照号码",
                                                               "*所得项目", "*减免事项", "*减免性质", "*减免税额"};
// The valid pairs of reduction item and nature: columns 10..13 from row 2
// (our workbooks have one sheet, so the lookup sits beside the schedule).
inline constexpr int kJmxxLookupCol = 10;
inline constexpr int kJmxxLookupRow = 2;
inline const std::array<std::string, 4> kJmxxLookupHeaders = {"减免事项代码", "减免事项名称", "减免性质代码",
                                                               "减免性质名称"};

// Export sheet rows (before insertions).
inline constexpr int kJmxxExpPeriodRow = 3;
inline constexpr int kJmxxExpAgentRow = 4;
inline constexpr int kJmxxExpSummaryRow = 5;   // first row of the summary block
inline constexpr int kJmxxExpItemSumRow = 7;
inline constexpr int kJmxxExpTreatySumRow = 8;
inline constexpr int kJmxxExpTotalRow = 9;
inline constexpr int kJmxxExpDetailRow = 12;

}  // namespace tallyforge
