// The month range and month list of the cloud backup's export, the bounded
// copy into a caller's buffer, and the channel rule of ShowSCJY_CL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "subapp/views/pierdeck/business_months.h"
#include "subapp/views/pierdeck/pierdeck_entry.h"

namespace {

using pierdeck::BusinessMonthRange;
using pierdeck::BusinessMonthsText;

TEST(BusinessMonths, RangeByCountOrYear) {
    struct Case {
        int n;
        const char* current;
        const char* from;
        const char* to;
    } cases[] = {
        {12, "202403", "202304", "202403"},
        {12, "202412", "202401", "202412"},
        {0, "202403", "202404", "202403"},    // starts after the current month: empty
        {3, "202401", "202311", "202401"},    // across the turn of the year
        {2024, "202403", "202401", "202412"}, // a year, whatever the current month
        {2024, "201001", "202401", "202412"},
        {24, "202403", "202204", "202403"},
    };
    for (const Case& c : cases) {
        const pierdeck::MonthRange r = BusinessMonthRange(c.n, c.current);
        EXPECT_EQ(r.from, c.from) << c.n << " " << c.current;
        EXPECT_EQ(r.to, c.to) << c.n << " " << c.current;
    }
}

TEST(BusinessMonths, ListHoldsEachMonthOnceOldestFirstWithFull) {
    const std::vector<std::string> records = {"202304", "202401", "202401", "202212", "202403", "202404"};
    EXPECT_EQ(BusinessMonthsText(records, BusinessMonthRange(12, "202403")), "202304,202401,202403,full");
    EXPECT_EQ(BusinessMonthsText(records, BusinessMonthRange(0, "202403")), "");
    EXPECT_EQ(BusinessMonthsText({}, BusinessMonthRange(12, "202403")), "");
    EXPECT_EQ(BusinessMonthsText({"202401", "202304", "202401"}, BusinessMonthRange(12, "202403")),
              "202304,202401,full")
        << "oldest first, whatever the records' order";
    EXPECT_EQ(BusinessMonthsText(records, BusinessMonthRange(2024, "202403")), "202401,202403,202404,full");
}

TEST(BusinessMonths, CopyRefusesWhatDoesNotFitAndLeavesTheBufferAlone) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(pierdeck::CopyIntoBuffer("12345678", buffer, sizeof buffer));   // the zero needs a ninth byte
    EXPECT_EQ(std::string(buffer, sizeof buffer), "xxxxxxxx");
    EXPECT_TRUE(pierdeck::CopyIntoBuffer("1234567", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "1234567");
    EXPECT_FALSE(pierdeck::CopyIntoBuffer("", nullptr, 10));
}

TEST(ScjyChannel, VisibleOnlyForTheListedRegistrationTypes) {
    struct Case {
        const char* code;
        bool visible;
    } cases[] = {{"421", true}, {"523", true}, {"410", true}, {"171", true}, {"", false},
                 {"999", false}, {"42", true} /* a substring, as the rule reads */};
    for (const Case& c : cases) EXPECT_EQ(pierdeck::ScjyChannelVisible(c.code), c.visible) << c.code;
}

}  // namespace
