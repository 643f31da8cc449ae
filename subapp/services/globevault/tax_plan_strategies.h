// The five tax planning strategies on a run of months of one taxpayer, with
// the tax of one month from the tax-formula dictionary. Amounts are the
// platform's fixed-point money; "R2" is rounding to two decimals half up.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/services/tax_plan.h"

namespace globevault {

// Where the strategies take rates and limits from. rate: tax, rate (a
// fraction) and quick deduction of an income-item code for an amount and a
// month; fundLimit: the deductible housing fund of a month.
struct TaxPlanFormulas {
    std::function<void(const std::string& sdxm, winsys::Currency amount, const std::string& sdyf,
                       winsys::Currency& se, winsys::Currency& sl, winsys::Currency& sskcs)>
        rate;
    std::function<winsys::Currency(const std::string& sdyf)> fundLimit;
};
// The code dictionaries' formulas ("0101" wages, "0103" the annual bonus).
TaxPlanFormulas DictionaryTaxPlanFormulas();

// One row of the monthly table a twelfth of the annual bonus is taxed by:
// its upper bound (none in the last row), rate (a fraction) and quick deduction.
struct TaxPlanBonusRow {
    winsys::Currency upTo;
    bool last = false;
    winsys::Currency rate, quick;
};
using TaxPlanBonusTable = std::vector<TaxPlanBonusRow>;
// The rows of the bonus formula ("0103") in force in the month, read off
// the formula itself so that the bounds are those the tax is computed with;
// empty when the formula gives no rate for the month.
TaxPlanBonusTable BonusTableOf(const TaxPlanFormulas& formulas, const std::string& sdyf);

class TTaxPlanBase : public svc::ITaxPlan {
public:
    TTaxPlanBase(int id, std::string name, std::shared_ptr<const TaxPlanFormulas> formulas);
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++refs_; }
    int32_t Release() override;

    int GetPlanID() override { return id_; }
    std::string GetPlanName() override { return name_; }
    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return error_; }
    int TaxPlanning(svc::ITaxPlanItems* items, svc::IProgressView* progress) override;

    // Recomputes one month (SL, SSKCS, YNSE) and answers its YNSE.
    winsys::Currency CalcItemTax(svc::ITaxPlanItem* item);

protected:
    virtual ~TTaxPlanBase() = default;
    virtual int DoTaxPlanning(svc::ITaxPlanItems* items) = 0;
    virtual const char* ClassName() const = 0;
    int Refuse(const std::string& text);

    svc::Ref<svc::IErrorInfo> error_;
    std::shared_ptr<const TaxPlanFormulas> formulas_;

private:
    std::atomic<int32_t> refs_{0};
    int id_;
    std::string name_;
};

// 1: months below the deduction take income from months above it.
class TTaxPlanFulfillLimit final : public TTaxPlanBase {
public:
    explicit TTaxPlanFulfillLimit(std::shared_ptr<const TaxPlanFormulas> f) : TTaxPlanBase(1, "用足法定减除费用限额", f) {}
protected:
    int DoTaxPlanning(svc::ITaxPlanItems* items) override;
    const char* ClassName() const override { return "TTaxPlanFulfillLimit"; }
};

// 2: the housing fund raised to its deductible limit in months taxed at 10 % or more.
class TTaxPlanMaximumZFGZJ final : public TTaxPlanBase {
public:
    explicit TTaxPlanMaximumZFGZJ(std::shared_ptr<const TaxPlanFormulas> f) : TTaxPlanBase(2, "用足住房公积金扣税标准", f) {}
protected:
    int DoTaxPlanning(svc::ITaxPlanItems* items) override;
    const char* ClassName() const override { return "TTaxPlanMaximumZFGZJ"; }
};

// 3: the same taxable income in every month.
class TTaxPlanAVGSalary final : public TTaxPlanBase {
public:
    explicit TTaxPlanAVGSalary(std::shared_ptr<const TaxPlanFormulas> f) : TTaxPlanBase(3, "平衡各月薪资适用税率", f) {}
protected:
    int DoTaxPlanning(svc::ITaxPlanItems* items) override;
    const char* ClassName() const override { return "TTaxPlanAVGSalary"; }
};

// 4: the year's income spread so that every month and a twelfth of the
// bonus carry the same amount, then the bonus kept at a bracket bound.
class TTaxPlanAVGYearIncome final : public TTaxPlanBase {
public:
    explicit TTaxPlanAVGYearIncome(std::shared_ptr<const TaxPlanFormulas> f) : TTaxPlanBase(4, "平衡月薪与年终奖适用税率", f) {}
    // The bound of the bonus's bracket (twelve times a monthly bound of the
    // table) below the bonus; rest := what is above it / months.
    static void ClampBonusToBracket(const TaxPlanBonusTable& table, winsys::Currency& bonus, winsys::Currency& rest,
                                    int months);
protected:
    int DoTaxPlanning(svc::ITaxPlanItems* items) override;
    const char* ClassName() const override { return "TTaxPlanAVGYearIncome"; }
};

// 5: a bonus in a range where more bonus leaves no more after tax goes down
// to the range's lower bound, the difference moving to the month's income.
class TTaxPlanInvalidNZJ final : public TTaxPlanBase {
public:
    explicit TTaxPlanInvalidNZJ(std::shared_ptr<const TaxPlanFormulas> f) : TTaxPlanBase(5, "回避全年一次性奖金无效区间", f) {}
    // The ranges follow each bound B of the table: a bonus b above B in the
    // next row keeps b·(1 − r') + q' after tax, no more than B·(1 − r) + q.
    static bool AvoidInvalidBonusRange(const TaxPlanBonusTable& table, winsys::Currency& bonus,
                                       winsys::Currency& income, winsys::Currency v, winsys::Currency& taxable);
protected:
    int DoTaxPlanning(svc::ITaxPlanItems* items) override;
    const char* ClassName() const override { return "TTaxPlanInvalidNZJ"; }
};

}  // namespace globevault
