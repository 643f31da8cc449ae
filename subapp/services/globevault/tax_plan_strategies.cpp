// The five tax planning strategies. Each one plans a copy of the months and
// hands the result back only when it succeeds, so a failing strategy leaves
// the months it was given unchanged.
#include "subapp/services/globevault/tax_plan_strategies.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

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

TaxPlanBonusTable BonusTableOf(const TaxPlanFormulas& formulas, const std::string& sdyf) {
    // Amounts in raw units (four decimals); the bounds are found to the cent.
    constexpr int64_t kCent = 100;
    constexpr int64_t kTop = int64_t{10'000'000'000} * Currency::kScale;
    constexpr size_t kMostRows = 32;
    using Row = std::pair<Currency, Currency>;
    auto rowAt = [&](int64_t raw) {
        Currency se, sl, sskcs;
        formulas.rate("0103", Currency::FromRaw(raw), sdyf, se, sl, sskcs);
        return Row{sl, sskcs};
    };
    TaxPlanBonusTable table;
    int64_t lo = kCent;
    Row cur = rowAt(lo);
    while (cur.first > Currency()) {
        // Doubling finds an amount past the row, halving its first cent.
        int64_t hi = lo;
        bool past = false;
        while (hi < kTop) {
            hi = std::min(hi * 2, kTop);
            if (rowAt(hi) != cur) {
                past = true;
                break;
            }
            lo = hi;
        }
        Row next;
        if (past) {
            while (hi - lo > kCent) {
                int64_t mid = lo + (hi - lo) / 2 / kCent * kCent;
                (rowAt(mid) == cur ? lo : hi) = mid;
            }
            next = rowAt(hi);
        }
        // A formula that stops answering above some amount ends the table there.
        bool last = !past || next.first <= Currency() || table.size() + 1 >= kMostRows;
        table.push_back({Currency::FromRaw(lo), last, cur.first, cur.second});
        if (last) break;
        cur = next;
        lo = hi;
    }
    return table;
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

void TTaxPlanAVGYearIncome::ClampBonusToBracket(const TaxPlanBonusTable& table, Currency& bonus, Currency& rest,
                                                 int months) {
    // Whole yuan, rounded up; the bound is the highest one below it.
    Currency c = bonus.RoundTo(0, winsys::Rounding::Ceiling);
    Currency bound;
    bool found = false;
    for (const auto& row : table) {
        if (row.last || row.upTo.Mul(12) >= c) break;
        bound = row.upTo.Mul(12);
        found = true;
    }
    if (!found) return;
    rest = PlanDiv(bonus - bound, months);
    bonus = bound;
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
    std::string bonusMonth;
    for (int i = 0; i < n; ++i) {
        auto it = phase1->GetItem(i);
        it->SetSRE(PlanR2(it->GetSRE() + share - it->GetYNSSDE()));
        it->SetYNSSDE(PlanR2(share));
        if (PlanR2(it->GetNZJ()) > zero) {
            it->SetNZJ(PlanR2(year) > zero ? PlanR2(share.Mul(12)) : zero);
            bonus = it->GetNZJ();
            bonusMonth = it->GetSDYF();
        }
        a1 += CalcItemTax(it.get());
    }
    bool phase1Lower = PlanR2(a1) < before;
    // Phase 2 keeps the bonus at a bound of the table in force in its month,
    // when it lies above the first one.
    const TaxPlanBonusTable table = BonusTableOf(*formulas_, bonusMonth);
    if (!table.empty() && !table.front().last && PlanR2(bonus) > table.front().upTo.Mul(12)) {
        auto phase2 = PlanCopyOf(phase1.get());
        Currency rest, a2;
        ClampBonusToBracket(table, bonus, rest, n);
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

bool TTaxPlanInvalidNZJ::AvoidInvalidBonusRange(const TaxPlanBonusTable& table, Currency& bonus, Currency& income,
                                                Currency v, Currency& taxable) {
    const Currency one = PlanYuan(1);
    Currency r = PlanR2(v);
    for (size_t k = 0; k + 1 < table.size(); ++k) {
        const auto &below = table[k], &above = table[k + 1];
        Currency bound = below.upTo.Mul(12);
        // The bonus above the bound that keeps as much after tax as the
        // bound does; every cent up to it is a bonus paid for nothing.
        Currency keeps = bound.Mul(one - below.rate) + below.quick - above.quick;
        Currency top = keeps.Div(one - above.rate, winsys::Rounding::Floor).RoundTo(2, winsys::Rounding::Floor);
        if (r > bound && r <= top) {
            Currency move = v - bound;
            income += move;
            taxable += move;
            bonus = bound;
            return true;
        }
    }
    return false;
}

int TTaxPlanInvalidNZJ::DoTaxPlanning(svc::ITaxPlanItems* items) {
    auto copy = PlanCopyOf(items);
    Currency zero, before, after;
    std::map<std::string, TaxPlanBonusTable> tables;
    auto tableOf = [&](const std::string& sdyf) -> const TaxPlanBonusTable& {
        auto found = tables.find(sdyf);
        if (found == tables.end()) found = tables.emplace(sdyf, BonusTableOf(*formulas_, sdyf)).first;
        return found->second;
    };
    for (int i = 0; i < copy->GetCount(); ++i) {
        auto it = copy->GetItem(i);
        before += it->GetYNSE();
        Currency v = PlanR2(it->GetYNSSDE()) < zero ? it->GetNZJ() + it->GetYNSSDE() : it->GetNZJ();
        Currency bonus = it->GetNZJ(), income = it->GetSRE(), taxable = it->GetYNSSDE();
        if (PlanR2(v) > zero && AvoidInvalidBonusRange(tableOf(it->GetSDYF()), bonus, income, v, taxable)) {
            it->SetNZJ(PlanR2(bonus));
            it->SetSRE(PlanR2(income));
            it->SetYNSSDE(taxable);
            CalcItemTax(it.get());
        }
        after += it->GetYNSE();
    }
    if (PlanR2(after) > PlanR2(before)) return Refuse("筹划后税额大于筹划前");
    PlanGiveBack(items, copy.get());
    return 0;
}

}  // namespace globevault
