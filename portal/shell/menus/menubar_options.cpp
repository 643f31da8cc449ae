// Option tree of the menu bar (see menubar_options.h).
#include "portal/shell/menus/menubar_options.h"

#include "portal/kit/kit_skin.h"

namespace menubar {

namespace {
// Implements the setters, default values and copying of the menu bar's option objects. Most
// setters here go through OptSetField, which ignores a value equal to the stored one and otherwise
// stores it and calls Changed. Constructors pass nested option objects to Own and then set the
// starting look. Nearly all AssignTo methods follow one path: cast the destination to their own
// type, copy between BeginUpdate and EndUpdate, and let the base class copy its part inside the
// same bracket.
template <class T, class V>
void OptSetField(TPersistentSet* self, T& field, V value) {
    if (field == value) return;
    // Stored before Changed runs, so code reached from the notification already reads the new
    // value.
    field = value;
    self->Changed();
}
}  // namespace

// Only the name, size and three style flags reach the QFont. Color and Charset have no place in
// it, so whoever draws the text takes the colour from the TMenuFont itself.
QFont TMenuFont::ToQFont() const {
    QFont f = kit::MakeFont(Name, Size);
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    return f;
}

TMenuTitle::TMenuTitle() { SetTransparent(true); }
void TMenuTitle::SetAlignment(TTextAlignment v) { OptSetField(this, alignment_, v); }
void TMenuTitle::SetFont(const TMenuFont& v) { OptSetField(this, font_, v); }
void TMenuTitle::SetLayout(TTextLayout v) { OptSetField(this, layout_, v); }
void TMenuTitle::SetWordWrap(bool v) { OptSetField(this, wordWrap_, v); }
void TMenuTitle::SetShowAccelChar(bool v) { OptSetField(this, showAccel_, v); }
void TMenuTitle::SetVisible(bool v) { OptSetField(this, visible_, v); }
void TMenuTitle::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TMenuTitle*>(&dest);
    // A destination of another type is left wholly untouched and no error is raised; the base part
    // is skipped too, because this return comes before TGraphicLayer::AssignTo.
    if (!d) return;
    // Each setter below may call Changed on its own. The bracket around them must stay balanced,
    // so an early return added between the two calls would leave the destination in its update
    // state.
    d->BeginUpdate();
    d->SetAlignment(alignment_);
    d->SetFont(font_);
    d->SetLayout(layout_);
    d->SetWordWrap(wordWrap_);
    d->SetShowAccelChar(showAccel_);
    d->SetVisible(visible_);
    TGraphicLayer::AssignTo(dest);
    d->EndUpdate();
}

TMenuIcon::TMenuIcon() { SetTransparent(true); }
void TMenuIcon::SetVisible(bool v) { OptSetField(this, visible_, v); }
void TMenuIcon::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TMenuIcon*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    d->SetVisible(visible_);
    TGraphicContainer::AssignTo(dest);
    d->EndUpdate();
}

TSubMenuSign::TSubMenuSign() {
    SetSize(8);
    SetColor(vcl::clBtnFace);
    Border().SetWidth(1);
    Border().SetColor(vcl::clInactiveBorder);
    SetTransparent(true);
}
void TSubMenuSign::SetVisible(bool v) { OptSetField(this, visible_, v); }
void TSubMenuSign::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TSubMenuSign*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    d->SetVisible(visible_);
    TGraphicContainer::AssignTo(dest);
    d->EndUpdate();
}

// TScrollBar holds four of these, so its normal, focused, disabled and down looks start out alike
// and differ only once they are configured.
TScrollBarStyle::TScrollBarStyle() {
    Own(slider_);
    Own(first_);
    Own(last_);
    SetColor(clMenuBar);
    slider_.SetColor(vcl::clScrollBar);
    first_.SetColor(vcl::cl3DDkShadow);
    last_.SetColor(vcl::cl3DDkShadow);
}
void TScrollBarStyle::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TScrollBarStyle*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    // Copies into the destination's existing parts instead of replacing them, so references taken
    // earlier from Slider(), FirstArrow() or LastArrow() stay valid.
    d->slider_.Assign(slider_);
    d->first_.Assign(first_);
    d->last_.Assign(last_);
    TGraphicContainer::AssignTo(dest);
    d->EndUpdate();
}

TMenuDivider::TMenuDivider() {
    SetSize(16);
    SetColor(vcl::clBtnFace);
    Border().SetWidth(1);
    Border().SetColor(vcl::clInactiveBorder);
}
void TMenuDivider::SetDividerPosion(TDividerPosion v) { OptSetField(this, position_, v); }

TScrollBar::TScrollBar() {
    Own(normal_);
    Own(focused_);
    Own(disable_);
    Own(down_);
    SetSize(20);
}
void TScrollBar::SetVisible(bool v) { OptSetField(this, visible_, v); }
void TScrollBar::SetAutoShow(bool v) { OptSetField(this, autoShow_, v); }
void TScrollBar::SetHideOnLoseFocus(bool v) { OptSetField(this, hideOnLoseFocus_, v); }
void TScrollBar::SetFloat(bool v) { OptSetField(this, float_, v); }
// Gives a reference into this bar, not a copy, so edits through it change the stored style. A new
// bar starts in sbsDisabled and therefore yields disable_ until SetState is called.
TScrollBarStyle& TScrollBar::CurrentStyle() {
    switch (state_) {
    case sbsFocused: return focused_;
    case sbsDisabled: return disable_;
    case sbsDown: return down_;
    default: return normal_;
    }
}
void TScrollBar::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TScrollBar*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    // Written straight to the field, which matches SetIncrement: neither raises a notification.
    // The current state_ is not copied, so the destination goes on showing its own state.
    d->increment_ = increment_;
    d->SetVisible(visible_);
    d->SetAutoShow(autoShow_);
    d->SetHideOnLoseFocus(hideOnLoseFocus_);
    d->SetFloat(float_);
    d->normal_.Assign(normal_);
    d->focused_.Assign(focused_);
    d->disable_.Assign(disable_);
    d->down_.Assign(down_);
    TLayer::AssignTo(dest);
    d->EndUpdate();
}
// Visible() is not consulted here; the caller decides whether the bar is drawn at all. A null
// canvas is accepted and paints nothing.
void TScrollBar::Paint(QPainter* canvas, const TRect& rect) {
    if (!canvas) return;
    CurrentStyle().Paint(canvas, DeflateRectByMargins(rect, &Margins()));
}

// 3 is the code of hpBottom, the default of position_, so both fields agree before any setter is
// called.
THorzScrollBar::THorzScrollBar() { placement_ = 3; }
// Keeps placement_ in step with position_: hpTop gives 2 and hpBottom gives 3, neither of which
// falls in the range below 2 that marks a vertical bar.
void THorzScrollBar::SetScrollBarPosition(THorzScrollBarPosition v) {
    position_ = v;
    placement_ = v == hpTop ? 2 : 3;
}
void THorzScrollBar::SetSliderMinWidth(TUISize v) { OptSetField(this, sliderMin_, v); }
void THorzScrollBar::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<THorzScrollBar*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    d->SetSliderMinWidth(sliderMin_);
    // Goes through the setter so that the destination's placement_ is worked out again;
    // TScrollBar::AssignTo does not copy that field.
    d->SetScrollBarPosition(position_);
    TScrollBar::AssignTo(dest);
    d->EndUpdate();
}

TVertScrollBar::TVertScrollBar() { placement_ = 0; }
void TVertScrollBar::SetScrollBarPosition(TVertScrollBarPosition v) {
    position_ = v;
    placement_ = 0;
}
void TVertScrollBar::SetSliderMinHeight(TUISize v) { OptSetField(this, sliderMin_, v); }
void TVertScrollBar::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TVertScrollBar*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    d->SetSliderMinHeight(sliderMin_);
    d->SetScrollBarPosition(position_);
    TScrollBar::AssignTo(dest);
    d->EndUpdate();
}

TMenuContainer::TMenuContainer() {
    Own(divider_);
    Own(horz_);
    Own(vert_);
    SetWidth(200);
    SetHeight(100);
}
void TMenuContainer::SetItemAlign(TMenuItemAlign v) { OptSetField(this, itemAlign_, v); }
void TMenuContainer::SetDisplayStyle(TDisplayStyle v) { OptSetField(this, displayStyle_, v); }
void TMenuContainer::SetMultiSelect(bool v) { OptSetField(this, multiSelect_, v); }
void TMenuContainer::SetMultiExpand(bool v) { OptSetField(this, multiExpand_, v); }
void TMenuContainer::SetOverflowStyle(TOverflowStyle v) { OptSetField(this, overflow_, v); }
void TMenuContainer::SetAutoWidth(bool v) { OptSetField(this, autoWidth_, v); }
void TMenuContainer::SetAutoHeight(bool v) { OptSetField(this, autoHeight_, v); }
void TMenuContainer::SetConstraints(const TSizeConstraints& v) { OptSetField(this, constraints_, v); }
void TMenuContainer::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TMenuContainer*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    d->SetItemAlign(itemAlign_);
    d->SetDisplayStyle(displayStyle_);
    d->SetAutoPopup(autoPopup_);
    d->SetPopupPosion(popupPosion_);
    d->SetMultiSelect(multiSelect_);
    d->SetMultiExpand(multiExpand_);
    d->SetClearSelectionOnHide(clearSelectionOnHide_);
    d->SetDeepCollapse(deepCollapse_);
    // The divider and both scroll bars copy themselves through their own Assign, inside this
    // container's update bracket, so the container's EndUpdate comes after the nested changes.
    d->divider_.Assign(divider_);
    d->SetHereditary(hereditary_);
    d->SetOverflowStyle(overflow_);
    d->SetAutoWidth(autoWidth_);
    d->SetAutoHeight(autoHeight_);
    d->SetConstraints(constraints_);
    d->horz_.Assign(horz_);
    d->vert_.Assign(vert_);
    TGraphicContainer::AssignTo(dest);
    d->EndUpdate();
}

TMenuStyle::TMenuStyle() {
    Own(title_);
    Own(icon_);
    Own(sign_);
    SetSize(48);
    SetColor(clMenuBar);
}
void TMenuStyle::SetGlyphLayout(TGlyphLayout v) { OptSetField(this, glyph_, v); }
void TMenuStyle::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TMenuStyle*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    d->SetGlyphLayout(glyph_);
    d->title_.Assign(title_);
    d->icon_.Assign(icon_);
    d->sign_.Assign(sign_);
    TGraphicContainer::AssignTo(dest);
    d->EndUpdate();
}

TMenuStyles::TMenuStyles() {
    // Position in the table is the item state: index 0, normal, gets clMenu and index 2, focused,
    // gets clGradientInactiveCaption. Selected and expanded share one colour. The order must
    // follow TMenuItemState.
    const TColor colors[5] = {vcl::clMenu, vcl::clBtnFace, clGradientInactiveCaption, clGradientActiveCaption,
                              clGradientActiveCaption};
    for (int i = 0; i < 5; ++i) {
        Own(styles_[i]);
        styles_[i].SetColor(colors[i]);
        styles_[i].Border().SetWidth(1);
    }
}
void TMenuStyles::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TMenuStyles*>(&dest);
    if (!d) return;
    d->BeginUpdate();
    // Styles are paired by index, so each state's look lands on the same state in the destination.
    for (int i = 0; i < 5; ++i) d->styles_[i].Assign(styles_[i]);
    d->EndUpdate();
}

// The cast may fail while the destination is still a plain TMenuStyles. Then only hereditary_ is
// skipped and the base call still copies the five styles, which is why there is no early return
// here.
void TDefaultMenuStyles::AssignTo(TPersistentSet& dest) const {
    auto* d = dynamic_cast<TDefaultMenuStyles*>(&dest);
    if (d) d->SetHereditary(hereditary_);
    TMenuStyles::AssignTo(dest);
}

}  // namespace menubar
