// Option objects of the owner-drawn list menus: margins, borders, rounded
// corners, pictures, captions, icons, the menu container, the per-state item
// styles, dividers, the menu-wide options and the scroll bar. Every object
// reports each real change to its owner, so a change anywhere in the tree
// reaches the control that repaints. Also the painting primitives they drive.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/vcl/graphics.h"
#include "portal/kit/plova_grafx.h"

class QPainter;

namespace kit::listmenu {

using vcl::TColor;
using vcl::TRect;

// System colours the list menus use beyond vcl's own list.
constexpr TColor clGradientActiveCaption = vcl::SystemColor(27);
constexpr TColor clGradientInactiveCaption = vcl::SystemColor(28);
constexpr TColor clMenuBar = vcl::SystemColor(30);

using TUISize = int32_t;  // 0 .. 2,147,483,647

// Bits, so corners combine with |. The painting here tests the mask just for being non-zero and
// does not treat corners separately.
enum TRound : uint8_t { rdLeftTop = 1, rdTopRight = 2, rdLeftBottom = 4, rdRightBottom = 8 };
using TRounds = uint8_t;
constexpr TRounds kAllRounds = 0x0F;
// Sides as bits: sdLeft 1, sdTop 2, sdRight 4, sdBottom 8.
enum TLmSide : uint8_t { lsLeft = 1, lsTop = 2, lsRight = 4, lsBottom = 8 };
using TLmSides = uint8_t;
constexpr TLmSides kAllLmSides = 0x0F;

// The stretch settles the size of one copy and the repeat how many copies are drawn. seStretchAll
// fills the target with a single copy, so the repeat has no effect with it.
enum TStretchEffect : uint8_t { seNone, seStretchX, seStretchY, seStretchAll, seStretchProportional };
enum TRepeatEffect : uint8_t { reNone, reRepeatX, reRepeatY, reRepeatAll };
enum THorzAlign : uint8_t { haLeft, haCenter, haRight };
enum TVertAlign : uint8_t { vaTop, vaCenter, vaBottom };
enum TShowStyle : uint8_t { ssPopup, ssPanel };
enum TPopupWay : uint8_t { pwFocus, pwClick };
enum TMenuItemAlign : uint8_t { miaTop, miaBottom, miaLeft, miaRight };
enum TGlyphLayout : uint8_t { glGlyphLeft, glGlyphRight, glGlyphTop, glGlyphBottom };
enum TScrollBarType : uint8_t { stSlider, stSideButton, stSpinButton };
enum TSliderPosition : uint8_t { spLeft, spRight, spTop, spBottom };
enum TSpinButtonPosition : uint8_t { spFirst, spLast };
// The order is left, right, center, unlike THorzAlign, where center comes second. Converting
// between the two by number would swap right and center.
enum TTextAlign : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

// Raised by the list menus (a radio group index below an earlier sibling's).
class ECorvaneMenuError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The attribute promises callers that control never comes back, so the body must always throw.
[[noreturn]] void RaiseMenuError(const std::string& text);

// Defines a getter and a setter that raises Changed only when the value differs.
#define KIT_LM_PROP(Type, Name, field)                \
    Type Name() const { return field; }               \
    void Set##Name(Type v) {                          \
        if (field == v) return;                       \
        field = v;                                    \
        Changed(this);                                \
    }

// Base of the whole option tree. A setter calls Changed, which calls OnChange, which Own points at
// the owner's Changed, and so on up to the root. An open bracket at any level stops the changes
// that pass through that level, and closing it raises one in their place.
class TOptions {
public:
    TOptions() = default;
    // Own stores a lambda that holds the owner's address. A copied object would carry handlers
    // that still point at the original, so contents are copied with Assign, which leaves OnChange
    // alone.
    TOptions(const TOptions&) = delete;
    TOptions& operator=(const TOptions&) = delete;
    virtual ~TOptions() = default;
    // There is one handler per object. For a sub-object it is the link to its owner, so setting it
    // from outside cuts that branch off from the root; listen at the root and look at the sender
    // instead.
    std::function<void(TOptions* sender)> OnChange;
    // Fires OnChange with the sender when no update bracket is open.
    virtual void Changed(TOptions* sender);
    // Needs a matching EndUpdate on the same object. Until then changes from this object and from
    // the sub-objects it owns go no further up.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }
    // Copies the content of source when this is of source's class or a
    // descendant; anything else is ignored.
    void Assign(const TOptions& source) { source.AssignTo(*this); }

protected:
    // Runs on the source, so the source's class decides what is copied. Assigning a TMenuStyle to
    // a plain TContainerOptions therefore copies nothing, not even the shared width, while the
    // reverse copies the container part. An override should copy its own fields within a bracket
    // and then call its base.
    virtual void AssignTo(TOptions& dest) const {}
    // Makes a sub-object report its changes through this object.
    void Own(TOptions& sub) {
        // Replaces any handler the sub-object had. Capturing this is sound because the sub-objects
        // owned in these classes are members and live no longer than their owner.
        sub.OnChange = [this](TOptions* s) { Changed(s); };
    }

private:
    int updateCount_ = 0;
};

// Four independent sides. Each setter reports by itself, so use SetAll or a bracket to change
// several with one notification.
class TMargins : public TOptions {
public:
    KIT_LM_PROP(TUISize, Left, left_)
    KIT_LM_PROP(TUISize, Top, top_)
    KIT_LM_PROP(TUISize, Right, right_)
    KIT_LM_PROP(TUISize, Bottom, bottom_)
    void SetAll(TUISize v);

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TUISize left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};
// Adds no fields and inherits AssignTo, whose cast targets TMargins, so margins and padding can be
// assigned to each other in both directions.
class TPadding : public TMargins {};

// Width and Height are the full diameters of the corner ellipse; the painters halve them into
// radii.
class TRoundOptions : public TOptions {
public:
    KIT_LM_PROP(TUISize, Width, width_)
    KIT_LM_PROP(TUISize, Height, height_)
    KIT_LM_PROP(TRounds, Rounds, rounds_)
    // All four corners round when width, height and rounds are all set.
    bool RoundingOn() const { return width_ != 0 && height_ != 0 && rounds_ != 0; }

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TUISize width_ = 0, height_ = 0;
    // Starts with every corner set, so giving a width and a height is enough to switch rounding
    // on.
    TRounds rounds_ = kAllRounds;
};

class TBorderOptions : public TOptions {
public:
    KIT_LM_PROP(TLmSides, BorderSides, sides_)
    KIT_LM_PROP(int, Width, width_)
    KIT_LM_PROP(TColor, Color, color_)
    // Rect with each bordered side moved in by Width, never past the other.
    virtual TRect Deflate(TRect rect) const;
    // Returns the area left inside the border, equal to what Deflate gives for the same rectangle.
    // An override of one has to keep the other in step, or contents would shift when the border is
    // not painted. A null rounds means straight bands.
    virtual TRect Draw(QPainter* canvas, TRect rect, const TRoundOptions* rounds) const;

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TLmSides sides_ = kAllLmSides;
    // Zero means no border at all: Draw paints nothing and Deflate returns its input, whatever the
    // sides say.
    int width_ = 0;
    TColor color_ = vcl::clInactiveBorder;
};

class TContainerOptions : public TOptions {
public:
    // Runs before any descendant's constructor body, so margin changes are linked at every level
    // without further calls.
    TContainerOptions() { Own(margins_); }
    KIT_LM_PROP(TUISize, Width, width_)
    KIT_LM_PROP(TUISize, Height, height_)
    KIT_LM_PROP(TUISize, Size, size_)
    TMargins& Margins() { return margins_; }
    const TMargins& Margins() const { return margins_; }

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TUISize width_ = 32, height_ = 32, size_ = 32;
    TMargins margins_;
};

class TCaptionOptions : public TContainerOptions {
public:
    KIT_LM_PROP(TTextAlign, Alignment, alignment_)
    KIT_LM_PROP(TTextLayout, Layout, layout_)
    KIT_LM_PROP(bool, WordWrap, wordWrap_)
    KIT_LM_PROP(bool, ShowAccelChar, showAccel_)
    const QFont& Font() const { return font_; }
    // Written by hand because the getter returns a reference, which KIT_LM_PROP does not do.
    void SetFont(const QFont& font);
    KIT_LM_PROP(TColor, FontColor, fontColor_)

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TTextAlign alignment_ = taLeftJustify;
    TTextLayout layout_ = tlCenter;
    bool wordWrap_ = false, showAccel_ = true;
    QFont font_;
    TColor fontColor_ = vcl::clWindowText;
};

// AutoSize acts at two moments only: when it is switched on and when a picture is set. In between,
// Width and Height can still be changed by hand and are not pulled back to the picture's size.
class TPictureOptions : public TContainerOptions {
public:
    KIT_LM_PROP(TStretchEffect, StretchEffect, stretch_)
    KIT_LM_PROP(TRepeatEffect, RepeatEffect, repeat_)
    KIT_LM_PROP(THorzAlign, HorzAlign, hAlign_)
    KIT_LM_PROP(TVertAlign, VertAlign, vAlign_)
    KIT_LM_PROP(bool, Transparent, transparent_)
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    const QImage& Picture() const { return picture_; }
    // Marks the picture assigned (also when empty); with AutoSize takes its size.
    void SetPicture(const QImage& picture);
    // Stays true once SetPicture has run, so an empty picture set on purpose can be told from one
    // that was never set.
    bool PictureAssigned() const { return assigned_; }

protected:
    void AssignTo(TOptions& dest) const override;

private:
    bool autoSize_ = false;
    TStretchEffect stretch_ = seNone;
    TRepeatEffect repeat_ = reNone;
    THorzAlign hAlign_ = haLeft;
    TVertAlign vAlign_ = vaTop;
    bool transparent_ = true;
    QImage picture_;
    bool assigned_ = false;
};

class TIconOptions : public TPictureOptions {
public:
    KIT_LM_PROP(int, ImageIndex, imageIndex_)
    KIT_LM_PROP(bool, Visible, visible_)

protected:
    void AssignTo(TOptions& dest) const override;

private:
    int imageIndex_ = -1;
    bool visible_ = true;
};
// When a container paints, it reads the picture, stretch, repeat and the two alignments from here;
// the inherited Width, Height, AutoSize and Transparent play no part in that.
class TBackgroundImage : public TPictureOptions {};

// Common base of everything that paints a filled area: menu container, item styles, dividers and
// scroll bar parts. The rounding, border and background are owned, so changing any of them reports
// through this object.
class TGraphicContainerOptions : public TContainerOptions {
public:
    TGraphicContainerOptions();
    KIT_LM_PROP(TColor, Color, color_)
    KIT_LM_PROP(TColor, GradientColorStart, gradStart_)
    KIT_LM_PROP(TColor, GradientColorStop, gradStop_)
    KIT_LM_PROP(TGradientDirection, GradientDirection, gradDir_)
    KIT_LM_PROP(bool, UseGradients, useGradients_)
    KIT_LM_PROP(bool, Transparent, transparent_)
    TRoundOptions& RoundOptions() { return rounds_; }
    const TRoundOptions& RoundOptions() const { return rounds_; }
    TBorderOptions& BorderOptions() { return border_; }
    const TBorderOptions& BorderOptions() const { return border_; }
    TBackgroundImage& BackgroundOptions() { return background_; }
    const TBackgroundImage& BackgroundOptions() const { return background_; }
    // Paints one area: border, fill (colour or gradient) and picture (the
    // background option's when graphic is null or empty).
    virtual void Draw(QPainter* canvas, TRect rect, const QImage* graphic, bool drawBorder) const;

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TColor color_ = vcl::clWindow, gradStart_ = vcl::clWhite, gradStop_ = vcl::clBtnFace;
    TGradientDirection gradDir_ = gdHorizontalEnd;
    // While useGradients_ is false the fill uses color_ and the gradient colours and direction are
    // just stored. When transparent_ is true neither kind of fill is painted.
    bool useGradients_ = false, transparent_ = false;
    TRoundOptions rounds_;
    TBorderOptions border_;
    TBackgroundImage background_;
};

class TMenuContainerOptions : public TGraphicContainerOptions {
public:
    TMenuContainerOptions() { Own(padding_); }
    KIT_LM_PROP(TUISize, MinWidth, minWidth_)
    KIT_LM_PROP(TUISize, MinHeight, minHeight_)
    KIT_LM_PROP(bool, AutoWidth, autoWidth_)
    KIT_LM_PROP(bool, AutoHeight, autoHeight_)
    TPadding& Padding() { return padding_; }
    const TPadding& Padding() const { return padding_; }

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TUISize minWidth_ = 0, minHeight_ = 0;
    bool autoWidth_ = true, autoHeight_ = true;
    TPadding padding_;
};

// The look of one item state: the painted area from the base plus its caption and icon, whose
// changes pass up through the style.
class TMenuStyle : public TGraphicContainerOptions {
public:
    TMenuStyle();
    TCaptionOptions& CaptionOptions() { return caption_; }
    const TCaptionOptions& CaptionOptions() const { return caption_; }
    TIconOptions& IconOptions() { return icon_; }
    const TIconOptions& IconOptions() const { return icon_; }

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TCaptionOptions caption_;
    TIconOptions icon_;
};

// These three differ in type only. They inherit an AssignTo whose cast targets
// TGraphicContainerOptions, so each can be assigned from either of the others.
class TDividerOptions : public TGraphicContainerOptions {};
class TScrollButtonOptions : public TGraphicContainerOptions {};
class TScrollBarSliderOptions : public TGraphicContainerOptions {};

class TScrollBarStyle : public TGraphicContainerOptions {
public:
    TScrollBarStyle();
    TScrollBarSliderOptions& SliderOptions() { return slider_; }
    const TScrollBarSliderOptions& SliderOptions() const { return slider_; }
    TScrollButtonOptions& FirstScrollButton() { return first_; }
    const TScrollButtonOptions& FirstScrollButton() const { return first_; }
    TScrollButtonOptions& LastScrollButton() { return last_; }
    const TScrollButtonOptions& LastScrollButton() const { return last_; }

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TScrollBarSliderOptions slider_;
    TScrollButtonOptions first_, last_;
};

// Item paint states, the index into TStyles.
enum TMenuPaintState : uint8_t { mpsNormal = 0, mpsDisabled = 1, mpsFocused = 2, mpsSelected = 3 };

// Holds one style per paint state and owns all four, so a change in a style that is not currently
// shown is reported as well.
class TStyles : public TOptions {
public:
    TStyles();
    TMenuStyle& NormalStyle() { return styles_[0]; }
    TMenuStyle& DisableStyle() { return styles_[1]; }
    TMenuStyle& FocusedStyle() { return styles_[2]; }
    TMenuStyle& SelectedStyle() { return styles_[3]; }
    // An index outside 0 to 3 yields the normal style, so a caller never reads past the array;
    // Style(7) and Style(-1) both give styles_[0].
    TMenuStyle& Style(int state) { return styles_[state >= 0 && state < 4 ? state : 0]; }
    const TMenuStyle& Style(int state) const { return styles_[state >= 0 && state < 4 ? state : 0]; }

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TMenuStyle styles_[4];
};

// Root of the menu's option tree. A new caption colour on the focused style travels from caption
// to style, to the styles, to this object and on to its OnChange, with the caption options still
// as the sender.
class TMenuOptions : public TContainerOptions {
public:
    TMenuOptions();
    KIT_LM_PROP(TShowStyle, ShowStyle, showStyle_)
    TPopupWay PopupWay() const { return popupWay_; }
    // Stored without raising a change, unlike the macro's setters. Assign still ends with its
    // usual notification.
    void SetPopupWay(TPopupWay v) { popupWay_ = v; }
    KIT_LM_PROP(TMenuItemAlign, Align, align_)
    KIT_LM_PROP(TGlyphLayout, GlyphLayout, glyphLayout_)
    bool Hereditary() const { return hereditary_; }
    // Also silent: whoever depends on this value has to read it when needed, as no notification
    // follows.
    void SetHereditary(bool v) { hereditary_ = v; }
    KIT_LM_PROP(bool, Wrapable, wrapable_)
    TPadding& Padding() { return padding_; }
    const TPadding& Padding() const { return padding_; }
    TMenuContainerOptions& ContainerOptions() { return container_; }
    const TMenuContainerOptions& ContainerOptions() const { return container_; }
    TStyles& Styles() { return styles_; }
    const TStyles& Styles() const { return styles_; }
    TDividerOptions& DividerOptions() { return divider_; }
    const TDividerOptions& DividerOptions() const { return divider_; }

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TShowStyle showStyle_ = ssPanel;
    TPopupWay popupWay_ = pwClick;
    TMenuItemAlign align_ = miaTop;
    TGlyphLayout glyphLayout_ = glGlyphLeft;
    bool hereditary_ = true, wrapable_ = false;
    TPadding padding_;
    TMenuContainerOptions container_;
    TStyles styles_;
    TDividerOptions divider_;
};

// Scroll bar states: normal 0, focused 1, disabled 2, down 3.
class TScrollBarOptions : public TContainerOptions {
public:
    TScrollBarOptions();
    KIT_LM_PROP(TScrollBarType, ScrollBarType, type_)
    KIT_LM_PROP(TSliderPosition, SliderPosition, sliderPos_)
    KIT_LM_PROP(TSpinButtonPosition, SpinButtonPosition, spinPos_)
    KIT_LM_PROP(int, Increment, increment_)
    KIT_LM_PROP(bool, Tracking, tracking_)
    KIT_LM_PROP(bool, Visible, visible_)
    KIT_LM_PROP(bool, AutoShow, autoShow_)
    KIT_LM_PROP(bool, HiddenOnLosefocus, hiddenOnLoseFocus_)
    KIT_LM_PROP(TUISize, SliderMinSize, sliderMin_)
    KIT_LM_PROP(TUISize, ArrowSize, arrowSize_)
    TScrollBarStyle& NormalStyle() { return styles_[0]; }
    // Index 1 is focused and 2 is disabled here, the reverse of TStyles. A TMenuPaintState value
    // must not be passed to StyleOf.
    TScrollBarStyle& FocusedStyle() { return styles_[1]; }
    TScrollBarStyle& DisableStyle() { return styles_[2]; }
    TScrollBarStyle& DownStyle() { return styles_[3]; }
    // Falls back to the normal style for an index outside 0 to 3.
    const TScrollBarStyle& StyleOf(int state) const { return styles_[state >= 0 && state < 4 ? state : 0]; }
    TMargins& SliderMargins() { return sliderMargins_; }
    const TMargins& SliderMargins() const { return sliderMargins_; }
    TMargins& ArrowMargins() { return arrowMargins_; }
    const TMargins& ArrowMargins() const { return arrowMargins_; }
    int State() const { return state_; }
    // Takes any number and raises no change, so the caller has to repaint. An unknown value is
    // kept in State() but paints as normal, because CurrentStyle goes through StyleOf.
    void SetState(int s) { state_ = s; }
    const TScrollBarStyle& CurrentStyle() const { return StyleOf(state_); }

protected:
    void AssignTo(TOptions& dest) const override;

private:
    TScrollBarType type_ = stSpinButton;
    TSliderPosition sliderPos_ = spRight;
    TSpinButtonPosition spinPos_ = spLast;
    int increment_ = 8;
    bool tracking_ = true, visible_ = false, autoShow_ = false, hiddenOnLoseFocus_ = false;
    TUISize sliderMin_ = 20, arrowSize_ = 20;
    TScrollBarStyle styles_[4];
    // Unlike the styles above, both margin objects are owned, so changing them does notify.
    TMargins sliderMargins_, arrowMargins_;
    int state_ = 0;
};

#undef KIT_LM_PROP

// Painting primitives.
TRect AlignRectH(TRect bounds, TRect r, THorzAlign align);
TRect AlignRectV(TRect bounds, TRect r, TVertAlign align);
inline TRect ZeroRect() { return TRect{}; }
// Counts touching edges as empty and also inverted ones: 5 to 5 and 7 to 5 both qualify. The
// painters rely on this to skip areas with no positive width or height.
inline bool IsEmptyRect(TRect r) { return r.Left >= r.Right || r.Top >= r.Bottom; }
// Sum of both sides, for subtracting from an outer width. A null pointer counts as no margins.
inline int GetMarginsWidth(const TMargins* m) { return m ? m->Left() + m->Right() : 0; }
inline int GetMarginsHeight(const TMargins* m) { return m ? m->Top() + m->Bottom() : 0; }
// The rectangle a picture of natural size takes in target under the
// stretch rules, before tiling (exposed for layout checks).
TRect PictureRect(TRect target, int width, int height, TStretchEffect stretch, THorzAlign h, TVertAlign v);
// Paints nothing for a null canvas, a null image or an empty rect. Copies are clipped to rect, and
// the painter's state is restored afterwards.
void DrawPicture(QPainter* canvas, const QImage& graphic, TRect rect, TStretchEffect stretch, TRepeatEffect repeat,
                 THorzAlign hAlign, TVertAlign vAlign);
// The return value is the area inside the bands, ready to be filled next.
TRect DrawBorderBands(QPainter* canvas, TRect rect, int width, TLmSides sides, TColor color);
QColor ToQColor(TColor color);

}  // namespace kit::listmenu
