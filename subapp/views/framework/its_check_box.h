// The check box and radio button of the entry forms. Both paint themselves
// off-screen: a 16-pixel box showing one cell of a five-state picture strip
// (normal, focused, hover, pressed, disabled) or, without pictures, a drawn
// box, then the caption; they can let their parent show through, move on
// with Enter and react to Space.
#pragma once
#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <functional>
#include <string>

#include "platform/vcl/graphics.h"

namespace viewfw {

enum THookStyle : uint8_t { HS_Hook, HS_Rectangle };

// The built-in strips "MulSelect1", "MulSelect2", "SinSelect1" and
// "SinSelect2": 90 by 18, five cells of 18 by 18.
QImage BuiltInStrip(const char* name);
// Whether a control and every parent up the chain are enabled.
bool EnabledWithParents(const QWidget* w);

// What one drawing of a check box or radio button needs.
struct TCheckLook {
    bool radio = false, checked = false, grayed = false, focused = false, hover = false;
    bool mouseDown = false, spaceDown = false, enabled = true, transparent = false, focusRect = false;
    int thumbWidth = 16, iconSpace = 8;
    bool rightJustify = false;
    const QImage* strip = nullptr;
    vcl::TColor color = vcl::clBtnFace, disabledColor = 0x808080, markColor = 0x800000;
    THookStyle hookStyle = HS_Hook;
    vcl::TColor mouseInBorder = 0x008000, mouseInInner = vcl::clActiveBorder;
    vcl::TColor mouseOutBorder = 0x800000, mouseOutInner = 0xFFFFFF;
    vcl::TColor pressedInner = 0xC0C0C0, pressedBorder = vcl::clActiveBorder;
};
// The strip cell a drawing shows: the last of normal, focused, hover,
// pressed and disabled that applies.
int CheckStripCell(const TCheckLook& look);
// Draws the control (size, font, caption) as the look says.
QImage RenderCheckLook(const TCheckLook& look, QSize size, const QFont& font, const QString& caption);

// What the check box and the radio button both keep, and their shared
// handling of Space, Enter, focus and the mouse.
struct TCheckControlState {
    int iconSpace = 8;
    bool drawFocusRect = false, transparent = false;
    QImage glyph, checkedGlyph;
    std::string extraTag;
    bool hover = false, mouseDown = false, spaceDown = false;

    // Space (toggling or only checking) and Enter (moving on when asked);
    // true when the key was handled.
    bool KeyPress(QAbstractButton* b, QKeyEvent* e, bool toggles, bool enterMovesOn);
    bool KeyRelease(QAbstractButton* b, QKeyEvent* e);
    void Set(QAbstractButton* b, bool& flag, bool v);
    // The parts of a look both controls fill alike.
    TCheckLook BaseLook(const QAbstractButton* b, bool radio, vcl::TColor ownColor) const;
};

class TITSCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TITSCheckBox(QWidget* parent = nullptr);

    int IconSpace() const { return s_.iconSpace; }
    void SetIconSpace(int v);
    bool DrawFocusRect() const { return s_.drawFocusRect; }
    void SetDrawFocusRect(bool v);
    int ThumbWidth() const { return 16; }
    void SetThumbWidth(int) { update(); }   // always 16
    const QImage& Glyph() const { return s_.glyph; }
    void SetGlyph(const QImage& g);
    const QImage& CheckedGlyph() const { return s_.checkedGlyph; }
    void SetCheckedGlyph(const QImage& g);
    vcl::TColor DisabledColor = 0x808080;
    vcl::TColor HookColor = 0x800000;
    vcl::TColor FocusBorderColor = vcl::clActiveBorder, FocusInnerColor = 0x800000;
    vcl::TColor UnFocusBorderColor = 0x008000, UnFocusInnerColor = vcl::clActiveBorder;
    vcl::TColor MouseInBorderColor = 0x008000, MouseInInnerColor = vcl::clActiveBorder;
    vcl::TColor MouseOutBorderColor = 0x800000, MouseOutInnerColor = 0xFFFFFF;
    vcl::TColor CheckedAreaSelectColor = 0xC0C0C0, CheckedAreaSelectBorderColor = vcl::clActiveBorder;
    bool Transparent() const { return s_.transparent; }
    void SetTransparent(bool v);
    THookStyle HookStyle() const { return hookStyle_; }
    // Every box of the program keeps the check mark; the square is kept
    // with the control's properties, and a seam for tests.
    void SetHookStyle(THookStyle s);
    bool RightJustify = true;   // the caption sits at the right end
    // clDefault: the parent's colour, as a parent-coloured control has.
    vcl::TColor Color = vcl::clDefault;
    const std::string& ExtraTag() const { return s_.extraTag; }
    void SetExtraTag(const std::string& t) { s_.extraTag = t; }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool v) { setChecked(v); }

    bool Hover() const { return s_.hover; }
    bool MouseDown() const { return s_.mouseDown; }
    bool SpaceDown() const { return s_.spaceDown; }
    TCheckLook Look() const;
    QImage Render() const;

    // Fired whenever Checked changes, as the original's click does.
    std::function<void(QObject*)> OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    TCheckControlState s_;
    THookStyle hookStyle_ = HS_Hook;
};

class TITSRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TITSRadioButton(QWidget* parent = nullptr);

    int IconSpace() const { return s_.iconSpace; }
    void SetIconSpace(int v);
    bool DrawFocusRect() const { return s_.drawFocusRect; }
    void SetDrawFocusRect(bool v);
    int ThumbWidth() const { return thumbWidth_; }
    // Above 1 it is kept; 1 or less gives the system thumb width less 4.
    void SetThumbWidth(int v);
    const QImage& Glyph() const { return s_.glyph; }
    void SetGlyph(const QImage& g);
    const QImage& CheckedGlyph() const { return s_.checkedGlyph; }
    void SetCheckedGlyph(const QImage& g);
    bool TabOnEnter = true;
    vcl::TColor CheckPointColor = 0x800000;
    vcl::TColor DisabledColor = 0x808080;
    vcl::TColor FocusBorderColor = vcl::clActiveBorder, FocusInnerColor = 0x800000;
    vcl::TColor UnFocusBorderColor = 0x800000, UnFocusInnerColor = vcl::clActiveBorder;
    vcl::TColor MouseInBorderColor = 0x008000, MouseInInnerColor = vcl::clActiveBorder;
    vcl::TColor MouseOutBorderColor = 0x800000, MouseOutInnerColor = 0xFFFFFF;
    vcl::TColor CheckedAreaSelectColor = 0xC0C0C0, CheckedAreaSelectBorderColor = vcl::clActiveBorder;
    bool Transparent() const { return s_.transparent; }
    void SetTransparent(bool v);
    bool RightJustify = false;
    // clDefault: the parent's colour, as a parent-coloured control has.
    vcl::TColor Color = vcl::clDefault;
    const std::string& ExtraTag() const { return s_.extraTag; }
    void SetExtraTag(const std::string& t) { s_.extraTag = t; }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool v) { setChecked(v); }

    bool Hover() const { return s_.hover; }
    TCheckLook Look() const;
    QImage Render() const;

    std::function<void(QObject*)> OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    TCheckControlState s_;
    int thumbWidth_ = 16;
};

}  // namespace viewfw
