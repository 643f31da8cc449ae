// Income months as the main view shows and compares them: "YYYYMM" texts,
// their captions "yyyy年MM月", the months before and after, and the month of
// a date. Plain routines without services.
#pragma once
#include <string>

#include "subapp/services/svcbase/date_time.h"

namespace pierdeck {

// The "YYYYMM" of a year and a month.
std::string MakeMonth(int year, int month);
// True for six digits with a month of 01 to 12.
bool IsMonthText(const std::string& month);
// "202403" -> "2024年03月"; any other text as it is.
std::string MonthCaption(const std::string& month);
// The month before and after ("202401" -> "202312", "202412" -> "202501");
// any other text as it is.
std::string PrevMonth(const std::string& month);
std::string NextMonth(const std::string& month);
// The "YYYYMM" of a date-time.
std::string MonthOf(svcbase::TDateTime when);

}  // namespace pierdeck
