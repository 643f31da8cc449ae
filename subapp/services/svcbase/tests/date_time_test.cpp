// Tests of the date-time texts the business objects write: each pattern
// letter, padding, and the hour rule that turns "mm" into minutes.
#include <gtest/gtest.h>

#include "subapp/services/svcbase/date_time.h"

namespace {

TEST(DateTimeText, PatternsWriteTheirFieldsPaddedAsAsked) {
    const svcbase::TDateTime stamp = svcbase::EncodeDate(2018, 3, 7) + svcbase::EncodeTime(9, 5, 4);
    struct Case {
        const char* pattern;
        svcbase::TDateTime value;
        const char* text;
    } cases[] = {
        {"yyyy-MM-dd", stamp, "2018-03-07"},
        {"yyyy-MM-dd hh:mm:ss", stamp, "2018-03-07 09:05:04"},
        {"yy/M/d h:n:s", stamp, "18/3/7 9:5:4"},
        {"YYYY年MM月DD日", stamp, "2018年03月07日"},
        {"hh:nn", svcbase::EncodeTime(23, 59, 59, 999), "23:59"},
        {"yyyy-MM-dd", svcbase::EncodeDate(100, 1, 1), "0100-01-01"},
        {"yyyy-MM-dd", 0, "1899-12-30"},
        {"yyyyMMdd", svcbase::EncodeDate(9999, 12, 31), "99991231"},
        {"", stamp, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(svcbase::FormatDateTime(c.pattern, c.value), c.text) << c.pattern;
}

}  // namespace
