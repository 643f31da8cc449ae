// Foreign employees' wage (0102): the share of the tax payable in the
// country (formula and residence rules), and the five burden modes that
// apportion it, with the income split into its domestic and foreign parts.
#include <gtest/gtest.h>

#include "subapp/services/tallyforge/tests/wage_rates_fixture.h"

namespace tallyforge::test {
namespace {

// Pay 10,000 split 6,000 / 1,000 / 2,000 / 1,000 (in-in, abroad-in,
// in-abroad, abroad-abroad); 20 days here and 10 abroad in a month of 30.
TForeignWageFigures RatioFigures() {
    TForeignWageFigures f;
    f.SRE_CJ = WageC("10000");
    f.SRE_JN_CJ = WageC("8000");
    f.JNSDJNZF = WageC("6000");
    f.JWSDJNZF = WageC("1000");
    f.JNSDJWZF = WageC("2000");
    f.JWSDJWZF = WageC("1000");
    f.DYTS = 30;
    f.JNTS = 20;
    f.JWTS = 10;
    return f;
}

struct ForeignFormulaRatioCase {
    int32_t sygs;
    double ratio;  // -1: no formula
};

TEST(ForeignWageRatio, FormulaChosenInSygsGivesTheRatio) {
    const ForeignFormulaRatioCase cases[] = {
        {0, 0.6 * 20 / 30},         // in-in share times days here
        {1, 20.0 / 30},             // days here
        {2, 1 - 0.3 * 10 / 30},     // 1 - paid abroad-work share times days abroad
        {3, 1},                     // five years and more
        {4, 0.7},                   // paid in the country
        {7, -1},
        {-1, -1},
    };
    for (const auto& c : cases) {
        TForeignWageFigures f = RatioFigures();
        f.SYGS = c.sygs;
        TWageCalcContext ctx;
        TWageCalcError err;
        double ratio = 0;
        bool ok = CalcForeignYnseRatio(f, ctx, ratio, err);
        EXPECT_EQ(ok, c.ratio >= 0) << c.sygs;
        if (ok) {
            EXPECT_NEAR(ratio, c.ratio, 1e-12) << c.sygs;
        } else {
            EXPECT_EQ(err.text, "找不到对应的计算公式，请检查！");
        }
    }
}

struct ForeignResidenceCase {
    bool senior, treaty, domiciled;
    double years, days;
    double ratio;  // -1: no rule
};

TEST(ForeignWageRatio, ResidenceRulesGiveTheRatio) {
    const double inPayDays = 0.8 * 20 / 30;    // rules 1, 2: domestic part times days here
    const double abroad = 1 - 0.3 * 10 / 30;  // rules 5, 6, 7
    const ForeignResidenceCase cases[] = {
        {false, false, false, 0, 90, inPayDays},  // rule 2
        {false, false, false, 0, 91, 20.0 / 30},  // rule 4
        {false, true, false, 0, 91, inPayDays},   // rule 1: 183 days with a treaty
        {false, true, false, 5, 183, inPayDays},  // rule 1
        {false, true, false, 0, 184, 20.0 / 30},  // rule 3
        {true, true, false, 0, 150, 0.7},         // rule 9: paid in the country
        {true, false, false, 0, 90, 0.7},         // rule 10
        {true, false, false, 0, 150, abroad},     // rule 7
        {true, true, false, 0, 200, abroad},      // rule 6
        {false, false, false, 1, 400, abroad},    // rule 5, whatever the days
        {true, false, false, 6, 10, 1},           // rule 8
        {false, false, false, 0, 365, -1},        // a full year of 0 years: no rule
        {false, false, true, 6, 10, -1},          // domiciled: no rule
        {false, false, false, 3, 10, -1},         // not a code of the residence years
    };
    for (const auto& c : cases) {
        TForeignWageFigures f = RatioFigures();
        f.SYGS = 3;
        f.SFYZS = c.domiciled ? 1 : 0;
        f.ZHJZNS = c.years;
        f.BNLJJZTS = c.days;
        TWageCalcContext ctx;
        ctx.fillModeKeyEmpty = false;
        ctx.senior = c.senior;
        ctx.treaty = c.treaty;
        TWageCalcError err;
        double ratio = 0;
        bool ok = CalcForeignYnseRatio(f, ctx, ratio, err);
        EXPECT_EQ(ok, c.ratio >= 0) << c.years << "/" << c.days;
        if (ok) {
            EXPECT_NEAR(ratio, c.ratio, 1e-12) << c.years << "/" << c.days;
        }
    }
}

TEST(ForeignWageRatio, NoPayIsRatioOneAndNoDaysIsNoFormula) {
    TForeignWageFigures f = RatioFigures();
    f.SYGS = 0;
    TWageCalcContext ctx;
    TWageCalcError err;
    double ratio = 0;
    f.DYTS = 0;
    EXPECT_FALSE(CalcForeignYnseRatio(f, ctx, ratio, err));
    f.SRE_CJ = winsys::Currency();
    EXPECT_TRUE(CalcForeignYnseRatio(f, ctx, ratio, err));
    EXPECT_EQ(ratio, 1);
}

class ForeignWageTest : public WageRatesTest {
protected:
    TForeignWageFigures Row(int32_t mode, int32_t sygs) {
        TForeignWageFigures f;
        f.SDYF = "201811";  // 30 days
        f.SKFDFS = mode;
        f.SYGS = sygs;
        f.FYKCBZ = WageC("5000");
        f.JNTS = 30;
        return f;
    }
};

TEST_F(ForeignWageTest, ModeZeroApportionsTheTaxOnTheWholePay) {
    TForeignWageFigures f = Row(kSkfdfsHS, 0);
    f.JNSDJNZF = WageC("6000");
    f.JNSDJWZF = WageC("4000");
    f.JNTS = 15;
    f.ZFBT = WageC("300");
    f.TQF = WageC("200");
    TWageCalcError err;
    ASSERT_EQ(CalcForeignWage(f, ctx, err), 0) << err.text;
    EXPECT_EQ(f.DYTS, 30);
    EXPECT_EQ(f.MSSD, WageC("500"));
    EXPECT_EQ(f.SRE_CJ, WageC("10000"));
    EXPECT_EQ(f.SRE, WageC("10000"));
    EXPECT_EQ(f.SRE_JN, WageC("10000"));
    EXPECT_EQ(f.SRE_JW, winsys::Currency());
    EXPECT_EQ(f.YNSSDE, WageC("4500"));  // 10000 - 5000 - 500
    // 4500 * 10% - 210 = 240 on the whole pay; ratio 6000/10000 * 15/30 = 0.3
    EXPECT_EQ(f.YNSE, WageC("72"));
    EXPECT_EQ(f.SJYNSE, WageC("72"));
    EXPECT_EQ(f.KCJJCXMHJ, WageC("5000"));

    f.JMSE = WageC("50");
    f.YSBSE = WageC("40");
    ASSERT_EQ(CalcForeignWage(f, ctx, err), 0);
    EXPECT_EQ(f.SJYNSE, winsys::Currency());  // 72 - 50 - 40 floored at 0
}

// The employer pays the tax here on top of the pay: the gross income adds
// the apportioned tax, the tax the employer actually bears.
TEST_F(ForeignWageTest, ModeOneGrossesUpByTheApportionedTax) {
    TForeignWageFigures f = Row(kSkfdfsBHS, 1);
    f.JNSDJNZF = WageC("10000");
    f.JNTS = 15;
    TWageCalcError err;
    ASSERT_EQ(CalcForeignWage(f, ctx, err), 0) << err.text;
    // X 5000 in (2910, 11010]: (5000 - 210) / 0.9 = 5322.22; 532.222 - 210 = 322.222
    EXPECT_EQ(f.YNSSDE, WageC("5322.22"));
    EXPECT_EQ(f.YNSE, WageC("161.11"));  // 322.222 * 15/30
    EXPECT_EQ(f.SRE, WageC("10161.11"));
    EXPECT_EQ(f.SRE_JN, WageC("10161.11"));
    EXPECT_EQ(f.SRE_JW, winsys::Currency());

    TForeignWageFigures g = Row(kSkfdfsBHS, 2);
    g.JNSDJNZF = WageC("6000");
    g.JWSDJWZF = WageC("4000");
    ASSERT_EQ(CalcForeignWage(g, ctx, err), 0) << err.text;
    EXPECT_EQ(g.YNSE, WageC("322.22"));   // no days abroad: ratio 1
    EXPECT_EQ(g.SRE, WageC("10322.22"));
    EXPECT_EQ(g.SRE_JN, WageC("6193.33"));  // Cent(10322.22 * 6000 / 10000)
    EXPECT_EQ(g.SRE_JW, WageC("4128.89"));  // the rest, so both add up to SRE
    EXPECT_EQ(g.SJYNSE, WageC("322.22"));
}

TEST_F(ForeignWageTest, ModesTwoAndThreeAddTheEmployersPart) {
    TForeignWageFigures f = Row(kSkfdfsDEFD, 3);
    f.JNSDJNZF = WageC("7000");
    f.GZFDSE = WageC("1000");
    TWageCalcError err;
    ASSERT_EQ(CalcForeignWage(f, ctx, err), 0) << err.text;
    EXPECT_EQ(f.SRE, WageC("8000"));
    EXPECT_EQ(f.YNSE, WageC("90"));

    TForeignWageFigures z = Row(kSkfdfsDEFD, 3);  // no pay at all
    z.GZFDSE = WageC("1000");
    ASSERT_EQ(CalcForeignWage(z, ctx, err), 0);
    EXPECT_EQ(z.SRE, WageC("1000"));
    EXPECT_EQ(z.SRE_JN, winsys::Currency());
    EXPECT_EQ(z.SRE_JW, winsys::Currency());

    TForeignWageFigures b = Row(kSkfdfsBLFD, 3);
    b.JNSDJNZF = WageC("7955");
    b.GZFDBL = WageC("0.5");
    ASSERT_EQ(CalcForeignWage(b, ctx, err), 0) << err.text;
    // X 2955: (2955 - 105) / 0.95 = 3000; 3000 * 3% = 90, half of it on the employer
    EXPECT_EQ(b.YNSSDE, WageC("3000"));
    EXPECT_EQ(b.YNSE, WageC("90"));
    EXPECT_EQ(b.SRE, WageC("8000"));
}

TEST_F(ForeignWageTest, ModeFourTakesInThePayAbroadWhateverTheFormula) {
    TForeignWageFigures f = Row(kSkfdfsFDCGYJZGSK, 0);
    f.JNSDJNZF = WageC("6000");
    f.JWSDJWZF = WageC("2000");
    TWageCalcError err;
    ASSERT_EQ(CalcForeignWage(f, ctx, err), 0) << err.text;
    // Y0 3000, X 3000 in (2910, 11010]: G = (3000 - 210) / 0.9 = 3100
    EXPECT_EQ(f.SRE_CJ, WageC("8000"));
    EXPECT_EQ(f.YNSSDE, WageC("3100"));
    EXPECT_EQ(f.SRE, WageC("8100"));
    EXPECT_EQ(f.SRE_JN, WageC("6075"));  // 8100 * 6000 / 8000
    EXPECT_EQ(f.SRE_JW, WageC("2025"));
    EXPECT_EQ(f.YNSE, WageC("75"));      // (310 - 210) * 6000/8000 * 30/30

    f.YGYNSE = WageC("4000");  // above Y0: X 0, G 0, T = Y0
    ASSERT_EQ(CalcForeignWage(f, ctx, err), 0);
    EXPECT_EQ(f.YNSSDE, WageC("3000"));
    EXPECT_EQ(f.YNSE, WageC("67.5"));    // 90 * 0.75
}

TEST_F(ForeignWageTest, ModesFiveAndSixComputeAsRegularWages) {
    TForeignWageFigures f = Row(kSkfdfsSFSR, 0);
    f.SRE_CJ = WageC("7910");  // kept: no parts, no ratio
    f.JNSDJNZF = WageC("1");
    TWageCalcError err;
    ASSERT_EQ(CalcForeignWage(f, ctx, err), 0) << err.text;
    EXPECT_EQ(f.SRE_CJ, WageC("7910"));
    EXPECT_EQ(f.YNSE, WageC("90"));
    EXPECT_EQ(f.SRE, WageC("8000"));
}

// A formula outside the dictionary's codes fails instead of computing with
// income parts left from an earlier computation.
TEST_F(ForeignWageTest, FormulaOutsideTheCodesFailsTheRow) {
    for (int32_t mode : {kSkfdfsHS, kSkfdfsBHS, kSkfdfsDEFD, kSkfdfsBLFD}) {
        TForeignWageFigures f = Row(mode, 7);
        f.JNSDJNZF = WageC("8000");
        f.SRE_JN_CJ = WageC("999");
        TWageCalcError err;
        EXPECT_EQ(CalcForeignWage(f, ctx, err), -1) << mode;
        EXPECT_NE(err.text.find("适用公式"), std::string::npos);
        EXPECT_EQ(f.YNSE, winsys::Currency());
    }
}

TEST_F(ForeignWageTest, NoRatioFailsTheComputation) {
    TForeignWageFigures f = Row(kSkfdfsHS, 0);
    f.JNSDJNZF = WageC("8000");
    ctx.fillModeKeyEmpty = false;
    f.SFYZS = 1;  // domiciled: no residence rule
    TWageCalcError err;
    EXPECT_EQ(CalcForeignWage(f, ctx, err), -1);
    EXPECT_EQ(err.text, "找不到对应的计算公式，请检查！");
}

// Mode 0 with the whole pay earned at home over the whole month (ratio 1):
// the tax is the month's table applied to pay − standard, at the bracket
// edges of each era. Standards: 4,800 for foreign persons until 2018-09,
// 5,000 from 2018-10.
TEST_F(ForeignWageTest, ModeZeroAtTheBracketEdgesOfEachEra) {
    struct Case {
        const char* sdyf;
        int days;
        const char* standard;
        const char* pay;
        const char* ynse;
    } cases[] = {
        // 2018-10 table: 3% to 3,000; 10% − 210 to 12,000; 20% − 1,410 above.
        {"201812", 31, "5000", "8000", "90"},      // 3,000 × 3%
        {"201812", 31, "5000", "8001", "90.1"},    // 3,001 × 10% − 210
        {"201812", 31, "5000", "17000", "990"},    // 12,000 × 10% − 210
        {"201812", 31, "5000", "17001", "990.2"},  // 12,001 × 20% − 1,410
        // 2011-09 table: 3% to 1,500; 10% − 105 to 4,500; 20% − 555 above.
        {"201809", 30, "4800", "6300", "45"},      // 1,500 × 3%
        {"201809", 30, "4800", "6301", "45.1"},    // 1,501 × 10% − 105
        {"201809", 30, "4800", "9300", "345"},     // 4,500 × 10% − 105
        {"201809", 30, "4800", "9301", "345.2"},   // 4,501 × 20% − 555
        // 1994 table: 5% to 500; 10% − 25 to 2,000; 15% − 125 to 5,000.
        {"201008", 31, "4800", "5300", "25"},      // 500 × 5%
        {"201008", 31, "4800", "5301", "25.1"},    // 501 × 10% − 25
        {"201008", 31, "4800", "6800", "175"},     // 2,000 × 10% − 25
        {"201008", 31, "4800", "6801", "175.15"},  // 2,001 × 15% − 125
    };
    for (const Case& c : cases) {
        TForeignWageFigures f = Row(kSkfdfsHS, 0);
        f.SDYF = c.sdyf;
        f.JNTS = c.days;
        f.FYKCBZ = WageC(c.standard);
        f.JNSDJNZF = WageC(c.pay);
        TWageCalcError err;
        ASSERT_EQ(CalcForeignWage(f, ctx, err), 0) << c.sdyf << " " << c.pay << ": " << err.text;
        EXPECT_EQ(f.YNSE, WageC(c.ynse)) << c.sdyf << " " << c.pay;
    }
}

}  // namespace
}  // namespace tallyforge::test
