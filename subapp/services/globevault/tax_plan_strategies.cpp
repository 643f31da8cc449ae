// The five tax planning strategies. Each one plans a copy of the months and
// hands the result back only when it succeeds, so a failing strategy leaves
// the months it was given unchanged.
#include "subapp/services/globevault/tax_plan_strategies.h"

#include <cmath>
#include <exception>

#include "subapp/services/globevault/tax_plan_items.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace globevault {

namespace {

using winsys::Currency;

Currency PlanR2(Currency v) { return v.RoundTo(2, winsys::Rounding::HalfUp); }
Currency PlanDiv(Currency v, int n) { return n ? v.Div(n, winsys::Rounding::HalfUp) : Currency(); }
Currency PlanYuan(int64_t v) { return Currency::FromInt(v); }

svc::Ref<svc::ITaxPlanItems> PlanCopyOf(svc::ITaxPlanItems* items) {
    svc::Ref<svc::ITaxPlanItems> copy(new TTaxPlanItems());
    copy->Assign(items);
    return copy;
}

// The caller's months take the planned values (their remarks stay).
void PlanGiveBack(svc::ITaxPlanItems* items, svc::ITaxPlanItems* planned) {
    for (int i = 0; i < items->GetCount() && i < planned->GetCount(); ++i) {
        auto it = items->GetItem(i);
        std::string bz = it->GetBZ();
        it->Assign(planned->GetItem(i).get());
        it->SetBZ(bz);
    }
}

}  // namespace

TaxPlanFormulas DictionaryTaxPlanFormulas() {
    TaxPlanFormulas f;
    f.rate = [](const std::string& sdxm, Currency amount, const std::string& sdyf, Currency& se, Currency& sl,
                Currency& sskcs) {
        se = sl = sskcs = Currency();
        auto dict = svcbase::GetJSGSCodeDict();
        // A lookup that finds no formula leaves its answers at 0.
        if (dict) dict->GetSeSlSskcs(sdxm, se, amount, sl, sskcs, sdyf, "1", "");
    };
    f.fundLimit = [](const std::string& sdyf) {
        auto dict = svcbase::GetZHCSCodeDict();
        return dict ? dict->GetZYKCGJJBySDYF(sdyf) : Currency();
    };
    return f;
}

TTaxPlanBase::TTaxPlanBase(int id, std::string name, std::shared_ptr<const TaxPlanFormulas> formulas)
    : error_(NewErrorInfo()), formulas_(std::move(formulas)), id_(id), name_(std::move(name)) {}

int32_t TTaxPlanBase::QueryInterface(std::string_view iid, void** out) {
    if (svc::SameGuid(iid, svc::ITaxPlan::kIID) || svc::SameGuid(iid, svc::IInterface::kIID)) {
        *out = static_cast<svc::ITaxPlan*>(this);
        AddRef();
        return svc::S_OK_;
    }
    *out = nullptr;
    return svc::E_NOINTERFACE_;
}

int32_t TTaxPlanBase::Release() {
    int32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}

int TTaxPlanBase::Refuse(const std::string& text) {
    if (error_) error_->SetError(svc::err::kMessage, text);
    return -1;
}

int TTaxPlanBase::TaxPlanning(svc::ITaxPlanItems* items, svc::IProgressView*) {
    svcbase::MethodTrace trace(std::string(ClassName()) + ".DoTaxPlanning");
    try {
        if (!items) return Refuse("没有可筹划的数据！");
        if (error_) error_->Clear();
        return DoTaxPlanning(items);
    } catch (const std::exception& e) {
        std::string text = "[" + std::string(ClassName()) + ".DoTaxPlanning]" + e.what();
        svcbase::LogMessage(text);
        if (error_) error_->SetError(svc::err::kUnexpected, text);
        return -1;
    }
}

Currency TTaxPlanBase::CalcItemTax(svc::ITaxPlanItem* item) {
    Currency se, sl, sskcs;
    Currency ynssde = item->GetYNSSDE(), zero;
    const std::string sdyf = item->GetSDYF();
    if (ynssde > zero) {
        formulas_->rate("0101", ynssde, sdyf, se, sl, sskcs);
        item->SetYNSE(se);
        item->SetSL(sl);
        item->SetSSKCS(sskcs);
    }
    if (item->GetNZJ() > zero) {
        Currency part = PlanDiv(item->GetNZJ(), 12);
        formulas_->rate("0103", ynssde > zero ? part : ynssde + part, sdyf, se, sl, sskcs);
        item->SetSL(sl);
        item->SetSSKCS(sskcs);
        item->SetYNSE(item->GetYNSE() + item->GetNZJ().Mul(sl, winsys::Rounding::HalfUp) - sskcs);
    }
    if (item->GetQTSR() > zero) {
        formulas_->rate("0101", ynssde > zero ? item->GetQTSR() : ynssde + item->GetQTSR(), sdyf, se, sl, sskcs);
        item->SetSL(sl);
        item->SetSSKCS(sskcs);
        item->SetYNSE(item->GetYNSE() + se);
    }
    return item->GetYNSE();
}

// ---- 1

int TTaxPlanFulfillLimit::DoTaxPlanning(svc::ITaxPlanItems* items) {
    auto copy = PlanCopyOf(items);
    Currency total, before, after, zero;
    int positive = 0, negative = 0, n = copy->GetCount();
    for (int i = 0; i < n; ++i) {
        auto it = copy->GetItem(i);
        total += it->GetYNSSDE();
        before += it->GetYNSE();
        if (PlanR2(it->GetYNSSDE()) > zero) ++positive;
        if (PlanR2(it->GetYNSSDE()) < zero) ++negative;
    }
    bool fill = PlanR2(total) >= zero && negative > 0;
    bool drain = !fill && PlanR2(total) < zero && positive > 0;
    if (fill || drain) {
        Currency share = PlanDiv(total, fill ? positive : negative);
        for (int i = 0; i < n; ++i) {
            auto it = copy->GetItem(i);
            Currency y = PlanR2(it->GetYNSSDE());
            if ((fill && y > zero) || (drain && y < zero)) {
                it->SetSRE(it->GetSRE() + share - it->GetYNSSDE());
                it->SetYNSSDE(share);
            } else if ((fill && y < zero) || (drain && y > zero)) {
                it->SetSRE(it->GetSRE() - it->GetYNSSDE());
                it->SetYNSSDE(zero);
            }
            after += CalcItemTax(it.get());
        }
    }
    if (PlanR2(before) > PlanR2(after)) {
        PlanGiveBack(items, copy.get());
        return 0;
    }
    return Refuse("筹划后税额大于筹划前");
}

// ---- 2

int TTaxPlanMaximumZFGZJ::DoTaxPlanning(svc::ITaxPlanItems* items) {
    auto copy = PlanCopyOf(items);
    Currency zero;
    for (int i = 0; i < copy->GetCount(); ++i) {
        auto it = copy->GetItem(i);
        if (PlanR2(it->GetYNSSDE()) <= zero) continue;
        Currency se, sl, sskcs;
        formulas_->rate("0101", it->GetYNSSDE(), it->GetSDYF(), se, sl, sskcs);
        // The formulas give the rate as a fraction: 10 % and above.
        if (PlanR2(sl.Mul(100)) < PlanYuan(10)) continue;
        Currency limit = formulas_->fundLimit(it->GetSDYF());
        if (limit > it->GetZFGJJ()) {
            it->SetYNSSDE(it->GetYNSSDE() - (limit - it->GetZFGJJ()));
            it->SetZFGJJ(limit);
            CalcItemTax(it.get());
        }
    }
    PlanGiveBack(items, copy.get());
    return 0;
}

// ---- 3

int TTaxPlanAVGSalary::DoTaxPlanning(svc::ITaxPlanItems* items) {
    int n = items->GetCount();
    if (n == 0) return Refuse("没有可筹划的数据！");
    auto copy = PlanCopyOf(items);
    Currency total, before, after;
    for (int i = 0; i < n; ++i) {
        total += copy->GetItem(i)->GetYNSSDE();
        before += copy->GetItem(i)->GetYNSE();
    }
    Currency share = PlanDiv(total, n);
    for (int i = 0; i < n; ++i) {
        auto it = copy->GetItem(i);
        it->SetSRE(it->GetSRE() + share - it->GetYNSSDE());
        it->SetYNSSDE(share);
        after += CalcItemTax(it.get());
    }
    if (PlanR2(before) > PlanR2(after)) {
        PlanGiveBack(items, copy.get());
        return 0;
    }
    return Refuse("筹划后税额大于筹划前");
}

// ---- 4

void TTaxPlanAVGYearIncome::ClampBonusToBracket(Currency& bonus, Currency& rest, int months) {
    // Whole yuan, rounded up.
    int64_t c = std::llround(bonus.RoundTo(0, winsys::Rounding::Ceiling).ToDouble());
    int64_t bound = 0;
    if (c <= 18000) return;
    if (c <= 54000) bound = 18000;
    else if (c <= 108000) bound = 54000;
    else if (c <= 420000) bound = 108000;
    else if (c <= 660000) bound = 420000;
    else if (c <= 960000) bound = 660000;
    else bound = 960000;
    rest = PlanDiv(bonus - PlanYuan(bound), months);
    bonus = PlanYuan(bound);
}

int TTaxPlanAVGYearIncome::DoTaxPlanning(svc::ITaxPlanItems* items) {
    int n = items->GetCount();
    Currency total, bonusSum, before, zero;
    for (int i = 0; i < n; ++i) {
        auto it = items->GetItem(i);
        total += it->GetYNSSDE();
        bonusSum += it->GetNZJ();
        before += it->GetYNSE();
    }
    if (n == 0 || PlanR2(bonusSum) <= zero) return Refuse("没有全年一次性奖金，无法平衡月薪与年终奖适用税率。");
    Currency year = bonusSum + total;
    Currency share = PlanR2(year) > zero ? PlanDiv(year, n + 12) : PlanDiv(year, n);
    auto phase1 = PlanCopyOf(items);
    Currency a1, bonus;
    for (int i = 0; i < n; ++i) {
        auto it = phase1->GetItem(i);
        it->SetSRE(PlanR2(it->GetSRE() + share - it->GetYNSSDE()));
        it->SetYNSSDE(PlanR2(share));
        if (PlanR2(it->GetNZJ()) > zero) {
            it->SetNZJ(PlanR2(year) > zero ? PlanR2(share.Mul(12)) : zero);
            bonus = it->GetNZJ();
        }
        a1 += CalcItemTax(it.get());
    }
    bool phase1Lower = PlanR2(a1) < before;
    // Phase 2 keeps the bonus at its bracket's bound.
    if (PlanR2(bonus) > PlanYuan(18000)) {
        auto phase2 = PlanCopyOf(phase1.get());
        Currency rest, a2;
        ClampBonusToBracket(bonus, rest, n);
        for (int i = 0; i < n; ++i) {
            auto it = phase2->GetItem(i);
            it->SetSRE(PlanR2(it->GetSRE() + rest));
            it->SetYNSSDE(it->GetYNSSDE() + rest);
            if (PlanR2(it->GetNZJ()) > zero) it->SetNZJ(PlanR2(bonus));
            a2 += CalcItemTax(it.get());
        }
        if (PlanR2(a1) > PlanR2(a2) && PlanR2(before) > PlanR2(a2)) {
            PlanGiveBack(items, phase2.get());
            return 0;
        }
    }
    if (phase1Lower) {
        PlanGiveBack(items, phase1.get());
        return 0;
    }
    return Refuse("筹划后税额大于筹划前");
}

// ---- 5

bool TTaxPlanInvalidNZJ::AvoidInvalidBonusRange(Currency& bonus, Currency& income, Currency v, Currency& taxable) {
    struct Range {
        const char *above, *upTo;
        int64_t bound;
    };
    static const Range ranges[] = {{"18000", "19283.33", 18000},   {"54000", "60187.5", 54000},
                                   {"108000", "114600", 108000},   {"420000", "447500", 420000},
                                   {"660000", "706538.5", 660000}, {"960000", "1120000", 960000}};
    Currency r = PlanR2(v);
    for (const auto& g : ranges)
        if (r > Currency::Parse(g.above).value() && r <= Currency::Parse(g.upTo).value()) {
            Currency move = v - PlanYuan(g.bound);
            income += move;
            taxable += move;
            bonus = PlanYuan(g.bound);
            return true;
        }
    return false;
}

int TTaxPlanInvalidNZJ::DoTaxPlanning(svc::ITaxPlanItems* items) {
    auto copy = PlanCopyOf(items);
    Currency zero;
    for (int i = 0; i < copy->GetCount(); ++i) {
        auto it = copy->GetItem(i);
        Currency v = PlanR2(it->GetYNSSDE()) < zero ? it->GetNZJ() + it->GetYNSSDE() : it->GetNZJ();
        if (PlanR2(v) <= PlanYuan(18000)) continue;
        Currency bonus = it->GetNZJ(), income = it->GetSRE(), taxable = it->GetYNSSDE();
        if (!AvoidInvalidBonusRange(bonus, income, v, taxable)) continue;
        it->SetNZJ(PlanR2(bonus));
        it->SetSRE(PlanR2(income));
        it->SetYNSSDE(taxable);
        CalcItemTax(it.get());
    }
    PlanGiveBack(items, copy.get());
    return 0;
}

}  // namespace globevault
