// TPageInfo: the paging of a loaded item list; the page list is rebuilt
// lazily once the list, the page index or the page size changed.
#pragma once
#include <memory>

#include "contracts/services/page_info.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

class TPageInfo : public svcbase::TBusinessObject, public virtual svc::IPageInfo {
    SVC_CLASS(TPageInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IPageInfo)

public:
    TPageInfo();
    ~TPageInfo() override;
    svc::Ref<svc::IErrorInfo> GetLastError() override { return lastError_; }
    int GetRecordCount() override { return items_ ? items_->GetCount() : 0; }
    int GetPageCount() override;
    int GetPageSize() override { return pageSize_; }
    int GetPageIndex() override;
    svc::Ref<svc::IItems> GetItems() override { return items_; }
    svc::Ref<svc::IItems> GetPageItems() override;
    void SetPageIndex(int value) override;
    void SetPageSize(int value) override;
    svcbase::TBusinessObject* GetObject() override { return this; }
    int Init(svc::IItems* items, svc::IItems* pageItems, int pageSize) override;
    bool NextPage() override;
    bool PriorPage() override;
    void GotoPage(int value) override { SetPageIndex(value); }
    bool IsLastPage() override { return GetPageIndex() >= GetPageCount(); }
    bool IsFirstPage() override { return GetPageIndex() < 2; }
    void RefreshPage() override;
    int InitWithOwnPage(svc::IItems* items, int pageSize) override;

private:
    void Detach();

    svc::Ref<svc::IErrorInfo> lastError_;
    bool dirty_ = true;
    int pageIndex_ = 0;
    int pageSize_ = 1000;
    svc::Ref<svc::IItems> items_;
    svc::Ref<svc::IItems> pageItems_;
    // Shared with the handler put on the list, so a handler that outlives
    // this object (the list lives on) touches nothing freed.
    std::shared_ptr<bool> dirtyFlag_;
};

}  // namespace globevault
