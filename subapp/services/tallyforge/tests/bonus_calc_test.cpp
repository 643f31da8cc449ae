// The annual one-off bonus (0103) and the foreign employees' several-month
// bonus (0104) computed with the shipped formula file: one case table per
// burden mode at the bracket edges of the three eras (1994 nine brackets,
// 2011-09 seven brackets, 2018-10 seven brackets), each figure derived in
// its comment.
#include <gtest/gtest.h>

#include "subapp/services/tallyforge/bonus_calc.h"
#include "subapp/services/tallyforge/tests/wage_rates_fixture.h"

namespace tallyforge::test {
namespace {

using winsys::Currency;

class BonusCalcTest : public WageRatesTest {
protected:
    TDonationCodes codes;

    TAnnualBonusFigures Annual(const char* sdyf, int mode, const char* sreCj) {
        TAnnualBonusFigures f;
        f.SDYF = sdyf;
        f.SKFDFS = mode;
        f.SRE_CJ = WageC(sreCj);
        f.YXLZJZBL = 2;  // mixed: the entered donation (none) stays
        return f;
    }
    TForeignBonusFigures Foreign(const char* sdyf, int mode, const char* sreCj) {
        TForeignBonusFigures f;
        f.SDYF = sdyf;
        f.SKFDFS = mode;
        f.SRE_CJ = WageC(sreCj);
        f.YXLZJZBL = 2;
        return f;
    }
};

struct AnnualCase {
    const char* sdyf;
    const char* sreCj;
    const char* extra;  // GZFDSE (mode 2), GZFDBL (mode 3) or YGYNSE (mode 4)
    const char* ynssde;
    int sl;
    int sskcs;
    const char* ynse;
    const char* sre;
};

// Mode 0: the bonus includes the tax; YNSSDE / 12 picks the bracket, the
// tax is YNSSDE × rate − quick deduction once.
TEST_F(BonusCalcTest, AnnualBonusEmployeeBearsTaxAtBracketEdgesOfEachEra) {
    const AnnualCase cases[] = {
        // 36,000 / 12 = 3,000, top of the first 2018 bracket: 36,000 × 3 % = 1,080.00
        {"201812", "36000", "", "36000", 3, 0, "1080", "36000"},
        // 36,012 / 12 = 3,001: 10 %, 210; 3,601.20 − 210 = 3,391.20 (the cliff)
        {"201812", "36012", "", "36012", 10, 210, "3391.2", "36012"},
        // 144,000 / 12 = 12,000: 10 %, 210; 14,400 − 210 = 14,190.00
        {"201812", "144000", "", "144000", 10, 210, "14190", "144000"},
        // 144,012 / 12 = 12,001: 20 %, 1,410; 28,802.40 − 1,410 = 27,392.40
        {"201812", "144012", "", "144012", 20, 1410, "27392.4", "144012"},
        // 960,012 / 12 = 80,001: 45 %, 15,160; 432,005.40 − 15,160 = 416,845.40
        {"201812", "960012", "", "960012", 45, 15160, "416845.4", "960012"},
        // 201810 is the first month of the 2018 table: the same 3,391.20
        {"201810", "36012", "", "36012", 10, 210, "3391.2", "36012"},
        // 201809, last month of the 2011 table: 3,001 is in (1,500, 4,500]: 10 %, 105; 3,601.20 − 105
        {"201809", "36012", "", "36012", 10, 105, "3496.2", "36012"},
        // 18,000 / 12 = 1,500, top of the first 2011 bracket: 3 % = 540.00
        {"201512", "18000", "", "18000", 3, 0, "540", "18000"},
        // 18,012 / 12 = 1,501: 10 %, 105; 1,801.20 − 105 = 1,696.20
        {"201512", "18012", "", "18012", 10, 105, "1696.2", "18012"},
        // 960,012 / 12 = 80,001: 45 %, 13,505; 432,005.40 − 13,505 = 418,500.40
        {"201512", "960012", "", "960012", 45, 13505, "418500.4", "960012"},
        // 201109, first month of the 2011 table: 6,012 / 12 = 501 is in the first bracket: 3 % = 180.36
        {"201109", "6012", "", "6012", 3, 0, "180.36", "6012"},
        // 6,000 / 12 = 500, top of the first 1994 bracket: 5 % = 300.00
        {"201012", "6000", "", "6000", 5, 0, "300", "6000"},
        // 6,012 / 12 = 501: 10 %, 25; 601.20 − 25 = 576.20
        {"201108", "6012", "", "6012", 10, 25, "576.2", "6012"},
        // 1,200,000 / 12 = 100,000, top of the eighth 1994 bracket: 40 %, 10,375; 480,000 − 10,375
        {"201012", "1200000", "", "1200000", 40, 10375, "469625", "1200000"},
        // 1,200,012 / 12 = 100,001: 45 %, 15,375; 540,005.40 − 15,375 = 524,630.40
        {"201012", "1200012", "", "1200012", 45, 15375, "524630.4", "1200012"},
    };
    for (const AnnualCase& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.sreCj);
        TAnnualBonusFigures f = Annual(c.sdyf, kSkfdfsHS, c.sreCj);
        TWageCalcError err;
        ASSERT_EQ(CalcAnnualBonus(f, rates, codes, err), 0) << err.text;
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.SSKCS, Currency::FromInt(c.sskcs));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
        EXPECT_EQ(f.SRE, WageC(c.sre));
        EXPECT_EQ(f.SJYNSE, WageC(c.ynse));
        EXPECT_EQ(f.SRE_SF, WageC(c.sre) - WageC(c.ynse));
    }
}

// The same month's wage below its deductions: the shortfall E comes off the bonus first.
TEST_F(BonusCalcTest, AnnualBonusDeductsTheWageShortfallUpToTheStandardDeduction) {
    struct {
        const char *dygz, *dygzjcfy, *fykcbz, *e, *ynssde, *ynse;
    } cases[] = {
        // wage 3,000 against deductions 5,000: E = 2,000; 34,000 / 12 = 2,833.33: 3 % = 1,020.00
        {"3000", "5000", "5000", "2000", "34000", "1020"},
        // wage 1,000, deductions 5,000, standard 3,500: 5,000 − 3,500 > 1,000, so E = 3,500; 32,500 × 3 % = 975
        {"1000", "5000", "3500", "3500", "32500", "975"},
        // wage 6,000 above its deductions: E = 0
        {"6000", "5000", "5000", "0", "36000", "1080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dygz);
        TAnnualBonusFigures f = Annual("201812", kSkfdfsHS, "36000");
        f.DYGZ = WageC(c.dygz);
        f.DYGZJCFY = WageC(c.dygzjcfy);
        f.FYKCBZ = WageC(c.fykcbz);
        TWageCalcError err;
        ASSERT_EQ(CalcAnnualBonus(f, rates, codes, err), 0);
        EXPECT_EQ(f.YGZXJSDYJCFYECE, WageC(c.e));
        EXPECT_EQ(f.MSXMHJ, WageC(c.e));
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
        EXPECT_EQ(f.SL, Currency::FromInt(3));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
    }
}

// Mode 1: SRE_CJ is the bonus after tax. N / 12 picks the tax-exclusive
// bracket, (N − Q) / (1 − r) grosses it up, and the tax-inclusive bracket
// of the gross / 12 gives the tax.
TEST_F(BonusCalcTest, AnnualBonusEmployerBearsAllTaxAtBracketEdgesOfEachEra) {
    const AnnualCase cases[] = {
        // 34,920 / 12 = 2,910 (top of kind 2, 3 %): 34,920 / 0.97 = 36,000; 36,000 / 12 = 3,000: 3 %; 1,080.00
        {"201812", "34920", "", "36000", 3, 0, "1080", "36000"},
        // 34,920.12 / 12 = 2,910.01: 10 %, 210; (34,920.12 − 210) / 0.9 = 38,566.80;
        // 3,213.90 a month: 10 %, 210; 3,856.68 − 210 = 3,646.68
        {"201812", "34920.12", "", "38566.8", 10, 210, "3646.68", "38566.8"},
        // 17,460 / 12 = 1,455 (top of kind 2 in 2011): 17,460 / 0.97 = 18,000: 3 % = 540.00
        {"201512", "17460", "", "18000", 3, 0, "540", "18000"},
        // 17,460.12 / 12 = 1,455.01: 10 %, 105; 17,355.12 / 0.9 = 19,283.4667;
        // 1,606.96 a month: 10 %, 105; 1,928.3467 − 105 = 1,823.35
        {"201512", "17460.12", "", "19283.4667", 10, 105, "1823.35", "19283.4667"},
        // 5,700 / 12 = 475 (top of kind 2 in 1994): 5,700 / 0.95 = 6,000; 500 a month: 5 %; 300.00
        {"201012", "5700", "", "6000", 5, 0, "300", "6000"},
        // 5,700.12 / 12 = 475.01: 10 %, 25; 5,675.12 / 0.9 = 6,305.6889;
        // 525.47 a month: 10 %, 25; 630.5689 − 25 = 605.57
        {"201012", "5700.12", "", "6305.6889", 10, 25, "605.57", "6305.6889"},
    };
    for (const AnnualCase& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.sreCj);
        TAnnualBonusFigures f = Annual(c.sdyf, kSkfdfsBHS, c.sreCj);
        TWageCalcError err;
        ASSERT_EQ(CalcAnnualBonus(f, rates, codes, err), 0);
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.SSKCS, Currency::FromInt(c.sskcs));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
        EXPECT_EQ(f.SRE, WageC(c.sre));
        EXPECT_EQ(f.SRE_BHS, WageC(c.sre) - WageC(c.ynse));
        EXPECT_EQ(f.GZXJDYFYKCBZCE, Currency());
    }
}

// Mode 1 across the bands: the rate and quick deduction come from the net
// bonus's twelfth in the tax-exclusive table (2018: 2,910 / 11,010 / 21,410 /
// 28,910 / 42,910 / 59,160 a month; 2011: 1,455 / 4,155 / 7,755 / 27,255 /
// 41,255 / 57,505), the gross is (N − Q) / (1 − r) once, and the gross's
// twelfth in the tax-inclusive table taxes it. Where the gross's twelfth
// passes a bracket the tax is that of the higher row and the gross less the
// tax falls short of the net: that is the declared tax all the same.
TEST_F(BonusCalcTest, AnnualBonusPaidNetOfTaxGrossesUpOnceAtTheRateOfItsTwelfthAcrossTheBands) {
    const AnnualCase cases[] = {
        // 131,000 / 12 = 10,916.67 (≤ 11,010: 10 %, 210); 130,790 / 0.9 = 145,322.2222;
        // 12,110.19 a month: 20 %, 1,410; 29,064.4444 − 1,410 = 27,654.44
        {"201812", "131000", "", "145322.2222", 20, 1410, "27654.44", "145322.2222"},
        // 201810, the first month of the 2018 table: the same
        {"201810", "131000", "", "145322.2222", 20, 1410, "27654.44", "145322.2222"},
        // A twelfth a fraction of a ten-thousandth past a bound is past it, in both tables:
        // 34,920.0003 / 12 = 2,910.000025: 10 %, 210; 34,710.0003 / 0.9 = 38,566.667;
        // 3,213.89 a month: 10 %; 3,856.6667 − 210 = 3,646.67 (not 3 % of 36,000.0003)
        {"201812", "34920.0003", "", "38566.667", 10, 210, "3646.67", "38566.667"},
        // 129,810.0003 / 12 = 10,817.50: 10 %, 210; 129,600.0003 / 0.9 = 144,000.0003;
        // 12,000.000025 a month: 20 %, 1,410; 28,800.0001 − 1,410 = 27,390.00 (not 14,190.00)
        {"201812", "129810.0003", "", "144000.0003", 20, 1410, "27390", "144000.0003"},
        // 201809, the 2011 table: 10,916.67 ≤ 27,255: 25 %, 1,005; 129,995 / 0.75 = 173,326.6667;
        // 14,443.89 a month: 25 %; 43,331.6667 − 1,005 = 42,326.67
        {"201809", "131000", "", "173326.6667", 25, 1005, "42326.67", "173326.6667"},
        // 132,120 / 12 = 11,010, top of the 10 % row: 131,910 / 0.9 = 146,566.6667;
        // 12,213.89 a month: 20 %, 1,410; 29,313.3333 − 1,410 = 27,903.33
        {"201812", "132120", "", "146566.6667", 20, 1410, "27903.33", "146566.6667"},
        // 132,120.12 / 12 = 11,010.01: 20 %, 1,410; 130,710.12 / 0.8 = 163,387.65;
        // 13,615.64 a month: 20 %; 32,677.53 − 1,410 = 31,267.53
        {"201812", "132120.12", "", "163387.65", 20, 1410, "31267.53", "163387.65"},
        // 256,920 / 12 = 21,410, top of the 20 % row: 255,510 / 0.8 = 319,387.50;
        // 26,615.63 a month: 25 %, 2,660; 79,846.875 − 2,660 = 77,186.88
        {"201812", "256920", "", "319387.5", 25, 2660, "77186.88", "319387.5"},
        // 256,920.12 / 12 = 21,410.01: 25 %, 2,660; 254,260.12 / 0.75 = 339,013.4933;
        // 28,251.12 a month: 25 %; 84,753.3733 − 2,660 = 82,093.37
        {"201812", "256920.12", "", "339013.4933", 25, 2660, "82093.37", "339013.4933"},
        // 709,920 / 12 = 59,160, top of the 35 % row: 702,760 / 0.65 = 1,081,169.2308;
        // 90,097.44 a month: 45 %, 15,160; 486,526.1539 − 15,160 = 471,366.15
        {"201812", "709920", "", "1081169.2308", 45, 15160, "471366.15", "1081169.2308"},
        // 709,920.12 / 12 = 59,160.01: 45 %, 15,160; 694,760.12 / 0.55 = 1,263,200.2182;
        // 568,440.0982 − 15,160 = 553,280.10
        {"201812", "709920.12", "", "1263200.2182", 45, 15160, "553280.1", "1263200.2182"},
        // 2011: 49,860 / 12 = 4,155, top of the 10 % row: 49,755 / 0.9 = 55,283.3333;
        // 4,606.94 a month: 20 %, 555; 11,056.6667 − 555 = 10,501.67
        {"201512", "49860", "", "55283.3333", 20, 555, "10501.67", "55283.3333"},
        // 49,860.12 / 12 = 4,155.01: 20 %, 555; 49,305.12 / 0.8 = 61,631.40;
        // 5,135.95 a month: 20 %; 12,326.28 − 555 = 11,771.28
        {"201512", "49860.12", "", "61631.4", 20, 555, "11771.28", "61631.4"},
        // 201109, the first month of the 2011 table: the same
        {"201109", "49860.12", "", "61631.4", 20, 555, "11771.28", "61631.4"},
        // 93,060 / 12 = 7,755, top of the 20 % row: 92,505 / 0.8 = 115,631.25;
        // 9,635.94 a month: 25 %, 1,005; 28,907.8125 − 1,005 = 27,902.81
        {"201512", "93060", "", "115631.25", 25, 1005, "27902.81", "115631.25"},
        // 93,060.12 / 12 = 7,755.01: 25 %, 1,005; 92,055.12 / 0.75 = 122,740.16;
        // 30,685.04 − 1,005 = 29,680.04
        {"201512", "93060.12", "", "122740.16", 25, 1005, "29680.04", "122740.16"},
        // 690,060 / 12 = 57,505, top of the 35 % row: 684,555 / 0.65 = 1,053,161.5385;
        // 87,763.46 a month: 45 %, 13,505; 473,922.6923 − 13,505 = 460,417.69
        {"201512", "690060", "", "1053161.5385", 45, 13505, "460417.69", "1053161.5385"},
        // 690,060.12 / 12 = 57,505.01: 45 %, 13,505; 676,555.12 / 0.55 = 1,230,100.2182;
        // 553,545.0982 − 13,505 = 540,040.10
        {"201512", "690060.12", "", "1230100.2182", 45, 13505, "540040.1", "1230100.2182"},
    };
    for (const AnnualCase& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.sreCj);
        TAnnualBonusFigures f = Annual(c.sdyf, kSkfdfsBHS, c.sreCj);
        TWageCalcError err;
        ASSERT_EQ(CalcAnnualBonus(f, rates, codes, err), 0);
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.SSKCS, Currency::FromInt(c.sskcs));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
        EXPECT_EQ(f.SRE, WageC(c.sre));
        EXPECT_EQ(f.SRE_BHS, WageC(c.sre) - WageC(c.ynse));
    }
}

TEST_F(BonusCalcTest, AnnualBonusEmployerBearsAllTaxWithShortfallAndWithoutTax) {
    // Shortfall: C = max(−5,000, min(0, 3,000 − 5,000)) = −2,000; N = 34,920 − 2,000 = 32,920;
    // 2,743.33 a month: 3 %; 32,920 / 0.97 = 33,938.1443; SRE = 33,938.1443 + 2,000;
    // MSXMHJ = 2,000; YNSSDE 33,938.1443: 3 % = 1,018.1443 → 1,018.14.
    TAnnualBonusFigures f = Annual("201812", kSkfdfsBHS, "34920");
    f.DYGZ = WageC("3000");
    f.DYGZJCFY = WageC("5000");
    f.FYKCBZ = WageC("5000");
    TWageCalcError err;
    ASSERT_EQ(CalcAnnualBonus(f, rates, codes, err), 0);
    EXPECT_EQ(f.GZXJDYFYKCBZCE, WageC("-2000"));
    EXPECT_EQ(f.YGZXJSDYJCFYECE, WageC("2000"));
    EXPECT_EQ(f.MSXMHJ, WageC("2000"));
    EXPECT_EQ(f.SRE, WageC("35938.1443"));
    EXPECT_EQ(f.YNSSDE, WageC("33938.1443"));
    EXPECT_EQ(f.YNSE, WageC("1018.14"));

    // Tax-free income above the bonus: N = −1,000, no tax, so SRE falls back to SRE_CJ.
    TAnnualBonusFigures g = Annual("201812", kSkfdfsBHS, "1000");
    g.MSSD = WageC("2000");
    ASSERT_EQ(CalcAnnualBonus(g, rates, codes, err), 0);
    EXPECT_EQ(g.YNSE, Currency());
    EXPECT_EQ(g.YNSSDE, Currency());
    EXPECT_EQ(g.SRE, WageC("1000"));
}

// Mode 2: the employer adds the fixed amount GZFDSE to the bonus.
TEST_F(BonusCalcTest, AnnualBonusEmployerBearsFixedAmountAtBracketEdgesOfEachEra) {
    const AnnualCase cases[] = {
        // 30,000 + 6,000 = 36,000 (3,000 a month): 3 % = 1,080.00
        {"201812", "30000", "6000", "36000", 3, 0, "1080", "36000"},
        // 30,000 + 6,012 = 36,012 (3,001): 10 %, 210: 3,391.20
        {"201812", "30000", "6012", "36012", 10, 210, "3391.2", "36012"},
        // 15,000 + 3,000 = 18,000 (1,500): 3 % = 540.00
        {"201512", "15000", "3000", "18000", 3, 0, "540", "18000"},
        // 15,000 + 3,012 = 18,012 (1,501): 10 %, 105: 1,696.20
        {"201512", "15000", "3012", "18012", 10, 105, "1696.2", "18012"},
        // 5,000 + 1,000 = 6,000 (500): 5 % = 300.00
        {"201012", "5000", "1000", "6000", 5, 0, "300", "6000"},
        // 5,000 + 1,012 = 6,012 (501): 10 %, 25: 576.20
        {"201012", "5000", "1012", "6012", 10, 25, "576.2", "6012"},
    };
    for (const AnnualCase& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.extra);
        TAnnualBonusFigures f = Annual(c.sdyf, kSkfdfsDEFD, c.sreCj);
        f.GZFDSE = WageC(c.extra);
        TWageCalcError err;
        ASSERT_EQ(CalcAnnualBonus(f, rates, codes, err), 0);
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
        EXPECT_EQ(f.SRE, WageC(c.sre));
        EXPECT_EQ(f.SRE_SF, WageC(c.sre) - WageC(c.ynse));
    }
}

// Mode 3: the employer bears the share GZFDBL of the tax.
TEST_F(BonusCalcTest, AnnualBonusEmployerBearsShareAtBracketEdgesOfEachEra) {
    const AnnualCase cases[] = {
        // share 0: YNSSDE = SRE_CJ; 36,012: 3,391.20
        {"201812", "36012", "0", "36012", 10, 210, "3391.2", "36012"},
        // share 0.5, 34,920 / 12 = 2,910 (kind 2: 3 %): 34,920 / (1 − 0.015) = 35,451.78;
        // 2,954.32 a month: 3 % = 1,063.5534 → 1,063.55
        {"201812", "34920", "0.5", "35451.78", 3, 0, "1063.55", "35451.78"},
        // share 0.5, 17,460 / 12 = 1,455: 3 %; 17,460 / 0.985 = 17,725.89; 3 % = 531.7767 → 531.78
        {"201512", "17460", "0.5", "17725.89", 3, 0, "531.78", "17725.89"},
        // share 0.5, 5,700 / 12 = 475: 5 %; 5,700 / 0.975 = 5,846.15; 5 % = 292.3075 → 292.31
        {"201012", "5700", "0.5", "5846.15", 5, 0, "292.31", "5846.15"},
    };
    for (const AnnualCase& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.sreCj);
        TAnnualBonusFigures f = Annual(c.sdyf, kSkfdfsBLFD, c.sreCj);
        f.GZFDBL = std::stod(c.extra);
        TWageCalcError err;
        ASSERT_EQ(CalcAnnualBonus(f, rates, codes, err), 0);
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
        EXPECT_EQ(f.SRE, WageC(c.sre));
    }
}

// Mode 4: the employee bears the home-country tax YGYNSE, the employer the rest.
TEST_F(BonusCalcTest, AnnualBonusEmployerBearsExcessOverHomeTaxAtBracketEdgesOfEachEra) {
    const AnnualCase cases[] = {
        // 36,000 − 1,080 = 34,920 (2,910 a month: 3 %): G = 36,000 = B: 1,080.00
        {"201812", "36000", "1080", "36000", 3, 0, "1080", "36000"},
        // no home tax: 3,000 a month is past 2,910: 10 %, 210; G = 35,790 / 0.9 = 39,766.6667;
        // 3,976.6667 − 210 = 3,766.67
        {"201812", "36000", "0", "39766.6667", 10, 210, "3766.67", "39766.6667"},
        // home tax above the bonus: A = 0, G < 0, so YNSSDE = B = 36,012: 3,391.20
        {"201812", "36012", "40000", "36012", 10, 210, "3391.2", "36012"},
        // 18,000 − 540 = 17,460 (1,455): 3 %; G = 18,000: 540.00
        {"201512", "18000", "540", "18000", 3, 0, "540", "18000"},
        // 6,000 − 300 = 5,700 (475): 5 %; G = 6,000: 300.00
        {"201012", "6000", "300", "6000", 5, 0, "300", "6000"},
    };
    for (const AnnualCase& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.extra);
        TAnnualBonusFigures f = Annual(c.sdyf, kSkfdfsFDCGYJZGSK, c.sreCj);
        f.YGYNSE = WageC(c.extra);
        TWageCalcError err;
        ASSERT_EQ(CalcAnnualBonus(f, rates, codes, err), 0);
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
        EXPECT_EQ(f.SRE, WageC(c.sre));
    }
}

// The fixed-amount, share and home-tax modes deduct the other deductions,
// the allowed taxes and fees and the tax-free income like mode 0 does.
TEST_F(BonusCalcTest, AnnualBonusEmployerModesDeductOtherDeductionsFeesAndTaxFreeIncome) {
    for (int mode : {kSkfdfsDEFD, kSkfdfsBLFD, kSkfdfsFDCGYJZGSK}) {
        SCOPED_TRACE(mode);
        // 36,024 less QTTXF 4, YXKCSF 4 and MSSD 16 leaves 36,000: 1,080.00
        TAnnualBonusFigures f = Annual("201812", mode, "36024");
        f.QTTXF = WageC("4");
        f.YXKCSF = WageC("4");
        f.MSSD = WageC("16");
        f.YGYNSE = WageC("1080");
        TWageCalcError err;
        ASSERT_EQ(CalcAnnualBonus(f, rates, codes, err), 0);
        EXPECT_EQ(f.SQKCXMHJ, WageC("8"));
        EXPECT_EQ(f.MSXMHJ, WageC("24"));
        EXPECT_EQ(f.YNSSDE, WageC("36000"));
        EXPECT_EQ(f.YNSE, WageC("1080"));
    }
}

TEST_F(BonusCalcTest, AnnualBonusFailsTheRowWhenNoFormulaAnswers) {
    // No formula is in force before 1994: the row fails instead of taking a default rate.
    for (int mode : {kSkfdfsHS, kSkfdfsDEFD, kSkfdfsBLFD, kSkfdfsFDCGYJZGSK}) {
        TAnnualBonusFigures f = Annual("199312", mode, "36000");
        TWageCalcError err;
        EXPECT_EQ(CalcAnnualBonus(f, rates, codes, err), -1);
        EXPECT_NE(err.text.find("计税公式查询失败"), std::string::npos) << err.text;
        EXPECT_EQ(f.YNSE, Currency());
    }
}

TEST_F(BonusCalcTest, AnnualBonusNetPayAndTaxModesLeaveTheRowAsItIs) {
    for (int mode : {kSkfdfsSFSR, kSkfdfsYNSE}) {
        TAnnualBonusFigures f = Annual("201812", mode, "36000");
        f.YNSE = WageC("7");
        TWageCalcError err;
        EXPECT_EQ(CalcAnnualBonus(f, rates, codes, err), 0);
        EXPECT_EQ(f.YNSE, WageC("7"));
        EXPECT_EQ(f.SRE, Currency());
    }
}

TEST_F(BonusCalcTest, AnnualBonusDonationThirtyPercentOfBonusLessShortfall) {
    // Base 20,000 − (0 + 0 + 1,000) = 19,000; 30 % = 5,700 < 10,000.
    TAnnualBonusFigures f = Annual("201812", kSkfdfsHS, "20000");
    f.YXLZJZBL = codes.ceiling30;
    f.SJJZE = WageC("10000");
    f.YGZXJSDYJCFYECE = WageC("1000");
    AnnualBonusDonation(f, codes);
    EXPECT_EQ(f.ZYKCJZE, WageC("5700"));
    // A base of 0 or less allows nothing.
    f.SRE_CJ = WageC("1000");
    AnnualBonusDonation(f, codes);
    EXPECT_EQ(f.ZYKCJZE, Currency());
    // The full ratio takes the whole donation.
    f.YXLZJZBL = codes.full;
    AnnualBonusDonation(f, codes);
    EXPECT_EQ(f.ZYKCJZE, WageC("10000"));
}

struct ForeignCase {
    const char* sdyf;
    const char* sreCj;
    const char* extra;
    const char* ynssde;
    int sl;
    const char* ynse;
};

// Mode 0 of 0104: the whole bonus is taxed as one amount in the monthly table.
TEST_F(BonusCalcTest, ForeignBonusEmployeeBearsTaxAtBracketEdgesOfEachEra) {
    const ForeignCase cases[] = {
        {"201812", "3000", "", "3000", 3, "90"},           // 3,000 × 3 %
        {"201812", "3001", "", "3001", 10, "90.1"},        // 300.10 − 210
        {"201812", "80001", "", "80001", 45, "20840.45"},  // 36,000.45 − 15,160
        {"201512", "1500", "", "1500", 3, "45"},           // 1,500 × 3 %
        {"201512", "1501", "", "1501", 10, "45.1"},        // 150.10 − 105
        {"201512", "80001", "", "80001", 45, "22495.45"},  // 36,000.45 − 13,505
        {"201012", "500", "", "500", 5, "25"},             // 500 × 5 %
        {"201012", "501", "", "501", 10, "25.1"},          // 50.10 − 25
        {"201012", "100001", "", "100001", 45, "29625.45"},  // 45,000.45 − 15,375
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.sreCj);
        TForeignBonusFigures f = Foreign(c.sdyf, kSkfdfsHS, c.sreCj);
        TWageCalcError err;
        ASSERT_EQ(CalcForeignBonus(f, rates, codes, err), 0) << err.text;
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
        EXPECT_EQ(f.SRE_SF, WageC(c.sreCj) - WageC(c.ynse));
    }
}

TEST_F(BonusCalcTest, ForeignBonusEmployerModesAtBracketEdgesOfEachEra) {
    struct {
        int mode;
        const char* sdyf;
        const char* sreCj;
        const char* extra;
        const char* ynssde;
        const char* ynse;
    } cases[] = {
        // mode 1: 2,910 (top of kind 2, 3 %) grossed up: 3,000; tax 90
        {kSkfdfsBHS, "201812", "2910", "0", "3000", "90"},
        // mode 1 with YGYNSE 200: P = 3,110 > G = 3,000; 311 − 210 = 101
        {kSkfdfsBHS, "201812", "2910", "200", "3110", "101"},
        // mode 1, 9,700 in 2011: kind 2 25 %, 1,005: (9,700 − 1,005) / 0.75 = 11,593.3333;
        // 25 %: 2,898.3333 − 1,005 = 1,893.33
        {kSkfdfsBHS, "201512", "9700", "0", "11593.3333", "1893.33"},
        // mode 1, 475 in 1994: 5 %; 500; 25
        {kSkfdfsBHS, "201012", "475", "0", "500", "25"},
        // mode 2: 2,000 + 1,000 = 3,000: 90; 1,000 + 500 = 1,500: 45; 400 + 100 = 500: 25
        {kSkfdfsDEFD, "201812", "2000", "1000", "3000", "90"},
        {kSkfdfsDEFD, "201512", "1000", "500", "1500", "45"},
        {kSkfdfsDEFD, "201012", "400", "100", "500", "25"},
        // mode 3, share 0.5: 2,910 / 0.985 = 2,954.3147: 3 % = 88.63
        {kSkfdfsBLFD, "201812", "2910", "0.5", "2954.3147", "88.63"},
        // 1,455 / 0.985 = 1,477.1574: 3 % = 44.31
        {kSkfdfsBLFD, "201512", "1455", "0.5", "1477.1574", "44.31"},
        // 475 / 0.975 = 487.1795: 5 % = 24.36
        {kSkfdfsBLFD, "201012", "475", "0.5", "487.1795", "24.36"},
        // mode 4: 3,000 − 90 = 2,910: G = 3,000 = SRE_CJ: 90; 1,500 − 45: 45; 500 − 25: 25
        {kSkfdfsFDCGYJZGSK, "201812", "3000", "90", "3000", "90"},
        {kSkfdfsFDCGYJZGSK, "201512", "1500", "45", "1500", "45"},
        {kSkfdfsFDCGYJZGSK, "201012", "500", "25", "500", "25"},
        // mode 4, home tax above the bonus: A = 0, G ≤ 0: YNSSDE = SRE_CJ
        {kSkfdfsFDCGYJZGSK, "201812", "3001", "5000", "3001", "90.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.sdyf + " " + c.sreCj);
        TForeignBonusFigures f = Foreign(c.sdyf, c.mode, c.sreCj);
        if (c.mode == kSkfdfsDEFD) f.GZFDSE = WageC(c.extra);
        if (c.mode == kSkfdfsBLFD) f.GZFDBL = std::stod(c.extra);
        if (c.mode == kSkfdfsBHS || c.mode == kSkfdfsFDCGYJZGSK) f.YGYNSE = WageC(c.extra);
        TWageCalcError err;
        ASSERT_EQ(CalcForeignBonus(f, rates, codes, err), 0) << err.text;
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
        EXPECT_EQ(f.SRE, WageC(c.ynssde));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
    }
}

// Mode 1 of 0104 taxes the whole bonus in the monthly table, so the monthly
// tax-exclusive ranges are its net ranges: gross − tax gives back SRE_CJ to
// the cent on both sides of each range's top (12,000 × 0.9 + 210 = 11,010 in
// 2018; 9,000 × 0.8 + 555 = 7,755 in 2011; 100,000 × 0.6 + 10,375 = 70,375 in 1994).
TEST_F(BonusCalcTest, ForeignBonusEmployerBearsAllTaxGivesBackTheEnteredNetAtRangeEdgesOfEachEra) {
    const ForeignCase cases[] = {
        {"201812", "11010", "", "12000", 10, "990"},  // 1,200 − 210
        // (11,010.01 − 1,410) / 0.8 = 12,000.0125; 2,400.0025 − 1,410 = 990.00
        {"201812", "11010.01", "", "12000.0125", 20, "990"},
        {"201512", "7755", "", "9000", 20, "1245"},  // 1,800 − 555
        // (7,755.01 − 1,005) / 0.75 = 9,000.0133; 2,250.0033 − 1,005 = 1,245.00
        {"201512", "7755.01", "", "9000.0133", 25, "1245"},
        {"201012", "70375", "", "100000", 40, "29625"},  // 40,000 − 10,375
        // (70,375.01 − 15,375) / 0.55 = 100,000.0182; 45,000.0082 − 15,375 = 29,625.01
        {"201012", "70375.01", "", "100000.0182", 45, "29625.01"},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + " " + c.sreCj);
        TForeignBonusFigures f = Foreign(c.sdyf, kSkfdfsBHS, c.sreCj);
        TWageCalcError err;
        ASSERT_EQ(CalcForeignBonus(f, rates, codes, err), 0) << err.text;
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
        EXPECT_EQ(f.SL, Currency::FromInt(c.sl));
        EXPECT_EQ(f.YNSE, WageC(c.ynse));
        EXPECT_EQ(WageCent(f.SRE - f.YNSE), WageC(c.sreCj));
    }
}

TEST_F(BonusCalcTest, ForeignBonusWithholdingNeverBelowZeroInModeZeroOnly) {
    // JMSE above the tax: mode 0 floors SJYNSE at 0, YINGKJSE is never negative.
    TForeignBonusFigures f = Foreign("201812", kSkfdfsHS, "3000");
    f.JMSE = WageC("100");
    TWageCalcError err;
    ASSERT_EQ(CalcForeignBonus(f, rates, codes, err), 0);
    EXPECT_EQ(f.YINGKJSE, Currency());
    EXPECT_EQ(f.SJYNSE, Currency());
    // Mode 2 keeps the negative difference: 90 − 100 = −10.
    TForeignBonusFigures g = Foreign("201812", kSkfdfsDEFD, "3000");
    g.JMSE = WageC("100");
    ASSERT_EQ(CalcForeignBonus(g, rates, codes, err), 0);
    EXPECT_EQ(g.SJYNSE, WageC("-10"));
    EXPECT_EQ(g.YINGKJSE, Currency());
}

TEST_F(BonusCalcTest, ForeignBonusFailsTheRowWhenNoFormulaAnswers) {
    TForeignBonusFigures f = Foreign("199312", kSkfdfsHS, "3000");
    TWageCalcError err;
    EXPECT_EQ(CalcForeignBonus(f, rates, codes, err), -1);
    EXPECT_NE(err.text.find("计税公式查询失败"), std::string::npos);
}

}  // namespace
}  // namespace tallyforge::test
