// The channel "more" pop-up as the navigation dispatch fills it: the
// dispatch's pop-up target interfaces over the UI kit's owner-drawn pop-up
// menu, so the banner can hand its list pop-up to SetPopMenuMore.
#pragma once
#include <memory>
#include <vector>

#include "portal/kit/popupmenu_panel.h"
#include "portal/shell/nav/nav_dispatch.h"

namespace harrowport {

class TNavListPopupItem : public INavPopupItem {
public:
    TNavListPopupItem(kit::listmenu::TCorvaneMenuItem* item, TNavigateDispatch* dispatch);
    // Gives the execution model made for this item back to the dispatch.
    ~TNavListPopupItem() override;
    TNavPopupItemFill& Fill() override { return fill_; }
    // Caption, visibility, the four state looks, the execution model (the
    // list item's Data) and the selection handler go into the list item.
    void Apply() override;
    kit::listmenu::TCorvaneMenuItem* Item() const { return item_; }

private:
    kit::listmenu::TCorvaneMenuItem* item_;
    TNavigateDispatch* dispatch_;
    TNavPopupItemFill fill_;
};

// Lives no longer than the pop-up menu it fills.
class TNavListPopupMenu : public INavPopupMenu {
public:
    explicit TNavListPopupMenu(kit::listmenu::TCorvanePopupMenu* popup, TNavigateDispatch* dispatch = nullptr);
    ~TNavListPopupMenu() override;
    TNavPopupFill& Fill() override { return fill_; }
    void Clear() override;
    void BeginUpdate() override;
    // Applies the container look, then lets the list lay out again.
    void EndUpdate() override;
    INavPopupItem* AddItem() override;
    void ClosePopup() override;
    int Count() const { return static_cast<int>(items_.size()); }
    TNavListPopupItem* Item(int index) const { return items_.at(static_cast<size_t>(index)).get(); }

private:
    kit::listmenu::TCorvanePopupMenu* popup_;
    TNavigateDispatch* dispatch_;
    TNavPopupFill fill_;
    std::vector<std::unique_ptr<TNavListPopupItem>> items_;
};

}  // namespace harrowport
