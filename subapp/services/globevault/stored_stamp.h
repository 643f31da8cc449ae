// Date-time texts as the withholding tables store them ("yyyy-mm-dd hh:nn:ss"),
// written and read back the same way by every record of this module.
#pragma once
#include <string>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/date_time.h"

namespace globevault {

inline constexpr const char* kStoredStampFormat = "yyyy-mm-dd hh:nn:ss";

inline std::string StoredStamp(svcbase::TDateTime dt) { return svcbase::FormatDateTime(kStoredStampFormat, dt); }

// A stored date-time text; `blank` when the text is empty.
inline svcbase::TDateTime ReadStoredStamp(const std::string& text, svcbase::TDateTime blank = 0) {
    if (winsys::Trim(text).empty()) return blank;
    svcbase::TDateTime dt = 0;
    if (svcbase::TryStrToDateTime(text, '-', dt)) return dt;
    return svcbase::StrToDateTimeEx(text);
}

}  // namespace globevault
