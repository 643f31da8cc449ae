// Calendar conversions of the portal's date-time.
#include "portal/common/date_time.h"

#include <gtest/gtest.h>

namespace portal {
namespace {

TEST(DateTime, EncodesDaysSince18991230AndDecodesThemBack) {
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1970, 1, 1), 25569.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 29), -1.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(2019, 1, 2, 18, 0, 0), EncodeDate(2019, 1, 2) + 0.75);
    struct Case {
        int y, m, d;
    } const cases[] = {{2000, 2, 29}, {1900, 3, 1}, {2024, 12, 31}, {1899, 12, 30}, {1800, 1, 1}, {9999, 12, 31}};
    for (const auto& c : cases) {
        int y = 0, m = 0, d = 0;
        const TDateTime date = EncodeDate(c.y, c.m, c.d);
        DecodeDate(date, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
        if (date < 0) continue;  // before the epoch the time of day counts away from it
        DecodeDate(date + 0.999, y, m, d);  // the time of day does not move the date
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
    int y = 0, m = 0, d = 0;
    DecodeDate(1e300, y, m, d);  // out of any calendar: no fault
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991230);
}

}  // namespace
}  // namespace portal
