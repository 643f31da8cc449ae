// TNsrQueryCondition (the taxpayer list's search criteria with the advanced
// no-income / no-tax options) and TNsrPageInfo (the host's paging object,
// handing its lists out as taxpayer lists).
#pragma once
#include <atomic>
#include <string>

#include "contracts/services/nsr_query.h"
#include "subapp/services/svcbase/items.h"

namespace payerforge {

class TNsrQueryCondition : public svcbase::TQueryCondition, public virtual svc::INsrQueryCondition {
    SVC_CLASS(TNsrQueryCondition, svcbase::TQueryCondition)
    SVC_INTERFACES(svc::INsrQueryCondition)
public:
    TNsrQueryCondition() = default;
    // The inherited reset, and the advanced options off; the four month
    // options keep their values.
    void Clear() override;
    bool GetHasAdvOption() override { return HasAdvOption; }
    void SetHasAdvOption(bool v) override { HasAdvOption = v; }
    bool GetBYWSK() override { return BYWSK; }
    bool GetBYWSR() override { return BYWSR; }
    bool GetSYWSK() override { return SYWSK; }
    bool GetSYWSR() override { return SYWSR; }
    void SetBYWSK(bool v) override { BYWSK = v; }
    void SetBYWSR(bool v) override { BYWSR = v; }
    void SetSYWSK(bool v) override { SYWSK = v; }
    void SetSYWSR(bool v) override { SYWSR = v; }

    bool HasAdvOption = false;
    bool BYWSK = false, BYWSR = false, SYWSK = false, SYWSR = false;
};

class TNsrPageInfo final : public virtual svc::INsrPageInfo {
public:
    static std::string_view StaticClassName() { return "TNsrPageInfo"; }
    // The inner paging object comes from the service factory; a given one
    // (tests, a host without the factory) is used as it is.
    TNsrPageInfo();
    explicit TNsrPageInfo(svc::Ref<svc::IPageInfo> inner);

    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return count_.fetch_add(1) + 1; }
    int32_t Release() override;

    svc::Ref<svc::IErrorInfo> GetLastError() override;
    int GetRecordCount() override;
    int GetPageCount() override;
    int GetPageSize() override;
    int GetPageIndex() override;
    svc::Ref<svc::IItems> GetItems() override;
    svc::Ref<svc::IItems> GetPageItems() override;
    void SetPageIndex(int value) override;
    void SetPageSize(int value) override;
    svcbase::TBusinessObject* GetObject() override;
    int Init(svc::IItems* items, svc::IItems* pageItems, int pageSize) override;
    bool NextPage() override;
    bool PriorPage() override;
    void GotoPage(int value) override;
    bool IsLastPage() override;
    bool IsFirstPage() override;
    void RefreshPage() override;
    int InitWithOwnPage(svc::IItems* items, int pageSize) override;
    int InitWithItems(svc::IItems* items, int pageSize) override;
    svc::Ref<svc::INsrItems> GetNsrItems() override;
    svc::Ref<svc::INsrItems> GetPageNsrItems() override;

    svc::IPageInfo* Inner() const { return inner_.get(); }

private:
    std::atomic<int32_t> count_{0};
    svc::Ref<svc::IPageInfo> inner_;
};

}  // namespace payerforge
