// Regular wage (0101) tax by burden mode against the shipped formula file:
// the bracket edges of each era (1994, 2011-09, 2018-10), the housing fund
// ceiling, the floors of the tax still due and a formula that does not answer.
#include <gtest/gtest.h>

#include "subapp/services/tallyforge/tests/wage_rates_fixture.h"

namespace tallyforge::test {
namespace {

struct WageModeCase {
    const char* sdyf;
    int32_t mode;
    const char* entered;  // SRE_CJ, or YNSE in mode 6
    const char* fykcbz;
    const char* gzfd;     // GZFDSE in mode 2, GZFDBL in mode 3
    const char* ynssde;
    int sl;
    int sskcs;
    const char* ynse;
    const char* sre;
};

// Every figure below is derived in its comment; T = taxable income, X = the
// taxable income without the tax (modes 1, 3, 5), D = FYKCBZ.
const WageModeCase kWageModeCases[] = {
    // --- mode 0: T = SRE_CJ - D, tax = Cent(T * r - Q) ---
    {"201809", 0, "10000", "3500", "0", "6500", 20, 555, "745", "10000"},   // 6500*20% - 555
    {"201810", 0, "10000", "5000", "0", "5000", 10, 210, "290", "10000"},   // 5000*10% - 210
    {"201812", 0, "10000", "5000", "0", "5000", 10, 210, "290", "10000"},   // the 2018-10 period serves later months
    {"200801", 0, "3600", "1600", "0", "2000", 10, 25, "175", "3600"},      // 1994: 2000*10% - 25, top of bracket 2
    {"200801", 0, "3600.2", "1600", "0", "2000.2", 15, 125, "175.03", "3600.2"},  // 2000.20*15% - 125 = 175.03
    {"201109", 0, "5000", "3500", "0", "1500", 3, 0, "45", "5000"},         // 2011: 1500*3%
    {"201109", 0, "5000.1", "3500", "0", "1500.1", 10, 105, "45.01", "5000.1"},  // 1500.10*10% - 105
    {"201810", 0, "8000", "5000", "0", "3000", 3, 0, "90", "8000"},         // 2018: 3000*3%
    {"201810", 0, "8000.1", "5000", "0", "3000.1", 10, 210, "90.01", "8000.1"},  // 3000.10*10% - 210
    {"201810", 0, "85000", "5000", "0", "80000", 35, 7160, "20840", "85000"},  // 80000*35% - 7160
    {"201810", 0, "85000.2", "5000", "0", "80000.2", 45, 15160, "20840.09", "85000.2"},  // 80000.20*45% - 15160
    {"201810", 0, "4000", "5000", "0", "0", 3, 0, "0", "4000"},             // income below D: T 0, first bracket
    // --- mode 1: bracket of X (kind 2), T = (X - Q) / (1 - r), tax = Cent(T*r - Q), SRE = SRE_CJ + tax ---
    {"201810", 1, "7910", "5000", "0", "3000", 3, 0, "90", "8000"},         // X 2910 = 3000 - 90: 2910 / 0.97
    {"201810", 1, "7910.01", "5000", "0", "3000.01", 10, 210, "90", "8000.01"},  // X 2910.01: 2700.01/0.9 = 3000.0111; 300.0011 - 210
    {"201809", 1, "6410", "3500", "0", "3116.67", 10, 105, "206.67", "6616.67"},  // 2011 ranges: X 2910 in (1455, 4155]: 2805/0.9
    {"201109", 1, "4955", "3500", "0", "1500", 3, 0, "45", "5000"},         // X 1455 = 1500 - 45: 1455 / 0.97
    {"201109", 1, "4955.01", "3500", "0", "1500.01", 10, 105, "45", "5000.01"},  // X 1455.01: 1350.01/0.9 = 1500.0111; 150.0011 - 105
    {"201108", 1, "1275", "800", "0", "500", 5, 0, "25", "1300"},           // nine brackets: X 475 = 500 - 25: 475 / 0.95
    {"201108", 1, "1275.01", "800", "0", "500.01", 10, 25, "25", "1300.01"},  // X 475.01: 450.01/0.9 = 500.0111; 50.0011 - 25
    {"200801", 1, "71175", "800", "0", "100000", 40, 10375, "29625", "100800"},  // X 70375: 60000/0.6; 40000 - 10375
    {"200801", 1, "71175.01", "800", "0", "100000.02", 45, 15375, "29625.01", "100800.02"},  // 55000.01/0.55 = 100000.0182; 45000.0082 - 15375
    // --- mode 2: T = SRE_CJ + GZFDSE - D, tax as mode 0, SRE = T + D ---
    {"201810", 2, "7000", "5000", "1000", "3000", 3, 0, "90", "8000"},
    {"201810", 2, "7000.1", "5000", "1000", "3000.1", 10, 210, "90.01", "8000.1"},
    {"201109", 2, "4000", "3500", "1000", "1500", 3, 0, "45", "5000"},
    {"201109", 2, "4000.1", "3500", "1000", "1500.1", 10, 105, "45.01", "5000.1"},
    {"200801", 2, "1000", "800", "300", "500", 5, 0, "25", "1300"},
    {"200801", 2, "1000.1", "800", "300", "500.1", 10, 25, "25.01", "1300.1"},  // 50.01 - 25
    {"201810", 2, "1000", "5000", "1000", "0", 3, 0, "0", "5000"},          // below D: T 0, SRE = D
    // --- mode 3, share b = 0.5: bracket of X, T = (X - b*Q) / (1 - b*r), then the formula of T ---
    {"201810", 3, "7955", "5000", "0.5", "3000", 3, 0, "90", "8000"},       // X 2955 in (2910, 11010]: (2955-105)/0.95
    {"201810", 3, "7960", "5000", "0.5", "3005.26", 10, 210, "90.53", "8005.2632"},  // (2960-105)/0.95 = 3005.2632; 300.5263 - 210
    {"201109", 3, "4977.5", "3500", "0.5", "1500", 3, 0, "45", "5000"},     // X 1477.5 in (1455, 4155]: (1477.5-52.5)/0.95
    {"200801", 3, "1287.5", "800", "0.5", "500", 5, 0, "25", "1300"},       // X 487.5 in (475, 1825]: (487.5-12.5)/0.95
    // --- mode 5: net pay; X = net - D, as mode 1; SRE = net + tax ---
    {"201810", 5, "7910", "5000", "0", "3000", 3, 0, "90", "8000"},
    {"201810", 5, "7910.01", "5000", "0", "3000.01", 10, 210, "90", "8000.01"},
    {"201109", 5, "4955", "3500", "0", "1500", 3, 0, "45", "5000"},
    {"200801", 5, "1275", "800", "0", "500", 5, 0, "25", "1300"},
    {"201810", 5, "3000", "5000", "0", "0", 3, 0, "0", "3000"},             // X below 0: looked up as 1, T 0
    // --- mode 6: the tax; bracket of the tax (kind 1), T = Cent((Q + tax) / r), SRE = T + D ---
    {"201810", 6, "90", "5000", "0", "3000", 3, 0, "90", "8000"},
    {"201810", 6, "90.01", "5000", "0", "3000.1", 10, 210, "90.01", "8000.1"},  // (210 + 90.01) / 10%
    {"201109", 6, "45", "3500", "0", "1500", 3, 0, "45", "5000"},
    {"201109", 6, "45.01", "3500", "0", "1500.1", 10, 105, "45.01", "5000.1"},
    {"200801", 6, "25", "800", "0", "500", 5, 0, "25", "1300"},
    {"200801", 6, "25.01", "800", "0", "500.1", 10, 25, "25.01", "1300.1"},  // (25 + 25.01) / 10%
    {"201810", 6, "-5", "5000", "0", "0", 3, 0, "0", "5000"},               // a negative tax becomes 0
};

class WageModeTest : public WageRatesTest, public ::testing::WithParamInterface<WageModeCase> {};

TEST_P(WageModeTest, ComputesTheBracketEdgesOfEachEra) {
    const WageModeCase& c = GetParam();
    TWageFigures f;
    f.SDYF = c.sdyf;
    f.SKFDFS = c.mode;
    (c.mode == kSkfdfsYNSE ? f.YNSE : f.SRE_CJ) = WageC(c.entered);
    f.FYKCBZ = WageC(c.fykcbz);
    (c.mode == kSkfdfsBLFD ? f.GZFDBL : f.GZFDSE) = WageC(c.gzfd);
    TWageCalcError err;
    ASSERT_EQ(CalcRegularWage(f, ctx, err), 0) << err.text;
    EXPECT_EQ(f.YNSSDE, WageC(c.ynssde));
    EXPECT_EQ(f.SL, winsys::Currency::FromInt(c.sl));
    EXPECT_EQ(f.SSKCS, winsys::Currency::FromInt(c.sskcs));
    EXPECT_EQ(f.YNSE, WageC(c.ynse));
    EXPECT_EQ(f.SRE, WageC(c.sre));
    EXPECT_EQ(f.YINGKJSE, f.YNSE);
    EXPECT_EQ(f.SJYNSE, f.YNSE);
}

INSTANTIATE_TEST_SUITE_P(Eras, WageModeTest, ::testing::ValuesIn(kWageModeCases),
                         [](const ::testing::TestParamInfo<WageModeCase>& i) {
                             return "Mode" + std::to_string(i.param.mode) + "_" + i.param.sdyf + "_" +
                                    std::to_string(i.index);
                         });

// The housing fund above the deductible ceiling is taxable income: the
// deductions count only the deductible part (not the full fund).
TEST_F(WageRatesTest, HousingFundAboveTheCeilingIsNotDeducted) {
    TWageFigures f;
    f.SDYF = "201810";
    f.SRE_CJ = WageC("10000");
    f.FYKCBZ = WageC("5000");
    f.ZFGJJ = WageC("3000");
    ctx.checkZfgjjSx = true;
    ctx.zfgjjCeiling = WageC("2000.004");  // rounded to whole cents
    TWageCalcError err;
    ASSERT_EQ(CalcRegularWage(f, ctx, err), 0);
    EXPECT_EQ(f.ZYKCZFGJJ, WageC("2000"));
    EXPECT_EQ(f.SQKCXMHJ, WageC("2000"));
    EXPECT_EQ(f.YNSSDE, WageC("3000"));  // 10000 - 5000 - 2000
    EXPECT_EQ(f.YNSE, WageC("90"));
    EXPECT_EQ(f.SRE_SF, WageC("6910"));  // the whole fund leaves the pay: 10000 - 3000 - 90

    ctx.cxgjjYxkc = true;  // an excess may be deducted
    ASSERT_EQ(CalcRegularWage(f, ctx, err), 0);
    EXPECT_EQ(f.ZYKCZFGJJ, WageC("3000"));
    EXPECT_EQ(f.YNSSDE, WageC("2000"));
}

// Other deductions and insurance: QT is their sum, and a net pay with
// insurance grosses up to the same wage as mode 0.
TEST_F(WageRatesTest, OtherDeductionsAndInsuranceEnterTheTaxableIncome) {
    TWageFigures f;
    f.SDYF = "201810";
    f.SRE_CJ = WageC("9000");
    f.FYKCBZ = WageC("5000");
    f.YLBX = WageC("800");
    f.QTSYJKBX = WageC("100");
    f.QTTXF = WageC("50");
    f.QTQTFY = WageC("25");
    f.QTNJ = WageC("20");
    f.QTSYYLBX = WageC("5");
    f.MSSD = WageC("1000");
    TWageCalcError err;
    ASSERT_EQ(CalcRegularWage(f, ctx, err), 0);
    EXPECT_EQ(f.QT, WageC("200"));
    EXPECT_EQ(f.MSXMHJ, WageC("7000"));    // 1000 + 800 + 200 + 5000
    EXPECT_EQ(f.KCJJCXMHJ, WageC("6000"));  // without the tax-free income
    EXPECT_EQ(f.YNSSDE, WageC("2000"));
    EXPECT_EQ(f.YNSE, WageC("60"));
    EXPECT_EQ(f.SRE_SF, WageC("8140"));    // 9000 - 800 - 60

    // Mode 5 with the net pay of the same person: 9000 - 800 - 60 = 8140.
    TWageFigures n = f;
    n.SKFDFS = kSkfdfsSFSR;
    n.SRE_CJ = WageC("8140");
    ASSERT_EQ(CalcRegularWage(n, ctx, err), 0);
    EXPECT_EQ(n.YNSE, WageC("60"));
    EXPECT_EQ(n.SRE, WageC("9000"));
}

// Only mode 0 floors the tax less its reduction at 0 before it subtracts
// the tax already paid.
TEST_F(WageRatesTest, TaxStillDueFloorsOnlyInModeZero) {
    TWageFigures f;
    f.SDYF = "201810";
    f.SRE_CJ = WageC("8000");
    f.FYKCBZ = WageC("5000");
    f.JMSE = WageC("100");
    f.YSBSE = WageC("10");
    TWageCalcError err;
    ASSERT_EQ(CalcRegularWage(f, ctx, err), 0);
    EXPECT_EQ(f.YNSE, WageC("90"));
    EXPECT_EQ(f.SJYNSE, WageC("-10"));  // max(0, 90 - 100) - 10
    f.SKFDFS = kSkfdfsBHS;
    f.SRE_CJ = WageC("7910");
    ASSERT_EQ(CalcRegularWage(f, ctx, err), 0);
    EXPECT_EQ(f.SJYNSE, WageC("-20"));  // 90 - 100 - 10
}

// A formula that does not answer fails the row with the reason instead of
// reporting a tax of 0 as computed.
TEST_F(WageRatesTest, FormulaThatDoesNotAnswerFailsTheRow) {
    for (int32_t mode : {kSkfdfsHS, kSkfdfsDEFD, kSkfdfsBLFD}) {
        TWageFigures f;
        f.SDYF = "199001";  // before any period of the formula file
        f.SKFDFS = mode;
        f.SRE_CJ = WageC("8000");
        f.YNSE = WageC("123");
        TWageCalcError err;
        EXPECT_EQ(CalcRegularWage(f, ctx, err), -1) << mode;
        EXPECT_NE(err.text.find("计税公式查询失败"), std::string::npos) << err.text;
        EXPECT_NE(err.text.find("199001"), std::string::npos);
        EXPECT_EQ(f.YNSE, winsys::Currency());
    }
}

// Mode 4 is not a regular-wage computation: the row stays as it was.
TEST_F(WageRatesTest, ModeFourLeavesARegularWageUntouched) {
    TWageFigures f;
    f.SDYF = "201810";
    f.SKFDFS = kSkfdfsFDCGYJZGSK;
    f.SRE_CJ = WageC("8000");
    f.QTTXF = WageC("50");
    TWageCalcError err;
    EXPECT_EQ(CalcRegularWage(f, ctx, err), 0);
    EXPECT_EQ(f.QT, winsys::Currency());
    EXPECT_EQ(f.YNSE, winsys::Currency());
}

TEST(WageDaysOfMonth, CountsTheCalendarMonth) {
    EXPECT_EQ(WageDaysOfMonth("201811"), 30);
    EXPECT_EQ(WageDaysOfMonth("201812"), 31);
    EXPECT_EQ(WageDaysOfMonth("202002"), 29);
    EXPECT_EQ(WageDaysOfMonth("190002"), 28);
    EXPECT_EQ(WageDaysOfMonth("201813"), 0);
    EXPECT_EQ(WageDaysOfMonth("2018"), 0);
}

}  // namespace
}  // namespace tallyforge::test
