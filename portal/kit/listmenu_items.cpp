// List-menu items and their collections: states, hover, click, selection,
// radio groups, hereditary pictures, arrangement, natural size and painting.
#include "portal/kit/listmenu_items.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "portal/kit/listmenu_panel.h"
#include "portal/kit/popupmenu_panel.h"

namespace kit::listmenu {

namespace {

// A caption of nothing but spaces counts as blank, and so does an empty one, because
// find_first_not_of finds no character in either. A tab is not a space here, so a caption holding
// one is still drawn.
bool ListMenuBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Built from origin and size, since QRect's two-corner form counts the right and bottom edges as
// inside and would come out one pixel larger each way.
QRect ListMenuQRect(TRect r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

}  // namespace

// ---- TCorvaneMenus ----

TCorvaneMenus::TCorvaneMenus(TCorvaneMenuPanel* panel, QWidget* owner)
    : options_(std::make_unique<TMenuOptions>()), panel_(panel), owner_(owner) {
    // Every option change ends in Refresh(). The callback captures this, which is sound only
    // because the collection cannot be copied or moved and the destructor detaches it.
    options_->OnChange = [this](TOptions*) { OptionsChanged(); };
}

// A sub-menu collection starts without a panel or an owner. It is built from the item's
// constructor, when the item's collection_ is already set, so the parent's options can be read
// here.
TCorvaneMenus::TCorvaneMenus(TCorvaneMenuItem* parentItem)
    : options_(std::make_unique<TMenuOptions>()), parentItem_(parentItem) {
    TCorvaneMenus* parentCollection = parentItem ? parentItem->Collection() : nullptr;
    if (parentCollection && parentCollection->MenuOptions().Hereditary())
        options_->Assign(parentCollection->MenuOptions());
    // Connected after the copy above, so that Assign cannot call back into a collection that is
    // still being constructed.
    options_->OnChange = [this](TOptions*) { OptionsChanged(); };
}

// The order is deliberate: callbacks are detached first, then the items go, then the pop-up panel.
// Left to implicit destruction, ownPanel_ would go first because it is declared last, and the
// items would outlive it.
TCorvaneMenus::~TCorvaneMenus() {
    options_->OnChange = nullptr;
    items_.clear();
    ownPanel_.reset();
}

// Climbs from collection to parent item to the collection above until one has an owner widget.
// Since owner_ is a QPointer, a destroyed widget reads as null, and a top collection then returns
// null.
QWidget* TCorvaneMenus::Owner() const {
    if (owner_) return owner_;
    if (parentItem_ && parentItem_->Collection()) return parentItem_->Collection()->Owner();
    return nullptr;
}

// The new item is still blank when Update() runs, so a caller adding several items should bracket
// the work with BeginUpdate and EndUpdate. The returned pointer stays valid as the vector grows,
// because the vector holds unique_ptrs; it ends with Delete, Clear or the collection itself.
TCorvaneMenuItem* TCorvaneMenus::Add() {
    items_.push_back(std::make_unique<TCorvaneMenuItem>(this));
    Update();
    return items_.back().get();
}

int TCorvaneMenus::IndexOf(const TCorvaneMenuItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

// An index out of range is ignored. The panel is told to forget the item while the item still
// exists, so that it is not left with a pointer to a deleted one.
void TCorvaneMenus::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    if (panel_) panel_->ForgetItem(items_[static_cast<size_t>(index)].get());
    items_.erase(items_.begin() + index);
    Update();
}

// As in Delete, the panel lets go of each item before the items are destroyed.
void TCorvaneMenus::Clear() {
    if (panel_)
        for (auto& item : items_) panel_->ForgetItem(item.get());
    items_.clear();
    Update();
}

// Calls nest: after two BeginUpdate calls the first EndUpdate leaves the count at 1 and Update()
// returns at once, and the second brings it to 0 and refreshes. A surplus EndUpdate does not take
// the count below zero, but it still refreshes.
void TCorvaneMenus::EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
    Update();
}

void TCorvaneMenus::Update() {
    if (updateCount_ > 0) return;
    if (panel_ && panel_->isVisible()) Refresh();
}

// As both edges count, neighbours that share an edge both match there and the earlier one wins:
// with items from 0 to 20 and from 20 to 40, a point at 20 yields the first.
TCorvaneMenuItem* TCorvaneMenus::ItemAtPos(int x, int y) const {
    for (const auto& item : items_) {
        if (!item->Visible()) continue;
        TRect b = item->Bounds();
        if (x >= b.Left && x <= b.Right && y >= b.Top && y <= b.Bottom) return item.get();
    }
    return nullptr;
}

// Does nothing until canShow_ is set, so options and items can be prepared beforehand. An empty
// collection only has its panel repainted: it neither becomes shown nor highlights its parent
// item.
void TCorvaneMenus::Refresh() {
    if (!canShow_) return;
    if (!items_.empty()) {
        if (panel_) panel_->Rebuild();
        // While its sub-menus are on show the parent item stays highlighted; Hide() takes that
        // back.
        if (parentItem_ && parentItem_->PaintState() != mpsFocused) {
            parentItem_->SetPaintState(mpsFocused);
            parentItem_->Changed();
        }
        shown_ = true;
    } else if (panel_) {
        panel_->update();
    }
}

void TCorvaneMenus::HideSubMenus() {
    for (auto& item : items_)
        if (item->SubMenus().Shown()) item->SubMenus().Hide();
}

// Closes from the innermost level outwards, since HideSubMenus calls Hide on each open child
// collection, which does the same for its own. For a pop-up canShow_ is cleared too, so a later
// option change cannot bring the menu back through Refresh().
void TCorvaneMenus::Hide() {
    HideSubMenus();
    shown_ = false;
    if (isPopup_) {
        canShow_ = false;
        if (panel_) panel_->hide();
    }
    if (parentItem_ && parentItem_->PaintState() != mpsNormal && parentItem_->PaintState() != mpsDisabled) {
        parentItem_->SetPaintState(mpsNormal);
        parentItem_->Changed();
    }
}

// Goes through SetSelected so that each item also resets its paint state and repaints. Deselecting
// does not ask the OnSelected handler.
void TCorvaneMenus::ClearSelection() {
    for (auto& item : items_)
        if (item->Selected()) item->SetSelected(false);
}

// ---- TCorvaneMenuItem ----

TCorvaneMenuItem::TCorvaneMenuItem(TCorvaneMenus* collection)
    : collection_(collection), styles_(std::make_unique<TStyles>()) {
    // The styles are copied once, when the item is created, so the item can then be styled on its
    // own. Pictures are different: IconPicture and BackgroundPicture also search the collections
    // above at the time of use.
    if (collection_ && collection_->MenuOptions().Hereditary()) styles_->Assign(collection_->MenuOptions().Styles());
    styles_->OnChange = [this](TOptions*) { Changed(); };
    // Created last because its constructor reads this item's collection. Each item gets a
    // collection even if it stays empty, so "has sub-menus" is tested by Count() > 0 and not by a
    // null pointer.
    subMenus_ = std::make_unique<TCorvaneMenus>(this);
}

// The sub-menus are released explicitly while the other members of this item still exist, as their
// items and collections point back to it.
TCorvaneMenuItem::~TCorvaneMenuItem() {
    styles_->OnChange = nullptr;
    subMenus_.reset();
}

// Like the setters below, it ignores an unchanged value to spare a repaint. Changed() lays the
// item out again within its present bounds and does not move its neighbours.
void TCorvaneMenuItem::SetMenuType(TMenuType v) {
    if (menuType_ == v) return;
    menuType_ = v;
    Changed();
}
void TCorvaneMenuItem::SetAutoHotkeys(TMenuAutoFlag v) {
    if (autoHotkeys_ == v) return;
    autoHotkeys_ = v;
    Changed();
}
void TCorvaneMenuItem::SetAutoLineReduction(TMenuAutoFlag v) {
    if (autoLineReduction_ == v) return;
    autoLineReduction_ = v;
    Changed();
}
void TCorvaneMenuItem::SetMenuBreak(TMenuBreak v) {
    if (menuBreak_ == v) return;
    menuBreak_ = v;
    Changed();
}
void TCorvaneMenuItem::SetCaption(const std::string& v) {
    if (caption_ == v) return;
    caption_ = v;
    Changed();
}
void TCorvaneMenuItem::SetEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    Changed();
}
void TCorvaneMenuItem::SetShortCut(int v) {
    if (shortCut_ == v) return;
    shortCut_ = v;
    Changed();
}
void TCorvaneMenuItem::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    Changed();
}

// Works only for items inside a sub-menu, since top items have no parent item. Siblings are
// cleared by writing checked_ directly, which avoids recursion through SetChecked. With A and B in
// group 2 and C in group 3, all radio items, checking B clears A and leaves C alone.
void TCorvaneMenuItem::UncheckRadioSiblings() {
    TCorvaneMenuItem* parent = ParentItem();
    if (!parent || !radioItem_ || !checked_) return;
    TCorvaneMenus& siblings = parent->SubMenus();
    for (int i = 0; i < siblings.Count(); ++i) {
        TCorvaneMenuItem* other = siblings.Item(i);
        if (other != this && other->radioItem_ && other->groupIndex_ == groupIndex_) other->checked_ = false;
    }
}

// checked_ has to be set before the siblings are handled, because UncheckRadioSiblings returns
// early for an unchecked item.
void TCorvaneMenuItem::SetChecked(bool v) {
    if (checked_ == v) return;
    checked_ = v;
    UncheckRadioSiblings();
}

void TCorvaneMenuItem::SetRadioItem(bool v) {
    if (radioItem_ == v) return;
    radioItem_ = v;
    UncheckRadioSiblings();
    Changed();
}

// Keeps group indexes non-decreasing along the sub-menu. With indexes 0, 1, 3, setting the first
// to 2 lifts the second and gives 2, 2, 3, while setting the last to 0 raises an error because of
// the 1 before it. The check of earlier items comes first, so a refused call has changed nothing.
// Top items take any value.
void TCorvaneMenuItem::SetGroupIndex(uint8_t v) {
    if (groupIndex_ == v) return;
    TCorvaneMenuItem* parent = ParentItem();
    if (parent) {
        TCorvaneMenus& siblings = parent->SubMenus();
        int me = siblings.IndexOf(this);
        for (int i = 0; i < me; ++i)
            if (siblings.Item(i)->groupIndex_ > v) RaiseMenuError("Group index cannot be less than a previous menu item's group index");
        for (int i = me + 1; i < siblings.Count(); ++i)
            if (siblings.Item(i)->groupIndex_ < v) siblings.Item(i)->groupIndex_ = v;
    }
    groupIndex_ = v;
    // The item may have entered a group that already has a checked radio item; if this one is
    // checked, it wins.
    UncheckRadioSiblings();
}

// subMenus_ is null while the item is being constructed or destroyed, hence the test.
bool TCorvaneMenuItem::SubMenusShown() const { return subMenus_ && subMenus_->Shown(); }

TMenuStyle& TCorvaneMenuItem::GetCurrentStyle() { return styles_->Style(state_); }

// Repaints this item alone into the panel's buffer, and only if the collection is shown, the
// buffer exists and the item is visible. Arrange runs first because border, icon and caption
// margins belong to the style of the current state, so a state change can shift the content.
void TCorvaneMenuItem::Changed() {
    if (!collection_) return;
    TCorvaneMenuPanel* panel = collection_->Panel();
    if (!panel || !collection_->Shown() || panel->Buffer().isNull() || !visible_) return;
    Arrange(bounds_);
    if (QPainter* canvas = panel->GetBufferCanvas()) PaintTo(*canvas);
}

// Only an item in the normal state reacts, so a selected item keeps its look under the mouse. With
// sub-menus that pop up on focus, the open sub-menus of siblings are closed first, even when this
// item has none of its own to show.
void TCorvaneMenuItem::MouseEnterItem() {
    if (menuType_ == mtDivider || !enabled_ || SubMenusShown() || state_ != mpsNormal) return;
    state_ = mpsFocused;
    const TMenuOptions& sub = subMenus_->MenuOptions();
    if (sub.ShowStyle() == ssPopup && sub.PopupWay() == pwFocus) {
        if (collection_) {
            for (int i = 0; i < collection_->Count(); ++i) {
                TCorvaneMenuItem* sibling = collection_->Item(i);
                if (sibling != this && sibling->SubMenus().Shown()) sibling->SubMenus().Hide();
            }
        }
        if (subMenus_->Count() > 0) {
            subMenus_->PopupSubMenu();
            return;
        }
    }
    Changed();
}

// Only the hover highlight is withdrawn; a selected item stays as it is. An item whose sub-menus
// are open also keeps its highlight, until Hide() on them resets it.
void TCorvaneMenuItem::MouseLeaveItem() {
    if (menuType_ == mtDivider || !enabled_ || SubMenusShown()) return;
    if (state_ == mpsFocused) {
        state_ = mpsNormal;
        Changed();
    }
}

// OnClick fires first, also for an item that is already selected, and the tests after it see
// whatever the handler changed. An item with sub-menus opens them, or toggles them in panel style,
// and is never selected by the click; only an item without sub-menus goes on to selection.
void TCorvaneMenuItem::ClickItem() {
    if (menuType_ == mtDivider || !enabled_) return;
    if (OnClick) OnClick(this);
    if (selected_) return;
    if (subMenus_->Count() > 0) {
        state_ = mpsFocused;
        Changed();
        const TMenuOptions& sub = subMenus_->MenuOptions();
        if (sub.ShowStyle() == ssPanel) {
            if (subMenus_->Shown())
                subMenus_->Hide();
            else
                subMenus_->Refresh();
        } else if (sub.PopupWay() == pwClick) {
            if (collection_) {
                for (int i = 0; i < collection_->Count(); ++i) {
                    TCorvaneMenuItem* sibling = collection_->Item(i);
                    if (sibling != this && sibling->SubMenus().Shown()) sibling->SubMenus().Hide();
                }
            }
            subMenus_->PopupSubMenu();
        }
        return;
    }
    if (!canSelected_) return;
    // Clears the old selection before SetSelected asks OnSelected, so if the handler refuses a
    // click, nothing in this collection remains selected. A direct SetSelected call that is
    // refused keeps the previous selection.
    if (collection_) collection_->ClearSelection();
    SetSelected(true);
    // A choice made in a pop-up closes the whole chain. For an item three levels down, the loop
    // climbs to the top item, and hiding that item's sub-menus closes the deeper levels with it. A
    // top item has no chain above it and hides nothing.
    if (subMenus_->MenuOptions().ShowStyle() != ssPanel) {
        TCorvaneMenuItem* top = this;
        while (top->ParentItem()) top = top->ParentItem();
        if (top != this) top->SubMenus().Hide();
    }
}

// Keeps at most one newly chosen item per collection: the handler may veto through allow, then the
// others are cleared, then this one is marked. Its own selected_ is still false during
// ClearSelection, so it is not touched there.
void TCorvaneMenuItem::SetSelected(bool on) {
    if (!canSelected_ || menuType_ == mtDivider || !enabled_ || selected_ == on) return;
    if (on) {
        bool allow = true;
        if (OnSelected) OnSelected(this, allow);
        if (!allow) return;
        if (collection_) collection_->ClearSelection();
        selected_ = true;
        state_ = mpsSelected;
        Changed();
    } else {
        selected_ = false;
        // An item whose paint state has meanwhile become something else keeps that state and is
        // not repainted.
        if (state_ == mpsSelected) {
            state_ = mpsNormal;
            Changed();
        }
    }
}

// The search runs from near to far: the item's own style, its collection's style, the parent
// item's own style, then the collection above. It stops at the first collection that is not
// hereditary. The pointer refers to an image inside the options, so use it at once and do not keep
// it.
const QImage* TCorvaneMenuItem::IconPicture(int state) const {
    const TIconOptions& own = styles_->Style(state).IconOptions();
    // An assigned picture ends the search even when it is null, which lets an item refuse an
    // inherited icon. Callers must therefore expect a null image as well as a null pointer.
    if (!own.Picture().isNull() || own.PictureAssigned()) return &own.Picture();
    const TCorvaneMenus* coll = collection_;
    while (coll && coll->MenuOptions().Hereditary()) {
        const TIconOptions& inherited =
            const_cast<TCorvaneMenus*>(coll)->MenuOptions().Styles().Style(state).IconOptions();
        if (!inherited.Picture().isNull()) return &inherited.Picture();
        TCorvaneMenuItem* parent = coll->ParentItem();
        if (!parent) break;
        const TIconOptions& parentOwn = parent->styles_->Style(state).IconOptions();
        if (!parentOwn.Picture().isNull()) return &parentOwn.Picture();
        coll = parent->Collection();
    }
    return nullptr;
}

// Dividers ignore the state and always consult their own collection; the hereditary flag only
// decides whether to climb further. Other items need the flag even for their own collection's
// picture, and unlike IconPicture this search passes over the parent items' own styles.
const QImage* TCorvaneMenuItem::BackgroundPicture(int state) const {
    if (menuType_ == mtDivider) {
        const TCorvaneMenus* coll = collection_;
        while (coll) {
            const QImage& pic =
                const_cast<TCorvaneMenus*>(coll)->MenuOptions().DividerOptions().BackgroundOptions().Picture();
            if (!pic.isNull()) return &pic;
            if (!coll->MenuOptions().Hereditary() || !coll->ParentItem()) break;
            coll = coll->ParentItem()->Collection();
        }
        return nullptr;
    }
    const TBackgroundImage& own = styles_->Style(state).BackgroundOptions();
    if (!own.Picture().isNull() || own.PictureAssigned()) return &own.Picture();
    const TCorvaneMenus* coll = collection_;
    while (coll && coll->MenuOptions().Hereditary()) {
        const TBackgroundImage& inherited =
            const_cast<TCorvaneMenus*>(coll)->MenuOptions().Styles().Style(state).BackgroundOptions();
        if (!inherited.Picture().isNull()) return &inherited.Picture();
        TCorvaneMenuItem* parent = coll->ParentItem();
        if (!parent) break;
        coll = parent->Collection();
    }
    return nullptr;
}

// Cuts the bounds down by border and padding to the content rectangle, then places icon and
// caption in it. The bounds are stored even for an invisible item, whose other rectangles keep
// their old values.
void TCorvaneMenuItem::Arrange(TRect bounds) {
    bounds_ = bounds;
    if (!collection_ || !visible_) return;
    TMenuOptions& options = collection_->MenuOptions();
    const TMenuStyle& style = styles_->Style(state_);
    if (menuType_ == mtDivider) {
        content_ = options.DividerOptions().BorderOptions().Deflate(bounds);
        iconRect_ = captionRect_ = TRect{content_.Left, content_.Top, content_.Left, content_.Top};
        return;
    }
    TRect c = style.BorderOptions().Deflate(bounds);
    const TPadding& pad = options.Padding();
    c = TRect{c.Left + pad.Left(), c.Top + pad.Top(), c.Right - pad.Right(), c.Bottom - pad.Bottom()};
    content_ = c;
    TIconOptions& icon = styles_->Style(state_).IconOptions();
    const QImage* picture = IconPicture(state_);
    // The picture's size is written into this item's own style, so the width and height read below
    // are the real ones. A missing or empty picture leaves the configured size in place.
    if (icon.AutoSize() && picture && picture->width() > 0 && picture->height() > 0) {
        icon.SetWidth(picture->width());
        icon.SetHeight(picture->height());
    }
    const TMargins& im = icon.Margins();
    const TMargins& cm = style.CaptionOptions().Margins();
    bool iconVisible = icon.Visible();
    int iw = 0, ih = 0;
    if (iconVisible) {
        // The icon shrinks to the room between its margins and never goes below zero: an icon 32
        // wide in a content width of 24 with margins of 2 and 2 becomes 20 wide.
        iw = std::max(0, std::min(icon.Width(), c.Width() - im.Left() - im.Right()));
        ih = std::max(0, std::min(icon.Height(), c.Height() - im.Top() - im.Bottom()));
    }
    TRect ir{c.Left, c.Top, c.Left + iw, c.Top + ih};
    TRect cr{c.Left, c.Top, c.Left, c.Top};
    TGlyphLayout layout = options.GlyphLayout();
    if (layout == glGlyphLeft || layout == glGlyphRight) {
        TVertAlign va = icon.VertAlign();
        if (va == vaTop)
            ir = TRect{ir.Left, c.Top + im.Top(), ir.Right, c.Top + im.Top() + ih};
        else if (va == vaCenter)
            ir = AlignRectV(c, ir, vaCenter);
        else
            ir = TRect{ir.Left, c.Bottom - im.Bottom() - ih, ir.Right, c.Bottom - im.Bottom()};
        cr.Top = c.Top + cm.Top();
        cr.Bottom = c.Bottom - cm.Bottom();
        // For content from 0 to 100, an icon 16 wide with side margins of 4 and caption margins of
        // 2, the left layout puts the icon at 4 to 20 and the caption at 26 to 98. The right
        // layout puts the icon at 80 to 96 and the caption at 2 to 74.
        if (layout == glGlyphLeft) {
            ir = TRect{c.Left + im.Left(), ir.Top, c.Left + im.Left() + iw, ir.Bottom};
            cr.Left = ir.Right + (iconVisible ? im.Right() : 0) + cm.Left();
            cr.Right = c.Right - cm.Right();
        } else {
            ir = TRect{c.Right - im.Right() - iw, ir.Top, c.Right - im.Right(), ir.Bottom};
            cr.Left = c.Left + cm.Left();
            cr.Right = ir.Left - (iconVisible ? im.Left() : 0) - cm.Right();
        }
    } else {
        // The same scheme turned upright: the layout fixes the icon's vertical place, so HorzAlign
        // positions it sideways and VertAlign is not used. The caption gets the full width less
        // its own margins.
        if (layout == glGlyphTop) {
            ir = TRect{ir.Left, c.Top + im.Top(), ir.Right, c.Top + im.Top() + ih};
            cr.Top = ir.Bottom + (iconVisible ? im.Bottom() : 0) + cm.Top();
            cr.Bottom = c.Bottom - cm.Bottom();
        } else {
            ir = TRect{ir.Left, c.Bottom - im.Bottom() - ih, ir.Right, c.Bottom - im.Bottom()};
            cr.Top = c.Top + cm.Top();
            cr.Bottom = ir.Top - (iconVisible ? im.Top() : 0) - cm.Bottom();
        }
        THorzAlign ha = icon.HorzAlign();
        if (ha == haLeft)
            ir = TRect{c.Left + im.Left(), ir.Top, c.Left + im.Left() + iw, ir.Bottom};
        else if (ha == haCenter)
            ir = AlignRectH(c, ir, haCenter);
        else
            ir = TRect{c.Right - im.Right() - iw, ir.Top, c.Right - im.Right(), ir.Bottom};
        cr.Left = c.Left + cm.Left();
        cr.Right = c.Right - cm.Right();
    }
    iconRect_ = iconVisible ? ir : TRect{ir.Left, ir.Top, ir.Left, ir.Top};
    captionRect_ = cr;
}

// Takes the largest icon, caption and border found over the four state styles, so the size does
// not depend on the present state. It reads the collection's styles, not the item's own. With icon
// and caption side by side, an icon of 16 with margins 2 and 2 and a text of 50 with margins 3 and
// 3 give 20 + 56 = 76, before margins, padding and border of the options are added.
void TCorvaneMenuItem::Measure(int& width, int& height) const {
    width = height = 0;
    if (!collection_) return;
    TMenuOptions& options = collection_->MenuOptions();
    int iconW = 0, iconH = 0, capW = 0, capH = 0, borderW = 0, borderH = 0;
    for (int s = 0; s < 4; ++s) {
        const TMenuStyle& style = options.Styles().Style(s);
        const TIconOptions& icon = style.IconOptions();
        if (icon.Visible()) {
            int w = icon.Width(), h = icon.Height();
            if (icon.AutoSize() && !icon.Picture().isNull()) {
                w = icon.Picture().width();
                h = icon.Picture().height();
            }
            iconW = std::max(iconW, w + icon.Margins().Left() + icon.Margins().Right());
            iconH = std::max(iconH, h + icon.Margins().Top() + icon.Margins().Bottom());
        }
        const TCaptionOptions& cap = style.CaptionOptions();
        if (!caption_.empty()) {
            QFontMetrics fm(cap.Font());
            QSize size = fm.size(Qt::TextExpandTabs, QString::fromStdString(caption_));
            capW = std::max(capW, size.width() + cap.Margins().Left() + cap.Margins().Right());
            capH = std::max(capH, size.height() + cap.Margins().Top() + cap.Margins().Bottom());
        }
        const TBorderOptions& b = style.BorderOptions();
        // Only sides that are switched on take up room: a border of width 2 adds 4 across with
        // both left and right, and 2 with left alone.
        if (b.Width() != 0) {
            borderW = std::max(borderW, ((b.BorderSides() & lsLeft) ? b.Width() : 0) +
                                            ((b.BorderSides() & lsRight) ? b.Width() : 0));
            borderH = std::max(borderH, ((b.BorderSides() & lsTop) ? b.Width() : 0) +
                                            ((b.BorderSides() & lsBottom) ? b.Width() : 0));
        }
    }
    width = iconW;
    height = iconH;
    TGlyphLayout layout = options.GlyphLayout();
    if (layout == glGlyphLeft || layout == glGlyphRight)
        width += capW;
    else
        height += capH;
    width += options.Margins().Left() + options.Margins().Right() + options.Padding().Left() +
             options.Padding().Right() + borderW;
    height += options.Margins().Top() + options.Margins().Bottom() + options.Padding().Top() +
              options.Padding().Bottom() + borderH;
}

void TCorvaneMenuItem::PaintTo(QPainter& canvas) {
    if (IsEmptyRect(bounds_)) return;
    // Only a canvas that paints on a QImage can be read back; on another device the earlier
    // snapshot stays. The copy must precede Paint, as it is to hold the pixels as they were before
    // this drawing.
    if (QImage* device = dynamic_cast<QImage*>(canvas.device())) {
        snapshot_ = device->copy(ListMenuQRect(bounds_));
    }
    Paint(canvas);
}

// The order is the stacking order: snapshot, background, icon, caption, then the border, so that
// neither picture nor text covers the frame. OnPaint follows and can draw over all of it, and the
// panel's overlay comes last.
void TCorvaneMenuItem::Paint(QPainter& canvas) {
    if (!visible_ || !collection_) return;
    if (!snapshot_.isNull()) canvas.drawImage(ListMenuQRect(bounds_), snapshot_);
    TMenuOptions& options = collection_->MenuOptions();
    if (menuType_ == mtDivider) {
        options.DividerOptions().Draw(&canvas, bounds_, BackgroundPicture(state_), true);
    } else {
        const TMenuStyle& style = styles_->Style(state_);
        style.Draw(&canvas, bounds_, BackgroundPicture(state_), true);
        const TIconOptions& icon = style.IconOptions();
        const QImage* picture = IconPicture(state_);
        if (picture && icon.Visible())
            DrawPicture(&canvas, *picture, iconRect_, icon.StretchEffect(), icon.RepeatEffect(), icon.HorzAlign(),
                        icon.VertAlign());
        DrawCaption(canvas, style);
        style.BorderOptions().Draw(&canvas, bounds_, &style.RoundOptions());
    }
    if (OnPaint) OnPaint(this, canvas, bounds_);
    if (collection_->Panel()) collection_->Panel()->DrawOverlay();
}

void TCorvaneMenuItem::DrawCaption(QPainter& canvas, const TMenuStyle& style) {
    if (menuType_ == mtDivider || ListMenuBlank(caption_) || IsEmptyRect(captionRect_)) return;
    const TCaptionOptions& cap = style.CaptionOptions();
    // The canvas is shared with other drawing, so font, pen, brush and clip are restored at the
    // end.
    canvas.save();
    canvas.setFont(cap.Font());
    canvas.setPen(ToQColor(cap.FontColor()));
    canvas.setBrush(Qt::NoBrush);
    int flags = Qt::TextExpandTabs;
    flags |= cap.Alignment() == taCenter ? Qt::AlignHCenter : cap.Alignment() == taRightJustify ? Qt::AlignRight
                                                                                                  : Qt::AlignLeft;
    if (cap.WordWrap()) flags |= Qt::TextWordWrap;
    if (cap.ShowAccelChar()) flags |= Qt::TextShowMnemonic;
    QString text = QString::fromStdString(caption_);
    // With mnemonics on, Qt takes "&" as the prefix of the character after it, so a caption that
    // is just "&" is given a space to follow it.
    if (cap.ShowAccelChar() && text == "&") text += ' ';
    QRect area = ListMenuQRect(captionRect_);
    QRect target = area;
    // The text is measured with the same flags it is drawn with, so wrapped lines count. In an
    // area from 10 with height 40, a text 16 high starts at 22 when centred and at 34 when set to
    // the bottom. A text 60 high would start at 0 when centred and is moved back to 10, so its
    // beginning stays visible and the end is cut.
    if (cap.Layout() != tlTop) {
        int textHeight = canvas.fontMetrics().boundingRect(area, flags, text).height();
        int top = cap.Layout() == tlBottom ? area.bottom() + 1 - textHeight
                                           : area.top() + (area.height() - textHeight) / 2;
        top = std::max(top, area.top());
        target = QRect(area.left(), top, area.width(), std::min(textHeight, area.bottom() + 1 - top));
    }
    // Intersecting keeps a clip already set on the canvas in force; replacing it could let the
    // text spill outside that region.
    canvas.setClipRect(area, Qt::IntersectClip);
    canvas.drawText(target, flags | Qt::AlignTop, text);
    canvas.restore();
}

}  // namespace kit::listmenu
