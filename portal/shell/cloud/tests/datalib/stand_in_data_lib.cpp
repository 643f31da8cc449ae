// A stand-in for the withholding sub-application's cloud data library, for
// the cloud tests: the runs ask it for the months that hold declarations
// (read from the sub-application's registered connection) and have it make
// a month's data, which the database already holds. The real library needs
// the whole sub-application started.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "contracts/export.h"
#include "contracts/portal/cloud_backup_exports.h"
#include "platform/basalt/db.h"

namespace {

std::string Month(int year, int month) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d", year, month);
    return text;
}

}  // namespace

// The declared months of the last n months (or of the year n), oldest first,
// then "full" when there is any.
CORVANE_EXPORT bool GetDataBusinessMonths(intptr_t, intptr_t, int32_t n, char** buffer) {
    std::string error;
    auto conn = basalt::GetDBConnection("VADIZMainCon", error);
    if (!conn || !buffer || !*buffer) return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int year = local.tm_year + 1900, month = local.tm_mon + 1;
    std::string from, to = Month(year, month);
    if (n > 2000) {
        from = Month(n, 1);
        to = Month(n, 12);
    } else {
        const int first = year * 12 + (month - 1) - (n - 1);
        from = Month(first / 12, first % 12 + 1);
    }
    auto q = conn->CreateQuery();
    if (!q->Open("select distinct SDYF from SBZB where SDYF between ? and ? order by SDYF", {from, to}))
        return false;
    std::string text;
    for (; !q->Eof(); q->Next()) text += q->Field(0)->AsString() + ",";
    if (!text.empty()) text += "full";
    if (text.size() + 1 > portal::kDataBusinessMonthsBufferSize) return false;
    std::memcpy(*buffer, text.c_str(), text.size() + 1);
    return true;
}

CORVANE_EXPORT bool InitQoxCloudBackup(intptr_t, intptr_t, intptr_t, intptr_t) { return true; }

CORVANE_EXPORT bool OnDealEvent(int32_t, const char* const*, int32_t, const char*) { return true; }
