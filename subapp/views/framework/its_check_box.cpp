// Check box and radio button: the built-in strips, the shared drawing and
// the keys and mouse of each.
#include "subapp/views/framework/its_check_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <cstring>
#include <map>
#include <string>

#include "platform/vcl/qt_color.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/control_palette.h"

namespace viewfw {

namespace {
// The five looks of a strip: normal, focused, hover, pressed, disabled.
struct CellLook {
    // The fill paints the inside of the box or circle; the mark colour is used in the checked
    // strips alone, for the tick or the dot.
    QColor border, fill, mark;
};
// The order is a contract with CheckStripCell: the index it returns picks the cell drawn from the
// row of the same index here. Moving a row without changing that method would show, say, the hover
// look on a disabled control.
const CellLook kCells[5] = {
    {QColor(0xC6, 0xC6, 0xC6), Qt::white, QColor(0x42, 0x85, 0xF4)},
    {QColor(0x42, 0x85, 0xF4), Qt::white, QColor(0x42, 0x85, 0xF4)},
    {QColor(0x42, 0x85, 0xF4), QColor(0xEE, 0xF4, 0xFE), QColor(0x42, 0x85, 0xF4)},
    {QColor(0x35, 0x74, 0xDB), QColor(0xD9, 0xE6, 0xFC), QColor(0x35, 0x74, 0xDB)},
    {QColor(0xE4, 0xE4, 0xE4), QColor(0xF0, 0xF2, 0xF5), QColor(0xC0, 0xC0, 0xC0)},
};

// Paints the five cells side by side on a transparent ground, so the control's own background
// shows around the box. Cell i starts at x = i * 18; the unchecked strip stops after the outline,
// the checked one adds a dot or a tick.
QImage DrawStrip(bool radio, bool checked) {
    QImage strip(90, 18, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        const CellLook& c = kCells[i];
        // The half pixels centre the 1-pixel pen on whole pixels, which keeps the antialiased
        // edges sharp. For i = 2 the box runs from 38.5 to 51.5 in a cell from 36 to 54, so two
        // clear pixels remain on each side.
        const QRectF box(i * 18 + 2.5, 2.5, 13, 13);
        // Pen and brush are set again for each cell, because the mark of the cell before has
        // changed both.
        p.setPen(QPen(c.border, 1));
        p.setBrush(c.fill);
        if (radio)
            p.drawEllipse(box);
        else
            p.drawRoundedRect(box, 2, 2);
        if (!checked) continue;
        if (radio) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.mark);
            // Taking 3.5 off each side of the 13-pixel circle leaves a dot 6 pixels across in its
            // centre.
            p.drawEllipse(box.adjusted(3.5, 3.5, -3.5, -3.5));
        } else {
            p.setPen(QPen(c.mark, 2));
            p.setBrush(Qt::NoBrush);
            QPainterPath tick;
            tick.moveTo(i * 18 + 5, 9);
            tick.lineTo(i * 18 + 8, 12);
            tick.lineTo(i * 18 + 13, 6);
            p.drawPath(tick);
        }
    }
    return strip;
}
}  // namespace

// Draws a strip on its first request and hands out the cached picture afterwards; QImage shares
// its pixels, so the copies are cheap. An unknown name gives a null image, which is cached too and
// makes the control fall back to the drawn box.
QImage BuiltInStrip(const char* name) {
    static std::map<std::string, QImage> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    QImage img;
    if (!std::strcmp(name, "MulSelect1")) img = DrawStrip(false, false);
    if (!std::strcmp(name, "MulSelect2")) img = DrawStrip(false, true);
    if (!std::strcmp(name, "SinSelect1")) img = DrawStrip(true, false);
    if (!std::strcmp(name, "SinSelect2")) img = DrawStrip(true, true);
    cache[name] = img;
    return img;
}

namespace {
// Resolves the background colour at drawing time: an own colour wins, clDefault takes the parent's
// current background, and a control without a parent gets the button face.
vcl::TColor ColorOf(const QWidget* w, vcl::TColor own) {
    if (own != vcl::clDefault) return own;
    const QWidget* parent = w->parentWidget();
    return parent ? vcl::FromQColor(parent->palette().color(parent->backgroundRole())) : vcl::clBtnFace;
}
}  // namespace

// Walks up from the control itself and stops at the first disabled widget. A null pointer counts
// as enabled, since the loop then has nothing to check.
bool EnabledWithParents(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (!w->isEnabled()) return false;
    return true;
}

// The tests run from weakest to strongest and each overwrites the last, so their order is the
// priority. Focused and hovered gives 2; add the mouse button and it is 3; a disabled control
// gives 4 whatever else is set.
int CheckStripCell(const TCheckLook& look) {
    int cell = 0;
    if (look.focused) cell = 1;
    if (look.hover) cell = 2;
    if (look.mouseDown) cell = 3;
    if (!look.enabled) cell = 4;
    return cell;
}

// Works in three steps on one image: background, then the box from the strip or drawn from the
// colours, then the caption with its focus rectangle. It reads nothing but its arguments, so a
// look filled by hand can be drawn without a control.
QImage RenderCheckLook(const TCheckLook& look, QSize size, const QFont& font, const QString& caption) {
    const int W = size.width(), H = size.height(), tw = look.thumbWidth;
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    img.fill(look.transparent ? QColor(Qt::transparent) : vcl::ToQColor(look.color));
    QPainter p(&img);
    // The box sits at the left edge, centred in height: with a height of 24 and a thumb of 16 it
    // covers y from 4 to 19.
    const QRect box(0, (H - tw) / 2, tw, tw);
    if (look.strip && !look.strip->isNull()) {
        // The strip must hold five cells of equal width. A cell is centred on the box and not
        // scaled: an 18-pixel cell on a 16-pixel box starts one pixel further left and up, at x =
        // -1, where a built-in strip loses just a column of its clear margin.
        const int cw = look.strip->width() / 5, ch = look.strip->height();
        p.save();
        p.setClipRect(QRect(box.x() + (tw - cw) / 2, box.y() + (tw - ch) / 2, cw, ch));
        p.drawImage(QPoint(box.x() + (tw - cw) / 2, box.y() + (tw - ch) / 2), *look.strip,
                    QRect(CheckStripCell(look) * cw, 0, cw, ch));
        // Lifts the clip to the cell; with it still in force the caption to the right would not
        // appear.
        p.restore();
    } else {
        // Without a strip Space and the mouse button look the same. In the strip branch only the
        // mouse button selects the pressed cell.
        const bool pressed = look.spaceDown || look.mouseDown;
        vcl::TColor border = look.mouseOutBorder, inner = look.mouseOutInner;
        // Pressed goes before hover, and hover before the idle colours. The grayed state then
        // replaces both colours, and a disabled control replaces the border alone.
        if (pressed) {
            border = look.pressedBorder;
            inner = look.pressedInner;
        } else if (look.hover) {
            border = look.mouseInBorder;
            inner = look.mouseInInner;
        }
        if (look.grayed) {
            inner = 0xC0C0C0;
            border = vcl::clBtnShadow;
        }
        if (!look.enabled) border = look.disabledColor;
        p.setPen(vcl::ToQColor(border));
        p.setBrush(vcl::ToQColor(inner));
        // A 1-pixel pen draws a rectangle one pixel wider and higher than its size, so 15 by 15 is
        // needed to cover exactly the 16 by 16 box.
        const QRect outline = box.adjusted(0, 0, -1, -1);
        if (look.radio)
            p.drawEllipse(outline);
        else
            p.drawRect(outline);
        if (look.checked || look.grayed) {
            // The mark of a grayed box is grey except while it is pressed, when it takes the
            // normal mark colour; disabled goes before both.
            vcl::TColor mark = look.markColor;
            if (!look.enabled)
                mark = look.disabledColor;
            else if (!pressed && look.grayed)
                mark = 0x808080;
            if (look.radio) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(vcl::ToQColor(look.enabled ? vcl::clHighlight : look.disabledColor));
                p.setBrush(vcl::ToQColor(look.markColor));
                p.drawEllipse(QRectF(outline).adjusted(3, 3, -3, -3));
            } else if (look.hookStyle == HS_Hook) {
                // The tick is laid out from the box size. For a 16-pixel box at the top the inner
                // square is 10 by 10 at (3, 3), and the line runs (3, 8), (8, 13), (13, 3).
                const QRect in = box.adjusted(3, 3, -3, -3);
                p.setPen(QPen(vcl::ToQColor(mark), 2));
                const QPoint pts[3] = {{in.left(), in.top() + in.height() / 2},
                                       {in.left() + in.width() / 2, in.top() + in.height()},
                                       {in.left() + in.width(), in.top()}};
                p.drawPolyline(pts, 3);
            } else {
                p.fillRect(box.adjusted(2, 2, -2, -2), vcl::ToQColor(mark));
            }
        }
    }
    // The radio dot may have switched smoothing on; it goes off again so that the focus rectangle
    // keeps hard pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font);
    p.setPen(look.enabled ? QColor(Qt::black) : vcl::ToQColor(look.disabledColor));
    const QFontMetrics fm(font);
    // With a 16-pixel thumb and a space of 8 the caption starts at x = 24. Two pixels stay free at
    // the right end.
    const int left = box.right() + 1 + look.iconSpace, right = W - 2;
    // Measured with the same mnemonic flag as it is drawn, so an ampersand that marks the shortcut
    // letter adds no width.
    const int textWidth = fm.size(Qt::TextShowMnemonic, caption).width();
    // Right-justified text moves left as it grows but not into the box. In a width of 120 the
    // right limit is 118: a 50-pixel caption starts at 68, while one of 110 pixels would start at
    // 8 and is held at 24, its tail cut off.
    const int x = look.rightJustify ? std::max(left, right - textWidth) : left;
    const QRect textRect(x, (H - fm.height()) / 2, std::max(0, right - x), fm.height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
    if (look.focusRect && look.focused) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // Lies one pixel outside the caption on each side, as the pen adds the missing pixel at
        // the right and bottom.
        p.drawRect(textRect.adjusted(-1, -1, 0, 0));
    }
    return img;
}

// ---- shared handling -----------------------------------------------------

bool TCheckControlState::KeyPress(QAbstractButton* b, QKeyEvent* e, bool toggles, bool enterMovesOn) {
    // Space acts on the press, not on the release, and is reported as handled so that the Qt base
    // class does not toggle a second time.
    if (e->key() == Qt::Key_Space) {
        e->accept();
        // A held key repeats; the repeats are swallowed, or the check would flicker on and off.
        if (e->isAutoRepeat()) return true;
        spaceDown = true;
        // Without toggling an already checked button stays as it is, and Qt then sends no toggled
        // signal.
        b->setChecked(toggles ? !b->isChecked() : true);
        b->update();
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && enterMovesOn) {
        // Enter is turned into a Tab for the same control, and Qt's own focus handling moves on.
        // It is posted, not sent, so it arrives after this handler has returned; the event queue
        // owns and deletes the event.
        QCoreApplication::postEvent(b, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"));
        e->accept();
        return true;
    }
    return false;
}

// Takes the release of Space from the base class as well, to match KeyPress. The releases that Qt
// reports during auto-repeat leave spaceDown set, so the box looks pressed until the key is really
// let go.
bool TCheckControlState::KeyRelease(QAbstractButton* b, QKeyEvent* e) {
    if (e->key() != Qt::Key_Space) return false;
    e->accept();
    if (!e->isAutoRepeat()) Set(b, spaceDown, false);
    return true;
}

// The flag is one of this state's own members, passed by reference; going through here ties each
// change to a repaint.
void TCheckControlState::Set(QAbstractButton* b, bool& flag, bool v) {
    flag = v;
    b->update();
}

// Fills what both controls share. Grayed, mark colour, hook style, thumb width and the colour set
// keep their defaults until the control's Look fills those it has.
TCheckLook TCheckControlState::BaseLook(const QAbstractButton* b, bool radio, vcl::TColor ownColor) const {
    TCheckLook l;
    l.radio = radio;
    l.checked = b->isChecked();
    l.focused = b->hasFocus();
    l.hover = hover;
    l.mouseDown = mouseDown;
    l.spaceDown = spaceDown;
    l.enabled = EnabledWithParents(b);
    l.transparent = transparent;
    l.focusRect = drawFocusRect;
    l.iconSpace = iconSpace;
    // The look points at the picture inside this state and does not copy it. It must be used
    // before the state goes away or the picture is replaced.
    const QImage& strip = b->isChecked() ? checkedGlyph : glyph;
    l.strip = strip.isNull() ? nullptr : &strip;
    l.color = ColorOf(b, ownColor);
    return l;
}

namespace {
// A template because the two controls have no common base holding these members; it relies on
// their names being the same in both classes.
template <class C>
void CopyColors(TCheckLook& l, const C& c) {
    l.disabledColor = c.DisabledColor;
    l.mouseInBorder = c.MouseInBorderColor;
    l.mouseInInner = c.MouseInInnerColor;
    l.mouseOutBorder = c.MouseOutBorderColor;
    l.mouseOutInner = c.MouseOutInnerColor;
    l.pressedInner = c.CheckedAreaSelectColor;
    l.pressedBorder = c.CheckedAreaSelectBorderColor;
    l.rightJustify = c.RightJustify;
}

// The event overrides of both controls: the base class first, then the
// shared state.
#define CHECK_CONTROL_EVENTS(Class, Base, enterHover)                          \
    void Class::focusInEvent(QFocusEvent* e) {                                 \
        Base::focusInEvent(e);                                                 \
        s_.Set(this, s_.hover, true);                                          \
    }                                                                          \
    void Class::focusOutEvent(QFocusEvent* e) {                                \
        Base::focusOutEvent(e);                                                \
        s_.spaceDown = false;                                                  \
        s_.Set(this, s_.hover, false);                                         \
    }                                                                          \
    void Class::mousePressEvent(QMouseEvent* e) {                              \
        Base::mousePressEvent(e);                                              \
        s_.Set(this, s_.mouseDown, e->button() == Qt::LeftButton);             \
    }                                                                          \
    void Class::enterEvent(QEnterEvent* e) {                                   \
        Base::enterEvent(e);                                                   \
        if (enterHover) s_.Set(this, s_.hover, true);                          \
    }                                                                          \
    void Class::leaveEvent(QEvent* e) {                                        \
        Base::leaveEvent(e);                                                   \
        if (enterHover) s_.Set(this, s_.hover, false);                         \
    }                                                                          \
    void Class::keyReleaseEvent(QKeyEvent* e) {                                \
        if (!s_.KeyRelease(this, e)) Base::keyReleaseEvent(e);                 \
    }                                                                          \
    void Class::paintEvent(QPaintEvent*) {                                     \
        QPainter p(this);                                                      \
        p.drawImage(0, 0, Render());                                           \
    }                                                                          \
    QImage Class::Render() const { return RenderCheckLook(Look(), size(), font(), text()); }
}  // namespace

// ---- check box -----------------------------------------------------------

TITSCheckBox::TITSCheckBox(QWidget* parent) : QCheckBox(parent) {
    setFont(kit::MakeFont("微软雅黑", 10));
    s_.glyph = BuiltInStrip("MulSelect1");
    s_.checkedGlyph = BuiltInStrip("MulSelect2");
    setAttribute(Qt::WA_Hover);
    // Bound to toggled, not clicked, so a change made by code through SetChecked fires OnClick as
    // well, while setting the value it already has does not.
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (OnClick) OnClick(this);
    });
}

void TITSCheckBox::SetIconSpace(int v) { s_.iconSpace = v, update(); }
void TITSCheckBox::SetDrawFocusRect(bool v) { s_.drawFocusRect = v, update(); }
// Repaints only while this picture is the one on show. A null image brings back the box drawn from
// the colours for the unchecked state.
void TITSCheckBox::SetGlyph(const QImage& g) {
    s_.glyph = g;
    if (!isChecked()) update();
}
void TITSCheckBox::SetCheckedGlyph(const QImage& g) {
    s_.checkedGlyph = g;
    if (isChecked()) update();
}
void TITSCheckBox::SetTransparent(bool v) { s_.transparent = v, update(); }
void TITSCheckBox::SetHookStyle(THookStyle s) { hookStyle_ = s, update(); }

TCheckLook TITSCheckBox::Look() const {
    TCheckLook l = s_.BaseLook(this, false, Color);
    // Qt's isChecked is true for the partly checked state too, so the value from BaseLook is split
    // here into checked and grayed.
    l.checked = checkState() == Qt::Checked;
    l.grayed = checkState() == Qt::PartiallyChecked;
    l.markColor = HookColor;
    l.hookStyle = hookStyle_;
    CopyColors(l, *this);
    return l;
}

void TITSCheckBox::keyPressEvent(QKeyEvent* e) {
    if (!s_.KeyPress(this, e, true, true)) QCheckBox::keyPressEvent(e);
}

void TITSCheckBox::mouseReleaseEvent(QMouseEvent* e) {
    // Cleared before the base class runs, because that call can toggle the box and so run OnClick;
    // a handler that opens a dialog would otherwise leave the box painted as pressed.
    s_.mouseDown = false;
    QCheckBox::mouseReleaseEvent(e);
    update();
}

void TITSCheckBox::changeEvent(QEvent* e) {
    QCheckBox::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) update();
}

// Focus and mouse share the hover flag. After entering by Tab the hover cell shows; once the mouse
// has passed over and left, the focused cell shows although the focus has not moved.
CHECK_CONTROL_EVENTS(TITSCheckBox, QCheckBox, true)

// ---- radio button --------------------------------------------------------

TITSRadioButton::TITSRadioButton(QWidget* parent) : QRadioButton(parent) {
    setFont(kit::MakeFont("微软雅黑", 10));
    s_.glyph = BuiltInStrip("SinSelect1");
    s_.checkedGlyph = BuiltInStrip("SinSelect2");
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (OnClick) OnClick(this);
    });
}

void TITSRadioButton::SetIconSpace(int v) { s_.iconSpace = v, update(); }
void TITSRadioButton::SetDrawFocusRect(bool v) { s_.drawFocusRect = v, update(); }
// Unlike the check box, the radio button takes a width: 20 is kept, while 1, 0 or a negative
// number selects the system value. The caption moves along, as its start is counted from the
// thumb.
void TITSRadioButton::SetThumbWidth(int v) {
    thumbWidth_ = v > 1 ? v : kSysThumbWidth - 4;
    update();
}
void TITSRadioButton::SetGlyph(const QImage& g) {
    s_.glyph = g;
    if (!isChecked()) update();
}
void TITSRadioButton::SetCheckedGlyph(const QImage& g) {
    s_.checkedGlyph = g;
    if (isChecked()) update();
}
void TITSRadioButton::SetTransparent(bool v) { s_.transparent = v, update(); }

// A radio button has no partly checked state, so grayed stays false and the checked value from
// BaseLook stands.
TCheckLook TITSRadioButton::Look() const {
    TCheckLook l = s_.BaseLook(this, true, Color);
    l.thumbWidth = thumbWidth_;
    l.markColor = CheckPointColor;
    CopyColors(l, *this);
    return l;
}

// With TabOnEnter off, Enter goes on to the base class like any key that is not handled here.
void TITSRadioButton::keyPressEvent(QKeyEvent* e) {
    // Space checks and never unchecks.
    if (!s_.KeyPress(this, e, false, TabOnEnter)) QRadioButton::keyPressEvent(e);
}

void TITSRadioButton::mouseReleaseEvent(QMouseEvent* e) {
    s_.mouseDown = false;
    QRadioButton::mouseReleaseEvent(e);
    // The base class has normally checked the button by now, and checking it again changes
    // nothing, so OnClick does not run twice. Releasing outside the control leaves the choice
    // alone.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) setChecked(true);
    update();
}

void TITSRadioButton::changeEvent(QEvent* e) {
    QRadioButton::changeEvent(e);
    // The background may come from the parent's palette, so a palette change can alter the picture
    // as well.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange) update();
}

// The last argument is pasted into the enter and leave handlers and so is evaluated at each event:
// a disabled radio button does not light up under the mouse.
CHECK_CONTROL_EVENTS(TITSRadioButton, QRadioButton, isEnabled())

}  // namespace viewfw
