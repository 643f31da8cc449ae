// What the column settings dialog does to a named column set, apart from
// its widgets: the items in order, showing and summing them, moving them,
// all on or off, reset to the defaults, and saving through the column-set
// manager. Fixed items are never moved, hidden or summed; required items
// are never hidden. Plain C++.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/column_set_manager.h"

namespace viewfw {

class TColumnSetLogic {
public:
    using Items = std::vector<svc::Ref<svc::IColumnSetItem>>;

    // Loads the set of that name over the caller's columns and sorts it.
    void Load(svc::IColumnSetManager* manager, const std::string& name, svc::IColumnInfos* columns);
    // Sorts by order number: an item moves in front of every earlier item
    // whose number is not smaller, so of equal numbers the later comes first.
    void SortByXH();
    const Items& GetItems() const { return items_; }
    int Count() const { return int(items_.size()); }
    svc::IColumnSetItem* Item(int row) const;
    bool Changed() const { return changed_; }
    void SetChanged(bool v) { changed_ = v; }
    const std::string& Name() const { return name_; }

    bool AnySummable() const;
    bool AllVisible() const;
    // A fixed item shows no sum.
    void MarkFixedUnsummed();
    // False when the rules leave the item as it is.
    bool ToggleVisible(int row);
    bool ToggleSum(int row);
    void SetAllVisible(bool visible);
    void SetAllSum(bool sum);
    // The item's new row, or -1 when it cannot move there.
    int MoveUp(int row);
    int MoveDown(int row);
    void Reset(svc::IColumnSetManager* manager, svc::IColumnInfos* defaults);
    // 0 saved (the caller's columns then follow the stored set), else -1
    // with the manager's reason in error.
    int Save(svc::IColumnSetManager* manager, svc::IColumnInfos* columns, std::string& error);
    void Clear() { items_.clear(); }

private:
    void Take(svc::IColumnSetItems* set);
    int Swap(int row, int other);

    Items items_;
    std::string name_;
    bool changed_ = false;
    svc::Ref<svc::IColumnSetItems> set_;
};

}  // namespace viewfw
