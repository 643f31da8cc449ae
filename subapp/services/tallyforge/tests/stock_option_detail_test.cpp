// The stock-option detail rows: the income of each kind of event, the
// checks of each kind's figures in their order, the printed places and the
// row list's identity lookups.
#include <gtest/gtest.h>

#include <cmath>

#include "contracts/services/excel_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/tallyforge/stock_option_detail.h"
#include "subapp/services/tallyforge/stock_option_templates.h"
#include "subapp/services/tallyforge/stock_option_text.h"
#include "subapp/services/tallyforge/tests/stock_annuity_fixture.h"

namespace stockanntest {
namespace {

using tallyforge::TGPQQXQSRMXItem;
using winsys::Currency;

// A row that passes every check of its kind.
svc::Ref<TGPQQXQSRMXItem> GoodRow(const char* kind) {
    svc::Ref<TGPQQXQSRMXItem> r(new TGPQQXQSRMXItem());
    // Only the kind varies. The figures of all three kinds are filled below, so one row serves any
    // kind and a test spoils just the value it is about.
    r->GPQQSRLB = kind;
    r->GPMC = "星河科技";
    r->GPDM = "600001";
    r->GPLX = "A股";
    r->GPQQXQGPMGJG = Money("15.5");
    r->GPQQZFMGSQJG = Money("8.25");
    r->GPQQGPSL = 1000;
    r->GPZZXQRGPJG = Money("20");
    r->GPZZSQRGPJG = Money("12.5");
    r->GPZZXQGPFS = 2000;
    r->XZXGPDJRJG = Money("10");
    r->XZXGPJJZJG = Money("14");
    r->XZXGPJJGPFS = Money("3000");
    r->XZXGPBJLDXGPFS = Money("10000");
    r->XZXGPBJLDXZFJE = Money("20000");
    // The income is left to the caller: run CalcBCXQSR before Verify, because Verify refuses a row
    // whose income is not above zero. The dates are those the constructor set, all today.
    return r;
}

class StockOptionDetailTest : public StockAnnuityTest {};

TEST_F(StockOptionDetailTest, NewRowTakesAgentIdentifierAndToday) {
    svc::Ref<TGPQQXQSRMXItem> a(new TGPQQXQSRMXItem()), b(new TGPQQXQSRMXItem());
    EXPECT_EQ(a->KJYWRID, 7);
    EXPECT_FALSE(a->WYID.empty());
    EXPECT_NE(a->WYID, b->WYID);
    // Dates are day numbers with the time in the fraction; the floor leaves the whole day, which
    // is what a new row holds.
    double today = std::floor(svcbase::Now());
    EXPECT_EQ(a->XQR, today);
    EXPECT_EQ(a->SQR, today);
    EXPECT_EQ(a->JJR, today);
}

TEST_F(StockOptionDetailTest, IncomeOfEachKind) {
    struct Case {
        const char* name;
        const char* kind;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each
        // changes the good row through its argument alone.
        void (*tweak)(TGPQQXQSRMXItem&);
        const char* income;
    };
    const Case cases[] = {
        // (15.5 − 8.25) × 1,000
        {"options", "GPQQ", [](TGPQQXQSRMXItem&) {}, "7250"},
        // (20 − 12.5) × 2,000
        {"rights", "GPZZQ", [](TGPQQXQSRMXItem&) {}, "15000"},
        // (10 + 14) / 2 × 3,000 − 20,000 × 3,000 / 10,000 = 36,000 − 6,000
        {"restricted", "XZXGP", [](TGPQQXQSRMXItem&) {}, "30000"},
        {"restricted, none granted", "XZXGP", [](TGPQQXQSRMXItem& r) { r.XZXGPBJLDXGPFS = {}; }, "0"},
        // (8 − 8.25) × 1,000 is negative: stored as 0
        {"price above market", "GPQQ", [](TGPQQXQSRMXItem& r) { r.GPQQXQGPMGJG = Money("8"); }, "0"},
        {"kind in other letter case", "gpqq", [](TGPQQXQSRMXItem&) {}, "0"},
        // (1.005 − 1) × 1 = 0.005: half a cent rounds away from zero
        {"half cent", "GPQQ",
         [](TGPQQXQSRMXItem& r) { r.GPQQXQGPMGJG = Money("1.005"), r.GPQQZFMGSQJG = Money("1"), r.GPQQGPSL = 1; },
         "0.01"},
        // (10.0001 + 10) / 2 × 1 − 0 = 10.00005: below half a cent
        {"restricted, odd half", "XZXGP",
         [](TGPQQXQSRMXItem& r) {
             r.XZXGPDJRJG = Money("10.0001"), r.XZXGPJJZJG = Money("10"), r.XZXGPJJGPFS = Money("1");
             r.XZXGPBJLDXGPFS = Money("1"), r.XZXGPBJLDXZFJE = {};
         },
         "10"},
        // 1 × 1 − 10 × 1 / 3 = −2.33: negative, 0
        {"restricted, paid more", "XZXGP",
         [](TGPQQXQSRMXItem& r) {
             r.XZXGPDJRJG = Money("1"), r.XZXGPJJZJG = Money("1"), r.XZXGPJJGPFS = Money("1");
             r.XZXGPBJLDXGPFS = Money("3"), r.XZXGPBJLDXZFJE = Money("10");
         },
         "0"},
    };
    for (const auto& c : cases) {
        auto r = GoodRow(c.kind);
        c.tweak(*r);
        // A leftover value is planted first, so a case that expects 0 passes only if CalcBCXQSR
        // really writes the 0.
        r->BCXQSR = Money("123");
        // Zero income is no failure at this stage: a negative result, an unknown kind and a zero
        // divisor all return 0, and it is Verify that objects later.
        EXPECT_EQ(r->CalcBCXQSR(), 0) << c.name;
        EXPECT_EQ(r->BCXQSR, Money(c.income)) << c.name;
    }
}

TEST_F(StockOptionDetailTest, OverflowMarksIncomeAndVerifyNamesIt) {
    auto r = GoodRow("GPQQ");
    // 99,999,999,999.9999 × 1,000 is above 9,999,999,999,999.9999.
    r->GPQQXQGPMGJG = Money("99999999999.9999");
    // With nothing paid the whole price counts. It lies one step below the 100,000,000,000 that
    // Verify refuses as a price, so the finding falls on the product and not on the price.
    r->GPQQZFMGSQJG = {};
    EXPECT_EQ(r->CalcBCXQSR(), -1);
    // The failure is also kept in the row as a marker value, so a later Verify can name the
    // overflow without the return code of the calculation.
    EXPECT_EQ(r->BCXQSR, tallyforge::kBCXQSROverflow);
    std::string prop;
    EXPECT_EQ(r->Verify(prop), -1);
    EXPECT_EQ(prop, "BCXQSR");
    EXPECT_EQ(r->GetLastError()->GetErrorMsg(), "计算得出的[本次行权收入]值超过系统最大填写范围，请检查。");
}

// Verify stops at its first finding and reports it three ways: the property name in its argument,
// and a code and a text in the last error. Kind and dates come first, then stock name, code and
// type, then the kind's own figures, and the income last. Findings on kind, dates and texts carry
// code 1. Among the figures, 2002048 means below zero, 2002049 above the maximum and 2002052 not
// above zero.
TEST_F(StockOptionDetailTest, VerifyFindingsInOrder) {
    struct Case {
        const char* name;
        const char* kind;
        void (*tweak)(TGPQQXQSRMXItem&);
        const char* prop;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"no kind", "", [](TGPQQXQSRMXItem&) {}, "GPQQSRLB", 1, "请选择股票期权类型。"},
        {"unknown kind", "QQ", [](TGPQQXQSRMXItem&) {}, "GPQQSRLB", 1, "QQ不是正确的股票期权类型。"},
        {"grant after exercise", "GPZZQ", [](TGPQQXQSRMXItem& r) { r.SQR = r.XQR + 1; }, "GPQQSRLB", 1,
         "行权日不能小于施权日。"},
        {"no stock name", "GPQQ", [](TGPQQXQSRMXItem& r) { r.GPMC.clear(); }, "GPMC", 1, "股票名称（简称）不能为空。"},
        {"special char in name", "XZXGP", [](TGPQQXQSRMXItem& r) { r.GPMC = "星河【A】"; }, "GPMC", 1,
         "股票名称（简称）不能包含特殊字符。"},
        {"no stock code", "XZXGP", [](TGPQQXQSRMXItem& r) { r.GPDM.clear(); }, "GPDM", 1, "股票代码不能为空。"},
        {"special char in code", "GPQQ", [](TGPQQXQSRMXItem& r) { r.GPDM = "60#01"; }, "GPDM", 1,
         "股票代码不能包含特殊字符。"},
        {"no stock type", "GPQQ", [](TGPQQXQSRMXItem& r) { r.GPLX.clear(); }, "GPLX", 1, "股票类型不能为空。"},
        {"rights need no stock name", "GPZZQ",
         [](TGPQQXQSRMXItem& r) { r.GPMC.clear(), r.GPZZXQRGPJG = {}; }, "GPZZXQRGPJG", 2002052,
         "项目[行权日股票价格]不能小于等于零！"},
        {"market price too large", "GPQQ", [](TGPQQXQSRMXItem& r) { r.GPQQXQGPMGJG = Money("100000000000"); },
         "GPQQXQGPMGJG", 2002049, "项目[行权股票的每股市场价]数据超过了最大范围，请检查！"},
        {"negative exercise price", "GPQQ", [](TGPQQXQSRMXItem& r) { r.GPQQZFMGSQJG = Money("-0.0001"); },
         "GPQQZFMGSQJG", 2002048, "项目[股票期权支付的每股施权价]不能小于零！"},
        {"no shares", "GPQQ", [](TGPQQXQSRMXItem& r) { r.GPQQGPSL = 0; }, "GPQQGPSL", 2002052,
         "项目[股票数量]不能小于等于零！"},
        {"negative grant price", "GPZZQ", [](TGPQQXQSRMXItem& r) { r.GPZZSQRGPJG = Money("-1"); }, "GPZZSQRGPJG",
         2002048, "项目[施权日股票价格]不能小于零！"},
        {"no rights", "GPZZQ", [](TGPQQXQSRMXItem& r) { r.GPZZXQGPFS = 0; }, "GPZZXQGPFS", 2002052,
         "项目[行权股票份数]不能小于等于零！"},
        {"no registration price", "XZXGP", [](TGPQQXQSRMXItem& r) { r.XZXGPDJRJG = {}; }, "XZXGPDJRJG", 2002052,
         "项目[股票登记日股票市价]不能小于等于零！"},
        {"no release price", "XZXGP", [](TGPQQXQSRMXItem& r) { r.XZXGPJJZJG = {}; }, "XZXGPJJZJG", 2002052,
         "项目[本批次解禁股票当日市价]不能小于等于零！"},
        {"none released", "XZXGP", [](TGPQQXQSRMXItem& r) { r.XZXGPJJGPFS = {}; }, "XZXGPJJGPFS", 2002052,
         "项目[本批次解禁股票份数]不能小于等于零！"},
        {"none granted", "XZXGP", [](TGPQQXQSRMXItem& r) { r.XZXGPBJLDXGPFS = {}; }, "XZXGPBJLDXGPFS", 2002052,
         "项目[被激励对象获得的限制性股票总份数]不能小于等于零！"},
        {"negative paid", "XZXGP", [](TGPQQXQSRMXItem& r) { r.XZXGPBJLDXZFJE = Money("-1"); }, "XZXGPBJLDXZFJE",
         2002048, "项目[被激励对象实际支付的资金总额]不能小于零！"},
        {"zero income", "GPQQ", [](TGPQQXQSRMXItem& r) { r.GPQQXQGPMGJG = Money("8.25"); }, "BCXQSR", 2002052,
         "项目[本次行权收入]不能小于等于零！"},
        // A kind in another letter case passes the dictionary and skips the kind's figures.
        {"kind in other case", "gpqq", [](TGPQQXQSRMXItem& r) { r.GPMC.clear(); }, "BCXQSR", 2002052,
         "项目[本次行权收入]不能小于等于零！"},
    };
    for (const auto& c : cases) {
        auto r = GoodRow(c.kind);
        c.tweak(*r);
        // The result is ignored on purpose, since some tweaks spoil the income too. A price of
        // 100,000,000,000 overflows and a share count of 0 gives no income, yet the expected
        // finding is the figure itself, which shows that figures are checked before the income.
        r->CalcBCXQSR();
        // A value that no case expects, so a Verify that fails without naming a property is
        // caught.
        std::string prop = "untouched";
        EXPECT_EQ(r->Verify(prop), -1) << c.name;
        EXPECT_EQ(prop, c.prop) << c.name;
        EXPECT_EQ(r->GetLastError()->GetErrorCode(), c.code) << c.name;
        EXPECT_EQ(r->GetLastError()->GetErrorMsg(), c.text) << c.name;
    }
}

TEST_F(StockOptionDetailTest, GoodRowsAndGrantOnExerciseDayPass) {
    for (const char* kind : {"GPQQ", "GPZZQ", "XZXGP"}) {
        auto r = GoodRow(kind);
        // The edge of the date rule: the same day passes, while one day later, as in the table
        // above, is refused.
        r->SQR = r->XQR;
        ASSERT_EQ(r->CalcBCXQSR(), 0);
        std::string prop;
        EXPECT_EQ(r->Verify(prop), 0) << kind << ": " << r->GetLastError()->GetErrorMsg();
    }
}

TEST_F(StockOptionDetailTest, PrintedPlacesByIndexAndByName) {
    auto r = GoodRow("GPQQ");
    r->BCXQSR = Money("7250");
    r->XZXGPJJGPFS = Money("3000");
    r->XZXGPBJLDXZFJE = Money("20000.005");
    // By name, amounts are printed with two decimals; by index, the same property shows all four.
    // Code that prints a row has to choose the lookup with this in mind.
    EXPECT_EQ(r->GetPropTextByName("BCXQSR"), "7250.00");
    EXPECT_EQ(r->GetPropText(r->IndexOfProp("BCXQSR")), "7250.0000");
    // Share counts held as money keep four decimals even by name, unlike the amounts.
    EXPECT_EQ(r->GetPropTextByName("XZXGPJJGPFS"), "3000.0000");
    // The half cent rounds up here: 20000.005 is printed as 20000.01.
    EXPECT_EQ(r->GetPropTextByName("XZXGPBJLDXZFJE"), "20000.01");
    EXPECT_EQ(r->GetPropTextByName("GPQQGPSL"), "1000");
    // An unknown name gives an empty text, so a misspelt property shows as a blank and not as an
    // error.
    EXPECT_EQ(r->GetPropTextByName("NOSUCH"), "");
}

TEST_F(StockOptionDetailTest, ListTellsEqualRowsApart) {
    svc::Ref<tallyforge::TGPQQXQSRMXItems> list(new tallyforge::TGPQQXQSRMXItems());
    auto a = list->NewItem();
    auto b = list->NewItem();
    EXPECT_EQ(list->GetCount(), 0);   // NewItem does not add
    // Now b has the values of a, so a search that compared values would find a at index 0 when
    // asked for b.
    b->AssignFrom(a.get());
    EXPECT_EQ(list->AddItem(a.get()), 0);
    EXPECT_EQ(list->AddItem(b.get()), 1);
    EXPECT_EQ(list->IndexOfItem(b.get()), 1);
    auto stranger = list->NewItem();
    stranger->AssignFrom(a.get());
    // The stranger equals both rows in value but was never added; the delete must refuse it and
    // leave the count at 2.
    EXPECT_EQ(list->DeleteItem(stranger.get()), -1);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->DeleteItem(a.get()), 0);
    ASSERT_EQ(list->GetCount(), 1);
    // The pointers are compared, because the values could not tell which of the two rows was left.
    EXPECT_EQ(list->GetMXItem(0).get(), b.get());
    EXPECT_TRUE(svc::QueryIntf<svc::IGPQQXQSRMXItems>(list.get()));
}

// These are plain functions over text, so the test runs without the database fixture.
TEST(StockOptionText, SpecialCharactersAndHeaderHash) {
    EXPECT_FALSE(tallyforge::StockOptionContainsSpecialChar("星河科技A股600001"));
    for (const char* bad : {"a~", "【", "。", "／", "x\x7f"}) EXPECT_TRUE(tallyforge::StockOptionContainsSpecialChar(bad)) << bad;
    // h = h × 131 + byte over the GBK bytes: "中" is D6 D0 in GBK.
    EXPECT_EQ(tallyforge::StockOptionHeaderHash({"A"}), 65u);
    // Worked out: 214 × 131 + 208 = 28,242. Hashing the UTF-8 bytes would give another number, so
    // the conversion to GBK is part of the result.
    EXPECT_EQ(tallyforge::StockOptionHeaderHash({"中"}), 0xD6u * 131u + 0xD0u);
    // Cells are hashed as one run of bytes with no separator: both sides give 65 × 131 + 66 =
    // 8,581. Text moved from one cell to its neighbour therefore keeps the hash.
    EXPECT_EQ(tallyforge::StockOptionHeaderHash({"A", "B"}), tallyforge::StockOptionHeaderHash({"AB"}));
}

TEST_F(StockOptionDetailTest, ShippedTemplatesAreRecognisedByTheirHeader) {
    // The workbooks the installation ships, read back through the spreadsheet
    // service: each header row hashes to its own kind, and one changed
    // character makes it no template.
    auto excel = globalvars::GetExcelService();
    for (const auto& t : tallyforge::StockOptionTemplates()) {
        // One spreadsheet service reads all the workbooks, so it is reset before each file is
        // opened.
        excel->Reset();
        ASSERT_TRUE(excel->OpenFile(svctest::LaidOutInstallation() + "DKDJ/Misc/Template/" + t.fileName))
            << t.fileName << ": " << excel->GetErrorText();
        auto cells = excel->GetSheet()->GetCells();
        std::vector<std::string> header;
        // A fixed number of cells is read from row 0, blank ones included; the hash fits a
        // template only if the same cells are taken in the same order.
        for (int c = 0; c < tallyforge::kStockOptionHeaderCells; ++c) header.push_back(cells->GetCellText(c, 0));
        EXPECT_EQ(tallyforge::StockOptionKindOfHeaderHash(tallyforge::StockOptionHeaderHash(header)), t.kind);
        // Changes the eighth header cell only; an empty kind then means that no template has this
        // header.
        header[7] += "x";
        EXPECT_EQ(tallyforge::StockOptionKindOfHeaderHash(tallyforge::StockOptionHeaderHash(header)), "");
    }
}

}  // namespace
}  // namespace stockanntest
