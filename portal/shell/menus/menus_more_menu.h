// The channel bar's "more" pop-up on the kit's list pop-up menu: the main
// window arranges it (IMorePopupMenu) and the navigation dispatch fills it
// (INavPopupMenu) through this one object.
#pragma once
#include <memory>
#include <vector>

#include "portal/kit/popupmenu_panel.h"
#include "portal/shell/menus/banner_intf.h"

namespace harrowport {

// A declaration is enough for the vector of unique_ptr below as long as the destructor and the
// code that adds or clears items stay in the .cpp.
class TMoreMenuItem;

// Both interfaces act on the same popup_, so a size set by the window and an item added by the
// dispatch meet in one menu. Items are reached by index on the window's side and through the
// adapter returned by AddItem() on the dispatch's side.
class TMoreMenu : public IMorePopupMenu, public INavPopupMenu {
public:
    explicit TMoreMenu(QWidget* owner);
    ~TMoreMenu() override;
    // Gives the control itself; the overload with x and y opens it.
    kit::listmenu::TCorvanePopupMenu& Popup() { return popup_; }

    // IMorePopupMenu
    int ItemCount() const override;
    bool ItemVisible(int i) const override;
    void SetItemVisible(int i, bool visible) override;
    bool ItemEnabled(int i) const override;
    void SetItemEnabled(int i, bool enabled) override;
    bool ItemCanSelect(int i) const override;
    void SetItemCanSelect(int i, bool canSelect) override;
    int ItemSize(int i) const override;
    void SetItemSize(int i, int size) override;
    void SetAutoSize(bool autoHeight, bool autoWidth) override;
    int Width() const override { return popup_.Width(); }
    int Height() const override { return popup_.Height(); }
    void SetWidth(int w) override { popup_.SetWidth(w); }
    void SetHeight(int h) override { popup_.SetHeight(h); }
    void BeginUpdate() override { popup_.Menus().BeginUpdate(); }
    void EndUpdate() override { popup_.Menus().EndUpdate(); }
    void Popup(int x, int y) override { popup_.Popup(x, y); }
    bool IsOpen() const override { return popup_.Shown(); }
    void Close() override { popup_.Hide(); }

    // INavPopupMenu
    TNavPopupFill& Fill() override { return fill_; }
    void Clear() override;
    INavPopupItem* AddItem() override;
    void ClosePopup() override { popup_.Hide(); }

private:
    kit::listmenu::TCorvaneMenuItem* At(int i) const;
    kit::listmenu::TCorvanePopupMenu popup_;
    TNavPopupFill fill_;
    // One adapter for each item made by AddItem(). Declared after popup_, so the adapters are
    // destroyed before the menu whose items they point to.
    std::vector<std::unique_ptr<TMoreMenuItem>> items_;
};

}  // namespace harrowport
