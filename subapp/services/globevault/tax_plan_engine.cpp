// The tax planning engine: its plan list and the run of a sequence.
#include "subapp/services/globevault/tax_plan_engine.h"

#include <exception>

#include "subapp/services/globevault/tax_plan_items.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/globevault/error_info.h"

namespace globevault {

namespace {
svcbase::ServiceUnit<svc::ITaxPlanEngine, TTaxPlanEngine> gTaxPlanEngineUnit;
}  // namespace

const svcbase::PropList& TTaxPlanEngine::StaticProps() { return Inherited::StaticProps(); }

TTaxPlanEngine::TTaxPlanEngine()
    : formulas_(std::make_shared<TaxPlanFormulas>(DictionaryTaxPlanFormulas())), error_(NewErrorInfo()), plans_(new TTaxPlans()) {
    plans_->Add(svc::Ref<svc::ITaxPlan>(new TTaxPlanFulfillLimit(formulas_)).get());
    plans_->Add(svc::Ref<svc::ITaxPlan>(new TTaxPlanMaximumZFGZJ(formulas_)).get());
    plans_->Add(svc::Ref<svc::ITaxPlan>(new TTaxPlanAVGSalary(formulas_)).get());
    plans_->Add(svc::Ref<svc::ITaxPlan>(new TTaxPlanAVGYearIncome(formulas_)).get());
    plans_->Add(svc::Ref<svc::ITaxPlan>(new TTaxPlanInvalidNZJ(formulas_)).get());
}

svc::Ref<svc::ITaxPlanItems> TTaxPlanEngine::NewTaxPlanItems() { return svc::Ref<svc::ITaxPlanItems>(new TTaxPlanItems()); }

svc::Ref<svc::ITaxPlanItem> TTaxPlanEngine::NewTaxPlanItem(const std::string& sdyf) {
    return svc::Ref<svc::ITaxPlanItem>(new TTaxPlanItem(sdyf));
}

int TTaxPlanEngine::TaxPlanning(svc::ITaxPlanItems* items, const std::vector<int>& planIds, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxPlanEngine.TaxPlanning");
    try {
        if (planIds.empty()) return 0;
        if (!items) {
            error_->SetError(svc::err::kMessage, "没有可筹划的数据！");
            return -1;
        }
        // The whole sequence plans a copy: a failure half-way leaves the
        // caller's months as they were.
        auto copy = NewTaxPlanItems();
        copy->Assign(items);
        for (int id : planIds) {
            auto plan = plans_->GetPlan(id);
            if (!plan) {
                error_->SetError(svc::err::kMessage, svcbase::Format("筹划ID[%d]不存在！", id));
                return -1;
            }
            if (plan->TaxPlanning(copy.get(), progress) != 0) {
                error_->Assign(plan->GetErrorInfo().get());
                return -1;
            }
        }
        for (int i = 0; i < items->GetCount() && i < copy->GetCount(); ++i) {
            auto it = items->GetItem(i);
            std::string bz = it->GetBZ();
            it->Assign(copy->GetItem(i).get());
            it->SetBZ(bz);
        }
        return 0;
    } catch (const std::exception& e) {
        std::string text = std::string("[TTaxPlanEngine.TaxPlanning]") + e.what();
        svcbase::LogMessage(text);
        error_->SetError(svc::err::kUnexpected, text);
        return -1;
    }
}

}  // namespace globevault
