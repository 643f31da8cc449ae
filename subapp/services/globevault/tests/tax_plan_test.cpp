// Tax planning: a sequence of strategies changes the months only when every
// strategy succeeds, each strategy's arithmetic at its edges, and the
// failures that name their reason.
#include <gtest/gtest.h>

#include "subapp/services/globevault/tax_plan_engine.h"
#include "subapp/services/globevault/tax_plan_items.h"
#include "subapp/services/globevault/tax_plan_strategies.h"

using namespace globevault;
using winsys::Currency;

namespace {

Currency PlanMoney(const char* t) { return Currency::Parse(t).value(); }

// The monthly tables in force from 2011-09 and from 2018-10, rates as
// fractions; the bonus code looks its rate up with the monthly share it is given.
TaxPlanFormulas PlanTestFormulas() {
    TaxPlanFormulas f;
    f.rate = [](const std::string& sdxm, Currency x, const std::string& sdyf, Currency& se, Currency& sl,
                Currency& sskcs) {
        struct Row {
            int upTo, pct, quick;
        };
        static const Row rows2011[] = {{1500, 3, 0},     {4500, 10, 105},   {9000, 20, 555},       {35000, 25, 1005},
                                       {55000, 30, 2755}, {80000, 35, 5505}, {INT32_MAX, 45, 13505}};
        static const Row rows2018[] = {{3000, 3, 0},      {12000, 10, 210},  {25000, 20, 1410},     {35000, 25, 2660},
                                       {55000, 30, 4410}, {80000, 35, 7160}, {INT32_MAX, 45, 15160}};
        se = sl = sskcs = Currency();
        if (x <= Currency()) return;
        for (const auto& r : sdyf < "201810" ? rows2011 : rows2018)
            if (x <= Currency::FromInt(r.upTo)) {
                sl = Currency::FromInt(r.pct).Div(100);
                sskcs = Currency::FromInt(r.quick);
                break;
            }
        se = sdxm == "0101" ? x.Mul(sl, winsys::Rounding::HalfUp) - sskcs : Currency();
    };
    f.fundLimit = [](const std::string&) { return Currency::FromInt(2000); };
    return f;
}

struct PlanMonth {
    const char *sre, *nzj, *zfgjj, *ynssde, *ynse;
};

class TaxPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = svc::Ref<TTaxPlanEngine>(new TTaxPlanEngine());
        engine->SetFormulas(PlanTestFormulas());
    }
    svc::Ref<svc::ITaxPlanItems> Months(std::initializer_list<PlanMonth> months, const std::string& first = "201901") {
        auto items = engine->NewTaxPlanItems();
        int m = std::stoi(first);
        for (const auto& pm : months) {
            auto it = engine->NewTaxPlanItem(std::to_string(m++));
            it->SetSRE(PlanMoney(pm.sre));
            it->SetNZJ(PlanMoney(pm.nzj));
            it->SetZFGJJ(PlanMoney(pm.zfgjj));
            it->SetYNSSDE(PlanMoney(pm.ynssde));
            it->SetYNSE(PlanMoney(pm.ynse));
            it->SetBZ("备注");
            items->Add(it.get());
        }
        return items;
    }
    static std::string Dump(svc::ITaxPlanItems* items) {
        std::string s;
        for (int i = 0; i < items->GetCount(); ++i) {
            auto it = items->GetItem(i);
            s += it->GetSRE().ToString(2) + "/" + it->GetNZJ().ToString(2) + "/" + it->GetZFGJJ().ToString(2) + "/" +
                 it->GetYNSSDE().ToString(2) + "/" + it->GetYNSE().ToString(2) + ";";
        }
        return s;
    }
    svc::Ref<TTaxPlanEngine> engine;
};

TEST_F(TaxPlanTest, ASequenceChangesTheMonthsOnlyWhenEveryStrategySucceeds) {
    // Month 1 is taxed at 10 %: strategy 2 would raise its housing fund.
    struct Case {
        std::vector<int> ids;
        int result;
        const char* error;
    };
    const Case cases[] = {
        {{6}, -1, "筹划ID[6]不存在！"},
        {{2, 6}, -1, "筹划ID[6]不存在！"},
        {{2, 4}, -1, "没有全年一次性奖金，无法平衡月薪与年终奖适用税率。"},
        {{}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        auto items = Months({{"12000", "0", "500", "6000", "390"}, {"8000", "0", "500", "2000", "60"}});
        std::string before = Dump(items.get());
        engine->GetErrorInfo()->Clear();
        EXPECT_EQ(engine->TaxPlanning(items.get(), c.ids, nullptr), c.result);
        EXPECT_EQ(Dump(items.get()), before);
        if (c.result != 0) {
            EXPECT_EQ(engine->GetErrorInfo()->GetErrorCode(), 1);
            EXPECT_EQ(engine->GetErrorInfo()->GetErrorMsg(), c.error);
        }
    }
    auto items = Months({{"12000", "0", "500", "6000", "390"}, {"8000", "0", "500", "2000", "60"}});
    ASSERT_EQ(engine->TaxPlanning(items.get(), {2}, nullptr), 0);
    EXPECT_EQ(Dump(items.get()), "12000.00/0.00/2000.00/4500.00/240.00;8000.00/0.00/500.00/2000.00/60.00;");
    EXPECT_EQ(items->GetItem(0)->GetBZ(), "备注");
}

TEST_F(TaxPlanTest, FulfillLimitFillsTheNegativeMonthFromThePositiveOnes) {
    auto items = Months({{"8000", "0", "0", "3000", "90"}, {"8000", "0", "0", "3000", "90"},
                         {"3500", "0", "0", "-1500", "0"}});
    ASSERT_EQ(engine->TaxPlanning(items.get(), {1}, nullptr), 0) << engine->GetErrorInfo()->GetErrorMsg();
    EXPECT_EQ(Dump(items.get()), "7250.00/0.00/0.00/2250.00/67.50;7250.00/0.00/0.00/2250.00/67.50;"
                                 "5000.00/0.00/0.00/0.00/0.00;");
}

TEST_F(TaxPlanTest, StrategiesThatCannotLowerTheTaxFailWithTheirReason) {
    auto empty = engine->NewTaxPlanItems();
    EXPECT_EQ(engine->TaxPlanning(empty.get(), {3}, nullptr), -1);
    EXPECT_EQ(engine->GetErrorInfo()->GetErrorMsg(), "没有可筹划的数据！");
    // Equal months: levelling changes nothing, so the tax is not lower.
    auto even = Months({{"8000", "0", "0", "3000", "90"}, {"8000", "0", "0", "3000", "90"}});
    EXPECT_EQ(engine->TaxPlanning(even.get(), {3}, nullptr), -1);
    EXPECT_EQ(engine->GetErrorInfo()->GetErrorMsg(), "筹划后税额大于筹划前");
    // Strategy 4 with a bonus whose balancing does not pay: an error, no change.
    auto bonus = Months({{"5000", "3000", "0", "0", "90"}});
    std::string before = Dump(bonus.get());
    EXPECT_EQ(engine->TaxPlanning(bonus.get(), {4}, nullptr), -1);
    EXPECT_EQ(engine->GetErrorInfo()->GetErrorCode(), 1);
    EXPECT_FALSE(engine->GetErrorInfo()->GetErrorMsg().empty());
    EXPECT_EQ(Dump(bonus.get()), before);
}

// The bonus bounds are twelve times the monthly bounds of the table in
// force in the month; each invalid range runs from a bound to the last cent
// whose bonus keeps no more after tax than the bound does.
TEST_F(TaxPlanTest, BonusBoundsAndInvalidRangesFollowTheTableOfTheMonth) {
    const auto formulas = PlanTestFormulas();
    std::string rows;
    for (const auto& r : BonusTableOf(formulas, "201812"))
        rows += (r.last ? std::string("-") : r.upTo.ToString(2)) + "@" + r.rate.ToString(2) + ";";
    EXPECT_EQ(rows, "3000.00@0.03;12000.00@0.10;25000.00@0.20;35000.00@0.25;55000.00@0.30;80000.00@0.35;-@0.45;");
    EXPECT_EQ(BonusTableOf(formulas, "201809").front().upTo, PlanMoney("1500"));

    struct Clamp {
        const char *month, *bonus, *bound, *rest;
    };
    for (const Clamp& c : {Clamp{"201809", "54000.01", "54000", "0.01"}, Clamp{"201809", "18000", "18000", "0"},
                           Clamp{"201812", "54000.01", "36000", "18000.01"}, Clamp{"201812", "36000", "36000", "0"},
                           Clamp{"201812", "144000.01", "144000", "0.01"}}) {
        SCOPED_TRACE(std::string(c.month) + " " + c.bonus);
        Currency bonus = PlanMoney(c.bonus), rest;
        TTaxPlanAVGYearIncome::ClampBonusToBracket(BonusTableOf(formulas, c.month), bonus, rest, 1);
        EXPECT_EQ(bonus, PlanMoney(c.bound));
        EXPECT_EQ(rest, PlanMoney(c.rest));
    }

    struct Range {
        const char *month, *v;
        bool moves;
        const char *bonus, *income;
    };
    // 2011: 18,000 × 0.97 = (b − 105) × 0.9 at 19,283.33; 660,000 × 0.7 + 2,755 − 5,505 = b × 0.65 at
    // 706,538.46. 2018: 36,000 × 0.97 − 210 = b × 0.9 at 38,566.66; (144,000 × 0.9 − 1,200) / 0.8 =
    // 160,500; (300,000 × 0.8 − 1,250) / 0.75 = 318,333.33; (960,000 × 0.65 − 8,000) / 0.55 = 1,120,000.
    for (const Range& c : {Range{"201809", "19000", true, "18000", "6000"},
                           Range{"201809", "19283.34", false, "19283.34", "5000"},
                           Range{"201809", "18000", false, "18000", "5000"},
                           Range{"201809", "706538.46", true, "660000", "51538.46"},
                           Range{"201809", "706538.47", false, "706538.47", "5000"},
                           Range{"201812", "19000", false, "19000", "5000"},
                           Range{"201812", "38566.66", true, "36000", "7566.66"},
                           Range{"201812", "38566.67", false, "38566.67", "5000"},
                           Range{"201812", "160500", true, "144000", "21500"},
                           Range{"201812", "318333.33", true, "300000", "23333.33"},
                           Range{"201812", "318333.34", false, "318333.34", "5000"},
                           Range{"201812", "1120000", true, "960000", "165000"}}) {
        SCOPED_TRACE(std::string(c.month) + " " + c.v);
        Currency b = PlanMoney(c.v), income = PlanMoney("5000"), taxable = PlanMoney("0");
        EXPECT_EQ(TTaxPlanInvalidNZJ::AvoidInvalidBonusRange(BonusTableOf(formulas, c.month), b, income,
                                                             PlanMoney(c.v), taxable),
                  c.moves);
        EXPECT_EQ(b, PlanMoney(c.bonus));
        EXPECT_EQ(income, PlanMoney(c.income));
    }
}

// Strategy 5 in a month of each table, months given as SRE/NZJ/ZFGJJ/YNSSDE/YNSE.
TEST_F(TaxPlanTest, InvalidBonusRangesAreThoseOfTheMonthsTableAndAPlanThatRaisesTheTaxFails) {
    struct Case {
        const char* month;
        PlanMonth m;
        int result;
        const char* after;
    };
    const Case cases[] = {
        // 2018: 19,000 is no invalid range: the wage 20,000 (2,590) and the bonus (570) stay at 3,160.
        {"201812", {"25000", "19000", "0", "20000", "3160"}, 0, "25000.00/19000.00/0.00/20000.00/3160.00;"},
        // 2018: 38,000 is: wage 22,000 (2,990) and bonus 36,000 (1,080) instead of 2,590 + 3,590.
        {"201812", {"25000", "38000", "0", "20000", "6180"}, 0, "27000.00/36000.00/0.00/22000.00/4070.00;"},
        // 2011: 19,000 is: wage 21,000 (4,245) and bonus 18,000 (540) instead of 3,995 + 1,795.
        {"201809", {"25000", "19000", "0", "20000", "5790"}, 0, "26000.00/18000.00/0.00/21000.00/4785.00;"},
        // 2011: 38,000 is none.
        {"201809", {"25000", "38000", "0", "20000", "7690"}, 0, "25000.00/38000.00/0.00/20000.00/7690.00;"},
        // A month whose stated tax is below the 4,070 the move gives: no success, nothing changes.
        {"201812", {"25000", "38000", "0", "20000", "3000"}, -1, "25000.00/38000.00/0.00/20000.00/3000.00;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.month) + " " + c.m.nzj + " " + c.m.ynse);
        auto items = Months({c.m}, c.month);
        engine->GetErrorInfo()->Clear();
        EXPECT_EQ(engine->TaxPlanning(items.get(), {5}, nullptr), c.result);
        EXPECT_EQ(Dump(items.get()), c.after);
        if (c.result != 0) EXPECT_EQ(engine->GetErrorInfo()->GetErrorMsg(), "筹划后税额大于筹划前");
    }
}

// Strategy 4 spreads 650 of wage and 39,000 of bonus as 3,050 a month and
// 36,600 of bonus, then tries the bonus at the bound below it.
TEST_F(TaxPlanTest, BalancingKeepsTheBonusAtABoundOfTheMonthsTable) {
    struct Case {
        const char* month;
        const char* ynse;
        const char* after;
    };
    const Case cases[] = {
        // 2018: bound 36,000, the 600 above it to the wage: 155 + 1,080 = 1,235 against 95 + 3,450.
        {"201901", "3709.5", "8650.00/36000.00/0.00/3650.00/1235.00;"},
        // 2011: bound 18,000 would tax 21,650 of wage (4,407.50 + 540): the spread stays, 200 + 3,555.
        {"201809", "3814.5", "8050.00/36600.00/0.00/3050.00/3755.00;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        auto items = Months({{"5650", "39000", "0", "650", c.ynse}}, c.month);
        ASSERT_EQ(engine->TaxPlanning(items.get(), {4}, nullptr), 0) << engine->GetErrorInfo()->GetErrorMsg();
        EXPECT_EQ(Dump(items.get()), c.after);
    }
}

TEST_F(TaxPlanTest, ItemListsCopyDeeplyAndFindTheFirstMonth) {
    auto items = Months({{"1", "0", "0", "0", "0"}, {"2", "0", "0", "0", "0"}});
    items->GetItem(1)->SetSDYF("201901");
    auto copy = engine->NewTaxPlanItems();
    copy->Assign(items.get());
    copy->GetItem(0)->SetSRE(PlanMoney("99"));
    EXPECT_EQ(items->GetItem(0)->GetSRE(), PlanMoney("1"));
    EXPECT_EQ(copy->GetItem(0)->GetBZ(), "");
    EXPECT_EQ(items->IndexOfSDYF("201901"), 0);
    EXPECT_EQ(engine->GetTaxPlans()->GetCount(), 5);
    EXPECT_EQ(engine->GetInvalidNZJPlan()->GetPlanName(), "回避全年一次性奖金无效区间");
}

}  // namespace
