// The month records of tax planning and their lists.
#include "subapp/services/globevault/tax_plan_items.h"

#include "platform/winsys/text.h"

namespace globevault {

namespace {

template <class I, class Self>
int32_t TaxPlanQuery(Self* self, std::string_view iid, void** out) {
    if (svc::SameGuid(iid, I::kIID) || svc::SameGuid(iid, svc::IInterface::kIID)) {
        *out = static_cast<I*>(self);
        self->AddRef();
        return svc::S_OK_;
    }
    *out = nullptr;
    return svc::E_NOINTERFACE_;
}

template <class V>
bool TaxPlanInRange(const V& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size());
}

}  // namespace

int32_t TTaxPlanItem::QueryInterface(std::string_view iid, void** out) {
    return TaxPlanQuery<svc::ITaxPlanItem>(this, iid, out);
}
int32_t TTaxPlanItem::Release() {
    int32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}
void TTaxPlanItem::Init(const std::string& sdyf) {
    SDYF = sdyf;
    SRE = NZJ = QTSR = ZFGJJ = YNSSDE = SL = SSKCS = YNSE = winsys::Currency();
    BZ.clear();
}
void TTaxPlanItem::Assign(svc::ITaxPlanItem* s) {
    if (!s) {
        Init("");
        return;
    }
    SDYF = s->GetSDYF();
    SRE = s->GetSRE();
    NZJ = s->GetNZJ();
    QTSR = s->GetQTSR();
    ZFGJJ = s->GetZFGJJ();
    YNSSDE = s->GetYNSSDE();
    SL = s->GetSL();
    SSKCS = s->GetSSKCS();
    YNSE = s->GetYNSE();
    BZ.clear();
}

int32_t TTaxPlanItems::QueryInterface(std::string_view iid, void** out) {
    return TaxPlanQuery<svc::ITaxPlanItems>(this, iid, out);
}
int32_t TTaxPlanItems::Release() {
    int32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}
svc::Ref<svc::ITaxPlanItem> TTaxPlanItems::GetItem(int i) {
    return TaxPlanInRange(items_, i) ? items_[static_cast<size_t>(i)] : svc::Ref<svc::ITaxPlanItem>();
}
void TTaxPlanItems::SetItem(int i, svc::ITaxPlanItem* item) {
    if (TaxPlanInRange(items_, i)) items_[static_cast<size_t>(i)] = svc::Ref<svc::ITaxPlanItem>(item);
}
void TTaxPlanItems::Assign(svc::ITaxPlanItems* source) {
    std::vector<svc::Ref<svc::ITaxPlanItem>> copy;
    if (source)
        for (int i = 0; i < source->GetCount(); ++i) {
            svc::Ref<TTaxPlanItem> it(new TTaxPlanItem());
            it->Assign(source->GetItem(i).get());
            copy.emplace_back(it.get());
        }
    items_ = std::move(copy);
}
void TTaxPlanItems::Delete(int i) {
    if (TaxPlanInRange(items_, i)) items_.erase(items_.begin() + i);
}
void TTaxPlanItems::Exchange(int a, int b) {
    if (TaxPlanInRange(items_, a) && TaxPlanInRange(items_, b)) std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
}
int TTaxPlanItems::IndexOf(svc::ITaxPlanItem* item) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}
int TTaxPlanItems::IndexOfSDYF(const std::string& sdyf) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] && winsys::SameText(items_[i]->GetSDYF(), sdyf)) return static_cast<int>(i);
    return -1;
}
int TTaxPlanItems::Add(svc::ITaxPlanItem* item) {
    items_.emplace_back(item);
    return GetCount() - 1;
}
void TTaxPlanItems::Insert(int i, svc::ITaxPlanItem* item) {
    if (i < 0 || i > GetCount()) return;
    items_.insert(items_.begin() + i, svc::Ref<svc::ITaxPlanItem>(item));
}
int TTaxPlanItems::Remove(svc::ITaxPlanItem* item) {
    int i = IndexOf(item);
    Delete(i);
    return i;
}

int32_t TTaxPlans::QueryInterface(std::string_view iid, void** out) {
    return TaxPlanQuery<svc::ITaxPlans>(this, iid, out);
}
int32_t TTaxPlans::Release() {
    int32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}
svc::Ref<svc::ITaxPlan> TTaxPlans::GetItem(int i) {
    return TaxPlanInRange(plans_, i) ? plans_[static_cast<size_t>(i)] : svc::Ref<svc::ITaxPlan>();
}
void TTaxPlans::SetItem(int i, svc::ITaxPlan* plan) {
    if (TaxPlanInRange(plans_, i)) plans_[static_cast<size_t>(i)] = svc::Ref<svc::ITaxPlan>(plan);
}
void TTaxPlans::Delete(int i) {
    if (TaxPlanInRange(plans_, i)) plans_.erase(plans_.begin() + i);
}
void TTaxPlans::Exchange(int a, int b) {
    if (TaxPlanInRange(plans_, a) && TaxPlanInRange(plans_, b)) std::swap(plans_[static_cast<size_t>(a)], plans_[static_cast<size_t>(b)]);
}
int TTaxPlans::IndexOf(svc::ITaxPlan* plan) {
    for (size_t i = 0; i < plans_.size(); ++i)
        if (plans_[i].get() == plan) return static_cast<int>(i);
    return -1;
}
int TTaxPlans::IndexOfID(int id) {
    for (size_t i = 0; i < plans_.size(); ++i)
        if (plans_[i] && plans_[i]->GetPlanID() == id) return static_cast<int>(i);
    return -1;
}
int TTaxPlans::Add(svc::ITaxPlan* plan) {
    plans_.emplace_back(plan);
    return GetCount() - 1;
}
void TTaxPlans::Insert(int i, svc::ITaxPlan* plan) {
    if (i < 0 || i > GetCount()) return;
    plans_.insert(plans_.begin() + i, svc::Ref<svc::ITaxPlan>(plan));
}

}  // namespace globevault
