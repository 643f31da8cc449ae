// Calendar conversions of the portal's date-time (days since 1899-12-30, the
// fraction being the time of day), shared by the module library's file
// helpers and its server time service.
#pragma once
#include "contracts/values/object.h"

namespace portal {

// The date at midnight; with a time of day, that fraction added.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second);
// Year, month and day of the date part (a date outside the calendar's range
// reads as 1899-12-30).
void DecodeDate(TDateTime date, int& year, int& month, int& day);

}  // namespace portal
