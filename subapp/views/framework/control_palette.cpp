// The palette, the frame routines and the error-message holder.
#include "subapp/views/framework/control_palette.h"

#include <QFocusEvent>
#include <QPainter>
#include <QRect>

#include "platform/vcl/qt_color.h"
#include "subapp/views/framework/control_msg_hint.h"

namespace viewfw {

// Supplies the fixed colours, pixel-exact frame, corner and chevron drawing, and the holder that
// ties an error message to its bubble. The drawing routines fill plain rectangles, so the
// painter's pen and brush do not matter. In the holder, the setters mark the bubble stale, Prepare
// replaces a stale one, and Release gives it up through deferred deletion.
const TControlPalette& ControlPalette() {
    static const TControlPalette palette{0xE8E4E3, 0xF9F8F8, 0xF48542, 0xFBD3BB,
                                         0xE8E4E3, 0xF9F8F8, 0x4155FC, 0x9CA6FE};
    return palette;
}

void SetPixel(QPainter& p, int x, int y, vcl::TColor c) { p.fillRect(x, y, 1, 1, vcl::ToQColor(c)); }

namespace {
void Outline(QPainter& p, int l, int t, int r, int b, vcl::TColor c) {
    // l..r and t..b inclusive.
    if (r < l || b < t) return;
    const QColor q = vcl::ToQColor(c);
    p.fillRect(l, t, r - l + 1, 1, q);
    p.fillRect(l, b, r - l + 1, 1, q);
    p.fillRect(l, t, 1, b - t + 1, q);
    p.fillRect(r, t, 1, b - t + 1, q);
}
}  // namespace

void DrawRoundFrame(QPainter& p, const vcl::TRect& r, vcl::TColor inner, vcl::TColor outer) {
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    Outline(p, L, T, R - 1, B - 1, outer);
    // In a rectangle two pixels wide or high this inner outline turns inside out, and Outline then
    // draws nothing.
    Outline(p, L + 1, T + 1, R - 2, B - 2, inner);
    struct Dot {
        int dx, dy;
        int kind;   // 0 white, 1 outer, 2 inner
    };
    // Offsets from the top-left corner, mirrored to the other three. They must be painted after
    // the outlines, whose square corners they overwrite: the six white dots are those with dx + dy
    // up to 2.
    static const Dot corner[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0},
                                 {2, 1, 1}, {1, 2, 1}, {3, 2, 1}, {2, 3, 1}, {2, 2, 2}};
    for (const Dot& d : corner) {
        const vcl::TColor c = d.kind == 0 ? vcl::clWhite : d.kind == 1 ? outer : inner;
        SetPixel(p, L + d.dx, T + d.dy, c);
        SetPixel(p, R - 1 - d.dx, T + d.dy, c);
        SetPixel(p, L + d.dx, B - 1 - d.dy, c);
        SetPixel(p, R - 1 - d.dx, B - 1 - d.dy, c);
    }
}

namespace {
// Corner blends of the filled button (4 by 4) and of a disabled one (3 by
// 3), indexed [column][row] from the corner pixel.
const vcl::TColor kFilledCorner[4][4] = {{0xFFFFFF, 0xFCF2EC, 0xE69C70, 0xDC793C},
                                         {0xFCF2EC, 0xDE7E43, 0xDA7435, 0xDB7435},
                                         {0xE69C70, 0xDA7435, 0xDB7435, 0xDB7435},
                                         {0xDC793C, 0xDB7435, 0xDB7435, 0xDB7435}};
const vcl::TColor kDisabledCorner[3][3] = {{0xFFFFFF, 0xFBF9F9, 0xEBE8E7},
                                           {0xFBF9F9, 0xE9E6E4, 0xF0ECEB},
                                           {0xEBE8E7, 0xF0ECEB, 0xF5F2F0}};

template <int N>
void BlendCorners(QPainter& p, const QRect& r, const vcl::TColor (&table)[N][N]) {
    // R and B are exclusive here, as in DrawRoundFrame; QRect::right() would be one less. Left 10
    // and width 80 give R = 90, so the last column painted is 89.
    const int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    for (int c = 0; c < N; ++c)
        for (int row = 0; row < N; ++row) {
            const vcl::TColor v = table[c][row];
            SetPixel(p, L + c, T + row, v);
            SetPixel(p, R - 1 - c, T + row, v);
            SetPixel(p, L + c, B - 1 - row, v);
            SetPixel(p, R - 1 - c, B - 1 - row, v);
        }
}
}  // namespace

void DrawFilledButtonCorners(QPainter& p, const QRect& r) { BlendCorners(p, r, kFilledCorner); }
void DrawDisabledButtonCorners(QPainter& p, const QRect& r) { BlendCorners(p, r, kDisabledCorner); }

// With x = 20, tipY = 10 and pointDown, the rows run from the single pixel (20, 10) up to 16 and
// 24 at y = 6.
void DrawChevron(QPainter& p, int x, int tipY, bool pointDown, vcl::TColor c) {
    for (int i = 0; i <= 4; ++i) {
        const int y = pointDown ? tipY - i : tipY + i;
        SetPixel(p, x - i, y, c);
        SetPixel(p, x + i, y, c);
    }
}

bool TCustomedHint::SetType(THintType t) {
    if (t == type_) return false;
    type_ = t;
    changed_ = true;
    return true;
}

// A text that differs in case alone is not stored, so the old spelling stays. Replacing one
// non-empty text by another marks the bubble stale but answers false.
bool TCustomedHint::SetText(const QString& t) {
    if (QString::compare(t, text_, Qt::CaseInsensitive) == 0) return false;
    const bool wasEmpty = text_.isEmpty();
    text_ = t;
    changed_ = true;
    return wasEmpty != text_.isEmpty();
}

TControlMsgHint* TCustomedHint::Bubble() const { return bubble_; }

// owner counts only when a bubble is created; a current one keeps the owner it has. Showing the
// bubble is left to the caller.
TControlMsgHint* TCustomedHint::Prepare(QWidget* owner) {
    if (bubble_ && changed_) Release();
    if (!bubble_) bubble_ = new TControlMsgHint(owner);
    changed_ = false;
    return bubble_;
}

void TCustomedHint::Release() {
    ReleaseMsgHint(bubble_);
    // Cleared at once: the deferred deletion would leave the pointer set for a while, and Prepare
    // would hand out the dying bubble.
    bubble_ = nullptr;
}

bool IsWindowSwitch(const QFocusEvent* e) {
    return e && (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason);
}

}  // namespace viewfw
