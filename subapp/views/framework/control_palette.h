// What the in-house controls of the views share: the fixed frame colours,
// the two-tone rounded frame, the error-message convention (a message of
// type htErr gives the error look and the bubble) and the small chevrons.
#pragma once
#include <QPointer>
#include <QString>
#include <cstdint>

#include "platform/vcl/graphics.h"

class QFocusEvent;
class QPainter;
class QRect;
class QWidget;

namespace viewfw {

class TControlMsgHint;

struct TControlPalette {
    vcl::TColor NormalBorder, NormalGlow, ActiveBorder, ActiveGlow;
    vcl::TColor ReadOnlyBorder, ReadOnlyGlow, ErrorBorder, ErrorGlow;
};

// The one palette; it never changes.
const TControlPalette& ControlPalette();

enum THintType : uint8_t { htNull, htErr };

// Colours the controls paint with (platform order 0x00BBGGRR).
constexpr vcl::TColor kDisabledFill = 0xF5F2F0;   // disabled or read-only background
constexpr vcl::TColor kHotText = 0x333333;
constexpr vcl::TColor kIdleText = 0x999999;
// What a field holds reads as entered text, hot or not; only a prompt shown
// in an empty field (a placeholder) is light, so that a filled field never
// looks like an empty one.
constexpr vcl::TColor kFilledText = kHotText;
constexpr vcl::TColor kPromptText = 0xC0C0C0;
// Width of the system's scroll thumb and scroll bar (SM_CXHTHUMB, SM_CYHSCROLL).
constexpr int kSysThumbWidth = 17;

// The soft frame: the outline of r in outer, the one inside it in inner,
// and rounded pixel corners that assume a white surrounding. r's right and
// bottom are exclusive as in the platform's rectangles.
void DrawRoundFrame(QPainter& p, const vcl::TRect& r, vcl::TColor inner, vcl::TColor outer);

// The blended 4-by-4 corners of a filled blue button (fill 0xDB7435) and
// the 3-by-3 corners of a disabled one, white at the outermost pixel.
void DrawFilledButtonCorners(QPainter& p, const QRect& r);
void DrawDisabledButtonCorners(QPainter& p, const QRect& r);

// One pixel in a platform colour.
void SetPixel(QPainter& p, int x, int y, vcl::TColor c);

// A focus change that only follows a window switch or a pop-up, not the
// user moving from one control to another.
bool IsWindowSwitch(const QFocusEvent* e);

// Five-row chevron of two-pixel rows: (x - i, tipY -/+ i) and (x + i, ...)
// for i = 0..4; pointDown draws a V whose point is at tipY.
void DrawChevron(QPainter& p, int x, int tipY, bool pointDown, vcl::TColor c);

// The error message a control carries and its bubble. Setters answer
// whether the control must repaint.
class TCustomedHint {
public:
    THintType Type() const { return type_; }
    const QString& Text() const { return text_; }
    // The type changed: store it and remember that the bubble is stale.
    bool SetType(THintType t);
    // Equal ignoring case: nothing; else store, mark the bubble stale, and
    // repaint only when the text turns from empty to non-empty or back.
    bool SetText(const QString& t);
    bool IsError() const { return type_ == htErr && !text_.isEmpty(); }
    bool Changed() const { return changed_; }

    // Out of line: the bubble's class is complete only in the .cpp.
    TControlMsgHint* Bubble() const;
    // The bubble to show now: a stale one is released first, a missing one
    // created with owner as its owner.
    TControlMsgHint* Prepare(QWidget* owner);
    // Releases the bubble (deferred), if any.
    void Release();

private:
    THintType type_ = htErr;
    QString text_;
    bool changed_ = false;
    QPointer<TControlMsgHint> bubble_;
};

}  // namespace viewfw
