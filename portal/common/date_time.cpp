// Calendar conversions through the standard library's civil calendar.
#include "portal/common/date_time.h"

#include <chrono>
#include <cmath>

namespace portal {
namespace {

constexpr std::chrono::sys_days kEpoch{std::chrono::year{1899} / 12 / 30};

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
    return static_cast<TDateTime>((date - kEpoch).count());
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    return EncodeDate(year, month, day) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    using namespace std::chrono;
    double whole = std::trunc(date);  // the date part, as the portal's records count it
    if (!std::isfinite(whole) || std::fabs(whole) > 1e9) whole = 0;  // no calendar that far
    const year_month_day ymd{kEpoch + days{static_cast<int64_t>(whole)}};
    year = static_cast<int>(ymd.year());
    month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    day = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

}  // namespace portal
