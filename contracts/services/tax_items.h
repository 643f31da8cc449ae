// ITaxItems: the list of income items that the income-item managers load,
// verify, save and show, indexed by unique key and NSRID, with running
// totals of income and tax to withhold.
#pragma once
#include <string>

#include "contracts/services/items.h"
#include "contracts/services/tax_item.h"
#include "platform/winsys/money.h"

namespace svc {

// Carries the GUID of IItems (as IColumnInfos does); it is its own
// interface, so a query for the GUID answers this one on a tax item list.
class ITaxItems : public virtual IInterface {
public:
    static constexpr const char* kIID = "{0D9245BA-BE8E-4BD3-A675-9062D92C523F}";
    // The IItems operations over ITaxItem entries.
    virtual Ref<IInterface> GetItem(int index) = 0;   // empty outside 0..count-1
    virtual int GetCount() = 0;
    virtual ItemsNotifyEvent GetOnNotify() = 0;
    virtual void SetOnNotify(ItemsNotifyEvent event) = 0;
    virtual void SetItem(int index, IInterface* item) = 0;   // must support ITaxItem
    virtual void* GetObject() = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Exchange(int a, int b) = 0;
    // std::invalid_argument when the entry is no ITaxItem.
    virtual int Add(IInterface* item) = 0;

    virtual bool GetIsUnique() = 0;
    // std::out_of_range outside the list (a lazily read list reads up to
    // the index first and answers empty past its end).
    virtual Ref<ITaxItem> GetTaxItem(int index) = 0;
    virtual winsys::Currency GetTotalSRE() = 0;
    virtual winsys::Currency GetTotalSJYNSE() = 0;
    virtual std::string GetTableName() = 0;
    virtual void SetTaxItem(int index, ITaxItem* item) = 0;
    // std::logic_error "在列表中有数据时不能设置IsUnique！" on a filled list.
    virtual void SetIsUnique(bool unique) = 0;
    virtual void SetTableName(const std::string& name) = 0;
    virtual void Changed() = 0;

    virtual int IndexOfItem(ITaxItem* item) = 0;
    virtual int IndexOfKey(const std::string& key) = 0;
    virtual int IndexOfNSRID(const std::string& nsrid) = 0;
    // The n-th (from 0) entry of that code / of that taxpayer and code.
    virtual int IndexOfSDXM(const std::string& code, int n) = 0;
    virtual int IndexOfNSRIDSDXM(const std::string& nsrid, const std::string& code, int n) = 0;
    virtual int AddTaxItem(ITaxItem* item) = 0;
    virtual void InsertTaxItem(int index, ITaxItem* item) = 0;
    virtual int RemoveTaxItem(ITaxItem* item) = 0;
    // 0 sorted, -1 refused; orders by the first name only.
    virtual int SortBy(const std::string& first, const std::string& second, bool ascending,
                       bool secondAscending) = 0;
    virtual Ref<ITaxItem> First() = 0;   // empty for an empty list
    virtual Ref<ITaxItem> Last() = 0;
};

}  // namespace svc
