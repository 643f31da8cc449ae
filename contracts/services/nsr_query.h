// INsrQueryCondition and INsrPageInfo: the search criteria of the taxpayer
// list, and the paging of the manager's loaded taxpayers for the grid.
#pragma once

#include "contracts/services/items.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/page_info.h"
#include "contracts/services/query_condition.h"

namespace svc {

class INsrQueryCondition : public virtual IQueryCondition {
public:
    static constexpr const char* kIID = "{2A601F26-0EA0-4F61-A71D-2B5BDF4529CD}";
    virtual bool GetHasAdvOption() = 0;
    virtual void SetHasAdvOption(bool v) = 0;
    virtual bool GetBYWSK() = 0;   // no tax in the current month
    virtual bool GetBYWSR() = 0;   // no income in the current month
    virtual bool GetSYWSK() = 0;   // no tax in the previous month
    virtual bool GetSYWSR() = 0;   // no income in the previous month
    virtual void SetBYWSK(bool v) = 0;
    virtual void SetBYWSR(bool v) = 0;
    virtual void SetSYWSK(bool v) = 0;
    virtual void SetSYWSR(bool v) = 0;
};

// Forwards to the host's paging object and hands its lists out as taxpayer lists.
class INsrPageInfo : public virtual IPageInfo {
public:
    static constexpr const char* kIID = "{8DF882F6-74B9-4580-A2B6-305C5E88AF02}";
    // The inner Init with the full list and no page list.
    virtual int InitWithItems(IItems* items, int pageSize) = 0;
    virtual Ref<INsrItems> GetNsrItems() = 0;
    virtual Ref<INsrItems> GetPageNsrItems() = 0;   // empty without a page list
};

}  // namespace svc
