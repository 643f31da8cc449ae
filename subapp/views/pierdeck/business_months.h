// The income months that hold declarations, as the portal's cloud backup asks
// for them, and the bounded copy of an export's answer into its caller's
// buffer. Plain routines over texts, without services.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "contracts/portal/cloud_backup_exports.h"

namespace pierdeck {

// The agreed sizes of the callers' buffers of the exports that answer in them.
inline constexpr size_t kBusinessMonthsBufferSize = portal::kDataBusinessMonthsBufferSize;
inline constexpr size_t kExportBufferSize = 5120;

// Both ends included, "YYYYMM".
struct MonthRange {
    std::string from;
    std::string to;
};

// N above 2000 is a year (N01 to N12); otherwise the N months that end with
// the current month (N = 0 starts after it, so nothing lies inside).
MonthRange BusinessMonthRange(int n, const std::string& currentMonth);

// The months of the records that lie in the range, each once, oldest first
// and joined by ","; ",full" follows when at least one was found.
std::string BusinessMonthsText(const std::vector<std::string>& recordMonths, const MonthRange& range);

// Copies the text and its terminating zero into the buffer; false, with the
// buffer untouched, when the buffer is missing or the text does not fit.
bool CopyIntoBuffer(const std::string& text, char* buffer, size_t size);

}  // namespace pierdeck
