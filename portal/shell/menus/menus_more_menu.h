// The channel bar's "more" pop-up as the main window arranges it: item
// visibility, selectability, sizes and the menu's size over the kit's list
// pop-up menu (the dispatch fills the same menu through its own adapter).
#pragma once
#include "portal/kit/popupmenu_panel.h"
#include "portal/shell/menus/banner_intf.h"

namespace harrowport {

class TMoreMenu : public IMorePopupMenu {
public:
    // The menu is not owned; it must outlive this object.
    explicit TMoreMenu(kit::listmenu::TCorvanePopupMenu* popup) : popup_(popup) {}
    kit::listmenu::TCorvanePopupMenu& Popup() { return *popup_; }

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
    int Width() const override { return popup_->Width(); }
    int Height() const override { return popup_->Height(); }
    void SetWidth(int w) override { popup_->SetWidth(w); }
    void SetHeight(int h) override { popup_->SetHeight(h); }
    void BeginUpdate() override { popup_->Menus().BeginUpdate(); }
    void EndUpdate() override { popup_->Menus().EndUpdate(); }
    void Popup(int x, int y) override { popup_->Popup(x, y); }
    bool IsOpen() const override { return popup_->Shown(); }
    void Close() override { popup_->Hide(); }

private:
    kit::listmenu::TCorvaneMenuItem* At(int i) const;
    kit::listmenu::TCorvanePopupMenu* popup_;
};

}  // namespace harrowport
