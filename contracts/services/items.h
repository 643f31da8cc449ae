// IItems and ISortItems: the reference-counted interface list shared by the
// column lists, the income-item lists and the record lists, and its variant
// that sorts business objects by one or two property names.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/interface.h"

namespace svc {

// Kind of change the list's notification reports.
enum class ListChange { Added, Extracted, Deleted };
// Notification after every insertion, deletion or extraction: the entry
// (already released on removals) and the kind of change.
using ItemsNotifyEvent = std::function<void(IInterface* entry, ListChange change)>;

// IItems, IColumnInfos and ITaxItems share this GUID; a query for it answers
// whichever of them the object implements.
class IItems : public virtual IInterface {
public:
    static constexpr const char* kIID = "{0D9245BA-BE8E-4BD3-A675-9062D92C523F}";
    virtual Ref<IInterface> GetItem(int index) = 0;   // empty outside 0..count-1
    virtual int GetCount() = 0;
    virtual ItemsNotifyEvent GetOnNotify() = 0;
    virtual void SetOnNotify(ItemsNotifyEvent event) = 0;
    // Replaces the reference at index; std::out_of_range outside the list.
    virtual void SetItem(int index, IInterface* item) = 0;
    virtual void* GetObject() = 0;   // the implementing object (svcbase::TItems*)
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Exchange(int a, int b) = 0;
    virtual int Add(IInterface* item) = 0;
};

class ISortItems : public virtual IItems {
public:
    static constexpr const char* kIID = "{0A261F8C-0688-483D-AEB8-B6F201F4B1FB}";
    virtual Ref<IBusinessObject> GetSortItem(int index) = 0;   // empty outside the range
    // 0 when sorted, -1 when refused (empty first name or list, missing property).
    virtual int SortBy(const std::string& first, const std::string& second, bool firstAsc,
                       bool secondAsc) = 0;
};

}  // namespace svc
