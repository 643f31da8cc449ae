// IPageInfo: cuts a loaded item list into pages for the list views; the
// page is rebuilt lazily after the list, the page index or the size change.
#pragma once

#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"
#include "contracts/services/items.h"

namespace svc {

class IPageInfo : public virtual IInterface {
public:
    static constexpr const char* kIID = "{C212DB2E-E0F7-48E7-8C73-B67C657D6778}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual int GetRecordCount() = 0;
    virtual int GetPageCount() = 0;
    virtual int GetPageSize() = 0;
    virtual int GetPageIndex() = 0;
    virtual Ref<IItems> GetItems() = 0;
    virtual Ref<IItems> GetPageItems() = 0;
    virtual void SetPageIndex(int value) = 0;
    virtual void SetPageSize(int value) = 0;
    virtual svcbase::TBusinessObject* GetObject() = 0;
    // 0, or -1 with error 1000001 (a missing item list, for one).
    virtual int Init(IItems* items, IItems* pageItems, int pageSize) = 0;
    virtual bool NextPage() = 0;
    virtual bool PriorPage() = 0;
    virtual void GotoPage(int value) = 0;
    virtual bool IsLastPage() = 0;
    virtual bool IsFirstPage() = 0;
    virtual void RefreshPage() = 0;
    virtual int InitWithOwnPage(IItems* items, int pageSize) = 0;
};

}  // namespace svc
