// The taxpayer query condition and the taxpayer paging wrapper.
#include "subapp/services/payerforge/nsr_query.h"

#include "subapp/services/svcbase/shared_objects.h"

namespace payerforge {

// Publishes the query condition's five flags as named properties after the inherited ones, and
// wraps a paging object so that its lists can be asked for as taxpayer lists. The wrapper's
// constructors set its one inner reference; the paging calls are passed on to that object, which
// keeps the page state. Where the reference is null, counts read 0, lists come back null and the
// initialisers return -1. The wrapper's own reference count starts at 0, so a holder takes a
// reference before it may release one.
const svcbase::PropList& TNsrQueryCondition::StaticProps() {
    static const auto list = svcbase::DeriveProps<TNsrQueryCondition>(Inherited::StaticProps(), [](auto& b) {
        b.Bool("HasAdvOption", &TNsrQueryCondition::HasAdvOption)
            .Bool("BYWSK", &TNsrQueryCondition::BYWSK)
            .Bool("BYWSR", &TNsrQueryCondition::BYWSR)
            .Bool("SYWSK", &TNsrQueryCondition::SYWSK)
            .Bool("SYWSR", &TNsrQueryCondition::SYWSR);
    });
    return list;
}

void TNsrQueryCondition::Clear() {
    Inherited::Clear();
    HasAdvOption = false;
}

TNsrPageInfo::TNsrPageInfo() : inner_(svcbase::CreatePageInfo()) {}

TNsrPageInfo::TNsrPageInfo(svc::Ref<svc::IPageInfo> inner) : inner_(std::move(inner)) {}

int32_t TNsrPageInfo::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    // Each cast picks the base whose address the caller will use through the untyped pointer, so
    // it has to match the id tested. An unknown id leaves null in out and takes no reference.
    if (svc::SameGuid(iid, svc::INsrPageInfo::kIID))
        *out = static_cast<svc::INsrPageInfo*>(this);
    else if (svc::SameGuid(iid, svc::IPageInfo::kIID))
        *out = static_cast<svc::IPageInfo*>(this);
    else if (svc::SameGuid(iid, svc::IInterface::kIID))
        *out = static_cast<svc::IInterface*>(static_cast<svc::IPageInfo*>(this));
    else
        *out = nullptr;
    if (!*out) return svc::E_NOINTERFACE_;
    AddRef();
    return svc::S_OK_;
}

int32_t TNsrPageInfo::Release() {
    // fetch_sub gives the count before the subtraction: from 1 it returns 1, so n is 0 and the
    // object goes. The local n is returned because count_ no longer exists by then.
    int32_t n = count_.fetch_sub(1) - 1;
    if (n == 0) delete this;
    return n;
}

// Without the host's paging object every answer is the empty one.
svc::Ref<svc::IErrorInfo> TNsrPageInfo::GetLastError() { return inner_ ? inner_->GetLastError() : nullptr; }
int TNsrPageInfo::GetRecordCount() { return inner_ ? inner_->GetRecordCount() : 0; }
int TNsrPageInfo::GetPageCount() { return inner_ ? inner_->GetPageCount() : 0; }
int TNsrPageInfo::GetPageSize() { return inner_ ? inner_->GetPageSize() : 0; }
int TNsrPageInfo::GetPageIndex() { return inner_ ? inner_->GetPageIndex() : 0; }
svc::Ref<svc::IItems> TNsrPageInfo::GetItems() { return inner_ ? inner_->GetItems() : nullptr; }
svc::Ref<svc::IItems> TNsrPageInfo::GetPageItems() { return inner_ ? inner_->GetPageItems() : nullptr; }
void TNsrPageInfo::SetPageIndex(int value) {
    if (inner_) inner_->SetPageIndex(value);
}
void TNsrPageInfo::SetPageSize(int value) {
    if (inner_) inner_->SetPageSize(value);
}
svcbase::TBusinessObject* TNsrPageInfo::GetObject() { return inner_ ? inner_->GetObject() : nullptr; }
int TNsrPageInfo::Init(svc::IItems* items, svc::IItems* pageItems, int pageSize) {
    return inner_ ? inner_->Init(items, pageItems, pageSize) : -1;
}
bool TNsrPageInfo::NextPage() { return inner_ && inner_->NextPage(); }
bool TNsrPageInfo::PriorPage() { return inner_ && inner_->PriorPage(); }
void TNsrPageInfo::GotoPage(int value) {
    if (inner_) inner_->GotoPage(value);
}
// Without an inner object both ends are reported as reached, so a loop that pages until the last
// page stops at once.
bool TNsrPageInfo::IsLastPage() { return !inner_ || inner_->IsLastPage(); }
bool TNsrPageInfo::IsFirstPage() { return !inner_ || inner_->IsFirstPage(); }
void TNsrPageInfo::RefreshPage() {
    if (inner_) inner_->RefreshPage();
}
int TNsrPageInfo::InitWithOwnPage(svc::IItems* items, int pageSize) {
    return inner_ ? inner_->InitWithOwnPage(items, pageSize) : -1;
}
int TNsrPageInfo::InitWithItems(svc::IItems* items, int pageSize) { return Init(items, nullptr, pageSize); }
// The taxpayer interface is asked of the very list GetItems returns, so that list has to offer
// INsrItems.
svc::Ref<svc::INsrItems> TNsrPageInfo::GetNsrItems() { return svc::QueryIntf<svc::INsrItems>(GetItems()); }
svc::Ref<svc::INsrItems> TNsrPageInfo::GetPageNsrItems() { return svc::QueryIntf<svc::INsrItems>(GetPageItems()); }

}  // namespace payerforge
