// The speed button: off-screen painting, groups, keys, presets.
#include "subapp/views/framework/its_speed_button.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcutEvent>

#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/control_palette.h"

namespace viewfw {

namespace {
// Render picks these as border colours and DrawButtonCorners compares against the first two to
// choose the corner style, so the value is also the selector: changing one in only one of the two
// places would leave a button with square corners.
constexpr vcl::TColor kFilled = 0xDB7435, kDisabledBorder = 0xE8E4E3, kCancelBlue = 0xF48545;

// The row position matters. Rows 0 to 8 and 9 to 17 are two groups: changeEvent lends a disabled
// button row 6 from the first or row 16 from the second. The limit of 17 in ButtonSkin and
// SetSkinIndex must follow the size of this table.
const TButtonSkin kSkins[18] = {
    {0xCA8B41, 0xE19A4A, 0xAD7639, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0xE0B36F, 0xE2B571, 0xBA955D, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x80B887, 0x87C591, 0x699871, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x475BD2, 0x5166EA, 0x3C4EB3, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x51B7FF, 0x2DA8FE, 0x0999FF, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0x87E1FF, 0x50D3FE, 0x19C6FE, false, false, 0x000000, 0xEEC477, 0x2B6890},
    {0xCCCCCC, 0xC1C1C1, 0xAAAAAA, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0xD9D3C8, 0xCEC9C0, 0xC3BEB5, false, false, 0x000000, 0xEEC477, 0xFFFFFF},
    {0xC2B9AB, 0xB7B0A1, 0xABA396, false, false, 0x000000, 0xEEC477, 0x838383},
    {0xFFFFFF, 0xF9F3EC, 0xF5E8D8, true, false, 0xCB8D41, 0xCB8D41, 0xCB8D41},
    {0xFFFFFF, 0xFDF7F0, 0xF9F0E2, true, false, 0xDEB46F, 0xDEB46F, 0xDEB46F},
    {0xFFFFFF, 0xF2F8F3, 0xE6F1E7, true, false, 0x81B988, 0x81B988, 0x81B988},
    {0xFFFFFF, 0xECEEF9, 0xDADEF6, true, false, 0x435DCF, 0x435DCF, 0x435DCF},
    {0xFFFFFF, 0xEDF9FF, 0xDCF1FF, true, false, 0x53B7FF, 0x53B7FF, 0x53B7FF},
    {0xFFFFFF, 0xF3FCFF, 0xE7FAFF, true, false, 0x8AE0FE, 0x8AE0FE, 0x447AA9},
    {0xFFFFFF, 0xF5F5F5, 0xECECEC, true, false, 0xF5F5F5, 0xF5F5F5, 0x363636},
    {0xF8F8F8, 0xEDEDED, 0xD8D8D8, true, false, 0xDBDBDB, 0xDBDBDB, 0x000000},
    {0xF8F8F8, 0xFAF8F7, 0xF4F1ED, true, false, 0xC7BCA8, 0xC7BCA8, 0x888888},
};

// One set of colours with its drawing style. SetColorStyle reads row s - 1, because lcsCustom has
// no row, so the rows must stay in the order of the enumerators.
struct ColorPreset {
    vcl::TColor color, light, shadow, down, hot;
    bool flat;
    TITSSpeedButtonStyle style;
};
// lcsGold .. lcsAqua; clNone stands for the platform's empty colour.
const ColorPreset kPresets[7] = {
    {0x00C0C0, 0x00FFFF, 0x008080, vcl::clNone, 0x00DFDF, false, bsModern},
    {0xC0C0C0, 0xFFFFFF, 0x808080, vcl::clNone, vcl::clNone, false, bsModern},
    {0xFF8000, 0xFFFF00, 0xFF0000, vcl::clNone, vcl::clNone, false, bsModern},
    {0x0000FF, 0xC0C0FF, 0x0000C0, vcl::clNone, vcl::clNone, false, bsModern},
    {vcl::clBtnFace, 0xB59284, 0xB59284, 0xB59284, 0xDED3D6, true, bsNormal},
    {vcl::clBtnFace, 0x000000, 0x000000, 0x24DABC, 0x8CF6E4, true, bsNormal},
    {0xECCE94, 0xFCE6D4, 0x000000, vcl::clNone, vcl::clNone, false, bsModern},
};

// Finishes the corners after the rectangle is filled. A disabled cancel button skips the round
// frame and is caught by its border colour instead; a border that is neither constant keeps its
// square corners.
void DrawButtonCorners(QPainter& p, const QRect& r, vcl::TColor border, bool enabled, TModalButtonKind kind,
                       vcl::TColor paletteColor) {
    // R and B lie one past the last pixel: a rectangle at 0 that is 78 wide gives R = 78, where
    // QRect::right() would give 77.
    const int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    if (enabled && kind == mbkCancel) {
        DrawRoundFrame(p, vcl::Rect(L, T, R, B), border, paletteColor);
        return;
    }
    if (border == kFilled)
        DrawFilledButtonCorners(p, r);
    else if (border == kDisabledBorder)
        DrawDisabledButtonCorners(p, r);
}
}  // namespace

// Clamps instead of failing: -1 gives row 0 and 40 gives row 17. SetSkinIndex, by contrast,
// ignores a number outside its range.
const TButtonSkin& ButtonSkin(int index) { return kSkins[index < 0 ? 0 : index > 17 ? 17 : index]; }

// Held in a replaceable function and run at each SetStyle call, so the screen is looked up then
// and not at static initialisation. Without a screen it answers 32, which counts as full colour.
std::function<int()> TITSSpeedButton::DisplayDepth = [] {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->depth() : 32;
};

TITSSpeedButton::TITSSpeedButton(QWidget* parent) : QWidget(parent) {
    resize(78, 24);
    setFocusPolicy(Qt::StrongFocus);
    setFont(kit::MakeFont("微软雅黑", 9));
    setAttribute(Qt::WA_Hover);
}

TITSSpeedButton::~TITSSpeedButton() = default;

// The setters come through here, so ApplySkin can hold back repainting with updateLock_ while the
// fields are half changed.
void TITSSpeedButton::Redraw() {
    if (updateLock_) return;
    update();
}

void TITSSpeedButton::SetAlignment(TTextAlignment a) {
    alignment_ = a;
    Redraw();
}
// Keeps the Alt shortcut in step with the caption: "&Save" grabs Alt+S. The old grab is released
// first, or the former letter would still press the button. An id of 0 means no shortcut, which
// event() checks.
void TITSSpeedButton::SetCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    if (shortcutId_) releaseShortcut(shortcutId_);
    const QKeySequence mnemonic = QKeySequence::mnemonic(c);
    shortcutId_ = mnemonic.isEmpty() ? 0 : grabShortcut(mnemonic);
    Redraw();
}
// A colour set by hand ends the skin: with skinIndex_ at -1, the same skin number can be applied
// again later, since SetSkinIndex skips a number that is already current. The other setters that
// reset it follow the same rule.
void TITSSpeedButton::SetColorWhenDown(vcl::TColor c) {
    if (c == colorWhenDown_) return;
    colorWhenDown_ = c;
    skinIndex_ = -1;
    Redraw();
}
void TITSSpeedButton::SetDisableFontColor(vcl::TColor c) {
    if (c == disableFontColor_) return;
    disableFontColor_ = c;
    Redraw();
}
void TITSSpeedButton::SetFlat(bool v) {
    if (v == flat_) return;
    flat_ = v;
    skinIndex_ = -1;
    Redraw();
}
void TITSSpeedButton::SetLightColor(vcl::TColor c) {
    if (c == lightColor_) return;
    lightColor_ = c;
    skinIndex_ = -1;
    Redraw();
}
void TITSSpeedButton::SetShadowColor(vcl::TColor c) {
    if (c == shadowColor_) return;
    shadowColor_ = c;
    skinIndex_ = -1;
    Redraw();
}
void TITSSpeedButton::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    skinIndex_ = -1;
    Redraw();
}
void TITSSpeedButton::SetHotTrackColor(vcl::TColor c) {
    if (c == hotTrackColor_) return;
    hotTrackColor_ = c;
    skinIndex_ = -1;
    Redraw();
}
void TITSSpeedButton::SetHasBorder(bool v) {
    if (v == hasBorder_) return;
    hasBorder_ = v;
    skinIndex_ = -1;
    Redraw();
}
void TITSSpeedButton::SetBorderFocusColor(vcl::TColor c) {
    if (c == borderFocusColor_) return;
    borderFocusColor_ = c;
    skinIndex_ = -1;
    if (hasFocus()) Redraw();
}
void TITSSpeedButton::SetBoldFocusBorder(bool v) {
    if (v == boldFocusBorder_) return;
    boldFocusBorder_ = v;
    Redraw();
}
void TITSSpeedButton::SetGroupIndex(int v) {
    if (v == groupIndex_) return;
    groupIndex_ = v;
    Redraw();
}
void TITSSpeedButton::SetLayout(TITSSpeedButtonLayout l) {
    layout_ = l;
    Redraw();
}
void TITSSpeedButton::SetNumGlyphs(int n) {
    numGlyphs_ = n;
    Redraw();
}
void TITSSpeedButton::SetFontColor(vcl::TColor c) {
    if (c == fontColor_) return;
    fontColor_ = c;
    Redraw();
}
// Only with this on does an enabled button paint with color_, hotTrackColor_ and fontColor_, the
// fields that skins write. With it off, Render uses fixed colours chosen by kind_.
void TITSSpeedButton::SetOwnColors(bool v) {
    if (v == ownColors_) return;
    ownColors_ = v;
    Redraw();
}
void TITSSpeedButton::SetButtonKind(TModalButtonKind k) {
    kind_ = k;
    Redraw();
}

// A nonzero group works like radio buttons among direct children of one parent: pressing one
// releases the others with the same number. Releasing one touches no other, so a group can end up
// with none down.
void TITSSpeedButton::SetDown(bool v) {
    if (v == down_) return;
    if (groupIndex_ != 0 && v && parentWidget()) {
        for (auto* other : parentWidget()->findChildren<TITSSpeedButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != this && other->groupIndex_ == groupIndex_ && other->down_) {
                other->down_ = false;
                other->Redraw();
            }
    }
    down_ = v;
    Redraw();
}

// On a display of 8 bits or less every style falls back to bsNormal. The test below reads the
// stored style, so a refused bsModern leaves the alignment alone.
void TITSSpeedButton::SetStyle(TITSSpeedButtonStyle s) {
    style_ = DisplayDepth() > 8 ? s : bsNormal;
    if (style_ == bsModern) alignment_ = TTextAlignment::Center;
    Redraw();
}

// Takes the strip as square cells side by side: 64 by 16 gives 4. This overwrites a count from
// SetNumGlyphs, so a strip with other cell shapes needs that call afterwards. A strip narrower
// than it is high counts 0 cells and is not drawn.
void TITSSpeedButton::SetGlyph(const QImage& g) {
    glyph_ = g;
    numGlyphs_ = g.isNull() || g.height() == 0 ? 0 : g.width() / g.height();
    Redraw();
}
// Leaves the cell count alone although Render prefers this strip over glyph_ and cuts it by that
// same count. The count must come from SetGlyph or SetNumGlyphs, and at 0 no glyph appears.
void TITSSpeedButton::SetGlyphNew(const QImage& g) {
    glyphNew_ = g;
    Redraw();
}
void TITSSpeedButton::SetGlyphArrow(const QImage& g) {
    glyphArrow_ = g;
    Redraw();
}

// lcsCustom only records the choice and keeps the present colours. Any other value overwrites them
// and ends the skin, as the setters do.
void TITSSpeedButton::SetColorStyle(TModalColorStyle s) {
    colorStyle_ = s;
    if (s == lcsCustom) return;
    const ColorPreset& p = kPresets[s - 1];
    color_ = p.color;
    lightColor_ = p.light;
    shadowColor_ = p.shadow;
    colorWhenDown_ = p.down;
    hotTrackColor_ = p.hot;
    flat_ = p.flat;
    SetStyle(p.style);
    skinIndex_ = -1;
    Redraw();
}

// -1 is accepted and drops the skin, but the colours it brought stay, since ApplySkin returns at
// once for a negative index.
void TITSSpeedButton::SetSkinIndex(int v) {
    if (v < -1 || v > 17 || v == skinIndex_) return;
    skinIndex_ = v;
    ApplySkin();
}

// Writes the fields directly, because the setters would put skinIndex_ back to -1 on the first
// colour that differs. The single Redraw must come after the lock is lifted, or it would be
// swallowed.
void TITSSpeedButton::ApplySkin() {
    if (skinIndex_ < 0) return;
    updateLock_ = true;
    const TButtonSkin& s = kSkins[skinIndex_];
    style_ = bsNormal;
    color_ = s.Color;
    colorWhenDown_ = s.ColorWhenDown;
    hotTrackColor_ = s.HotTrackColor;
    borderFocusColor_ = s.BorderFocusColor;
    fontColor_ = s.FontColor;
    hasBorder_ = s.HasBorder;
    lightColor_ = s.LightShadow;
    shadowColor_ = s.LightShadow;
    boldFocusBorder_ = s.BoldFocusBorder;
    updateLock_ = false;
    Redraw();
}

// Cells are 0 normal, 1 disabled, 2 down, 3 hot, and later tests override earlier ones. With 4
// cells a button both hot and down shows cell 2; with 3 cells a hot one falls back to cell 0, so
// the result stays inside the strip.
int TITSSpeedButton::GlyphCell() const {
    int cell = 0;
    if (hot_ && numGlyphs_ > 3) cell = 3;
    if (down_ && isEnabled() && numGlyphs_ > 2) cell = 2;
    if (!isEnabled() && numGlyphs_ >= 2) cell = 1;
    return cell;
}

// Paints the whole button into an image from its current state without changing that state;
// paintEvent merely copies the result to the widget.
QImage TITSSpeedButton::Render() const {
    const int W = width(), H = height();
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    const QWidget* pw = parentWidget();
    img.fill(transparent_ ? QColor(Qt::transparent) : (pw ? pw->palette().color(pw->backgroundRole()) : QColor(Qt::white)));
    QPainter p(&img);
    const bool enabled = isEnabled();
    vcl::TColor fill, border, text, paletteColor;
    const TControlPalette& pal = ControlPalette();
    if (!enabled) {
        fill = kDisabledFill;
        border = kDisabledBorder;
        text = 0x999999;
        paletteColor = pal.NormalGlow;
    } else if (ownColors_) {
        fill = hot_ ? hotTrackColor_ : color_;
        border = fill;
        text = fontColor_;
        paletteColor = pal.NormalGlow;
    } else if (kind_ == mbkCancel) {
        fill = hot_ ? 0xFFF4EA : 0xFFFFFF;
        border = kCancelBlue;
        text = kCancelBlue;
        paletteColor = hot_ ? pal.ActiveGlow : pal.NormalGlow;
    } else {
        fill = kFilled;
        border = kFilled;
        text = 0xFFFFFF;
        paletteColor = pal.ActiveBorder;
    }
    const bool down = down_ && enabled;
    // A pressed button moves its glyph and caption one pixel right and down in these two styles;
    // bsEncarta turns the caption bold instead.
    const int pOff = down && (style_ == bsNormal || style_ == bsModern) ? 1 : 0;
    if (!transparent_) {
        // The border is what remains of the first fill: on a 78 by 24 button the second covers 76
        // by 22 and leaves one pixel all round. A transparent button gets neither, nor corners.
        p.fillRect(0, 0, W, H, vcl::ToQColor(border));
        p.fillRect(1, 1, W - 2, H - 2, vcl::ToQColor(fill));
        // Own colours pass mbkNormal so that a cancel button with its own fill does not get the
        // round cancel frame.
        DrawButtonCorners(p, QRect(0, 0, W, H), border, enabled, ownColors_ ? mbkNormal : kind_, paletteColor);
    }
    QFont f = font();
    if (down && style_ == bsEncarta) f.setBold(true);
    p.setFont(f);
    p.setPen(vcl::ToQColor(text));
    const QImage& strip = !glyphNew_.isNull() ? glyphNew_ : glyph_;
    const bool hasGlyph = !strip.isNull();
    QString caption = caption_;
    // The added blank is the gap between glyph and caption. With no caption it would be all that
    // is left, so the next line removes it and the glyph is centred by itself.
    if (hasGlyph) caption = layout_ == blGlyphLeft ? " " + caption : caption + " ";
    if (caption == " ") caption.clear();
    const int cw = numGlyphs_ > 0 && hasGlyph ? strip.width() / numGlyphs_ : 0;
    const int gh = hasGlyph ? strip.height() : 0;
    // Measured with the same mnemonic flag as the drawing, so the "&" of "&Save" takes no width.
    const QSize ts = QFontMetrics(f).size(Qt::TextShowMnemonic, caption);
    const int tw = caption.isEmpty() ? 0 : ts.width(), th = caption.isEmpty() ? 0 : ts.height();
    const int m = 4 + pOff;
    int gx = 0, gy = 0, tx = 0, ty = 0;
    if (layout_ == blGlyphLeft || layout_ == blGlyphRight) {
        gy = pOff + (H - gh) / 2;
        ty = pOff + (H - th) / 2;
        // Centres glyph and caption as one block: W = 78, tw = 30 and cw = 16 give c = 16, so with
        // the glyph on the left gx = 16 and tx = 32, or 17 and 33 when pressed.
        const int c = (W - tw - cw) / 2;
        if (layout_ == blGlyphLeft) {
            if (alignment_ == TTextAlignment::Left) {
                gx = m;
                tx = m + cw;
            } else if (alignment_ == TTextAlignment::Right) {
                tx = W - tw - 4 + pOff;
                gx = tx - cw;
            } else {
                gx = pOff + c;
                tx = pOff + c + cw;
            }
        } else {
            if (alignment_ == TTextAlignment::Left) {
                tx = m;
                gx = pOff + tw + 4;
            } else if (alignment_ == TTextAlignment::Right) {
                tx = W + pOff - tw - cw - 4;
                gx = pOff + W - cw - 4;
            } else {
                tx = pOff + c;
                gx = pOff + c + tw;
            }
        }
    } else {
        // The same block centring, but vertical: H = 60 with th and gh both 16 gives c = 14, so a
        // glyph on top starts at 14 and the caption at 30.
        const int c = (H - th - gh) / 2;
        if (layout_ == blGlyphTop) {
            gy = pOff + c;
            ty = pOff + c + gh;
        } else {
            ty = pOff + c;
            gy = pOff + c + th;
        }
        if (alignment_ == TTextAlignment::Left) {
            tx = gx = m;
        } else if (alignment_ == TTextAlignment::Right) {
            tx = W + pOff - tw - 4;
            gx = pOff + W - cw - 4;
        } else {
            tx = pOff + (W - tw) / 2;
            gx = pOff + (W - cw) / 2;
        }
    }
    if (!caption.isEmpty()) p.drawText(QRect(tx, ty, tw, th), Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    if (hasGlyph && cw > 0) p.drawImage(QPoint(gx, gy), strip, QRect(GlyphCell() * cw, 0, cw, gh));
    // The arrow marks a button with a menu. It sits 5 pixels from the right edge and takes no part
    // in the layout above, so a long caption can run under it.
    if (popupMenu_ && !glyphArrow_.isNull())
        p.drawImage(W - glyphArrow_.width() - 5, (H - glyphArrow_.height()) / 2, glyphArrow_);
    return img;
}

void TITSSpeedButton::paintEvent(QPaintEvent*) {
    if (updateLock_) return;
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

// Also called when the focus arrives, so OnMouseEnter can fire without the pointer being near.
void TITSSpeedButton::MouseEnter() {
    if (!isEnabled()) return;
    hot_ = true;
    Redraw();
    if (OnMouseEnter) OnMouseEnter(this);
}

void TITSSpeedButton::MouseLeave() {
    if (!isEnabled()) return;
    hot_ = false;
    Redraw();
    if (OnMouseExit) OnMouseExit(this);
}

void TITSSpeedButton::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    MouseEnter();
}
void TITSSpeedButton::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    MouseLeave();
}
void TITSSpeedButton::focusInEvent(QFocusEvent* e) {
    MouseEnter();   // focus looks like hover
    QWidget::focusInEvent(e);
}
void TITSSpeedButton::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    MouseLeave();
}

// A group button that is already down stays down unless AllowAllUp lets it rise. A button without
// a group is down only until the mouse button is released.
void TITSSpeedButton::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton || !isEnabled()) return;
    if (groupIndex_ != 0 && down_) {
        if (AllowAllUp) SetDown(false);
        return;
    }
    SetDown(true);
}

// The click belongs to the release and needs the pointer still inside, so dragging off the button
// cancels it. A group button keeps the state its press gave it.
void TITSSpeedButton::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !isEnabled()) return;
    if (groupIndex_ == 0) SetDown(false);
    if (rect().contains(e->position().toPoint())) Click();
}

// Qt's base handler passes a double click on to mousePressEvent, so the second press acts like any
// other and its release clicks again; OnDblClick comes in addition.
void TITSSpeedButton::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget::mouseDoubleClickEvent(e);
    if (OnDblClick) OnDblClick(this);
}

// Shared by mouse, keys and shortcut. popup() returns at once, unlike exec(), so OnClick runs
// while the menu is still open.
void TITSSpeedButton::Click() {
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    if (popupMenu_) popupMenu_->popup(mapToGlobal(QPoint(0, height())));
    if (OnClick) OnClick(this);
}

// Keys click on the press, not the release. Repeats of a held key are accepted but ignored, giving
// one click per press and keeping the key from the parent.
void TITSSpeedButton::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        e->accept();
        if (e->isAutoRepeat() || !isEnabled()) return;
        down_ = true;
        Click();
        Redraw();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TITSSpeedButton::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        e->accept();
        if (e->isAutoRepeat()) return;
        down_ = false;
        Redraw();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void TITSSpeedButton::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::EnabledChange) return;
    if (!isEnabled() && skinIndex_ >= 0) {
        savedSkin_ = skinIndex_;
        skinIndex_ = savedSkin_ < 9 ? 6 : 16;
        ApplySkin();
    } else if (isEnabled() && savedSkin_ >= 0) {
        skinIndex_ = savedSkin_;
        savedSkin_ = -1;
        ApplySkin();
    }
    // Needed here because MouseLeave ignores a disabled button, and hot_ would otherwise still be
    // set when it is enabled again.
    if (!isEnabled()) hot_ = false;
    Redraw();
}

// Shows a short press for the Alt shortcut. repaint() draws at once; update() would wait for the
// event loop, by which time down_ is already restored. The shortcut counts as handled even if the
// button is disabled or hidden.
bool TITSSpeedButton::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == shortcutId_ && shortcutId_) {
        if (isEnabled() && isVisible() && parentWidget() && parentWidget()->isVisible()) {
            const bool was = down_;
            down_ = true;
            repaint();
            Click();
            down_ = was;
            repaint();
        }
        return true;
    }
    return QWidget::event(e);
}

}  // namespace viewfw
