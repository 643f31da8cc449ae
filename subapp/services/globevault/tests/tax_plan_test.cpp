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

// The monthly table in force from 2018-10, rates as fractions; the bonus
// code looks its rate up with the monthly share it is given.
TaxPlanFormulas PlanTestFormulas() {
    TaxPlanFormulas f;
    f.rate = [](const std::string& sdxm, Currency x, const std::string&, Currency& se, Currency& sl, Currency& sskcs) {
        static const struct {
            int upTo, pct, quick;
        } rows[] = {{3000, 3, 0}, {12000, 10, 210}, {25000, 20, 1410}, {35000, 25, 2660},
                    {55000, 30, 4410}, {80000, 35, 7160}, {INT32_MAX, 45, 15160}};
        se = sl = sskcs = Currency();
        if (x <= Currency()) return;
        for (const auto& r : rows)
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
    svc::Ref<svc::ITaxPlanItems> Months(std::initializer_list<PlanMonth> months) {
        auto items = engine->NewTaxPlanItems();
        int m = 1;
        for (const auto& pm : months) {
            auto it = engine->NewTaxPlanItem("20190" + std::to_string(m++));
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

TEST_F(TaxPlanTest, BonusBracketsAndInvalidRangesAtTheirEdges) {
    Currency bonus = PlanMoney("54000.01"), rest;
    TTaxPlanAVGYearIncome::ClampBonusToBracket(bonus, rest, 1);
    EXPECT_EQ(bonus, PlanMoney("54000"));
    EXPECT_EQ(rest, PlanMoney("0.01"));
    bonus = PlanMoney("18000");
    rest = Currency();
    TTaxPlanAVGYearIncome::ClampBonusToBracket(bonus, rest, 1);
    EXPECT_EQ(bonus, PlanMoney("18000"));
    EXPECT_EQ(rest, Currency());

    struct Case {
        const char* v;
        bool moves;
        const char *bonus, *income;
    };
    for (const Case& c : {Case{"19000", true, "18000", "6000"}, Case{"19283.34", false, "19283.34", "5000"},
                          Case{"18000", false, "18000", "5000"}, Case{"706538.5", true, "660000", "51538.50"},
                          Case{"706538.51", false, "706538.51", "5000"}}) {
        SCOPED_TRACE(c.v);
        Currency b = PlanMoney(c.v), income = PlanMoney("5000"), taxable = PlanMoney("0");
        EXPECT_EQ(TTaxPlanInvalidNZJ::AvoidInvalidBonusRange(b, income, PlanMoney(c.v), taxable), c.moves);
        EXPECT_EQ(b, PlanMoney(c.bonus));
        EXPECT_EQ(income, PlanMoney(c.income));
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
