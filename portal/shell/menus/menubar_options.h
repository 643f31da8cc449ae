// Option tree the menu bar is configured with: item titles, icons and
// sub-menu signs, dividers, the menu container with its behaviour switches
// and scroll bars, and the five per-state item styles.
#pragma once
#include <QFont>
#include <string>

#include "portal/shell/menus/menubar_graphics.h"

namespace menubar {

// Declares the option objects a menu bar is configured with, and the enums and small structs they
// store. Simple values are read through const getters and written through setters, while nested
// parts are members handed out by reference, to be edited in place for as long as their owner
// lives. TMenuContainer holds the divider and both scroll bars, TMenuStyle joins title, icon and
// sub-menu sign, and TMenuStyles keeps one TMenuStyle for each item state. Most of the classes
// override AssignTo to copy themselves into another object of the same type.
enum TDividerPosion : uint8_t { dpBegin, dpEnd };
enum TDisplayStyle : uint8_t { dsExpand, dsPopup };
enum TPopupPosion : uint8_t {
    ppUpLeft, ppUpRight, ppDownLeft, ppDownRight, ppLeftUp, ppLeftDown, ppRightUp, ppRightDown
};
enum TOverflowStyle : uint8_t { osNone, osScroll, osWrap };
enum THorzScrollBarPosition : uint8_t { hpTop, hpBottom };
enum TVertScrollBarPosition : uint8_t { vpLeft, vpRight };
enum TMenuItemAlign : uint8_t { miaTop, miaBottom, miaLeft, miaRight };
enum TGlyphLayout : uint8_t { glGlyphLeft, glGlyphRight, glGlyphTop, glGlyphBottom };
enum TTextAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

// A font as the options keep it; rendered through the kit's font mapping.
struct TMenuFont {
    std::string Name = "宋体";
    int Size = 9;   // points
    TColor Color = vcl::clWindowText;
    bool Bold = false, Italic = false, Underline = false;
    // Not used by ToQFont, yet part of the comparison: a font that differs only here still counts
    // as a change in TMenuTitle::SetFont.
    int Charset = 1;
    // OptSetField relies on this to recognise an unchanged font. Being defaulted, it takes in a
    // newly added member without further work.
    bool operator==(const TMenuFont&) const = default;
    QFont ToQFont() const;
};

// Holds how an item's title is shown, not the text itself, which belongs to the menu item.
class TMenuTitle : public TGraphicLayer {
public:
    TMenuTitle();
    TTextAlignment Alignment() const { return alignment_; }
    const TMenuFont& Font() const { return font_; }
    TTextLayout Layout() const { return layout_; }
    bool WordWrap() const { return wordWrap_; }
    bool ShowAccelChar() const { return showAccel_; }
    bool Visible() const { return visible_; }
    void SetAlignment(TTextAlignment v);
    void SetFont(const TMenuFont& v);
    void SetLayout(TTextLayout v);
    void SetWordWrap(bool v);
    void SetShowAccelChar(bool v);
    void SetVisible(bool v);
    void AssignTo(TPersistentSet& dest) const override;

private:
    TTextAlignment alignment_ = taLeftJustify;
    TMenuFont font_;
    TTextLayout layout_ = tlCenter;
    bool wordWrap_ = false, showAccel_ = true, visible_ = true;
};

// Adds a visibility switch to a graphic container; the picture lives in the base class.
class TMenuIcon : public TGraphicContainer {
public:
    TMenuIcon();
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Another name for the container's background image. There is no second picture, so a change
    // made through either accessor shows in both.
    TBackgroundImage& IconImage() { return BackgroundImage(); }
    void AssignTo(TPersistentSet& dest) const override;

private:
    bool visible_ = true;
};

// Has the same shape as TMenuIcon but different starting values: the constructor gives it size 8
// and a border of width 1.
class TSubMenuSign : public TGraphicContainer {
public:
    TSubMenuSign();
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    void AssignTo(TPersistentSet& dest) const override;

private:
    bool visible_ = true;
};

// Slider and arrow add nothing to their base, but as separate types a TSlider reference cannot be
// bound to an arrow by mistake.
class TSlider : public TGraphicContainer {};
class TScrollArrow : public TGraphicContainer {};

// One complete look of a scroll bar: the object itself is the track, and the slider and two end
// arrows are parts with colours of their own.
class TScrollBarStyle : public TGraphicContainer {
public:
    TScrollBarStyle();
    TSlider& Slider() { return slider_; }
    TScrollArrow& FirstArrow() { return first_; }
    TScrollArrow& LastArrow() { return last_; }
    const TSlider& Slider() const { return slider_; }
    const TScrollArrow& FirstArrow() const { return first_; }
    const TScrollArrow& LastArrow() const { return last_; }
    void AssignTo(TPersistentSet& dest) const override;

private:
    TSlider slider_;
    TScrollArrow first_, last_;
};

// Its size and its left and right margins count towards the width of a channel item that shows a
// divider, so changing them can move the point where channels spill into the "more" menu.
class TMenuDivider : public TGraphicContainer {
public:
    TMenuDivider();
    TDividerPosion DividerPosion() const { return position_; }
    void SetDividerPosion(TDividerPosion v);

private:
    TDividerPosion position_ = dpEnd;
};

// TScrollBar keeps the state as a plain byte, so values outside this enum can be stored;
// CurrentStyle copes with them.
enum TScrollBarState : uint8_t { sbsNormal = 0, sbsFocused = 1, sbsDisabled = 2, sbsDown = 3 };

// Common part of both bars: behaviour switches, four styles and the current state. The derived
// classes add the side the bar sits on and the smallest slider length.
class TScrollBar : public TLayer {
public:
    TScrollBar();
    int Increment() const { return increment_; }
    // Takes the number as given, with no range check and no change notification.
    void SetIncrement(int v) { increment_ = v; }
    bool Visible() const { return visible_; }
    bool AutoShow() const { return autoShow_; }
    bool HideOnLoseFocus() const { return hideOnLoseFocus_; }
    bool Float() const { return float_; }
    void SetVisible(bool v);
    void SetAutoShow(bool v);
    void SetHideOnLoseFocus(bool v);
    void SetFloat(bool v);
    TScrollBarStyle& NormalStyle() { return normal_; }
    TScrollBarStyle& FocusedStyle() { return focused_; }
    TScrollBarStyle& DisableStyle() { return disable_; }
    TScrollBarStyle& DownStyle() { return down_; }
    // The style of the state; any other state gives the normal style.
    TScrollBarStyle& CurrentStyle();
    uint8_t State() const { return state_; }
    // Raises no Changed, so a repaint after a state change has to be requested by the caller.
    void SetState(uint8_t s) { state_ = s; }
    // Below 2: a vertical bar.
    int PlacementCode() const { return placement_; }
    void AssignTo(TPersistentSet& dest) const override;
    // Moves inside the bar's margins and paints with the current style.
    virtual void Paint(QPainter* canvas, const TRect& rect);

protected:
    // Set by the derived classes: 0 in TVertScrollBar, 2 for top and 3 for bottom in
    // THorzScrollBar.
    int placement_ = 0;

private:
    int increment_ = 8;
    // A new bar is not visible but has autoShow_ on.
    bool visible_ = false, autoShow_ = true, hideOnLoseFocus_ = false, float_ = false;
    TScrollBarStyle normal_, focused_, disable_, down_;
    uint8_t state_ = sbsDisabled;
};

// The side is kept twice, as position_ and as the inherited placement_, so it must be changed
// through SetScrollBarPosition alone.
class THorzScrollBar : public TScrollBar {
public:
    THorzScrollBar();
    THorzScrollBarPosition ScrollBarPosition() const { return position_; }
    void SetScrollBarPosition(THorzScrollBarPosition v);
    TUISize SliderMinWidth() const { return sliderMin_; }
    void SetSliderMinWidth(TUISize v);
    void AssignTo(TPersistentSet& dest) const override;

private:
    THorzScrollBarPosition position_ = hpBottom;
    TUISize sliderMin_ = 20;
};

class TVertScrollBar : public TScrollBar {
public:
    TVertScrollBar();
    TVertScrollBarPosition ScrollBarPosition() const { return position_; }
    void SetScrollBarPosition(TVertScrollBarPosition v);
    TUISize SliderMinHeight() const { return sliderMin_; }
    void SetSliderMinHeight(TUISize v);
    void AssignTo(TPersistentSet& dest) const override;

private:
    TVertScrollBarPosition position_ = vpRight;
    TUISize sliderMin_ = 20;
};

struct TSizeConstraints {
    // The four limits are stored without being checked against each other; a minimum above its
    // maximum is kept as given.
    int MaxWidth = 0, MaxHeight = 0, MinWidth = 0, MinHeight = 0;
    bool operator==(const TSizeConstraints&) const = default;
};

// Holds the layout and behaviour switches of one menu level and owns its divider and scroll bars.
// Both bars exist whatever the overflow style is, so their accessors are valid at any time.
class TMenuContainer : public TGraphicContainer {
public:
    TMenuContainer();
    TMenuItemAlign ItemAlign() const { return itemAlign_; }
    TDisplayStyle DisplayStyle() const { return displayStyle_; }
    bool AutoPopup() const { return autoPopup_; }
    bool AutoHide() const { return autoHide_; }
    TPopupPosion PopupPosion() const { return popupPosion_; }
    bool MultiSelect() const { return multiSelect_; }
    bool MultiExpand() const { return multiExpand_; }
    bool ClearSelectionOnHide() const { return clearSelectionOnHide_; }
    bool DeepCollapse() const { return deepCollapse_; }
    bool Hereditary() const { return hereditary_; }
    TOverflowStyle OverflowStyle() const { return overflow_; }
    bool AutoWidth() const { return autoWidth_; }
    bool AutoHeight() const { return autoHeight_; }
    const TSizeConstraints& Constraints() const { return constraints_; }
    // Calls Changed when the value differs, unlike the inline setters of this class, which only
    // store.
    void SetItemAlign(TMenuItemAlign v);
    void SetDisplayStyle(TDisplayStyle v);
    // These five are stored without a change notification.
    void SetAutoPopup(bool v) { autoPopup_ = v; }
    void SetAutoHide(bool v) { autoHide_ = v; }
    void SetPopupPosion(TPopupPosion v) { popupPosion_ = v; }
    void SetClearSelectionOnHide(bool v) { clearSelectionOnHide_ = v; }
    void SetDeepCollapse(bool v) { deepCollapse_ = v; }
    void SetHereditary(bool v) { hereditary_ = v; }
    void SetMultiSelect(bool v);
    void SetMultiExpand(bool v);
    void SetOverflowStyle(TOverflowStyle v);
    void SetAutoWidth(bool v);
    void SetAutoHeight(bool v);
    void SetConstraints(const TSizeConstraints& v);
    TMenuDivider& Divider() { return divider_; }
    const TMenuDivider& Divider() const { return divider_; }
    THorzScrollBar& HorzScrollBar() { return horz_; }
    TVertScrollBar& VertScrollBar() { return vert_; }
    const THorzScrollBar& HorzScrollBar() const { return horz_; }
    const TVertScrollBar& VertScrollBar() const { return vert_; }
    void AssignTo(TPersistentSet& dest) const override;

private:
    TMenuItemAlign itemAlign_ = miaTop;
    TDisplayStyle displayStyle_ = dsExpand;
    bool autoPopup_ = true, autoHide_ = false;
    TPopupPosion popupPosion_ = ppRightDown;
    bool multiSelect_ = false, multiExpand_ = false, clearSelectionOnHide_ = false, deepCollapse_ = false;
    bool hereditary_ = true;
    TOverflowStyle overflow_ = osNone;
    bool autoWidth_ = true, autoHeight_ = true;
    TSizeConstraints constraints_;
    // Held by value, so these parts live and die with the container, and its constructor passes
    // each one to Own.
    TMenuDivider divider_;
    THorzScrollBar horz_;
    TVertScrollBar vert_;
};

// The full look of an item in one state. The object itself is the item's background and size, with
// title, icon and sub-menu sign as nested parts.
class TMenuStyle : public TGraphicContainer {
public:
    TMenuStyle();
    TGlyphLayout GlyphLayout() const { return glyph_; }
    void SetGlyphLayout(TGlyphLayout v);
    TMenuTitle& Title() { return title_; }
    TMenuIcon& Icon() { return icon_; }
    TSubMenuSign& SubMenuSign() { return sign_; }
    const TMenuTitle& Title() const { return title_; }
    const TMenuIcon& Icon() const { return icon_; }
    const TSubMenuSign& SubMenuSign() const { return sign_; }
    void AssignTo(TPersistentSet& dest) const override;

private:
    TGlyphLayout glyph_ = glGlyphLeft;
    TMenuTitle title_;
    TMenuIcon icon_;
    TSubMenuSign sign_;
};

// The numbers index styles_ and the colour table in the TMenuStyles constructor; renumbering them
// means reordering both.
enum TMenuItemState : uint8_t { misNormal = 0, misDisabled = 1, misFocused = 2, misSelected = 3, misExpanded = 4 };

class TMenuStyles : public TPersistentSet {
public:
    TMenuStyles();
    // The named accessors return the same objects as ByState, so FocusedStyle() and
    // ByState(misFocused) are one style.
    TMenuStyle& NormalStyle() { return styles_[0]; }
    TMenuStyle& DisableStyle() { return styles_[1]; }
    TMenuStyle& FocusedStyle() { return styles_[2]; }
    TMenuStyle& SelectedStyle() { return styles_[3]; }
    TMenuStyle& ExpandedStyle() { return styles_[4]; }
    // By item state (Normal, Disabled, Focused, Selected, Expanded).
    TMenuStyle& ByState(int state) { return styles_[state >= 0 && state < 5 ? state : 0]; }
    // An index outside the array falls back to the normal style: ByState(5) and ByState(-1) both
    // give styles_[0].
    const TMenuStyle& ByState(int state) const { return styles_[state >= 0 && state < 5 ? state : 0]; }
    void AssignTo(TPersistentSet& dest) const override;

private:
    // The length 5 is repeated in ByState, in the constructor and in AssignTo; a further state has
    // to be added in all of them.
    TMenuStyle styles_[5];
};

// The five styles plus one flag. The flag is copied only when the destination is of this type as
// well.
class TDefaultMenuStyles : public TMenuStyles {
public:
    bool Hereditary() const { return hereditary_; }
    void SetHereditary(bool v) { hereditary_ = v; }
    void AssignTo(TPersistentSet& dest) const override;

private:
    bool hereditary_ = true;
};

}  // namespace menubar
