// The add-report-month step of the main view: the year and month lists the
// dialog offers (from the month before the withholding month back over the
// configured number of years), and the adding itself: the taxpayers move to
// the month, the month's declaration record is created and the system's
// income month moves to it, all in one transaction. Plain C++ over the
// services; the dialog is forms/frm_add_wsb.h.
#pragma once
#include <string>
#include <vector>

namespace svc {
class IProgressView;
}

namespace pierdeck {

// Years from the year of the month before kjyf backwards, yearCount of them
// (at least one), newest first.
std::vector<std::string> AddMonthYears(const std::string& kjyf, int yearCount);
// "01" to "12", or up to the month before kjyf when the year is that month's.
std::vector<std::string> AddMonthMonths(const std::string& kjyf, const std::string& year);

// The report kinds the dialog lists and their codes.
struct TReportKindItem {
    const char* caption;
    const char* code;
};
inline constexpr TReportKindItem kAddMonthReportKinds[] = {
    {"扣缴所得税报告表", "SB0603"}, {"限售股转让所得报告表", "SB0636"}, {"特定行业工资薪金报告表", "SB0611"}};

// Adds the month ("YYYYMM") for the report kind; declarationType 0 normal,
// 3 supplementary (only with the tax bureau's declaration system). False
// with the reason: "更新纳税人所得月份失败！", "创建申报记录失败！" or
// "修改系统所得月份失败！"; then nothing of it stays.
bool AddReportMonth(const std::string& month, const std::string& kind, int declarationType,
                    svc::IProgressView* progress, std::string& reason);

}  // namespace pierdeck
