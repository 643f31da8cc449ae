// The stock-option income row: the tax of the year's exercises at the
// bracket edges of each era of the formula file, the income taken from the
// detail rows, a failed formula lookup, the other burden modes, its checks
// and the copy of its detail rows.
#include <gtest/gtest.h>

#include "subapp/services/tallyforge/stock_option_item.h"
#include "subapp/services/tallyforge/tests/stock_annuity_fixture.h"

namespace stockanntest {
namespace {

using tallyforge::TTaxItemGPQQXQSR;
using winsys::Currency;

class StockOptionItemTest : public StockAnnuityTest {
protected:
    // An item of the month whose one row (appreciation rights granted at 0,
    // one right) brings exactly the income.
    svc::Ref<TTaxItemGPQQXQSR> Item(const char* month, const char* income, int months) {
        svc::Ref<TTaxItemGPQQXQSR> item(new TTaxItemGPQQXQSR());
        item->SDXM = "0109";
        item->SDYF = month;
        item->GDYFS = months;
        AddRow(item.get(), income);
        return item;
    }
    void AddRow(TTaxItemGPQQXQSR* item, const char* income) {
        auto row = item->GetMXItems()->NewItem();
        row->SetGPQQSRLB("GPZZQ");
        row->SetGPZZXQRGPJG(Money(income));
        row->SetGPZZSQRGPJG(Currency());
        row->SetGPZZXQGPFS(1);
        ASSERT_EQ(row->CalcBCXQSR(), 0);
        item->GetMXItems()->AddItem(row.get());
    }
};

TEST_F(StockOptionItemTest, TaxAtBracketEdgesOfEachEra) {
    struct Case {
        const char* month;
        const char* income;
        int months;
        const char* sl;
        const char* sskcs;
        const char* ynse;
    };
    const Case cases[] = {
        // Table of 1994 (to 2011-08), monthly share = income / months:
        {"201012", "500", 1, "5", "0", "25"},                 // 500 × 5 %
        {"201012", "500.01", 1, "10", "25", "25"},            // 50.001 − 25 = 25.001 → 25.00
        {"201012", "100000", 1, "40", "10375", "29625"},      // 40,000 − 10,375
        {"201012", "100000.01", 1, "45", "15375", "29625"},   // 45,000.0045 − 15,375 → 29,625.00
        // Table of 2011-09 (to 2018-09):
        {"201501", "1500", 1, "3", "0", "45"},                // 1,500 × 3 %
        {"201501", "1500.01", 1, "10", "105", "45"},          // 150.001 − 105 → 45.00
        {"201501", "80000", 1, "35", "5505", "22495"},        // 28,000 − 5,505
        {"201501", "80000.01", 1, "45", "13505", "22495"},    // 36,000.0045 − 13,505 → 22,495.00
        // Table of 2018-10, also for later months:
        {"201812", "3000", 1, "3", "0", "90"},                // 3,000 × 3 %
        {"201812", "3000.01", 1, "10", "210", "90"},          // 300.001 − 210 → 90.00
        {"201812", "12000.01", 1, "20", "1410", "990"},       // 2,400.002 − 1,410 → 990.00
        {"202003", "35000.01", 1, "30", "4410", "6090"},      // 10,500.003 − 4,410 → 6,090.00
        // Spread over months: the share picks the bracket, the tax is months × (share tax),
        // rounded once: 6 × (3,000.01 × 10 % − 210) = 6 × 90.001 = 540.006 → 540.01.
        {"201812", "18000.06", 6, "10", "210", "540.01"},
        // 13 ("12个月以上") counts as twelve: 36,000 / 12 = 3,000 → 3 % → 12 × 90.
        {"201812", "36000", 13, "3", "0", "1080"},
        // 0 counts as one month.
        {"201812", "3000", 0, "3", "0", "90"},
    };
    for (const auto& c : cases) {
        auto item = Item(c.month, c.income, c.months);
        ASSERT_EQ(item->CalcTax(""), 0) << c.month << " " << c.income << ": " << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->SRE_CJ, Money(c.income)) << c.income;
        EXPECT_EQ(item->YNSSDE, Money(c.income)) << c.income;
        EXPECT_EQ(item->SL, Money(c.sl)) << c.month << " " << c.income;
        EXPECT_EQ(item->SSKCS, Money(c.sskcs)) << c.month << " " << c.income;
        EXPECT_EQ(item->YNSE, Money(c.ynse)) << c.month << " " << c.income;
    }
}

TEST_F(StockOptionItemTest, AccumulatedIncomeDeductionsAndWithheldTax) {
    // 201812, rows 7,250 + 15,000 = 22,250; earlier exercises LJXQSR 10,000;
    // deductions QT 250 (health 200 + other 50), donation 0, exempt 0:
    // YNSSDE = 22,250 + 10,000 − 250 = 32,000; GDYFS 2 → share 16,000 → 20 %, 1,410
    // YNSE = 2 × (3,200 − 1,410) = 3,580; YSBSE 1,000, JMSE 80, YJSE 0:
    // SJYNSE = 3,580 − 1,000 − 0 − 80 = 2,500; YINGKJSE = 3,500; SRE_SF = 22,250 − 2,500.
    auto item = Item("201812", "7250", 2);
    AddRow(item.get(), "15000");
    item->LJXQSR = Money("10000");
    item->QTSYJKBX = Money("200");
    item->QTQTFY = Money("50");
    item->YSBSE = Money("1000");
    item->JMSE = Money("80");
    ASSERT_EQ(item->CalcTax(""), 0);
    EXPECT_EQ(item->QT, Money("250"));
    EXPECT_EQ(item->MSXMHJ, Money("250"));
    EXPECT_EQ(item->SRE, Money("22250"));
    EXPECT_EQ(item->BCYNSSDE, Money("22250"));
    EXPECT_EQ(item->YNSSDE, Money("32000"));
    EXPECT_EQ(item->YNSE, Money("3580"));
    EXPECT_EQ(item->YINGKJSE, Money("3500"));
    EXPECT_EQ(item->SJYNSE, Money("2500"));
    EXPECT_EQ(item->SRE_SF, Money("19750"));
    EXPECT_EQ(item->KCJJCXMHJ, Money("250"));
}

TEST_F(StockOptionItemTest, ATypedIncomeIsTaxedUntilADetailChanges) {
    // Rows of 7,250: an income not entered yet (0.0040 and below) is the
    // rows' sum; one the clerk typed stays and is taxed; after a detail
    // operation (EDITSTATE 2) the rows' sum replaces whatever was typed.
    struct Case {
        const char* entered;
        const char* state;
        const char* income;
    } cases[] = {{"0", "", "7250"},      {"0.004", "", "7250"},   {"0.005", "", "0.005"},
                 {"1000", "", "1000"},   {"1000", "3", "1000"},   {"1000", "2", "7250"},
                 {"99999", "2", "7250"}, {"0", "2", "7250"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entered) + " EDITSTATE " + c.state);
        auto item = Item("201812", "7250", 1);
        item->SRE_CJ = Money(c.entered);
        if (*c.state) item->SetTagParam("EDITSTATE", c.state);
        ASSERT_EQ(item->CalcTax(""), 0);
        EXPECT_EQ(item->SRE_CJ, Money(c.income));
        EXPECT_EQ(item->SRE, Money(c.income));
        EXPECT_EQ(item->BCYNSSDE, Money(c.income));
    }
    // 1,000 typed in December 2018, one month: 3 % of 1,000.
    auto item = Item("201812", "7250", 1);
    item->SRE_CJ = Money("1000");
    ASSERT_EQ(item->CalcTax(""), 0);
    EXPECT_EQ(item->YNSE, Money("30"));
}

TEST_F(StockOptionItemTest, FailedFormulaLookupFailsTheRow) {
    // No formula is in force before 1994: the row fails with a reason
    // instead of passing with a tax of 0.
    auto item = Item("199312", "5000", 1);
    EXPECT_EQ(item->CalcTax(""), -1);
    EXPECT_FALSE(item->GetLastError()->GetErrorMsg().empty());
    EXPECT_EQ(item->YNSE, Currency());
}

TEST_F(StockOptionItemTest, OtherBurdenModesComputeNothing) {
    for (int mode : {1, 2, 3, 4, 5, 6}) {
        auto item = Item("201812", "7250", 1);
        item->SKFDFS = mode;
        item->YNSE = Money("1.23");
        EXPECT_EQ(item->CalcTax(""), 0) << mode;
        EXPECT_EQ(item->YNSE, Money("1.23")) << mode;
        EXPECT_EQ(item->SRE_CJ, Currency()) << mode;
    }
}

TEST_F(StockOptionItemTest, VerifyFindings) {
    struct Case {
        const char* name;
        void (*tweak)(TTaxItemGPQQXQSR&);
        int result;
        const char* prop;
        const char* text;
    };
    const Case cases[] = {
        // Without rows the income is their empty sum: the base's zero-income rule names it.
        {"no rows", [](TTaxItemGPQQXQSR& i) { i.GetMXItems()->Clear(); }, -1, "SRE_CJ",
         "项目[本月行权收入]不能小于等于零！"},
        {"no months", [](TTaxItemGPQQXQSR& i) { i.GDYFS = 0; }, -1, "GDYFS",
         "规定月份数不能小于等于零，请选择规定月份数！"},
        {"negative accumulated income", [](TTaxItemGPQQXQSR& i) { i.LJXQSR = Money("-1"); }, -1, "LJXQSR",
         "项目[本年度累计行权收入]不能小于零！"},
        // YSBSE above the tax: SJYNSE 90 − 100 < 0, the base's text names the year's tax.
        {"paid above tax", [](TTaxItemGPQQXQSR& i) { i.YSBSE = Money("100"); }, -1, "SRE_CJ",
         "本年累计已纳税额不能大于应扣缴税额"},
        {"second row without stock name",
         [](TTaxItemGPQQXQSR& i) {
             auto row = i.GetMXItems()->NewItem();
             row->SetGPQQSRLB("GPQQ");
             row->SetGPQQXQGPMGJG(Money("2"));
             row->SetGPQQZFMGSQJG(Money("1"));
             row->SetGPQQGPSL(1);
             row->SetGPDM("600001");
             row->SetGPLX("A股");
             row->CalcBCXQSR();
             i.GetMXItems()->AddItem(row.get());
         },
         -1, "GPMC", "股票名称（简称）不能为空。"},
    };
    for (const auto& c : cases) {
        auto item = Item("201812", "3000", 1);
        c.tweak(*item);
        ASSERT_EQ(item->CalcTax(""), 0) << c.name;
        std::string prop = "untouched";
        EXPECT_EQ(item->Verify(prop, ""), c.result) << c.name;
        EXPECT_EQ(prop, c.prop) << c.name;
        if (c.text) EXPECT_EQ(item->GetLastError()->GetErrorMsg(), c.text) << c.name;
    }
    auto good = Item("201812", "3000", 1);
    ASSERT_EQ(good->CalcTax(""), 0);
    std::string prop;
    EXPECT_EQ(good->Verify(prop, ""), 0) << good->GetLastError()->GetErrorMsg();
}

TEST_F(StockOptionItemTest, AssignFromCopiesRowsAsNewObjects) {
    auto source = Item("201812", "7250", 1);
    AddRow(source.get(), "15000");
    svc::Ref<TTaxItemGPQQXQSR> copy(new TTaxItemGPQQXQSR());
    copy->AssignFrom(source.get());
    ASSERT_EQ(copy->GetMXItems()->GetCount(), 2);
    auto a = copy->GetMXItems()->GetMXItem(1);
    EXPECT_NE(a.get(), source->GetMXItems()->GetMXItem(1).get());
    EXPECT_EQ(a->GetBCXQSR(), Money("15000"));
    EXPECT_EQ(a->GetWYID(), source->GetMXItems()->GetMXItem(1)->GetWYID());
    a->SetBCXQSR(Money("1"));
    EXPECT_EQ(source->GetMXItems()->GetMXItem(1)->GetBCXQSR(), Money("15000"));
}

TEST_F(StockOptionItemTest, MonthCountChoices) {
    svc::Ref<TTaxItemGPQQXQSR> item(new TTaxItemGPQQXQSR());
    std::string list;
    int def = -1;
    ASSERT_EQ(item->GetGDYFSList(list, def), 0);
    EXPECT_EQ(def, 0);
    EXPECT_EQ(list.substr(0, list.find("\r\n")), "－请选择－");
    EXPECT_EQ(list.substr(list.rfind("\r\n") + 2), "12个月以上");
    EXPECT_EQ(item->StrToGDYFS("6个月"), 6);
    EXPECT_EQ(item->StrToGDYFS("12个月以上"), 13);
    std::string text = "x";
    item->GDYFSToStr(0, text);
    EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace stockanntest
