// The two exports of a sub-application's data module that the portal's cloud
// backup calls by name before it packs the business data: the module is
// readied, then asked for the income months that hold declarations.
#pragma once
#include <cstddef>
#include <cstdint>

namespace portal {

// Four values the module ignores -> true.
using TInitQoxCloudBackupProc = bool (*)(intptr_t, intptr_t, intptr_t, intptr_t);
// (two ignored values, n: a count of months ending with the current month,
// or a year when above 2000, the address of a pointer to the caller's buffer
// of kDataBusinessMonthsBufferSize bytes) -> true when the list ("YYYYMM"
// items joined by ",", then ",full"; empty when none) was written with its
// terminating zero. A list that would not fit is refused (false), never cut.
using TGetDataBusinessMonthsProc = bool (*)(intptr_t, intptr_t, int32_t n, char** buffer);
inline constexpr size_t kDataBusinessMonthsBufferSize = 10240;

inline constexpr const char* kInitQoxCloudBackupExport = "InitQoxCloudBackup";
inline constexpr const char* kGetDataBusinessMonthsExport = "GetDataBusinessMonths";

}  // namespace portal
