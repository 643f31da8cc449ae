// The column settings dialog's rules.
#include "subapp/views/framework/column_set_logic.h"

#include <utility>

namespace viewfw {

// Holds the items of a column set in display order and decides which edits are allowed. Load and
// Reset fill the list through Take, which skips null items; the edits then change the items in
// place and set changed_, which the dialog reads to decide whether to save or ask. Order lives in
// each item's XH number, so a move exchanges two numbers and sorts again. Save hands the items to
// the manager and clears changed_ only on success.
void TColumnSetLogic::Take(svc::IColumnSetItems* set) {
    set_ = svc::Ref<svc::IColumnSetItems>(set);
    items_.clear();
    if (!set) return;
    for (int i = 0; i < set->GetCount(); ++i)
        if (auto item = set->GetSetItem(i)) items_.push_back(item);
}

void TColumnSetLogic::Load(svc::IColumnSetManager* manager, const std::string& name, svc::IColumnInfos* columns) {
    name_ = name;
    changed_ = false;
    Take(manager->LoadColumnSet(name, columns).get());
    SortByXH();
}

void TColumnSetLogic::SortByXH() {
    // Insertion sort: XH 3, 1, 2 becomes 1, 3, 2 and then 1, 2, 3.
    for (size_t i = 1; i < items_.size(); ++i)
        for (size_t j = i; j > 0 && items_[j - 1]->GetXH() >= items_[j]->GetXH(); --j) std::swap(items_[j - 1], items_[j]);
}

svc::IColumnSetItem* TColumnSetLogic::Item(int row) const {
    // Null outside the list, which is how Swap notices a move past either end.
    return row >= 0 && row < int(items_.size()) ? items_[size_t(row)].get() : nullptr;
}

bool TColumnSetLogic::AnySummable() const {
    for (auto& it : items_)
        if (it->GetIsSum() != -1) return true;
    return false;
}

bool TColumnSetLogic::AllVisible() const {
    for (auto& it : items_)
        if (!it->GetIsVisible()) return false;
    return true;
}

// Leaves changed_ alone, so merely opening the dialog does not lead to a question about saving.
void TColumnSetLogic::MarkFixedUnsummed() {
    for (auto& it : items_)
        if (it->GetIsFix()) it->SetIsSum(-1);
}

bool TColumnSetLogic::ToggleVisible(int row) {
    svc::IColumnSetItem* it = Item(row);
    if (!it || it->GetIsFix() || (it->GetbMust() && it->GetIsVisible())) return false;
    it->SetIsVisible(!it->GetIsVisible());
    // A hidden column is not summed. The -1 is kept, since it says the column cannot be summed at
    // all.
    if (!it->GetIsVisible() && it->GetIsSum() != -1) it->SetIsSum(0);
    changed_ = true;
    return true;
}

bool TColumnSetLogic::ToggleSum(int row) {
    svc::IColumnSetItem* it = Item(row);
    if (!it || it->GetIsFix() || !it->GetIsVisible() || it->GetIsSum() == -1) return false;
    it->SetIsSum(it->GetIsSum() == 1 ? 0 : 1);
    changed_ = true;
    return true;
}

void TColumnSetLogic::SetAllVisible(bool visible) {
    for (auto& it : items_) {
        if (it->GetIsFix()) continue;
        // A required column stays shown.
        if (!visible && it->GetbMust()) continue;
        it->SetIsVisible(visible);
        if (!visible && it->GetIsSum() != -1) it->SetIsSum(0);
    }
    changed_ = true;
}

void TColumnSetLogic::SetAllSum(bool sum) {
    for (auto& it : items_) {
        if (it->GetIsFix() || it->GetIsSum() == -1) continue;
        // Switching on skips hidden columns; switching off reaches them as well.
        if (sum && !it->GetIsVisible()) continue;
        it->SetIsSum(sum ? 1 : 0);
    }
    changed_ = true;
}

int TColumnSetLogic::Swap(int row, int other) {
    svc::IColumnSetItem* a = Item(row);
    svc::IColumnSetItem* b = Item(other);
    // A fixed column acts as a barrier: it does not move, and its neighbours cannot pass it.
    if (!a || !b || a->GetIsFix() || b->GetIsFix()) return -1;
    // With XH 1, 2, 3, moving row 2 up gives that item 2 and its neighbour 3; after sorting it is
    // found at row 1, which is returned.
    int xh = a->GetXH();
    a->SetXH(b->GetXH());
    b->SetXH(xh);
    svc::Ref<svc::IColumnSetItem> moved(a);
    SortByXH();
    changed_ = true;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == moved.get()) return int(i);
    return -1;
}

int TColumnSetLogic::MoveUp(int row) { return Swap(row, row - 1); }
int TColumnSetLogic::MoveDown(int row) { return Swap(row, row + 1); }

void TColumnSetLogic::Reset(svc::IColumnSetManager* manager, svc::IColumnInfos* defaults) {
    items_.clear();
    Take(manager->MergeDefaultItems(defaults).get());
    changed_ = true;
}

int TColumnSetLogic::Save(svc::IColumnSetManager* manager, svc::IColumnInfos* columns, std::string& error) {
    error.clear();
    // The manager stores the set it is given, in the order shown.
    svc::Ref<svc::IColumnSetItems> set = manager->NewColumnSetItems();
    for (auto& it : items_) set->Add(it.get());
    if (manager->SaveColumnSetItems(name_, set.get()) != 0) {
        // error stays empty when the manager has no last error, and the dialog then shows its
        // general message.
        if (auto e = manager->GetLastError()) error = e->GetErrorMsg();
        return -1;
    }
    // Reached only after the set was stored, so a failed save does not touch the columns here.
    manager->ResetColumnSet(name_, columns);
    changed_ = false;
    return 0;
}

}  // namespace viewfw
