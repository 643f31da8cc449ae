// Month ranges and month lists of the cloud backup's export.
#include "subapp/views/pierdeck/business_months.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "subapp/views/pierdeck/month_text.h"

namespace pierdeck {

// Turns the export's number into a month range and filters record months against it. Months are
// fixed-width "YYYYMM" texts, so plain string order is also date order, which the sorting and the
// range tests rely on.
MonthRange BusinessMonthRange(int n, const std::string& currentMonth) {
    if (n > 2000) return {MakeMonth(n, 1), MakeMonth(n, 12)};
    const int yyyy = std::atoi(currentMonth.substr(0, 4).c_str());
    const int mm = currentMonth.size() >= 6 ? std::atoi(currentMonth.substr(4, 2).c_str()) : 0;
    const int y = yyyy - n / 12;
    // The +1 counts the current month itself. For "202403" and n = 5, m is -1, which becomes
    // "202311": five months up to March. In December with n = 12, m is 13 and rolls into January
    // of the next year.
    const int m = mm - n % 12 + 1;
    MonthRange r;
    if (m > 12) r.from = MakeMonth(y + 1, m - 12);
    else if (m < 1) r.from = MakeMonth(y - 1, m + 12);
    else r.from = MakeMonth(y, m);
    r.to = currentMonth;
    return r;
}

std::string BusinessMonthsText(const std::vector<std::string>& recordMonths, const MonthRange& range) {
    // Oldest first, whatever order the declaration service keeps its records in.
    std::vector<std::string> months = recordMonths;
    std::stable_sort(months.begin(), months.end());
    std::string text;
    for (const std::string& month : months) {
        if (month.empty() || month < range.from || month > range.to) continue;
        // Commas separate the entries, so a six-digit month can match only a whole entry.
        if (text.find(month) != std::string::npos) continue;
        if (!text.empty()) text += ",";
        text += month;
    }
    if (!text.empty()) text += ",full";
    return text;
}

bool CopyIntoBuffer(const std::string& text, char* buffer, size_t size) {
    if (!buffer || text.size() + 1 > size) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace pierdeck
