// The shared host routines: rounding of halves, amount and month texts,
// month boundaries (leap years, year end), delimited fields, previous years.
#include <gtest/gtest.h>

#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/tallyforge/tax_host.h"

namespace {

using winsys::Currency;

// The ties show which rounding applies: 2.5 gives 3 and 0.12345 gives 0.1235, where rounding to
// even would give 2 and 0.1234, and -1.005 gives -1.01, so a negative tie moves away from zero and
// not upwards. 1.0049 lies below the tie and drops to 1.00.
TEST(TaxHost, RoundsHalvesAwayFromZero) {
    struct Case {
        int digits;
        const char* in;
        const char* out;
    };
    for (const auto& c : std::vector<Case>{{2, "1.005", "1.01"},
                                           {2, "1.0049", "1.00"},
                                           {2, "-1.005", "-1.01"},
                                           {2, "3391.2", "3391.20"},
                                           {0, "2.5", "3"},
                                           {4, "0.12345", "0.1235"}}) {
        EXPECT_EQ(tallyforge::TaxRoundTo(c.digits, Currency::ParseOr(c.in)), Currency::ParseOr(c.out)) << c.in;
        // The amounts above compare by value, so 3391.2 and 3391.20 would be equal there; the text
        // comparison is what fixes the padding to the requested number of decimals.
        EXPECT_EQ(tallyforge::TaxFormatAmount(c.digits, Currency::ParseOr(c.in)), c.out) << c.in;
    }
}

TEST(TaxHost, MonthBoundariesAndTexts) {
    struct Case {
        const char* month;
        const char* first;
        const char* last;
    };
    for (const auto& c : std::vector<Case>{{"201812", "2018-12-01", "2018-12-31"},
                                           {"202002", "2020-02-01", "2020-02-29"},
                                           {"201902", "2019-02-01", "2019-02-28"},
                                           {"201904", "2019-04-01", "2019-04-30"}}) {
        EXPECT_EQ(svcbase::FormatDateTime("yyyy-mm-dd", tallyforge::TaxFirstDayOfMonth(c.month)), c.first);
        EXPECT_EQ(svcbase::FormatDateTime("yyyy-mm-dd", tallyforge::TaxLastDayOfMonth(c.month)), c.last);
    }
    // Besides texts of the wrong length, the list holds six-character ones that still give no
    // month: month 13, a dash and a letter. The two routines differ on such input: the date
    // routine throws, while the formatter returns an empty text.
    for (const char* bad : {"", "2018", "201813", "2018-1", "20181a"}) {
        EXPECT_THROW(tallyforge::TaxFirstDayOfMonth(bad), std::invalid_argument) << bad;
        EXPECT_EQ(tallyforge::TaxFormatMonth(bad, "yyyy年MM月"), "") << bad;
    }
    EXPECT_EQ(tallyforge::TaxFormatMonth("201812", "yyyy年MM月"), "2018年12月");
}

TEST(TaxHost, FieldsAndYears) {
    EXPECT_EQ(tallyforge::TaxDelimitedField("a|b||d", 1, '|'), "b");
    EXPECT_EQ(tallyforge::TaxDelimitedField("a|b||d", 2, '|'), "");
    EXPECT_EQ(tallyforge::TaxDelimitedField("a|b||d", 3, '|'), "d");
    // Field numbers start at 0 and an empty field keeps its place, so "d" is field 3. A number
    // past the end gives the same empty text as the empty field 2, so a caller can't tell the two
    // apart.
    EXPECT_EQ(tallyforge::TaxDelimitedField("a|b||d", 4, '|'), "");
    EXPECT_EQ(tallyforge::GetPrevYear("2019"), "2018");
    // The result keeps four digits, so the year before 1000 carries a leading zero. A text of
    // another length or with a letter in it gives an empty text, not an exception.
    EXPECT_EQ(tallyforge::GetPrevYear("1000"), "0999");
    EXPECT_EQ(tallyforge::GetPrevYear("19"), "");
    EXPECT_EQ(tallyforge::GetPrevYear("20x9"), "");
}

}  // namespace
