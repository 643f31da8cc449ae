// When the start-up notices and tips show: the dated notice picture of
// "Startup\Notice\Notice.xml" (region 61, the portal's state flag set, not
// the run mode "13", now strictly between StartTime and EndTime) and the
// regional announcements by tax office. Plain C++; the dialogs are the
// forms' (forms/startup_notice_forms.h).
#pragma once
#include <cstdint>
#include <string>

#include "subapp/services/svcbase/date_time.h"

namespace pierdeck {

// The notice's period read from the file; false when the file is missing or
// holds no readable StartTime and EndTime (the root element's name is not
// checked; the dates take every form of the tolerant date conversion).
bool ReadNoticePeriod(const std::string& file, svcbase::TDateTime& start, svcbase::TDateTime& end);

struct TNoticeContext {
    std::string region;   // GetCurrentXZQHDM
    bool stateFlag = false;
    std::string runMode;
    svcbase::TDateTime now = 0;
};
// Whether the notice of the file shows now.
bool StartupNoticeDue(const std::string& file, const TNoticeContext& context);

// The picture (1 to 3) of the regional announcement of a tax office code,
// or 0 when none shows at that time.
int OnlineTipPicture(const std::string& taxOfficeCode, svcbase::TDateTime now);

// The entry module's export of the regional announcement, which the
// declaration sending shows too: owner is the asking QWidget (this process's
// widgets cross modules), the answer 1 when shown, else 0.
inline constexpr const char* kShowOnlineTipsExport = "ShowOnlineTips";
using TShowOnlineTipsProc = int32_t (*)(intptr_t owner, const char* taxOfficeCode);

// The date label of the certificate expiry reminder: "YYYYMMDD" ->
// "YYYY年MM月DD日", the digits as they are.
std::string CAOverdueDateText(const std::string& yyyymmdd);

}  // namespace pierdeck
