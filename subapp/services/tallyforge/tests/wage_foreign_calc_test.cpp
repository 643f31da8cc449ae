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

// The employer pays the tax here on top of the pay: the tax due is
// apportioned, while the gross income adds the tax on the whole pay, with
// which the taxable income was grossed up.
TEST_F(ForeignWageTest, ModeOneGrossesUpByTheTaxOnTheWholePay) {
    TForeignWageFigures f = Row(kSkfdfsBHS, 1);
    f.JNSDJNZF = WageC("10000");
    f.JNTS = 15;
    TWageCalcError err;
    ASSERT_EQ(CalcForeignWage(f, ctx, err), 0) << err.text;
    // X 5000 in (2910, 11010]: (5000 - 210) / 0.9 = 5322.22; 532.222 - 210 = 322.222
    EXPECT_EQ(f.YNSSDE, WageC("5322.22"));
    EXPECT_EQ(f.YNSE, WageC("161.11"));  // 322.222 * 15/30
    EXPECT_EQ(f.SRE, WageC("10322.222"));  // 10000 + 5322.22 * 10% - 210, not apportioned
    EXPECT_EQ(f.SRE - f.MSXMHJ, WageC("5322.222"));
    EXPECT_EQ(f.SRE_JN, WageC("10322.22"));  // to the cent
    EXPECT_EQ(f.SRE_JW, WageC("0.002"));     // the rest

    TForeignWageFigures g = Row(kSkfdfsBHS, 2);
    g.JNSDJNZF = WageC("6000");
    g.JWSDJWZF = WageC("4000");
    ASSERT_EQ(CalcForeignWage(g, ctx, err), 0) << err.text;
    EXPECT_EQ(g.YNSE, WageC("322.22"));   // no days abroad: ratio 1
    EXPECT_EQ(g.SRE, WageC("10322.222"));
    EXPECT_EQ(g.SRE_JN, WageC("6193.33"));   // Cent(10322.222 * 6000 / 10000)
    EXPECT_EQ(g.SRE_JW, WageC("4128.892"));  // the rest, so both add up to SRE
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

// A new row has no formula yet (-1) and no pay: it computes to nothing in
// every mode, so the dialog of a new row has nothing to complain about.
TEST_F(ForeignWageTest, ARowWithoutPayComputesToNothingBeforeAFormulaIsChosen) {
    for (int32_t mode : {kSkfdfsHS, kSkfdfsBHS, kSkfdfsDEFD, kSkfdfsBLFD}) {
        TForeignWageFigures f = Row(mode, -1);
        f.SRE_JN_CJ = WageC("999");
        TWageCalcError err;
        EXPECT_EQ(CalcForeignWage(f, ctx, err), 0) << mode << " " << err.text;
        EXPECT_EQ(f.SRE_CJ, winsys::Currency()) << mode;
        EXPECT_EQ(f.SRE_JN_CJ, winsys::Currency()) << mode;
        EXPECT_EQ(f.YNSE, winsys::Currency()) << mode;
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


// Modes 1 to 4 with the whole pay earned at home over the whole month
// (ratio 1), at the bracket edges of each era: 201812 takes the 2018-10
// table, 201809 the 2011-09 table and 201008 the 1994 table. The
// tax-exclusive edges X of each era are the table's edges less their tax:
// 2018-10: 2,910, 11,010, 21,410, 28,910, 42,910, 59,160; 2011-09: 1,455,
// 4,155, 7,755, 27,255, 41,255, 57,505; 1994: 475, 1,825, 4,375, 16,375,
// 31,375, 45,375, 58,375, 70,375. The quotients keep four places, the
// taxable amount and the tax are rounded to whole cents.
TEST_F(ForeignWageTest, ModesOneToFourAtTheBracketEdgesOfEachEra) {
    struct Case {
        const char* sdyf;
        int days;
        const char* standard;
        int32_t mode;
        const char* pay;
        const char* employer;  // GZFDSE (mode 2), GZFDBL (mode 3), YGYNSE (mode 4)
        const char* ynssde;
        const char* ynse;
        const char* sre;
    } cases[] = {
        // Mode 1, the employer bears all the tax: the bracket of X = pay − standard in
        // the tax-exclusive ranges of the era, T = Cent((X − Q) / (1 − r)), tax of T
        // by the formula, SRE = pay + that tax before it is cut to the cent (four
        // places). Every edge of each era, at and 0.01 above.
        {"201812", 31, "5000", 1, "7910", "0", "3000", "90", "8000"},  // X 2910: (2910 − 0) / 0.97 = 3000 → 3000; × 3% − 0 = 90
        {"201812", 31, "5000", 1, "7910.01", "0", "3000.01", "90", "8000.011"},  // X 2910.01: (2910.01 − 210) / 0.9 = 3000.0111 → 3000.01; × 10% − 210 = 90.001
        {"201812", 31, "5000", 1, "16010", "0", "12000", "990", "17000"},  // X 11010: (11010 − 210) / 0.9 = 12000 → 12000; × 10% − 210 = 990
        {"201812", 31, "5000", 1, "16010.01", "0", "12000.01", "990", "17000.012"},  // X 11010.01: (11010.01 − 1410) / 0.8 = 12000.0125 → 12000.01; × 20% − 1410 = 990.002
        {"201812", 31, "5000", 1, "26410", "0", "25000", "3590", "30000"},  // X 21410: (21410 − 1410) / 0.8 = 25000 → 25000; × 20% − 1410 = 3590
        {"201812", 31, "5000", 1, "26410.01", "0", "25000.01", "3590", "30000.0125"},  // X 21410.01: (21410.01 − 2660) / 0.75 = 25000.0133 → 25000.01; × 25% − 2660 = 3590.0025
        {"201812", 31, "5000", 1, "33910", "0", "35000", "6090", "40000"},  // X 28910: (28910 − 2660) / 0.75 = 35000 → 35000; × 25% − 2660 = 6090
        {"201812", 31, "5000", 1, "33910.01", "0", "35000.01", "6090", "40000.013"},  // X 28910.01: (28910.01 − 4410) / 0.7 = 35000.0143 → 35000.01; × 30% − 4410 = 6090.003
        {"201812", 31, "5000", 1, "47910", "0", "55000", "12090", "60000"},  // X 42910: (42910 − 4410) / 0.7 = 55000 → 55000; × 30% − 4410 = 12090
        {"201812", 31, "5000", 1, "47910.01", "0", "55000.02", "12090.01", "60000.017"},  // X 42910.01: (42910.01 − 7160) / 0.65 = 55000.0154 → 55000.02; × 35% − 7160 = 12090.007
        {"201812", 31, "5000", 1, "64160", "0", "80000", "20840", "85000"},  // X 59160: (59160 − 7160) / 0.65 = 80000 → 80000; × 35% − 7160 = 20840
        {"201812", 31, "5000", 1, "64160.01", "0", "80000.02", "20840.01", "85000.019"},  // X 59160.01: (59160.01 − 15160) / 0.55 = 80000.0182 → 80000.02; × 45% − 15160 = 20840.009
        {"201809", 30, "4800", 1, "6255", "0", "1500", "45", "6300"},  // X 1455: (1455 − 0) / 0.97 = 1500 → 1500; × 3% − 0 = 45
        {"201809", 30, "4800", 1, "6255.01", "0", "1500.01", "45", "6300.011"},  // X 1455.01: (1455.01 − 105) / 0.9 = 1500.0111 → 1500.01; × 10% − 105 = 45.001
        {"201809", 30, "4800", 1, "8955", "0", "4500", "345", "9300"},  // X 4155: (4155 − 105) / 0.9 = 4500 → 4500; × 10% − 105 = 345
        {"201809", 30, "4800", 1, "8955.01", "0", "4500.01", "345", "9300.012"},  // X 4155.01: (4155.01 − 555) / 0.8 = 4500.0125 → 4500.01; × 20% − 555 = 345.002
        {"201809", 30, "4800", 1, "12555", "0", "9000", "1245", "13800"},  // X 7755: (7755 − 555) / 0.8 = 9000 → 9000; × 20% − 555 = 1245
        {"201809", 30, "4800", 1, "12555.01", "0", "9000.01", "1245", "13800.0125"},  // X 7755.01: (7755.01 − 1005) / 0.75 = 9000.0133 → 9000.01; × 25% − 1005 = 1245.0025
        {"201809", 30, "4800", 1, "32055", "0", "35000", "7745", "39800"},  // X 27255: (27255 − 1005) / 0.75 = 35000 → 35000; × 25% − 1005 = 7745
        {"201809", 30, "4800", 1, "32055.01", "0", "35000.01", "7745", "39800.013"},  // X 27255.01: (27255.01 − 2755) / 0.7 = 35000.0143 → 35000.01; × 30% − 2755 = 7745.003
        {"201809", 30, "4800", 1, "46055", "0", "55000", "13745", "59800"},  // X 41255: (41255 − 2755) / 0.7 = 55000 → 55000; × 30% − 2755 = 13745
        {"201809", 30, "4800", 1, "46055.01", "0", "55000.02", "13745.01", "59800.017"},  // X 41255.01: (41255.01 − 5505) / 0.65 = 55000.0154 → 55000.02; × 35% − 5505 = 13745.007
        {"201809", 30, "4800", 1, "62305", "0", "80000", "22495", "84800"},  // X 57505: (57505 − 5505) / 0.65 = 80000 → 80000; × 35% − 5505 = 22495
        {"201809", 30, "4800", 1, "62305.01", "0", "80000.02", "22495.01", "84800.019"},  // X 57505.01: (57505.01 − 13505) / 0.55 = 80000.0182 → 80000.02; × 45% − 13505 = 22495.009
        {"201008", 31, "4800", 1, "5275", "0", "500", "25", "5300"},  // X 475: (475 − 0) / 0.95 = 500 → 500; × 5% − 0 = 25
        {"201008", 31, "4800", 1, "5275.01", "0", "500.01", "25", "5300.011"},  // X 475.01: (475.01 − 25) / 0.9 = 500.0111 → 500.01; × 10% − 25 = 25.001
        {"201008", 31, "4800", 1, "6625", "0", "2000", "175", "6800"},  // X 1825: (1825 − 25) / 0.9 = 2000 → 2000; × 10% − 25 = 175
        {"201008", 31, "4800", 1, "6625.01", "0", "2000.01", "175", "6800.0115"},  // X 1825.01: (1825.01 − 125) / 0.85 = 2000.0118 → 2000.01; × 15% − 125 = 175.0015
        {"201008", 31, "4800", 1, "9175", "0", "5000", "625", "9800"},  // X 4375: (4375 − 125) / 0.85 = 5000 → 5000; × 15% − 125 = 625
        {"201008", 31, "4800", 1, "9175.01", "0", "5000.01", "625", "9800.012"},  // X 4375.01: (4375.01 − 375) / 0.8 = 5000.0125 → 5000.01; × 20% − 375 = 625.002
        {"201008", 31, "4800", 1, "21175", "0", "20000", "3625", "24800"},  // X 16375: (16375 − 375) / 0.8 = 20000 → 20000; × 20% − 375 = 3625
        {"201008", 31, "4800", 1, "21175.01", "0", "20000.01", "3625", "24800.0125"},  // X 16375.01: (16375.01 − 1375) / 0.75 = 20000.0133 → 20000.01; × 25% − 1375 = 3625.0025
        {"201008", 31, "4800", 1, "36175", "0", "40000", "8625", "44800"},  // X 31375: (31375 − 1375) / 0.75 = 40000 → 40000; × 25% − 1375 = 8625
        {"201008", 31, "4800", 1, "36175.01", "0", "40000.01", "8625", "44800.013"},  // X 31375.01: (31375.01 − 3375) / 0.7 = 40000.0143 → 40000.01; × 30% − 3375 = 8625.003
        {"201008", 31, "4800", 1, "50175", "0", "60000", "14625", "64800"},  // X 45375: (45375 − 3375) / 0.7 = 60000 → 60000; × 30% − 3375 = 14625
        {"201008", 31, "4800", 1, "50175.01", "0", "60000.02", "14625.01", "64800.017"},  // X 45375.01: (45375.01 − 6375) / 0.65 = 60000.0154 → 60000.02; × 35% − 6375 = 14625.007
        {"201008", 31, "4800", 1, "63175", "0", "80000", "21625", "84800"},  // X 58375: (58375 − 6375) / 0.65 = 80000 → 80000; × 35% − 6375 = 21625
        {"201008", 31, "4800", 1, "63175.01", "0", "80000.02", "21625.01", "84800.018"},  // X 58375.01: (58375.01 − 10375) / 0.6 = 80000.0167 → 80000.02; × 40% − 10375 = 21625.008
        {"201008", 31, "4800", 1, "75175", "0", "100000", "29625", "104800"},  // X 70375: (70375 − 10375) / 0.6 = 100000 → 100000; × 40% − 10375 = 29625
        {"201008", 31, "4800", 1, "75175.01", "0", "100000.02", "29625.01", "104800.019"},  // X 70375.01: (70375.01 − 15375) / 0.55 = 100000.0182 → 100000.02; × 45% − 15375 = 29625.009
        // Mode 2, the employer bears 1,000: T = pay + 1,000 − standard, tax of T,
        // SRE = pay + 1,000.
        {"201812", 31, "5000", 2, "7000", "1000", "3000", "90", "8000"},  // T 7000 + 1000 − 5000 = 3000; × 3% − 0 = 90
        {"201812", 31, "5000", 2, "7000.01", "1000", "3000.01", "90", "8000.01"},  // T 7000.01 + 1000 − 5000 = 3000.01; × 10% − 210 = 90.001
        {"201812", 31, "5000", 2, "16000", "1000", "12000", "990", "17000"},  // T 16000 + 1000 − 5000 = 12000; × 10% − 210 = 990
        {"201812", 31, "5000", 2, "16000.01", "1000", "12000.01", "990", "17000.01"},  // T 16000.01 + 1000 − 5000 = 12000.01; × 20% − 1410 = 990.002
        {"201812", 31, "5000", 2, "84000", "1000", "80000", "20840", "85000"},  // T 84000 + 1000 − 5000 = 80000; × 35% − 7160 = 20840
        {"201812", 31, "5000", 2, "84000.01", "1000", "80000.01", "20840", "85000.01"},  // T 84000.01 + 1000 − 5000 = 80000.01; × 45% − 15160 = 20840.0045
        {"201809", 30, "4800", 2, "5300", "1000", "1500", "45", "6300"},  // T 5300 + 1000 − 4800 = 1500; × 3% − 0 = 45
        {"201809", 30, "4800", 2, "5300.01", "1000", "1500.01", "45", "6300.01"},  // T 5300.01 + 1000 − 4800 = 1500.01; × 10% − 105 = 45.001
        {"201809", 30, "4800", 2, "8300", "1000", "4500", "345", "9300"},  // T 8300 + 1000 − 4800 = 4500; × 10% − 105 = 345
        {"201809", 30, "4800", 2, "8300.01", "1000", "4500.01", "345", "9300.01"},  // T 8300.01 + 1000 − 4800 = 4500.01; × 20% − 555 = 345.002
        {"201809", 30, "4800", 2, "83800", "1000", "80000", "22495", "84800"},  // T 83800 + 1000 − 4800 = 80000; × 35% − 5505 = 22495
        {"201809", 30, "4800", 2, "83800.01", "1000", "80000.01", "22495", "84800.01"},  // T 83800.01 + 1000 − 4800 = 80000.01; × 45% − 13505 = 22495.0045
        {"201008", 31, "4800", 2, "4300", "1000", "500", "25", "5300"},  // T 4300 + 1000 − 4800 = 500; × 5% − 0 = 25
        {"201008", 31, "4800", 2, "4300.01", "1000", "500.01", "25", "5300.01"},  // T 4300.01 + 1000 − 4800 = 500.01; × 10% − 25 = 25.001
        {"201008", 31, "4800", 2, "5800", "1000", "2000", "175", "6800"},  // T 5800 + 1000 − 4800 = 2000; × 10% − 25 = 175
        {"201008", 31, "4800", 2, "5800.01", "1000", "2000.01", "175", "6800.01"},  // T 5800.01 + 1000 − 4800 = 2000.01; × 15% − 125 = 175.0015
        {"201008", 31, "4800", 2, "103800", "1000", "100000", "29625", "104800"},  // T 103800 + 1000 − 4800 = 100000; × 40% − 10375 = 29625
        {"201008", 31, "4800", 2, "103800.01", "1000", "100000.01", "29625", "104800.01"},  // T 103800.01 + 1000 − 4800 = 100000.01; × 45% − 15375 = 29625.0045
        // Mode 3, the employer bears half: the bracket of X as in mode 1, T =
        // Cent((X − Q / 2) / (1 − r / 2)), tax of T by the formula, SRE = pay + half
        // of that tax (four places).
        {"201812", 31, "5000", 3, "7910", "0.5", "2954.31", "88.63", "7954.3147"},  // X 2910 at 3%: (2910 − 0 / 2) / 0.985 = 2954.3147 → 2954.31; × 3% − 0 = 88.6293
        {"201812", 31, "5000", 3, "7910.01", "0.5", "2952.64", "88.58", "7954.2996"},  // X 2910.01 at 10%: (2910.01 − 210 / 2) / 0.95 = 2952.6421 → 2952.64; × 3% − 0 = 88.5792
        {"201812", 31, "5000", 3, "16010", "0.5", "11478.95", "937.9", "16478.9475"},  // X 11010 at 10%: (11010 − 210 / 2) / 0.95 = 11478.9474 → 11478.95; × 10% − 210 = 937.895
        {"201812", 31, "5000", 3, "16010.01", "0.5", "11450.01", "935", "16477.5105"},  // X 11010.01 at 20%: (11010.01 − 1410 / 2) / 0.9 = 11450.0111 → 11450.01; × 10% − 210 = 935.001
        {"201812", 31, "5000", 3, "64160", "0.5", "67369.7", "16419.4", "72369.6975"},  // X 59160 at 35%: (59160 − 7160 / 2) / 0.825 = 67369.697 → 67369.7; × 35% − 7160 = 16419.395
        {"201812", 31, "5000", 3, "64160.01", "0.5", "66554.85", "16134.2", "72227.1088"},  // X 59160.01 at 45%: (59160.01 − 15160 / 2) / 0.775 = 66554.8516 → 66554.85; × 35% − 7160 = 16134.1975
        {"201809", 30, "4800", 3, "6255", "0.5", "1477.16", "44.31", "6277.1574"},  // X 1455 at 3%: (1455 − 0 / 2) / 0.985 = 1477.1574 → 1477.16; × 3% − 0 = 44.3148
        {"201809", 30, "4800", 3, "6255.01", "0.5", "1476.33", "44.29", "6277.155"},  // X 1455.01 at 10%: (1455.01 − 105 / 2) / 0.95 = 1476.3263 → 1476.33; × 3% − 0 = 44.2899
        {"201809", 30, "4800", 3, "8955", "0.5", "4318.42", "326.84", "9118.421"},  // X 4155 at 10%: (4155 − 105 / 2) / 0.95 = 4318.4211 → 4318.42; × 10% − 105 = 326.842
        {"201809", 30, "4800", 3, "8955.01", "0.5", "4308.34", "325.83", "9117.927"},  // X 4155.01 at 20%: (4155.01 − 555 / 2) / 0.9 = 4308.3444 → 4308.34; × 10% − 105 = 325.834
        {"201809", 30, "4800", 3, "62305", "0.5", "66366.67", "17723.33", "71166.6673"},  // X 57505 at 35%: (57505 − 5505 / 2) / 0.825 = 66366.6667 → 66366.67; × 35% − 5505 = 17723.3345
        {"201809", 30, "4800", 3, "62305.01", "0.5", "65487.11", "17415.49", "71012.7543"},  // X 57505.01 at 45%: (57505.01 − 13505 / 2) / 0.775 = 65487.1097 → 65487.11; × 35% − 5505 = 17415.4885
        {"201008", 31, "4800", 3, "5275", "0.5", "487.18", "24.36", "5287.1795"},  // X 475 at 5%: (475 − 0 / 2) / 0.975 = 487.1795 → 487.18; × 5% − 0 = 24.359
        {"201008", 31, "4800", 3, "5275.01", "0.5", "486.85", "24.34", "5287.1813"},  // X 475.01 at 10%: (475.01 − 25 / 2) / 0.95 = 486.8526 → 486.85; × 5% − 0 = 24.3425
        {"201008", 31, "4800", 3, "6625", "0.5", "1907.89", "165.79", "6707.8945"},  // X 1825 at 10%: (1825 − 25 / 2) / 0.95 = 1907.8947 → 1907.89; × 10% − 25 = 165.789
        {"201008", 31, "4800", 3, "6625.01", "0.5", "1905.42", "165.54", "6707.781"},  // X 1825.01 at 15%: (1825.01 − 125 / 2) / 0.925 = 1905.4162 → 1905.42; × 10% − 25 = 165.542
        {"201008", 31, "4800", 3, "75175", "0.5", "81484.38", "22218.75", "86284.376"},  // X 70375 at 40%: (70375 − 10375 / 2) / 0.8 = 81484.375 → 81484.38; × 40% − 10375 = 22218.752
        {"201008", 31, "4800", 3, "75175.01", "0.5", "80887.11", "21979.84", "86164.932"},  // X 70375.01 at 45%: (70375.01 − 15375 / 2) / 0.775 = 80887.1097 → 80887.11; × 40% − 10375 = 21979.844
        // Mode 4, home-country tax 100: Y0 = pay − standard, X = Y0 − 100 in the
        // tax-exclusive ranges, G = (X − Q) / (1 − r), T = Cent(max(G, Y0)), tax
        // of T, SRE = standard + T.
        {"201812", 31, "5000", 4, "8010", "100", "3010", "91", "8010"},  // Y0 3010, X 2910: G (2910 − 0) / 0.97 = 3000; max → 3010; × 10% − 210 = 91
        {"201812", 31, "5000", 4, "8010.01", "100", "3010.01", "91", "8010.01"},  // Y0 3010.01, X 2910.01: G (2910.01 − 210) / 0.9 = 3000.0111; max → 3010.01; × 10% − 210 = 91.001
        {"201812", 31, "5000", 4, "16110", "100", "12000", "990", "17000"},  // Y0 11110, X 11010: G (11010 − 210) / 0.9 = 12000; max → 12000; × 10% − 210 = 990
        {"201812", 31, "5000", 4, "16110.01", "100", "12000.01", "990", "17000.01"},  // Y0 11110.01, X 11010.01: G (11010.01 − 1410) / 0.8 = 12000.0125; max → 12000.01; × 20% − 1410 = 990.002
        {"201812", 31, "5000", 4, "64260", "100", "80000", "20840", "85000"},  // Y0 59260, X 59160: G (59160 − 7160) / 0.65 = 80000; max → 80000; × 35% − 7160 = 20840
        {"201812", 31, "5000", 4, "64260.01", "100", "80000.02", "20840.01", "85000.02"},  // Y0 59260.01, X 59160.01: G (59160.01 − 15160) / 0.55 = 80000.0182; max → 80000.02; × 45% − 15160 = 20840.009
        {"201809", 30, "4800", 4, "6355", "100", "1555", "50.5", "6355"},  // Y0 1555, X 1455: G (1455 − 0) / 0.97 = 1500; max → 1555; × 10% − 105 = 50.5
        {"201809", 30, "4800", 4, "6355.01", "100", "1555.01", "50.5", "6355.01"},  // Y0 1555.01, X 1455.01: G (1455.01 − 105) / 0.9 = 1500.0111; max → 1555.01; × 10% − 105 = 50.501
        {"201809", 30, "4800", 4, "9055", "100", "4500", "345", "9300"},  // Y0 4255, X 4155: G (4155 − 105) / 0.9 = 4500; max → 4500; × 10% − 105 = 345
        {"201809", 30, "4800", 4, "9055.01", "100", "4500.01", "345", "9300.01"},  // Y0 4255.01, X 4155.01: G (4155.01 − 555) / 0.8 = 4500.0125; max → 4500.01; × 20% − 555 = 345.002
        {"201809", 30, "4800", 4, "62405", "100", "80000", "22495", "84800"},  // Y0 57605, X 57505: G (57505 − 5505) / 0.65 = 80000; max → 80000; × 35% − 5505 = 22495
        {"201809", 30, "4800", 4, "62405.01", "100", "80000.02", "22495.01", "84800.02"},  // Y0 57605.01, X 57505.01: G (57505.01 − 13505) / 0.55 = 80000.0182; max → 80000.02; × 45% − 13505 = 22495.009
        {"201008", 31, "4800", 4, "5375", "100", "575", "32.5", "5375"},  // Y0 575, X 475: G (475 − 0) / 0.95 = 500; max → 575; × 10% − 25 = 32.5
        {"201008", 31, "4800", 4, "5375.01", "100", "575.01", "32.5", "5375.01"},  // Y0 575.01, X 475.01: G (475.01 − 25) / 0.9 = 500.0111; max → 575.01; × 10% − 25 = 32.501
        {"201008", 31, "4800", 4, "6725", "100", "2000", "175", "6800"},  // Y0 1925, X 1825: G (1825 − 25) / 0.9 = 2000; max → 2000; × 10% − 25 = 175
        {"201008", 31, "4800", 4, "6725.01", "100", "2000.01", "175", "6800.01"},  // Y0 1925.01, X 1825.01: G (1825.01 − 125) / 0.85 = 2000.0118; max → 2000.01; × 15% − 125 = 175.0015
        {"201008", 31, "4800", 4, "75275", "100", "100000", "29625", "104800"},  // Y0 70475, X 70375: G (70375 − 10375) / 0.6 = 100000; max → 100000; × 40% − 10375 = 29625
        {"201008", 31, "4800", 4, "75275.01", "100", "100000.02", "29625.01", "104800.02"},  // Y0 70475.01, X 70375.01: G (70375.01 − 15375) / 0.55 = 100000.0182; max → 100000.02; × 45% − 15375 = 29625.009
    };
    for (const Case& c : cases) {
        TForeignWageFigures f = Row(c.mode, 0);
        f.SDYF = c.sdyf;
        f.JNTS = c.days;
        f.FYKCBZ = WageC(c.standard);
        f.JNSDJNZF = WageC(c.pay);
        if (c.mode == kSkfdfsDEFD) f.GZFDSE = WageC(c.employer);
        if (c.mode == kSkfdfsBLFD) f.GZFDBL = WageC(c.employer);
        if (c.mode == kSkfdfsFDCGYJZGSK) f.YGYNSE = WageC(c.employer);
        TWageCalcError err;
        const std::string at = std::string(c.sdyf) + " mode " + std::to_string(c.mode) + " pay " + c.pay;
        ASSERT_EQ(CalcForeignWage(f, ctx, err), 0) << at << ": " << err.text;
        EXPECT_EQ(f.YNSSDE, WageC(c.ynssde)) << at;
        EXPECT_EQ(f.YNSE, WageC(c.ynse)) << at;
        EXPECT_EQ(f.SRE, WageC(c.sre)) << at;
        EXPECT_EQ(f.SRE_JN + f.SRE_JW, f.SRE) << at;
    }
}

}  // namespace
}  // namespace tallyforge::test
