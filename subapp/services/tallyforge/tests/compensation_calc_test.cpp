// The internal-retirement (0107), contract-termination (0108),
// specific-industry (0106) and early-retirement (0111) computations with the
// shipped formula file: each has only the employee-bears-the-tax mode; one
// case table at the bracket edges of the three eras, each figure derived in
// its comment.
#include <gtest/gtest.h>

#include "subapp/services/tallyforge/compensation_calc.h"
#include "subapp/services/tallyforge/early_retire_calc.h"
#include "subapp/services/tallyforge/industry_wage_calc.h"
#include "subapp/services/tallyforge/tests/wage_rates_fixture.h"

namespace tallyforge::test {
namespace {

using winsys::Currency;

class CompensationCalcTest : public WageRatesTest {
protected:
    TDonationCodes codes;
    THousingFundRule fund;
};

TEST_F(CompensationCalcTest, InternalRetireRateOfMonthlyShareAppliesToWholeIncomeInEachEra) {
    struct {
        const char *sdyf, *sreCj, *dygz, *fykcbz;
        int sl, sskcs;
        const char *ynssde, *ynse;
    } cases[] = {
        // 36,000 / 12 = 3,000 + wage 5,000 − 5,000 = 3,000: 3 %; (36,000 + 5,000 − 5,000) × 3 % = 1,080
        {"201812", "36000", "5000", "5000", 3, 0, "36000", "1080"},
        // 36,012 / 12 = 3,001: 10 %, 210; 36,012 × 10 % − 210 = 3,391.20
        {"201812", "36012", "5000", "5000", 10, 210, "36012", "3391.2"},
        // 2011: 18,000 / 12 + 3,500 − 3,500 = 1,500: 3 %; 18,000 × 3 % = 540
        {"201512", "18000", "3500", "3500", 3, 0, "18000", "540"},
        // 18,012: 1,501: 10 %, 105; 1,801.20 − 105 = 1,696.20
        {"201512", "18012", "3500", "3500", 10, 105, "18012", "1696.2"},
        // 1994: 6,000 / 12 + 2,000 − 2,000 = 500: 5 %; 300
        {"201012", "6000", "2000", "2000", 5, 0, "6000", "300"},
        // 6,012: 501: 10 %, 25; 601.20 − 25 = 576.20
        {"201012", "6012", "2000", "2000", 10, 25, "6012", "576.2"},
        // monthly share + wage within the standard deduction: no tax although the month's income is taxable
        {"201812", "36000", "1000", "5000", 3, 0, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.sreCj);
        TInternalRetireFigures f;
        f.SDYF = c.sdyf;
        f.SRE_CJ = WageC(c.sreCj);
        f.DYGZ = WageC(c.dygz);
        f.FYKCBZ = WageC(c.fykcbz);
        f.FTYFS = 12;
        f.YXLZJZBL = 2;
        TWageCalcError err;
        ASSERT_EQ(CalcInternalRetire(f, rates, fund, codes, err), 0) << err.text;
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.SSKCS, Currency::FromInt(c.sskcs));
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
        EXPECT_EQ(f.SRE, WageC(c.sreCj) + WageC(c.dygz));
    }
}

TEST_F(CompensationCalcTest, InternalRetireWithholdsLessTheTaxAlreadyPaidOnTheWage) {
    // 1,080 due (first case above); the wage already paid 300 of it: 780 to withhold.
    TInternalRetireFigures f;
    f.SDYF = "201812";
    f.SRE_CJ = WageC("36000");
    f.DYGZ = WageC("5000");
    f.FYKCBZ = WageC("5000");
    f.FTYFS = 12;
    f.YJSE = WageC("300");
    f.YSBSE = WageC("100");
    TWageCalcError err;
    ASSERT_EQ(CalcInternalRetire(f, rates, fund, codes, err), 0);
    EXPECT_EQ(f.YINGKJSE, WageC("1080"));
    EXPECT_EQ(f.SJYNSE, WageC("680"));
    EXPECT_EQ(f.SRE_SF, WageC("41000") - WageC("680"));
}

TEST_F(CompensationCalcTest, InternalRetireMonthlyShareIsRoundedToCentsAndFundAboveCeilingIsTaxable) {
    TInternalRetireFigures f;
    f.SDYF = "201812";
    f.SRE_CJ = WageC("1000");
    f.FTYFS = 3;
    f.ZFGJJ = WageC("3000");
    fund.check = true;
    fund.ceiling = WageC("2000.005");
    TWageCalcError err;
    ASSERT_EQ(CalcInternalRetire(f, rates, fund, codes, err), 0);
    EXPECT_EQ(f.YJBCE, WageC("333.33"));
    // Only the ceiling (2,000.01 in whole cents) is deducted.
    EXPECT_EQ(f.ZYKCZFGJJ, WageC("2000.01"));
    EXPECT_EQ(f.SQKCXMHJ, WageC("2000.01"));
    fund.excessOk = true;
    ASSERT_EQ(CalcInternalRetire(f, rates, fund, codes, err), 0);
    EXPECT_EQ(f.SQKCXMHJ, WageC("3000"));
}

TEST_F(CompensationCalcTest, TerminationTaxOfMonthlyAmountTimesYearsInEachEra) {
    struct {
        const char *sdyf, *sreCj, *years, *fykcbz;
        int sl;
        const char *msxmhj, *ynse;
    } cases[] = {
        // 16,000 / 2 − 5,000 = 3,000: 3 %; 2 × 90 = 180
        {"201812", "16000", "2", "5000", 3, "10000", "180"},
        // 16,002 / 2 − 5,000 = 3,001: 10 %, 210; 2 × 90.10 = 180.20
        {"201812", "16002", "2", "5000", 10, "10000", "180.2"},
        // 100,000 / 2 − 5,000 = 45,000: 30 %, 4,410; 2 × (13,500 − 4,410) = 18,180
        {"201812", "100000", "2", "5000", 30, "10000", "18180"},
        // half years: 20,000 / 2.5 − 5,000 = 3,000: 3 %; 2.5 × 90 = 225
        {"201812", "20000", "2.5", "5000", 3, "12500", "225"},
        // 2011: 10,000 / 2 − 3,500 = 1,500: 3 %; 90; 10,002: 1,501: 10 %, 105: 2 × 45.10
        {"201512", "10000", "2", "3500", 3, "7000", "90"},
        {"201512", "10002", "2", "3500", 10, "7000", "90.2"},
        // 1994: 5,000 / 2 − 2,000 = 500: 5 %; 50; 5,002: 501: 10 %, 25: 2 × 25.10
        {"201012", "5000", "2", "2000", 5, "4000", "50"},
        {"201012", "5002", "2", "2000", 10, "4000", "50.2"},
        // deductions above the compensation: nothing to tax
        {"201812", "8000", "2", "5000", 3, "10000", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.sreCj);
        TTerminationFigures f;
        f.SDYF = c.sdyf;
        f.SRE_CJ = WageC(c.sreCj);
        f.SJGZNXS = WageC(c.years);
        f.FYKCBZ = WageC(c.fykcbz);
        f.YXLZJZBL = 2;
        TWageCalcError err;
        ASSERT_EQ(CalcTermination(f, rates, fund, codes, err), 0) << err.text;
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.MSXMHJ, WageC(c.msxmhj));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
        EXPECT_EQ(f.YNSSDE, Currency::Max(Currency(), WageC(c.sreCj) - WageC(c.msxmhj)));
        EXPECT_EQ(f.SJYNSE, WageC(c.ynse));
    }
}

TEST_F(CompensationCalcTest, IndustryWageAverageMonthTaxTimesSettlementMonthsInEachEra) {
    struct {
        const char* sdyf;
        int qsyfq, qsyfz;
        const char *sreCj, *standard;
        int sl;
        const char *yynssde, *ypjynse, *ynse;
    } cases[] = {
        // 96,000 / 12 − 5,000 = 3,000: 3 % = 90 a month; 12 × 90 = 1,080
        {"201912", 1, 12, "96000", "5000", 3, "3000", "90", "1080"},
        // 96,012 / 12 − 5,000 = 3,001: 300.10 − 210 = 90.10; × 12 = 1,081.20
        {"201912", 1, 12, "96012", "5000", 10, "3001", "90.1", "1081.2"},
        // a monthly tax of 123.456 is kept as 123.46: (100,014.72 / 12 − 5,000) = 3,334.56;
        // 333.456 − 210 = 123.456 → 123.46; × 12 = 1,481.52
        {"201912", 1, 12, "100014.72", "5000", 10, "3334.56", "123.46", "1481.52"},
        // months 3 to 8: 6 months; 48,000 / 6 − 5,000 = 3,000: 6 × 90 = 540
        {"201912", 3, 8, "48000", "5000", 3, "3000", "90", "540"},
        // 2011: 60,000 / 12 − 3,500 = 1,500: 45 × 12 = 540; 60,012: 1,501: 45.10 × 12 = 541.20
        {"201512", 1, 12, "60000", "3500", 3, "1500", "45", "540"},
        {"201512", 1, 12, "60012", "3500", 10, "1501", "45.1", "541.2"},
        // 1994: 30,000 / 12 − 2,000 = 500: 25 × 12 = 300; 30,012: 501: 25.10 × 12 = 301.20
        {"201012", 1, 12, "30000", "2000", 5, "500", "25", "300"},
        {"201012", 1, 12, "30012", "2000", 10, "501", "25.1", "301.2"},
        // income below the deductions: nothing taxable
        {"201912", 1, 12, "50000", "5000", 3, "0", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.sreCj);
        TIndustryWageFigures f;
        f.SDYF = c.sdyf;
        f.QSYFQ = c.qsyfq;
        f.QSYFZ = c.qsyfz;
        f.SRE_CJ = WageC(c.sreCj);
        f.YPJFYKCBZ = WageC(c.standard);
        TWageCalcError err;
        ASSERT_EQ(CalcIndustryWage(f, rates, err), 0) << err.text;
        int months = c.qsyfz - c.qsyfq + 1;
        EXPECT_EQ(f.FTYFS, months);
        EXPECT_EQ(f.FYKCBZ, WageC(c.standard).Mul(months));
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.YYNSSDE, WageC(c.yynssde));
        EXPECT_EQ(f.YPJYNSE, WageC(c.ypjynse));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
    }
}

TEST_F(CompensationCalcTest, IndustryWageKeepsEnteredDonationAndFailsWithoutFormula) {
    TIndustryWageFigures f;
    f.SDYF = "201912";
    f.SRE_CJ = WageC("96000");
    f.YPJFYKCBZ = WageC("5000");
    f.SJJZE = WageC("1000");
    f.ZYKCJZE = WageC("600");
    TWageCalcError err;
    ASSERT_EQ(CalcIndustryWage(f, rates, err), 0);
    EXPECT_EQ(f.SJJZE, WageC("1000"));
    // The donation ceiling: (96,000 − 0 − 60,000) × 0.3 = 10,800.
    EXPECT_EQ(f.ZYKCJZE_SX, WageC("10800"));
    // (96,000 − 600) / 12 − 5,000 = 2,950: 3 % = 88.50; × 12 = 1,062
    EXPECT_EQ(f.YNSE, WageC("1062"));
    EXPECT_EQ(f.MSXMHJ, WageC("60600"));

    // Settlement months reversed (before verification): no months, no standard deduction.
    TIndustryWageFigures g;
    g.SDYF = "201912";
    g.QSYFQ = 7;
    g.QSYFZ = 6;
    g.SRE_CJ = WageC("96000");
    g.YPJFYKCBZ = WageC("5000");
    ASSERT_EQ(CalcIndustryWage(g, rates, err), 0);
    EXPECT_EQ(g.FTYFS, 0);
    EXPECT_EQ(g.FYKCBZ, Currency());
    EXPECT_EQ(g.YNSE, Currency());

    TIndustryWageFigures h;
    h.SDYF = "199312";
    h.SRE_CJ = WageC("96000");
    EXPECT_EQ(CalcIndustryWage(h, rates, err), -1);
    EXPECT_NE(err.text.find("计税公式查询失败"), std::string::npos);
}

TEST_F(CompensationCalcTest, EarlyRetireMonthlyTaxTimesMonthsInEachEra) {
    struct {
        const char* sdyf;
        int months;
        const char *sreCj, *fykcbz;
        int sl;
        const char *yjynssde, *ynse;
    } cases[] = {
        // 120,000 over 24 months, 5,000 a month: 5,000 − 5,000 = 0: no tax
        {"201912", 24, "120000", "5000", 3, "0", "0"},
        // over 10 months: 12,000 − 5,000 = 7,000: 10 %, 210; 10 × 490 = 4,900
        {"201912", 10, "120000", "5000", 10, "7000", "4900"},
        // 96,000 / 12 − 5,000 = 3,000: 3 %; 12 × 90 = 1,080; 96,012: 3,001: 12 × 90.10
        {"201912", 12, "96000", "5000", 3, "3000", "1080"},
        {"201912", 12, "96012", "5000", 10, "3001", "1081.2"},
        // 2011: 60,000 / 12 − 3,500 = 1,500: 12 × 45 = 540; 60,012: 12 × 45.10
        {"201512", 12, "60000", "3500", 3, "1500", "540"},
        {"201512", 12, "60012", "3500", 10, "1501", "541.2"},
        // 1994: 30,000 / 12 − 2,000 = 500: 12 × 25 = 300; 30,012: 12 × 25.10
        {"201012", 12, "30000", "2000", 5, "500", "300"},
        {"201012", 12, "30012", "2000", 10, "501", "301.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.sreCj + " / " + std::to_string(c.months));
        TEarlyRetireFigures f;
        f.SDYF = c.sdyf;
        f.FTYFS = c.months;
        f.SRE_CJ = WageC(c.sreCj);
        f.FYKCBZ = WageC(c.fykcbz);
        f.YXLZJZBL = 2;
        TWageCalcError err;
        ASSERT_EQ(CalcEarlyRetire(f, rates, codes, err), 0) << err.text;
        EXPECT_EQ(f.MSXMHJ, WageC(c.fykcbz).Mul(c.months));
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.YJYNSSDE, WageC(c.yjynssde));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
        EXPECT_EQ(f.YNSSDE, Currency::Max(Currency(), WageC(c.sreCj) - WageC(c.fykcbz).Mul(c.months)));
    }
}

TEST_F(CompensationCalcTest, EarlyRetireWithoutMonthsCountsOneMonthEverywhere) {
    // FTYFS 0: c = 1, so YJBTE = SRE and one month's standard deduction is deducted.
    TEarlyRetireFigures f;
    f.SDYF = "201912";
    f.FTYFS = 0;
    f.SRE_CJ = WageC("8000");
    f.FYKCBZ = WageC("5000");
    TWageCalcError err;
    ASSERT_EQ(CalcEarlyRetire(f, rates, codes, err), 0);
    EXPECT_EQ(f.YJBTE, WageC("8000"));
    EXPECT_EQ(f.MSXMHJ, WageC("5000"));
    EXPECT_EQ(f.YJYNSSDE, WageC("3000"));
    EXPECT_EQ(f.YNSE, WageC("90"));
}
}  // namespace
}  // namespace tallyforge::test
