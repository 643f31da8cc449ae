// TTaxPlanEngine: the tax planning service. Owns the five strategies and
// runs a sequence of them, chosen by number, on a copy of a taxpayer's
// months; the months take the result only when every strategy succeeded.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/tax_plan.h"
#include "subapp/services/globevault/tax_plan_strategies.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

class TTaxPlanEngine : public svcbase::TBusinessObject, public virtual svc::ITaxPlanEngine {
    SVC_CLASS(TTaxPlanEngine, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxPlanEngine)
public:
    TTaxPlanEngine();

    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return error_; }
    svc::Ref<svc::ITaxPlans> GetTaxPlans() override { return plans_; }
    svc::Ref<svc::ITaxPlan> GetAVGSalaryPlan() override { return plans_->GetPlan(3); }
    svc::Ref<svc::ITaxPlan> GetAVGYearIncomePlan() override { return plans_->GetPlan(4); }
    svc::Ref<svc::ITaxPlan> GetFulfillLimitPlan() override { return plans_->GetPlan(1); }
    svc::Ref<svc::ITaxPlan> GetInvalidNZJPlan() override { return plans_->GetPlan(5); }
    svc::Ref<svc::ITaxPlan> GetMaximumZFGZJPlan() override { return plans_->GetPlan(2); }
    svc::Ref<svc::ITaxPlanItems> NewTaxPlanItems() override;
    svc::Ref<svc::ITaxPlanItem> NewTaxPlanItem(const std::string& sdyf) override;
    int TaxPlanning(svc::ITaxPlanItems* items, const std::vector<int>& planIds, svc::IProgressView* progress) override;

    // The rates and limits the strategies use (the dictionaries' by default).
    void SetFormulas(TaxPlanFormulas formulas) { *formulas_ = std::move(formulas); }

private:
    std::shared_ptr<TaxPlanFormulas> formulas_;
    svc::Ref<svc::IErrorInfo> error_;
    svc::Ref<svc::ITaxPlans> plans_;
};

}  // namespace globevault
