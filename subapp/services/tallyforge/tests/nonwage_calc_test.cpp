// The exact arithmetic of the non-wage items: the gross-up bands of a net
// labour payment and of a net author's payment at the reduced rate, the
// expense deduction edge, the reduction to a limited rate and the dividend
// base by months held.
#include <gtest/gtest.h>

#include "subapp/services/tallyforge/nonwage_calc.h"

namespace {

using winsys::Currency;
Currency NcMoney(const char* text) { return Currency::ParseOr(text); }

TEST(NonwageCalc, LabourNetPaymentGrossesUpByItsBands) {
    struct Case {
        const char *g, *z, *taxable;
    };
    const Case cases[] = {
        {"800", "0", "0"},
        {"800.01", "0", "0.0125"},
        {"3360", "0", "3200"},
        {"3360.01", "0", "3200.0095"},        // the 0.84 band
        {"21000", "0", "20000"},
        {"21500", "500", "19880.9524"},       // g − z exactly 21,000 stays in the 0.84 band
        {"49500", "0", "50000"},              // 49,500 is still the 0.76 band
        {"49500.01", "0", "50000.0118"},
        {"100000", "0", "109411.7647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tallyforge::NwLabourGrossUp(NcMoney(c.g), NcMoney(c.z)), NcMoney(c.taxable)) << c.g << " " << c.z;
}

TEST(NonwageCalc, AuthorNetPaymentGrossesUpAtFourteenPercent) {
    struct Case {
        const char *t, *z, *taxable;
    };
    const Case cases[] = {
        {"3000", "0", "2558.1395"},
        {"3552", "0", "3200"},                 // the gross is exactly 4,000.00
        {"3552.01", "0", "3200.009"},
        {"8880", "0", "8000"},
        {"3566", "100", "3100"},               // with a donation the edge moves by 0.14 of it
        {"800", "0", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tallyforge::NwAuthorGrossUp(NcMoney(c.t), NcMoney(c.z)), NcMoney(c.taxable)) << c.t << " " << c.z;
}

TEST(NonwageCalc, ExpenseDeductionTurnsToTwentyPercentAbove4000) {
    EXPECT_EQ(tallyforge::NwExpenseDeduction(NcMoney("3999.99")), NcMoney("800"));
    EXPECT_EQ(tallyforge::NwExpenseDeduction(NcMoney("4000")), NcMoney("800"));
    EXPECT_EQ(tallyforge::NwExpenseDeduction(NcMoney("4000.01")), NcMoney("800.002"));
    EXPECT_EQ(tallyforge::NwExpenseDeduction(NcMoney("-5")), NcMoney("800"));
}

TEST(NonwageCalc, ReductionToALimitedRateIsNeverNegative) {
    EXPECT_EQ(tallyforge::NwReductionToRate(NcMoney("1600"), NcMoney("8000"), NcMoney("10")), NcMoney("800"));
    EXPECT_EQ(tallyforge::NwReductionToRate(NcMoney("1600"), NcMoney("8000"), NcMoney("20")), Currency());
    EXPECT_EQ(tallyforge::NwReductionToRate(NcMoney("1600"), NcMoney("8000"), NcMoney("25")), Currency());
    EXPECT_EQ(tallyforge::NwReductionToRate(NcMoney("0.21"), NcMoney("1.05"), NcMoney("10")), NcMoney("0.11"));
}

TEST(NonwageCalc, DividendBaseByMonthsHeld) {
    struct Case {
        int months;
        const char* base;
    };
    const Case cases[] = {{-1, "1000"}, {0, "1000"},  {1, "1000"},   {2, "500"},     {7, "500"},
                          {12, "500"},  {13, "250"},  {14, "1000"},  {999, "1000"}};
    for (const auto& c : cases)
        EXPECT_EQ(tallyforge::NwDividendBase(NcMoney("1000"), c.months), NcMoney(c.base)) << c.months;
    EXPECT_EQ(tallyforge::NwDividendBase(NcMoney("0.03"), 13), NcMoney("0.0075"));
}

TEST(NonwageCalc, PercentRoundsHalfAwayFromZero) {
    EXPECT_EQ(tallyforge::NwPercent2(NcMoney("0.0367"), NcMoney("15")), NcMoney("0.01"));
    EXPECT_EQ(tallyforge::NwPercent2(NcMoney("-0.0367"), NcMoney("15")), NcMoney("-0.01"));
    EXPECT_EQ(tallyforge::NwPercent2(NcMoney("1234.56"), NcMoney("10")), NcMoney("123.46"));
}

}  // namespace
