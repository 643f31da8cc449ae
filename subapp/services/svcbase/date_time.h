// Date-times as days since 1899-12-30 with the time as the day's fraction
// (the form the business objects' date properties and the stored texts
// share), with the tolerant text conversions of the business objects.
#pragma once
#include <string>
#include <string_view>

namespace svcbase {

using TDateTime = double;

// 1 January of the year 100 at 00:00, the smallest date-time.
inline constexpr TDateTime kMinDateTime = -657434.0;

bool TryEncodeDate(int year, int month, int day, TDateTime& out);
TDateTime EncodeDate(int year, int month, int day);   // std::invalid_argument when invalid
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& minute, int& second);
TDateTime Now();

// Patterns: yyyy, MM/mm (month when not after h), dd, hh, nn/mm (minutes
// after h), ss; other characters are copied. Letter case of y, d, s ignored.
std::string FormatDateTime(std::string_view pattern, TDateTime dt);

// Reads "y-m-d", "y-m-d h:n[:s]" or "h:n[:s]" with the given date separator.
bool TryStrToDateTime(std::string_view text, char dateSeparator, TDateTime& out);

// The locale's short date format as shown in messages.
std::string LocaleShortDateFormat();

// Tolerant conversion: "20190105", "2019.01.05", "2019/1/5" and
// "2019年1月5日" all read as 5 January 2019. Raises std::invalid_argument
// (after a log line) when the text is no date.
TDateTime StrToDateTimeEx(std::string_view text);
inline TDateTime StrToDateEx(std::string_view text) { return StrToDateTimeEx(text); }
inline TDateTime StrToTimeEx(std::string_view text) { return StrToDateTimeEx(text); }
TDateTime StrToDateTimeDefEx(std::string_view text, TDateTime def);
inline TDateTime StrToDateDefEx(std::string_view text, TDateTime def) { return StrToDateTimeDefEx(text, def); }

}  // namespace svcbase
