// Income month texts.
#include "subapp/views/pierdeck/month_text.h"

#include <cstdio>

namespace pierdeck {

std::string MakeMonth(int year, int month) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d", year, month);
    return buf;
}

bool IsMonthText(const std::string& month) {
    if (month.size() != 6) return false;
    for (char c : month)
        if (c < '0' || c > '9') return false;
    const int m = std::stoi(month.substr(4, 2));
    return m >= 1 && m <= 12;
}

std::string MonthCaption(const std::string& month) {
    if (!IsMonthText(month)) return month;
    return month.substr(0, 4) + "年" + month.substr(4, 2) + "月";
}

std::string PrevMonth(const std::string& month) {
    if (!IsMonthText(month)) return month;
    const int y = std::stoi(month.substr(0, 4)), m = std::stoi(month.substr(4, 2));
    return m == 1 ? MakeMonth(y - 1, 12) : MakeMonth(y, m - 1);
}

std::string NextMonth(const std::string& month) {
    if (!IsMonthText(month)) return month;
    const int y = std::stoi(month.substr(0, 4)), m = std::stoi(month.substr(4, 2));
    return m == 12 ? MakeMonth(y + 1, 1) : MakeMonth(y, m + 1);
}

std::string MonthOf(svcbase::TDateTime when) {
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0;
    svcbase::DecodeDateTime(when, y, m, d, h, n, s);
    return MakeMonth(y, m);
}

}  // namespace pierdeck
