// Tax planning: the month records of one taxpayer's wage figures, their
// list, the planning strategies and the engine that runs a sequence of
// strategies over a list. Implemented by the global-services module
// (Globevault); obtained from the service factory by ITaxPlanEngine's GUID.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/money.h"

namespace svc {

// One month: income, bonus, further income, housing fund, taxable income
// and the tax found by the last computation.
class ITaxPlanItem : public virtual IInterface {
public:
    static constexpr const char* kIID = "{712B296D-4F12-4FA3-844F-6C9A4D6464F6}";
    virtual std::string GetSDYF() = 0;
    virtual winsys::Currency GetSRE() = 0;
    virtual winsys::Currency GetNZJ() = 0;
    virtual winsys::Currency GetQTSR() = 0;
    virtual winsys::Currency GetZFGJJ() = 0;
    virtual winsys::Currency GetYNSSDE() = 0;
    virtual winsys::Currency GetSL() = 0;
    virtual winsys::Currency GetSSKCS() = 0;
    virtual winsys::Currency GetYNSE() = 0;
    virtual std::string GetBZ() = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetSRE(winsys::Currency v) = 0;
    virtual void SetNZJ(winsys::Currency v) = 0;
    virtual void SetQTSR(winsys::Currency v) = 0;
    virtual void SetZFGJJ(winsys::Currency v) = 0;
    virtual void SetYNSSDE(winsys::Currency v) = 0;
    virtual void SetSL(winsys::Currency v) = 0;
    virtual void SetSSKCS(winsys::Currency v) = 0;
    virtual void SetYNSE(winsys::Currency v) = 0;
    virtual void SetBZ(const std::string& v) = 0;
    // Month and amounts of the source, remark emptied; null acts as Init("").
    virtual void Assign(ITaxPlanItem* source) = 0;
    // The month set, every amount 0, the remark empty.
    virtual void Init(const std::string& sdyf) = 0;
};

class ITaxPlanItems : public virtual IInterface {
public:
    static constexpr const char* kIID = "{510C0214-0D63-429A-BD1B-7ED403E9E7A1}";
    virtual int GetCount() = 0;
    virtual Ref<ITaxPlanItem> GetItem(int index) = 0;   // empty outside the list
    virtual void SetItem(int index, ITaxPlanItem* item) = 0;
    // Empties the list and adds a new copy of every source item.
    virtual void Assign(ITaxPlanItems* source) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Exchange(int a, int b) = 0;
    virtual Ref<ITaxPlanItem> First() = 0;
    virtual int IndexOf(ITaxPlanItem* item) = 0;
    // The first month equal to the text without regard to case; -1.
    virtual int IndexOfSDYF(const std::string& sdyf) = 0;
    virtual int Add(ITaxPlanItem* item) = 0;
    virtual void Insert(int index, ITaxPlanItem* item) = 0;
    virtual Ref<ITaxPlanItem> Last() = 0;
    virtual int Remove(ITaxPlanItem* item) = 0;
};

// One strategy. 0 when it lowered the tax (or had nothing to do), -1 with
// the reason in GetErrorInfo; a failing strategy leaves the items as given.
class ITaxPlan : public virtual IInterface {
public:
    static constexpr const char* kIID = "{295D2C26-8121-4E5B-9873-D821D80BA5D8}";
    virtual int GetPlanID() = 0;
    virtual std::string GetPlanName() = 0;
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    virtual int TaxPlanning(ITaxPlanItems* items, IProgressView* progress) = 0;
};

class ITaxPlans : public virtual IInterface {
public:
    static constexpr const char* kIID = "{218FFE3C-E176-4183-BD2D-C472C23030FB}";
    virtual int GetCount() = 0;
    virtual Ref<ITaxPlan> GetItem(int index) = 0;
    // The first plan of that number; empty when none.
    virtual Ref<ITaxPlan> GetPlan(int id) = 0;
    virtual void SetItem(int index, ITaxPlan* plan) = 0;
    virtual void SetPlan(int id, ITaxPlan* plan) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Exchange(int a, int b) = 0;
    virtual Ref<ITaxPlan> First() = 0;
    virtual int IndexOf(ITaxPlan* plan) = 0;
    virtual int IndexOfID(int id) = 0;
    virtual int Add(ITaxPlan* plan) = 0;
    virtual void Insert(int index, ITaxPlan* plan) = 0;
    virtual Ref<ITaxPlan> Last() = 0;
};

class ITaxPlanEngine : public virtual IInterface {
public:
    static constexpr const char* kIID = "{E7B481E9-7CC5-4D83-97E7-0B2DBC035606}";
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    virtual Ref<ITaxPlans> GetTaxPlans() = 0;
    virtual Ref<ITaxPlan> GetAVGSalaryPlan() = 0;
    virtual Ref<ITaxPlan> GetAVGYearIncomePlan() = 0;
    virtual Ref<ITaxPlan> GetFulfillLimitPlan() = 0;
    virtual Ref<ITaxPlan> GetInvalidNZJPlan() = 0;
    virtual Ref<ITaxPlan> GetMaximumZFGZJPlan() = 0;
    virtual Ref<ITaxPlanItems> NewTaxPlanItems() = 0;
    virtual Ref<ITaxPlanItem> NewTaxPlanItem(const std::string& sdyf) = 0;
    // Runs the strategies of the numbers in order on a copy of the items;
    // the items take the result only when every strategy succeeded.
    virtual int TaxPlanning(ITaxPlanItems* items, const std::vector<int>& planIds, IProgressView* progress) = 0;
};

}  // namespace svc
