// The annuity rows: the employer's contribution (0110) by period and era at
// the bracket edges, with the month's wage figures; annuity receipts (0112,
// 0113) spread over their months; a failed formula lookup; the other burden
// modes; the checks of both.
#include <gtest/gtest.h>

#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/tallyforge/annuity_item.h"
#include "subapp/services/tallyforge/tax_item.h"
#include "subapp/services/tallyforge/tax_items.h"
#include "subapp/services/tallyforge/tests/stock_annuity_fixture.h"

namespace stockanntest {
namespace {

using tallyforge::TTaxItemQYNJ;
using tallyforge::TTaxItemQYNJLQ;
using tallyforge::TTaxItemZYNJLQ;
using winsys::Currency;

// Turns ISO date text into the double that QSRQ and ZZRQ hold, so the case tables can keep their
// periods as readable strings.
double Day(const char* text) { return svcbase::StrToDateEx(text); }

// The helpers fill only the entered figures of a row. Each test adds what its case needs, calls
// CalcTax, and then reads the computed figures straight from the row's public fields.
class AnnuityItemTest : public StockAnnuityTest {
protected:
    // Two dates steer a contribution independently. The income month (SDYF) picks the monthly rate
    // table, while the period (QSRQ to ZZRQ) picks the method: a period from 2010 on is taxed by
    // the monthly table, an earlier one by the year's average. Wage figures, average and credits
    // are left for the test to set.
    svc::Ref<TTaxItemQYNJ> Contribution(const char* month, const char* from, const char* to, const char* sre) {
        svc::Ref<TTaxItemQYNJ> item(new TTaxItemQYNJ());
        item->SDXM = "0110";
        item->SDYF = month;
        item->QSRQ = Day(from);
        item->ZZRQ = Day(to);
        item->SRE_CJ = Money(sre);
        return item;
    }
    // The total and the already taxed contributions give the untaxed share, 1 − taxed / all, which
    // is applied to the receipt; months is the number of months the result is spread over. With
    // once set, the taxed amount is subtracted from the receipt instead.
    svc::Ref<TTaxItemQYNJLQ> Receipt(const char* month, const char* sre, const char* all, const char* taxed,
                                     int months, bool once = false) {
        svc::Ref<TTaxItemQYNJLQ> item(new TTaxItemQYNJLQ());
        item->SDXM = "0112";
        item->SDYF = month;
        item->SRE_CJ = Money(sre);
        item->QBJFE = Money(all);
        item->YWSJFE = Money(taxed);
        item->FTYFS = months;
        item->SFYCXLQ = once;
        return item;
    }
};

// The period stays at 2012 in each case, so the method never changes and only the income month
// moves the row from one rate table to another.
TEST_F(AnnuityItemTest, ContributionFromTwentyTenAtBracketEdges) {
    // Period 2012; the tax follows the regular-wage table of the income month.
    struct Case {
        const char* month;
        const char* sre;
        const char* dygz;
        const char* dygzjcfy;
        // The part of the deductions the wage did not use, never below zero: 2,000 − 1,500 = 500,
        // but 0 once the wage is 2,500.
        const char* msxmhj;
        const char* ynssde;
        const char* sl;
        const char* ynse;
    };
    // An amount equal to a bracket's top still belongs to the lower bracket. At these edges both
    // brackets give the same tax after rounding (3,000 × 3 % = 90.00 and 3,000.01 × 10 % − 210 =
    // 90.00), so the expected rate is what proves which bracket was taken; the tax alone would not
    // show a shifted edge.
    const Case cases[] = {
        // Deductions the wage leaves unused (2,000 − 1,500 = 500) come off first.
        {"201812", "1000", "1500", "2000", "500", "500", "3", "15"},
        // The wage uses its deductions up: the whole contribution, 1,000 × 3 %.
        {"201812", "1000", "2500", "2000", "0", "1000", "3", "30"},
        // 300 + 1,000 ≤ 2,000: nothing taxable; 0 falls in the first bracket.
        {"201812", "300", "1000", "2000", "1000", "0", "3", "0"},
        // 2018-10 table: 3,000 at 3 %; 3,000.01 at 10 % − 210 = 90.001 → 90.00.
        {"201812", "3000", "6000", "5000", "0", "3000", "3", "90"},
        {"201812", "3000.01", "6000", "5000", "0", "3000.01", "10", "90"},
        {"201812", "12000.01", "6000", "5000", "0", "12000.01", "20", "990"},
        // 2011-09 table: 1,500 at 3 %; 1,500.01 at 10 % − 105 = 45.001 → 45.00.
        {"201501", "1500", "6000", "3500", "0", "1500", "3", "45"},
        {"201501", "1500.01", "6000", "3500", "0", "1500.01", "10", "45"},
        {"201501", "80000.01", "6000", "3500", "0", "80000.01", "45", "22495"},
        // 1994 table (income month 2010-12): 500 at 5 %; 500.01 at 10 % − 25 → 25.00.
        {"201012", "500", "6000", "2000", "0", "500", "5", "25"},
        {"201012", "500.01", "6000", "2000", "0", "500.01", "10", "25"},
        {"201012", "100000.01", "6000", "2000", "0", "100000.01", "45", "29625"},
        // The months where one era ends and the next begins: 2018-10 takes the
        // new table (3,000.01 at 10 % − 210), 2018-09 still the 2011 one
        // (3,000 at 10 % − 105 = 195); 2011-09 the 2011 table (1,500.01 at 10 %
        // − 105 = 45.001), 2011-08 still the 1994 one (1,500 at 10 % − 25 = 125).
        {"201810", "3000.01", "6000", "5000", "0", "3000.01", "10", "90"},
        {"201809", "3000", "6000", "3500", "0", "3000", "10", "195"},
        {"201109", "1500.01", "6000", "3500", "0", "1500.01", "10", "45"},
        {"201108", "1500", "6000", "2000", "0", "1500", "10", "125"},
    };
    for (const auto& c : cases) {
        auto item = Contribution(c.month, "2012-01-01", "2012-12-31", c.sre);
        // The wage figures are set by hand here; UpdateBasicData is the method that fills them
        // from a list of wage rows.
        item->DYGZ = Money(c.dygz);
        item->DYGZJCFY = Money(c.dygzjcfy);
        // A failed calculation leaves nothing worth comparing, so ASSERT ends the whole test here,
        // and the message names the case and the row's own error text.
        ASSERT_EQ(item->CalcTax(""), 0) << c.month << " " << c.sre << ": " << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->MSXMHJ, Money(c.msxmhj)) << c.month << " " << c.sre;
        EXPECT_EQ(item->YNSSDE, Money(c.ynssde)) << c.month << " " << c.sre;
        // Rates are held as percentages in a Currency, so 3 means 3 %, not 0.03.
        EXPECT_EQ(item->SL, Money(c.sl)) << c.month << " " << c.sre;
        EXPECT_EQ(item->YNSE, Money(c.ynse)) << c.month << " " << c.sre;
    }
}

// The average only selects the rate and is not itself taxed. The rate is then applied once to the
// full 10,000 and the quick deduction is taken once, with no division into months.
TEST_F(AnnuityItemTest, ContributionBeforeTwentyTenUsesTheYearsAverage) {
    // The whole contribution at the rate the year's average monthly taxable
    // amount earns in the 1994 table, with that table's quick deduction.
    struct Case {
        const char* average;
        const char* userRate;   // nullptr: taken from the average
        const char* sl;
        const char* sskcs;
        const char* ynse;
    };
    // One cent more on the average lifts the tax from 500 to 975. The jump is expected: the quick
    // deduction smooths an edge only when the amount taxed is also the amount that chose the
    // bracket, and here 10,000 is taxed while 500.01 chooses.
    const Case cases[] = {
        {"500", nullptr, "5", "0", "500"},                  // 10,000 × 5 %
        {"500.01", nullptr, "10", "25", "975"},             // 10,000 × 10 % − 25
        {"100000", nullptr, "40", "10375", "0"},            // 4,000 − 10,375 < 0 → 0
        {"100000.01", nullptr, "45", "15375", "0"},
        {"-5", nullptr, "5", "0", "500"},                   // a negative average counts as 0
        {"0", "20", "20", "375", "1625"},                   // the clerk's 20 %: 2,000 − 375
        {"0", "3", "3", "0", "300"},                        // a rate outside the table: no quick deduction
    };
    for (const auto& c : cases) {
        auto item = Contribution("201012", "2009-01-01", "2009-12-31", "10000");
        item->DNPJYNSSDE = Money(c.average);
        // The rate is entered together with a COL_USERCHANGE tag naming SL. An average of 0 would
        // lead to 5 %, so the expected 20 and 3 show that the entered rate was kept.
        if (c.userRate) {
            item->SL = Money(c.userRate);
            item->SetTagParam("COL_USERCHANGE", "SL");
        }
        ASSERT_EQ(item->CalcTax(""), 0) << c.average << ": " << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->SL, Money(c.sl)) << c.average;
        // The quick deduction follows the rate finally used, entered or derived, which is why the
        // entered 3 %, absent from the 1994 table, must come out with 0.
        EXPECT_EQ(item->SSKCS, Money(c.sskcs)) << c.average;
        EXPECT_EQ(item->YNSE, Money(c.ynse)) << c.average;
    }
}

// The floor at zero covers only the step that takes off JMSE. What has already been paid is
// subtracted afterwards without a floor, so an overpayment stays visible as a negative amount.
TEST_F(AnnuityItemTest, ContributionWithheldTaxMayTurnNegative) {
    // YNSE 30, JMSE 5, YSBSE 20, YJSE 10: SJYNSE = max(0, 30 − 5) − 20 − 10 = −5.
    auto item = Contribution("201812", "2012-01-01", "2012-12-31", "1000");
    // The wage is above its deductions, so nothing comes off the contribution and 1,000 × 3 %
    // gives the 30 the figures start from.
    item->DYGZ = Money("6000");
    item->DYGZJCFY = Money("5000");
    item->JMSE = Money("5");
    item->YSBSE = Money("20");
    item->YJSE = Money("10");
    ASSERT_EQ(item->CalcTax(""), 0);
    EXPECT_EQ(item->YINGKJSE, Money("25"));
    EXPECT_EQ(item->SJYNSE, Money("-5"));
}

// A lookup without an answer must surface as -1 with an error text; a row that went on with a
// default rate would look like a computed one.
TEST_F(AnnuityItemTest, FailedFormulaLookupFailsTheRow) {
    // No formula is in force before 1994.
    auto contribution = Contribution("199312", "2012-01-01", "2012-12-31", "1000");
    EXPECT_EQ(contribution->CalcTax(""), -1);
    EXPECT_FALSE(contribution->GetLastError()->GetErrorMsg().empty());
    // The income month 201012 has a table, as the early-period cases show. What fails here is the
    // period: for years before 2010 the lookup depends on the year of the contribution as well.
    auto early = Contribution("201012", "1993-01-01", "1993-12-31", "1000");
    EXPECT_EQ(early->CalcTax(""), -1);
    auto receipt = Receipt("199312", "12000", "100000", "25000", 1);
    EXPECT_EQ(receipt->CalcTax(""), -1);
    EXPECT_FALSE(receipt->GetLastError()->GetErrorMsg().empty());
}

// These modes return 0 without computing, so a caller cannot tell from the result alone that the
// tax was left as it stood.
TEST_F(AnnuityItemTest, OtherBurdenModesComputeNothing) {
    for (int mode : {1, 2, 3, 4, 5, 6}) {
        auto a = Contribution("201812", "2012-01-01", "2012-12-31", "1000");
        auto b = Receipt("201812", "12000", "100000", "25000", 1);
        a->SKFDFS = b->SKFDFS = mode;
        // The marker differs from what a calculation would give (30 for the contribution, 690 for
        // the receipt), so finding it unchanged proves that YNSE was not written.
        a->YNSE = b->YNSE = Money("1.23");
        EXPECT_EQ(a->CalcTax(""), 0) << mode;
        EXPECT_EQ(b->CalcTax(""), 0) << mode;
        EXPECT_EQ(a->YNSE, Money("1.23")) << mode;
        EXPECT_EQ(b->YNSE, Money("1.23")) << mode;
    }
}

// Each refused period breaks a single rule, so the field and text reported can come from that rule
// alone. January 2014, for example, is a proper full month and fails only because of its year.
TEST_F(AnnuityItemTest, ContributionChecks) {
    struct Case {
        const char* from;
        const char* to;
        int result;
        const char* prop;
        // A null text means the message is not compared.
        const char* text;
    };
    const Case cases[] = {
        {"2012-03-01", "2012-05-31", 0, "", nullptr},
        {"2009-01-01", "2009-12-31", 0, "", nullptr},
        {"2014-01-01", "2014-01-31", -1, "ZZRQ", "本报表仅适用于“补报2013年及以前年度月份的企业年金（企业缴纳部分）”的情形。"},
        {"2012-03-02", "2012-05-31", -1, "QSRQ", "起始日期不为月初第一天，请检查！"},
        {"2012-03-01", "2012-05-30", -1, "ZZRQ", "终止日期日期不为月末最后一天，请检查！"},
        {"2011-12-01", "2012-01-31", -1, "ZZRQ", "项目[所得起始、终止日期]只能在一个年度以内，请检查！"},
        {"2009-03-01", "2009-12-31", -1, "QSRQ", "所得终止日期在2010年以前时，所得起始日期必须为当年1月1号，请检查！"},
        {"2009-01-01", "2009-11-30", -1, "ZZRQ", "所得终止日期在2010年以前时，所得终止日期必须为当年12月31号，请检查！"},
    };
    for (const auto& c : cases) {
        auto item = Contribution("201812", c.from, c.to, "1000");
        // The 2009 periods take their rate from this average; it is set for the others too, so
        // that the cases differ in nothing but their dates.
        item->DNPJYNSSDE = Money("1000");
        ASSERT_EQ(item->CalcTax(""), 0) << c.from;
        std::string prop;
        EXPECT_EQ(item->Verify(prop, ""), c.result) << c.from << " " << item->GetLastError()->GetErrorMsg();
        // Verify reports the offending field through prop, and a row that passes must leave it
        // empty.
        EXPECT_EQ(prop, c.prop) << c.from;
        if (c.text) EXPECT_EQ(item->GetLastError()->GetErrorMsg(), c.text) << c.from;
    }
}

// The taxable amount is divided by the months, the monthly part is taxed, and that tax is
// multiplied back. YNSSDE keeps the undivided amount: with three months it is still 9,000, while
// the rate drops from 10 to 3 because the bracket is chosen by 3,000.
TEST_F(AnnuityItemTest, ReceiptSpreadOverMonths) {
    struct Case {
        const char* name;
        const char* month;
        const char* sre;
        const char* all;
        const char* taxed;
        int months;
        bool once;
        const char* ynssde;
        const char* sl;
        const char* ynse;
    };
    // A total of 1 with nothing taxed makes the untaxed share exactly 1, so the edge cases can put
    // the bracket amount straight into the receipt. Zero months must not end in a division by
    // zero: CalcTax still succeeds, and refusing the row is left to Verify.
    const Case cases[] = {
        // 12,000 × (1 − 25,000 / 100,000) = 9,000: 10 % − 210 = 690.
        {"ratio", "201812", "12000", "100000", "25000", 1, false, "9000", "10", "690"},
        // 9,000 / 3 = 3,000 at 3 %: 3 × 90.
        {"three months", "201812", "12000", "100000", "25000", 3, false, "9000", "3", "270"},
        // The balance at once: 50,000 − 10,000 whatever the contributions: 40,000 × 30 % − 4,410.
        {"once", "201812", "50000", "60000", "10000", 1, true, "40000", "30", "7590"},
        // Everything taxed already: nothing taxable.
        {"all taxed", "201812", "12000", "100000", "100000", 1, false, "0", "3", "0"},
        // No months: the monthly amount is 0 and so is the tax.
        {"no months", "201812", "12000", "100000", "25000", 0, false, "9000", "3", "0"},
        // 2018-10 edge: 3,000.01 at 10 % − 210 = 90.001 → 90.00.
        {"2018 edge", "201812", "3000.01", "1", "0", 1, false, "3000.01", "10", "90"},
        // 2011-09 table: 9,000 at 20 % − 555; 9,000.01 at 25 % − 1,005 = 1,245.0025 → 1,245.00.
        {"2011 era", "201501", "12000", "100000", "25000", 1, false, "9000", "20", "1245"},
        {"2011 edge", "201501", "9000.01", "1", "0", 1, false, "9000.01", "25", "1245"},
        // 1994 table: 9,000 at 20 % − 375.
        {"1994 era", "201012", "12000", "100000", "25000", 1, false, "9000", "20", "1425"},
        {"1994 edge", "201012", "500.01", "1", "0", 1, false, "500.01", "10", "25"},
        // Rounding of the taxable amount: 1,000 × (1 − 1 / 3) = 666.666… → 666.67.
        {"thirds", "201812", "1000", "3", "1", 1, false, "666.67", "3", "20"},
    };
    for (const auto& c : cases) {
        auto item = Receipt(c.month, c.sre, c.all, c.taxed, c.months, c.once);
        ASSERT_EQ(item->CalcTax(""), 0) << c.name << ": " << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->YNSSDE, Money(c.ynssde)) << c.name;
        EXPECT_EQ(item->SL, Money(c.sl)) << c.name;
        EXPECT_EQ(item->YNSE, Money(c.ynse)) << c.name;
        // Checked against the row's own figures, so the net amount has to agree with the tax
        // withheld whatever the case.
        EXPECT_EQ(item->SRE_SF, item->SRE - item->SJYNSE) << c.name;
    }
    // The occupational annuity computes exactly as the enterprise one.
    svc::Ref<TTaxItemZYNJLQ> z(new TTaxItemZYNJLQ());
    z->SDXM = "0113";
    z->SDYF = "201812";
    z->SRE_CJ = Money("12000");
    z->QBJFE = Money("100000");
    z->YWSJFE = Money("25000");
    z->FTYFS = 3;
    ASSERT_EQ(z->CalcTax(""), 0);
    EXPECT_EQ(z->YNSE, Money("270"));
    // An occupational row must also answer to the enterprise receipt's interface, so code that
    // asks for that interface can handle both kinds alike.
    EXPECT_TRUE(svc::QueryIntf<svc::ITaxItemQYNJLQ>(static_cast<svc::ITaxItem*>(z.get())));
}

// Both kinds of receipt (0112 enterprise, 0113 occupational) at the first
// bracket edge of each era and in the months where one era gives way to the
// next. All contributions still untaxed and one month: the taxable amount is
// the receipt itself.
TEST_F(AnnuityItemTest, ReceiptsOfBothKindsAtTheEdgesOfEachEra) {
    struct Case {
        const char* month;
        const char* sre;
        const char* sl;
        const char* ynse;
    };
    const Case cases[] = {
        {"201812", "3000", "3", "90"},       // 2018-10 table: 3,000 × 3 %
        {"201812", "3000.01", "10", "90"},   // 3,000.01 × 10 % − 210 = 90.001
        {"201810", "3000.01", "10", "90"},   // the era's first month
        {"201809", "3000", "10", "195"},     // the 2011 table's last month: 3,000 × 10 % − 105
        {"201501", "1500", "3", "45"},       // 2011-09 table: 1,500 × 3 %
        {"201501", "1500.01", "10", "45"},   // 1,500.01 × 10 % − 105 = 45.001
        {"201109", "1500.01", "10", "45"},   // the era's first month
        {"201108", "1500", "10", "125"},     // the 1994 table's last month: 1,500 × 10 % − 25
        {"201012", "500", "5", "25"},        // 1994 table: 500 × 5 %
        {"201012", "500.01", "10", "25"},    // 500.01 × 10 % − 25 = 25.001
        {"199401", "500.01", "10", "25"},    // the table's first month
    };
    for (const char* code : {"0112", "0113"}) {
        for (const auto& c : cases) {
            // The code is wrapped in a std::string because comparing two const char pointers would
            // compare addresses. The occupational class derives from the enterprise one, so one
            // reference type holds both and CalcTax is called the same way.
            svc::Ref<TTaxItemQYNJLQ> item(std::string(code) == "0113" ? new TTaxItemZYNJLQ() : new TTaxItemQYNJLQ());
            item->SDXM = code;
            item->SDYF = c.month;
            item->SRE_CJ = Money(c.sre);
            // Total and taxed contributions matter only as a ratio: 1 − 0 / 1 = 1 leaves the
            // receipt whole, even though 3,000.01 is far more than the total of 1.
            item->QBJFE = Money("1");
            item->YWSJFE = Money("0");
            item->FTYFS = 1;
            const std::string at = std::string(code) + " " + c.month + " " + c.sre;
            ASSERT_EQ(item->CalcTax(""), 0) << at << ": " << item->GetLastError()->GetErrorMsg();
            EXPECT_EQ(item->YNSSDE, Money(c.sre)) << at;
            EXPECT_EQ(item->SL, Money(c.sl)) << at;
            EXPECT_EQ(item->YNSE, Money(c.ynse)) << at;
        }
    }
}

// Each case starts from a valid row and changes only what its rule needs, so a refusal can be
// traced to that change.
TEST_F(AnnuityItemTest, ReceiptChecks) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; one that
        // captured a variable would not convert to it.
        void (*tweak)(TTaxItemQYNJLQ&);
        int result;
        const char* prop;
        const char* text;
    };
    // With the balance taken at once, 6 months is an error (-1) while 12 only warns (1). Callers
    // must therefore tell the two nonzero results apart.
    const Case cases[] = {
        {"passes", [](TTaxItemQYNJLQ&) {}, 0, "", nullptr},
        {"no contributions", [](TTaxItemQYNJLQ& i) { i.QBJFE = {}; }, -1, "QBJFE", "全部缴费额不能小于等于0，请检查！"},
        {"negative taxed", [](TTaxItemQYNJLQ& i) { i.YWSJFE = Money("-1"); }, -1, "YWSJFE",
         "项目[已完税缴费额]不能小于零！"},
        {"taxed above all", [](TTaxItemQYNJLQ& i) { i.YWSJFE = Money("100000.01"); }, -1, "YWSJFE",
         "已完税缴费额不能大于全部缴费额，请检查！"},
        {"months 13", [](TTaxItemQYNJLQ& i) { i.FTYFS = 13; }, -1, "FTYFS", "分摊月份数只能填1至12的数字。"},
        {"months 0", [](TTaxItemQYNJLQ& i) { i.FTYFS = 0; }, -1, "FTYFS", "分摊月份数只能填1至12的数字。"},
        {"once over 6", [](TTaxItemQYNJLQ& i) { i.SFYCXLQ = true, i.FTYFS = 6; }, -1, "FTYFS", nullptr},
        {"once over 12 warns", [](TTaxItemQYNJLQ& i) { i.SFYCXLQ = true, i.FTYFS = 12; }, 1, "FTYFS", nullptr},
    };
    for (const auto& c : cases) {
        auto item = Receipt("201812", "12000", "100000", "25000", 1);
        c.tweak(*item);
        // The calculation accepts even a zero total or zero months, so it is Verify that keeps
        // such rows out.
        ASSERT_EQ(item->CalcTax(""), 0) << c.name;
        std::string prop;
        EXPECT_EQ(item->Verify(prop, ""), c.result) << c.name << ": " << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(prop, c.prop) << c.name;
        if (c.text) EXPECT_EQ(item->GetLastError()->GetErrorMsg(), c.text) << c.name;
    }
}

TEST_F(AnnuityItemTest, QuickDeductionOfTheNineBracketTable) {
    // Each deduction evens out the step between brackets: 500 × (10 % − 5 %) = 25. The match on
    // the rate is exact, so 20.5 gives 0 and not the deduction of the nearest bracket.
    const std::pair<const char*, const char*> rows[] = {{"5", "0"},        {"10", "25"},     {"15", "125"},
                                                        {"20", "375"},     {"25", "1375"},   {"30", "3375"},
                                                        {"35", "6375"},    {"40", "10375"},  {"45", "15375"},
                                                        {"3", "0"},        {"20.5", "0"}};
    for (auto [rate, qd] : rows) EXPECT_EQ(TTaxItemQYNJ::GetSSKCSBySL(Money(rate)), Money(qd)) << rate;
}

}  // namespace
}  // namespace stockanntest
