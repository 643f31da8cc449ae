// The host routines the income items and managers share: the one rounding of
// amounts, amount and month texts, month boundaries, delimited fields and
// the region and run-mode facts of the platform.
#pragma once
#include <string>

#include "platform/winsys/money.h"
#include "subapp/services/svcbase/date_time.h"

namespace tallyforge {

// How every amount of the items and managers is rounded: half away from zero.
inline constexpr winsys::Rounding kTaxRounding = winsys::Rounding::HalfUp;

// The amount rounded to digits decimals (2 for money, 4 for prices).
winsys::Currency TaxRoundTo(int digits, winsys::Currency value);
// The amount as text with digits decimals ("1000.00"), rounded as above.
std::string TaxFormatAmount(int digits, winsys::Currency value);
// First and last day of a month "YYYYMM"; std::invalid_argument for a text
// that is no month.
svcbase::TDateTime TaxFirstDayOfMonth(const std::string& month);
svcbase::TDateTime TaxLastDayOfMonth(const std::string& month);
// A month "YYYYMM" written with a date pattern ("yyyy年MM月" → "2018年12月");
// empty for a text that is no month.
std::string TaxFormatMonth(const std::string& month, const std::string& pattern);
// Field index (from 0) of a delimited text; empty past the last one.
std::string TaxDelimitedField(const std::string& text, int index, char delimiter);
// The year before a four-digit year; empty for a text that is no year.
std::string GetPrevYear(const std::string& year);
// The first two characters of the current company's region code (the
// province: "31", "45", "54" …); empty when the platform gives none.
std::string TaxProvinceCode();
// True in the installation's tax-management run mode ("97").
bool TaxIsNsglMode();

}  // namespace tallyforge
