// Behaviour of the menu-bar tree that input drives: selection, expansion,
// clicks, hot tracking, pop-ups and the scroll bars' mouse handling.
#include <QCursor>
#include <QWidget>

#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menubar_items.h"

namespace menubar {

void TQoxMenuItem::SetSelected(bool value) {
    if (!canSelected_ || value == selected_) return;
    if (value) {
        bool allow = true;
        if (OnSelected) OnSelected(this, allow);
        if (!allow) return;
        if (collection_ && !collection_->MenuContainer().MultiSelect()) {
            TQoxMenus* c = collection_;
            while (c->OwnerItem() && c->OwnerItem()->Collection() &&
                   !c->OwnerItem()->Collection()->MenuContainer().MultiSelect()) {
                c = c->OwnerItem()->Collection();
            }
            c->ClearSelection();
        }
        selected_ = true;
        state_ = misSelected;
        Changed(this);
    } else {
        selected_ = false;
        if (state_ == misSelected) {
            state_ = misNormal;
            Changed(this);
        }
    }
}

void TQoxMenuItem::SetExpanded(bool value) {
    if (!enabled_ || subMenus_->MenuContainer().DisplayStyle() != dsExpand || !subMenus_->HasSubItems()) return;
    if (value == expanded_) return;
    if (value) {
        bool allow = true;
        if (OnExpanded) OnExpanded(this, allow);
        if (!allow) return;
        if (collection_ && !collection_->MenuContainer().MultiExpand()) collection_->CollapseAll();
        expanded_ = true;
        state_ = misExpanded;
        Changed(this);
    } else {
        expanded_ = false;
        if (state_ != misExpanded) return;
        state_ = misNormal;
        const TMenuContainer& sc = subMenus_->MenuContainer();
        if (sc.ClearSelectionOnHide() || sc.DeepCollapse()) {
            auto handler = std::move(subMenus_->OnMenusChange);
            subMenus_->OnMenusChange = nullptr;
            struct Restore {
                TQoxMenus& m;
                TMenusChangeEvent& h;
                ~Restore() { m.OnMenusChange = std::move(h); }
            } restore{*subMenus_, handler};
            if (sc.ClearSelectionOnHide()) subMenus_->ClearSelection();
            if (sc.DeepCollapse()) subMenus_->CollapseAll();
        }
        Changed(this);
    }
}

void TQoxMenuItem::Click() {
    if (!enabled_) return;
    if (OnClick) {
        const std::weak_ptr<bool> alive = alive_;
        OnClick(this);
        if (alive.expired()) return;
    }
    if (subMenus_->HasSubItems()) {
        const TMenuContainer& sc = subMenus_->MenuContainer();
        if (sc.DisplayStyle() == dsExpand) {
            SetExpanded(!expanded_);
        } else if (!sc.AutoPopup()) {
            state_ = misFocused;
            if (!subMenus_->PopupShowing()) {
                if (collection_) collection_->CloseItemPopups(nullptr);
                subMenus_->ShowPopup();
            }
        }
        return;
    }
    if (!canSelected_ || state_ == misSelected) return;
    TQoxMenus* root = collection_;
    while (root && root->OwnerItem() && root->OwnerItem()->Collection()) root = root->OwnerItem()->Collection();
    if (root) root->ClearSelection();
    if (collection_ && collection_->MenuContainer().DisplayStyle() == dsPopup) {
        TQoxMenuItem* top = this;
        while (top->OwnerItem()) top = top->OwnerItem();
        if (top != this) top->SubMenus().CloseItemPopups(nullptr);
    }
    SetSelected(true);
}

void TQoxMenuItem::MouseEnter() {
    if (enabled_ && state_ == misNormal) {
        state_ = misFocused;
        Changed(this);
        // Pop-ups of other top-level branches close; this branch stays.
        if (collection_) collection_->ClosePopupsExcept(this);
        PopupSubMenus(false);
        if (OnMouseEnter) OnMouseEnter(this);
    }
}

void TQoxMenuItem::MouseLeave() {
    if (!enabled_) return;
    if (subMenus_->PopupShowing() && subMenus_->MenuContainer().DisplayStyle() == dsPopup) {
        TPopupPanel* panel = subMenus_->PopupPanel();
        if (panel) {
            QPoint p = panel->mapFromGlobal(QCursor::pos());
            if (p.x() < 0 || p.y() < 0 || p.x() > panel->width() || p.y() > panel->height()) {
                state_ = misNormal;
                subMenus_->HidePopup();
            }
        } else {
            state_ = misNormal;
        }
        Changed(this);
    } else if (state_ == misFocused) {
        state_ = misNormal;
        Changed(this);
    }
    if (OnMouseLeave) OnMouseLeave(this);
}

bool TQoxMenuItem::PopupSubMenus(bool keepOpen) {
    TQoxMenus& sub = *subMenus_;
    if (sub.PopupShowing() || sub.MenuContainer().DisplayStyle() != dsPopup || !sub.MenuContainer().AutoPopup() ||
        !sub.HasSubItems())
        return false;
    TPopupPanel* panel = sub.EnsurePanel();
    bool wantModal = !keepOpen;
    if (!(wantModal && panel->isVisible())) panel->SetModal(!keepOpen);
    sub.ShowPopup();
    state_ = misNormal;
    Changed(this);
    return true;
}

void TQoxMenuItem::ClosePopup() { subMenus_->ForceClosePopup(); }

TRect TQoxMenuItem::GetPopupBounds() const {
    TPopupPanel* panel = subMenus_->PopupPanel();
    if (!panel) return bodyRect_;
    QPoint tl = panel->parentWidget() ? panel->parentWidget()->mapToGlobal(panel->pos()) : panel->pos();
    return TRect{tl.x(), tl.y(), tl.x() + panel->width(), tl.y() + panel->height()};
}

// ---- collection interaction ----

void TQoxMenus::ClearSelection() {
    BeginCollectionUpdate();
    for (auto& it : items_) {
        it->SetSelected(false);
        if (it->SubMenus().Count() > 0) it->SubMenus().ClearSelection();
    }
    EndCollectionUpdate();
}

void TQoxMenus::CollapseAll() {
    BeginCollectionUpdate();
    for (auto& it : items_)
        if (it->Expanded()) it->SetExpanded(false);
    EndCollectionUpdate();
}

void TQoxMenus::ClosePopupsExcept(TQoxMenuItem* keep) {
    if (ownerItem_ && ownerItem_->Collection()) {
        ownerItem_->Collection()->ClosePopupsExcept(keep ? ownerItem_ : nullptr);
        return;
    }
    CloseItemPopups(keep);
}

void TQoxMenus::CloseItemPopups(TQoxMenuItem* keep) {
    for (auto& it : items_)
        if (it.get() != keep) it->SubMenus().HidePopup();
}

TPopupPanel* TQoxMenus::EnsurePanel() {
    if (!panel_) panel_ = new TPopupPanel(this);
    return panel_;
}

void TQoxMenus::ShowPopup() {
    if (!ownerItem_ || container_.DisplayStyle() != dsPopup) return;
    TPopupPanel* panel = EnsurePanel();
    popupShowing_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{popupShowing_};
    panel->Popup(ownerItem_);
    if (container_.ClearSelectionOnHide()) ClearSelection();
    if (container_.DeepCollapse()) CollapseAll();
}

void TQoxMenus::HidePopup() {
    if (container_.DisplayStyle() == dsPopup && popupShowing_ && ownerItem_ && ownerItem_->State() == misFocused) {
        popupShowing_ = false;
        ownerItem_->SetState(misNormal);
        ownerItem_->Changed(ownerItem_);
    }
    if (panel_) panel_->ClosePanel();
    CloseItemPopups(nullptr);
}

void TQoxMenus::ForceClosePopup() {
    if (!panel_) return;
    panel_->SetModal(true);
    HidePopup();
}

void TQoxMenus::SetBarsNormal() {
    container_.VertScrollBar().SetState(sbsNormal);
    container_.HorzScrollBar().SetState(sbsNormal);
}

void TQoxMenus::MouseDown(int x, int y) {
    if (!PointInRect(x, y, scrollBarRect_) || (!vBarShown_ && !hBarShown_)) return;
    if (vBarShown_) container_.VertScrollBar().SetState(sbsDown);
    if (hBarShown_) container_.HorzScrollBar().SetState(sbsDown);
    if (PointInRect(x, y, sliderRect_)) {
        dragging_ = true;
        dragX_ = dragY_ = 0;
    }
    Changed(this);
}

void TQoxMenus::MouseUp(int x, int y) {
    bool inBar = PointInRect(x, y, scrollBarRect_) && (vBarShown_ || hBarShown_);
    if (!inBar && !dragging_) return;
    for (TScrollBar* bar : {static_cast<TScrollBar*>(&container_.VertScrollBar()),
                            static_cast<TScrollBar*>(&container_.HorzScrollBar())}) {
        bool shown = bar == &container_.VertScrollBar() ? vBarShown_ : hBarShown_;
        if (shown && bar->State() == sbsDown) bar->SetState(inBar ? sbsFocused : sbsNormal);
    }
    if (dragging_) {
        dragging_ = false;
    } else {
        int step = vBarShown_ ? container_.VertScrollBar().Increment() : container_.HorzScrollBar().Increment();
        if (PointInRect(x, y, firstArrowRect_)) position_ -= step;
        else if (PointInRect(x, y, lastArrowRect_)) position_ += step;
        else if (vBarShown_) {
            if (y < sliderRect_.Top) position_ += y - sliderRect_.Top;
            else if (y > sliderRect_.Bottom) position_ += y - sliderRect_.Bottom;
        } else {
            if (x < sliderRect_.Left) position_ += x - sliderRect_.Left;
            else if (x > sliderRect_.Right) position_ += x - sliderRect_.Right;
        }
        position_ = std::clamp(position_, 0, std::max(maxPosition_, 0));
    }
    Changed(this);
}

void TQoxMenus::MouseMove(int x, int y) {
    lastX_ = x;
    lastY_ = y;
    bool anyBar = vBarShown_ || hBarShown_;
    auto track = [&] { TrackItemAt(x, y); };
    if (!anyBar || (!dragging_ && !PointInRect(x, y, scrollBarRect_))) {
        bool notNormal = (vBarShown_ && container_.VertScrollBar().State() != sbsNormal) ||
                         (hBarShown_ && container_.HorzScrollBar().State() != sbsNormal);
        if (anyBar && notNormal) {
            SetBarsNormal();
            Changed(this);
        }
        track();
        return;
    }
    BeginCollectionUpdate();
    TScrollBar& bar = vBarShown_ ? static_cast<TScrollBar&>(container_.VertScrollBar())
                                 : static_cast<TScrollBar&>(container_.HorzScrollBar());
    if (dragging_ || !bar.Float()) {
        if (hotItem_) hotItem_->MouseLeave();
        hotItem_ = nullptr;
    } else {
        track();
    }
    if (bar.State() == sbsNormal) bar.SetState(sbsFocused);
    if (dragging_ && dragX_ > 0 && dragY_ > 0) {
        int delta = vBarShown_ ? y - dragY_ : x - dragX_;
        if (delta != 0) position_ = std::clamp(position_ + delta, 0, std::max(maxPosition_, 0));
    }
    dragX_ = x;
    dragY_ = y;
    EndCollectionUpdate();
}

void TQoxMenus::MouseEnter() {
    mouseInside_ = true;
    if ((vBarShown_ && container_.VertScrollBar().HideOnLoseFocus()) ||
        (hBarShown_ && container_.HorzScrollBar().HideOnLoseFocus()))
        Changed(this);
}

void TQoxMenus::MouseLeave() {
    mouseInside_ = false;
    if ((vBarShown_ || hBarShown_) && !dragging_) SetBarsNormal();
    if (hotItem_) hotItem_->MouseLeave();
    hotItem_ = nullptr;
    Changed(this);
}

void TQoxMenus::TrackItemAt(int x, int y) {
    TQoxMenuItem* hit = ItemAtPos(x, y);
    if (hit == hotItem_) return;
    if (hotItem_) hotItem_->MouseLeave();
    hotItem_ = hit;
    if (hit) hit->MouseEnter();
}

void TQoxMenus::Click() {
    if ((vBarShown_ || hBarShown_) && PointInRect(lastX_, lastY_, scrollBarRect_)) return;
    if (hotItem_) hotItem_->Click();
}

void TQoxMenus::ClickAt(int x, int y) {
    lastX_ = x;
    lastY_ = y;
    if ((vBarShown_ || hBarShown_) && PointInRect(x, y, scrollBarRect_)) return;
    TrackItemAt(x, y);
    if (hotItem_) hotItem_->Click();
}

}  // namespace menubar
