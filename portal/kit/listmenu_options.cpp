// Option objects of the list menus: change notification, content copies
// and the painting primitives (pictures, border bands, containers).
#include "portal/kit/listmenu_options.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kit::listmenu {

void RaiseMenuError(const std::string& text) { throw ECorvaneMenuError(text); }

// A TColor can stand for a system colour, so ColorToRGB resolves it before the channels are read.
// Plain fills and borders keep the colour as it was set and convert it only when they paint. The
// QColor built here is fully opaque, so bands that overlap at a corner leave no darker patch.
QColor ToQColor(TColor color) {
    TColor c = vcl::ColorToRGB(color);
    return QColor(vcl::GetRValue(c), vcl::GetGValue(c), vcl::GetBValue(c));
}

// A change made while a bracket is open is dropped here, not queued; EndUpdate later raises the
// one that stands for it. The sender is handed on untouched, so a handler at the root of the tree
// learns which sub-object changed.
void TOptions::Changed(TOptions* sender) {
    if (updateCount_ < 1 && OnChange) OnChange(sender);
}

// Brackets nest. From a count of 2 this goes to 1 and Changed stays silent; from 1 it goes to 0
// and OnChange fires, even if no setter inside the bracket altered a value. The test keeps an
// unmatched call from driving the count below zero, though such a call still raises a change.
void TOptions::EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
    Changed(this);
}

// Copies run inside the destination's update bracket, so one Assign raises
// one change.
#define KIT_LM_ASSIGN_BEGIN(Cls)            \
    auto* d = dynamic_cast<Cls*>(&dest);    \
    if (!d) return;                         \
    d->BeginUpdate();
// The base copies last and inside the bracket, and its own bracket nests in this one. Copying a
// TMenuStyle takes the count to 1, 2 and 3 through its two copying bases, then back to 0, where
// the single change is raised.
#define KIT_LM_ASSIGN_END(Base) \
    Base::AssignTo(dest);       \
    d->EndUpdate();

// Without the bracket, up to four changes would go out, the first three with the sides only partly
// set.
void TMargins::SetAll(TUISize v) {
    BeginUpdate();
    SetLeft(v);
    SetTop(v);
    SetRight(v);
    SetBottom(v);
    EndUpdate();
}

void TMargins::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TMargins)
    d->SetLeft(left_);
    d->SetTop(top_);
    d->SetRight(right_);
    d->SetBottom(bottom_);
    KIT_LM_ASSIGN_END(TOptions)
}

void TRoundOptions::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TRoundOptions)
    d->SetWidth(width_);
    d->SetHeight(height_);
    d->SetRounds(rounds_);
    KIT_LM_ASSIGN_END(TOptions)
}

void TBorderOptions::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TBorderOptions)
    d->SetBorderSides(sides_);
    d->SetWidth(width_);
    d->SetColor(color_);
    KIT_LM_ASSIGN_END(TOptions)
}

// Must give the same rectangle as DrawBorderBands, because callers use one or the other depending
// on whether the border is painted.
TRect TBorderOptions::Deflate(TRect r) const {
    if (IsEmptyRect(r) || width_ == 0) return r;
    TRect in = r;
    if (sides_ & lsTop) in.Top = std::min(r.Top + width_, r.Bottom);
    // The far edge is held against the already moved near edge, so a border thicker than the area
    // ends empty, not inverted. Height 0 to 8 with width 5 gives Top 5, then Bottom = max(3, 5) =
    // 5.
    if (sides_ & lsBottom) in.Bottom = std::max(r.Bottom - width_, in.Top);
    if (sides_ & lsLeft) in.Left = std::min(r.Left + width_, r.Right);
    if (sides_ & lsRight) in.Right = std::max(r.Right - width_, in.Left);
    return in;
}

// Paints up to four straight bands and returns what is left inside. For 0,0,100,40 with width 3
// and every side set, the result is 3,3,97,37. With a null canvas the rectangle comes back
// undeflated, so callers that need the inner area without painting use Deflate.
TRect DrawBorderBands(QPainter* canvas, TRect r, int width, TLmSides sides, TColor color) {
    TRect in = r;
    if (!canvas || width == 0 || sides == 0 || IsEmptyRect(r)) return in;
    QColor c = ToQColor(color);
    if (sides & lsTop) {
        in.Top = std::min(r.Top + width, r.Bottom);
        // TRect edges are exclusive on the right and bottom. Passing QRect a width and a height
        // avoids its inclusive right() and bottom().
        canvas->fillRect(QRect(r.Left, r.Top, r.Width(), in.Top - r.Top), c);
    }
    if (sides & lsBottom) {
        in.Bottom = std::max(r.Bottom - width, in.Top);
        canvas->fillRect(QRect(r.Left, in.Bottom, r.Width(), r.Bottom - in.Bottom), c);
    }
    if (sides & lsLeft) {
        in.Left = std::min(r.Left + width, r.Right);
        // The side bands run the full height and cross the top and bottom bands at the corners, so
        // the corners are filled whichever sides are set.
        canvas->fillRect(QRect(r.Left, r.Top, in.Left - r.Left, r.Height()), c);
    }
    if (sides & lsRight) {
        in.Right = std::max(r.Right - width, in.Left);
        canvas->fillRect(QRect(in.Right, r.Top, r.Right - in.Right, r.Height()), c);
    }
    return in;
}

TRect TBorderOptions::Draw(QPainter* canvas, TRect r, const TRoundOptions* rounds) const {
    // Nothing is painted in these cases, but the caller still gets the inner area, also when the
    // canvas is null.
    if (!canvas || width_ == 0 || sides_ == 0 || IsEmptyRect(r)) return Deflate(r);
    if (!rounds || !rounds->RoundingOn()) return DrawBorderBands(canvas, r, width_, sides_, color_);
    canvas->save();
    QPainterPath clip;
    // Width and Height of the round options are full corner diameters while Qt takes radii, so a
    // Width of 10 becomes a radius of 5.
    clip.addRoundedRect(QRectF(r.Left, r.Top, r.Width(), r.Height()), rounds->Width() / 2.0, rounds->Height() / 2.0);
    // IntersectClip keeps the clip the caller already set; the new path can only narrow it.
    canvas->setClipPath(clip, Qt::IntersectClip);
    TRect in = DrawBorderBands(canvas, r, width_, sides_, color_);
    QPen pen(ToQColor(color_));
    // The stroke is centred on the path and the clip cuts off its outer half, so a pen of twice
    // the width leaves a line of exactly width_ inside the rectangle. A width of 3 uses a pen of
    // 6.
    pen.setWidth(width_ * 2);
    canvas->setPen(pen);
    canvas->setBrush(Qt::NoBrush);
    canvas->setRenderHint(QPainter::Antialiasing, true);
    canvas->drawPath(clip);
    canvas->restore();
    return in;
}

void TContainerOptions::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TContainerOptions)
    d->SetWidth(width_);
    d->SetHeight(height_);
    d->SetSize(size_);
    // The margins raise their own change at the end of this Assign. It reaches d through Own and
    // stops there, because d's bracket is still open.
    d->Margins().Assign(margins_);
    KIT_LM_ASSIGN_END(TOptions)
}

// The comparison keeps an equal font from raising a change and so from causing a needless repaint.
void TCaptionOptions::SetFont(const QFont& font) {
    if (font_ == font) return;
    font_ = font;
    Changed(this);
}

void TCaptionOptions::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TCaptionOptions)
    d->SetAlignment(alignment_);
    d->SetFont(font_);
    d->SetFontColor(fontColor_);
    d->SetLayout(layout_);
    KIT_LM_ASSIGN_END(TContainerOptions)
}

// Switching on takes the size of a picture that is already present. Switching off, or having no
// picture yet, leaves Width and Height as they are.
void TPictureOptions::SetAutoSize(bool on) {
    if (autoSize_ == on) return;
    autoSize_ = on;
    if (on && picture_.width() > 0 && picture_.height() > 0) {
        // The bracket merges both size changes into one and raises it even if the size already
        // matched; the setters alone would then stay silent and the new autoSize_ would go
        // unreported.
        BeginUpdate();
        SetWidth(picture_.width());
        SetHeight(picture_.height());
        EndUpdate();
    } else {
        Changed(this);
    }
}

// Images are not compared, so each call raises a change unless a bracket is open, even for the
// same picture. The empty-looking bracket is what raises it when neither size setter runs.
void TPictureOptions::SetPicture(const QImage& picture) {
    picture_ = picture;
    assigned_ = true;
    BeginUpdate();
    if (autoSize_ && picture_.width() > 0 && picture_.height() > 0) {
        SetWidth(picture_.width());
        SetHeight(picture_.height());
    }
    EndUpdate();
}

void TPictureOptions::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TPictureOptions)
    d->SetAutoSize(autoSize_);
    d->SetStretchEffect(stretch_);
    d->SetRepeatEffect(repeat_);
    d->SetHorzAlign(hAlign_);
    d->SetVertAlign(vAlign_);
    d->SetTransparent(transparent_);
    KIT_LM_ASSIGN_END(TContainerOptions)
}

void TIconOptions::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TIconOptions)
    d->SetImageIndex(imageIndex_);
    d->SetVisible(visible_);
    KIT_LM_ASSIGN_END(TPictureOptions)
}

// The margins are already hooked up by the base constructor; each level owns just the members it
// adds.
TGraphicContainerOptions::TGraphicContainerOptions() {
    Own(rounds_);
    Own(border_);
    Own(background_);
}

void TGraphicContainerOptions::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TGraphicContainerOptions)
    d->SetColor(color_);
    d->SetGradientColorStart(gradStart_);
    d->SetGradientColorStop(gradStop_);
    d->SetGradientDirection(gradDir_);
    d->SetUseGradients(useGradients_);
    d->SetTransparent(transparent_);
    d->RoundOptions().Assign(rounds_);
    d->BorderOptions().Assign(border_);
    d->BackgroundOptions().Assign(background_);
    KIT_LM_ASSIGN_END(TContainerOptions)
}

// There are two routes. A plain colour fill needs no clip and returns early. A gradient or picture
// is square, so with rounding on it is clipped to the rounded shape and the border is painted
// afterwards.
void TGraphicContainerOptions::Draw(QPainter* canvas, TRect rect, const QImage* graphic, bool drawBorder) const {
    if (!canvas) return;
    bool rounding = rounds_.RoundingOn();
    // A null or empty graphic falls back to the background option's picture, so the pointer is
    // never null from here on, though the image may still be empty.
    const QImage* picture = graphic && !graphic->isNull() ? graphic : &background_.Picture();
    bool hasPicture = picture && !picture->isNull();
    if (!useGradients_ && !hasPicture) {
        TRect inner = drawBorder ? border_.Draw(canvas, rect, nullptr) : border_.Deflate(rect);
        // A transparent container still shows its border; just the fill is left out.
        if (transparent_) return;
        QColor c = ToQColor(color_);
        if (rounding) {
            canvas->save();
            canvas->setRenderHint(QPainter::Antialiasing, true);
            canvas->setPen(Qt::NoPen);
            canvas->setBrush(c);
            canvas->drawRoundedRect(QRectF(inner.Left, inner.Top, inner.Width(), inner.Height()), rounds_.Width() / 2.0,
                                    rounds_.Height() / 2.0);
            canvas->restore();
        } else if (!IsEmptyRect(inner)) {
            canvas->fillRect(QRect(inner.Left, inner.Top, inner.Width(), inner.Height()), c);
        }
        return;
    }
    canvas->save();
    TRect inner;
    if (rounding) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect.Left, rect.Top, rect.Width(), rect.Height()), rounds_.Width() / 2.0,
                            rounds_.Height() / 2.0);
        canvas->setClipPath(clip, Qt::IntersectClip);
        inner = border_.Deflate(rect);
    } else {
        inner = drawBorder ? border_.Draw(canvas, rect, nullptr) : border_.Deflate(rect);
    }
    // Transparency drops the colour or gradient but not the picture below, which is painted either
    // way.
    if (!transparent_ && !IsEmptyRect(inner)) {
        if (useGradients_)
            DrawGradientFill(*canvas, inner, gradDir_, gradStart_, gradStop_, 1);
        else
            canvas->fillRect(QRect(inner.Left, inner.Top, inner.Width(), inner.Height()), ToQColor(color_));
    }
    // The stretch, repeat and alignment come from the background option even when the caller
    // supplied the graphic.
    if (hasPicture)
        DrawPicture(canvas, *picture, inner, background_.StretchEffect(), background_.RepeatEffect(),
                    background_.HorzAlign(), background_.VertAlign());
    canvas->restore();
    // Comes after restore, so the rounded line is drawn over the edge of the fill and picture and
    // is not subject to the clip set above.
    if (rounding && drawBorder) border_.Draw(canvas, rect, &rounds_);
}

void TMenuContainerOptions::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TMenuContainerOptions)
    d->SetMinWidth(minWidth_);
    d->SetMinHeight(minHeight_);
    d->SetAutoWidth(autoWidth_);
    d->SetAutoHeight(autoHeight_);
    d->Padding().Assign(padding_);
    KIT_LM_ASSIGN_END(TGraphicContainerOptions)
}

TMenuStyle::TMenuStyle() {
    Own(caption_);
    Own(icon_);
    // Setters are harmless in a constructor: Changed runs, but no OnChange is attached yet.
    SetSize(48);
    SetColor(clMenuBar);
}

void TMenuStyle::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TMenuStyle)
    d->CaptionOptions().Assign(caption_);
    d->IconOptions().Assign(icon_);
    KIT_LM_ASSIGN_END(TGraphicContainerOptions)
}

TScrollBarStyle::TScrollBarStyle() {
    Own(slider_);
    Own(first_);
    Own(last_);
}

void TScrollBarStyle::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TScrollBarStyle)
    d->SliderOptions().Assign(slider_);
    d->FirstScrollButton().Assign(first_);
    d->LastScrollButton().Assign(last_);
    KIT_LM_ASSIGN_END(TGraphicContainerOptions)
}

TStyles::TStyles() {
    // In TMenuPaintState order: normal, disabled, focused, selected. Reordering one without the
    // other would swap the looks.
    const TColor colors[4] = {vcl::clMenu, vcl::clBtnFace, clGradientInactiveCaption, clGradientActiveCaption};
    for (int i = 0; i < 4; ++i) {
        Own(styles_[i]);
        styles_[i].SetColor(colors[i]);
    }
}

void TStyles::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TStyles)
    for (int i = 0; i < 4; ++i) d->Style(i).Assign(styles_[i]);
    KIT_LM_ASSIGN_END(TOptions)
}

TMenuOptions::TMenuOptions() {
    Own(padding_);
    Own(container_);
    Own(styles_);
    Own(divider_);
}

void TMenuOptions::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TMenuOptions)
    d->SetPopupWay(popupWay_);
    d->SetShowStyle(showStyle_);
    d->SetAlign(align_);
    d->Padding().Assign(padding_);
    d->SetGlyphLayout(glyphLayout_);
    d->ContainerOptions().Assign(container_);
    d->DividerOptions().Assign(divider_);
    d->Styles().Assign(styles_);
    d->SetHereditary(hereditary_);
    d->SetWrapable(wrapable_);
    KIT_LM_ASSIGN_END(TContainerOptions)
}

TScrollBarOptions::TScrollBarOptions() {
    // Style changes do not raise Changed by themselves.
    Own(sliderMargins_);
    Own(arrowMargins_);
    SetSize(20);
}

void TScrollBarOptions::AssignTo(TOptions& dest) const {
    KIT_LM_ASSIGN_BEGIN(TScrollBarOptions)
    d->SetScrollBarType(type_);
    d->SetSliderPosition(sliderPos_);
    d->SetSpinButtonPosition(spinPos_);
    d->SetIncrement(increment_);
    d->SetTracking(tracking_);
    d->SetVisible(visible_);
    // The styles are not hooked to this object, so their own Assign does not reach d. The change
    // raised when d's bracket closes covers them.
    for (int i = 0; i < 4; ++i) d->styles_[i].Assign(styles_[i]);
    d->SliderMargins().Assign(sliderMargins_);
    d->SetSliderMinSize(sliderMin_);
    d->ArrowMargins().Assign(arrowMargins_);
    d->SetArrowSize(arrowSize_);
    KIT_LM_ASSIGN_END(TContainerOptions)
}

#undef KIT_LM_ASSIGN_BEGIN
#undef KIT_LM_ASSIGN_END

// ---- Rectangles and pictures ----

TRect AlignRectH(TRect b, TRect r, THorzAlign align) {
    // Moves r without resizing it. With b 100 wide, a width of 30 centres at 35; a width of 130
    // gives -15 and hangs over both sides, which DrawPicture later clips. Any value other than
    // haLeft or haCenter aligns right.
    int w = r.Width();
    int left = align == haLeft ? b.Left : align == haCenter ? b.Left + (b.Width() - w) / 2 : b.Right - w;
    return TRect{left, r.Top, left + w, r.Bottom};
}

TRect AlignRectV(TRect b, TRect r, TVertAlign align) {
    int h = r.Height();
    int top = align == vaTop ? b.Top : align == vaCenter ? b.Top + (b.Height() - h) / 2 : b.Bottom - h;
    return TRect{r.Left, top, r.Right, top + h};
}

TRect PictureRect(TRect t, int gw, int gh, TStretchEffect stretch, THorzAlign h, TVertAlign v) {
    TRect p{t.Left, t.Top, t.Left + gw, t.Top + gh};
    switch (stretch) {
        case seStretchX: p = TRect{t.Left, t.Top, t.Right, t.Top + gh}; break;
        case seStretchY: p = TRect{t.Left, t.Top, t.Left + gw, t.Bottom}; break;
        case seStretchAll: return t;
        case seStretchProportional: {
            // The fallback of 1.0 avoids dividing by a zero height.
            double ratio = gh > 0 ? static_cast<double>(gw) / gh : 1.0;
            int w = t.Width();
            // Fits the width first, then the height if that overflows. A 50x100 picture in a
            // 200x100 target has ratio 0.5 and would need height 400, so the height becomes 100
            // and the width 50. Smaller pictures are scaled up in the same way.
            int hh = static_cast<int>(std::trunc(t.Width() / ratio));
            if (hh > t.Height()) {
                hh = t.Height();
                w = static_cast<int>(std::trunc(t.Height() * ratio));
            }
            p = TRect{t.Left, t.Top, t.Left + w, t.Top + hh};
            break;
        }
        default: break;
    }
    return AlignRectV(t, AlignRectH(t, p, h), v);
}

void DrawPicture(QPainter* canvas, const QImage& g, TRect t, TStretchEffect stretch, TRepeatEffect repeat,
                 THorzAlign h, TVertAlign v) {
    if (!canvas || g.isNull() || IsEmptyRect(t)) return;
    QRect target(t.Left, t.Top, t.Width(), t.Height());
    if (stretch == seStretchAll) {
        canvas->drawImage(target, g);
        return;
    }
    TRect p = PictureRect(t, g.width(), g.height(), stretch, h, v);
    bool tileX = repeat == reRepeatX || repeat == reRepeatAll;
    bool tileY = repeat == reRepeatY || repeat == reRepeatAll;
    // A stretched axis already spans the target, so it is not tiled; the other axis still can be.
    if (stretch == seStretchX) tileX = false;
    if (stretch == seStretchY) tileY = false;
    if (tileX && (stretch == seNone || stretch == seStretchProportional) && repeat == reRepeatX) p = AlignRectV(t, p, v);
    // Repeating both ways starts at the top left corner and so overrides both alignments. A
    // single-axis repeat keeps the alignment of the other axis.
    if (repeat == reRepeatAll) p = TRect{t.Left, t.Top, t.Left + p.Width(), t.Top + p.Height()};
    if (tileX) p = TRect{t.Left, p.Top, t.Left + p.Width(), p.Bottom};
    if (tileY) p = TRect{p.Left, t.Top, p.Right, t.Top + p.Height()};
    // Tiles are clipped at the target's far edges.
    canvas->save();
    canvas->setClipRect(target, Qt::IntersectClip);
    // Truncation can shrink a side to 0: a 1000x1 picture fitted proportionally into a width of
    // 100 gets height 0. A step of at least 1 keeps the loops moving.
    int stepX = std::max(1, p.Width()), stepY = std::max(1, p.Height());
    // The first tile is always drawn and the loop goes on only along a tiled axis. A tile of 30 in
    // a target from 0 to 100 starts at 0, 30, 60 and 90, the last one cut at 100.
    for (int x = p.Left; x == p.Left || (tileX && x < t.Right); x += stepX) {
        for (int y = p.Top; y == p.Top || (tileY && y < t.Bottom); y += stepY) {
            canvas->drawImage(QRect(x, y, p.Width(), p.Height()), g);
            if (!tileY) break;
        }
        if (!tileX) break;
    }
    canvas->restore();
}

}  // namespace kit::listmenu
