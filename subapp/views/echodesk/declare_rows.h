// What the declaration views show of a declaration record and the small
// rules around sending: report names, the texts of the grid's columns, the
// feedback text of the operation column, the countdown after a sending and
// the automatic-feedback wait. Plain C++ over the record's interface.
#pragma once
#include <string>

#include "contracts/services/declare_info.h"
#include "subapp/services/svcbase/date_time.h"

namespace echodesk {

inline constexpr const char* kReportSB0603 = "SB0603";
inline constexpr const char* kReportSB0636 = "SB0636";
inline constexpr const char* kReportSB0611 = "SB0611";
inline constexpr const char* kReportSB0639 = "SB0639";

// "SB0603" "扣缴所得税报告表" ...; any other kind empty.
std::string ReportName(const std::string& bblb);
// SBLX 0 "正常申报", 1 "更正申报", 3 "补录申报" (withReplenish), else empty.
std::string DeclareTypeText(int sblx, bool withReplenish = true);
// "yyyy年MM月" of a month "yyyyMM"; the text as it is when it is no month.
std::string MonthText(const std::string& sdyf);
// A sending time as date and time; empty for the empty date 0100-01-01.
std::string SendTimeText(svcbase::TDateTime sbsj);
// An amount with two decimals.
std::string Amount2(winsys::Currency value);

// The columns of the declaration and feedback grid.
enum TDeclareColumn {
    colCheck = 0, colName, colState, colNSRS, colZFSRE, colYNSE, colSJYNSE, colSJYJSE, colOperation, colSBLX,
    colSBSJ, kDeclareColumnCount
};
// The text of one cell of a record's row (the operation column has none).
std::string DeclareCellText(svc::IDeclareInfo* record, int column);

// A record that shows feedback in the operation column: SBBZ 2 or 3, or
// below 2 with a feedback flag.
bool ShowsFeedback(svc::IDeclareInfo* record);
// The feedback text of the operation column: "申报处理中" while the
// declaration is processed (SBFKXX set so in memory), KKFKXX before SBFKXX;
// ten characters at most, followed by "...".
std::string FeedbackCellText(svc::IDeclareInfo* record);

// Seconds of the countdown after the last feedback time: the interval less
// the whole seconds since then (a last time in the future gives none); 0 or
// less means no countdown.
int CountdownSeconds(const std::string& lastSBFKTime, int fkInterval, svcbase::TDateTime now);
// How the last feedback time is kept in the user configuration.
std::string LastSBFKTimeText(svcbase::TDateTime when);

// True when at most one record was sent and the answer says it was taken
// ("[7001]"): its feedback is fetched after the wait.
bool IsAutoFeedbackAnswer(int sentCount, const std::string& message);
// The result code the server answered a declaration with ("[code]" after
// "局端服务器处理结果如下："); "7001" when the answer carries only the mark.
std::string ReceiptCode(const std::string& message);
// The wait before the automatic feedback, in seconds: the configured one,
// or the default of 30 when it is 0 or less (which would divide by zero).
int AutoFeedbackSeconds(int configured);
inline constexpr int kDefaultAutoFeedbackSeconds = 30;
// The wait's percentage at tick n (0-based) of total seconds, cut.
int AutoFeedbackPercent(int tick, int total);

}  // namespace echodesk
