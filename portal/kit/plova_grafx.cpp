// Gradient kernels and background imaging.
#include "portal/kit/plova_grafx.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include <cmath>
#include <cstdlib>

#include "platform/vcl/qt_color.h"

namespace kit {

using namespace vcl;

namespace {

// Paints gradients into an off-screen image by stepping a fixed-point colour and filling a solid
// band whenever it has changed enough. To save work, the linear kernel paints a strip 8 pixels
// thick that DoublingFillBlit spreads, and the box kernel paints the top-left quarter that
// QuadrantMirrorBlit reflects; the diagonal kernel covers the whole image itself. DrawGradientFill
// picks the kernel for a direction and copies the finished image to the canvas. Two further
// routines draw a control's background from a picture or from its parent.
int MinBandSteps(uint8_t v, bool box) {
    int n = v > 8 ? (box ? 256 : 255) / v + 1 : v;
    return std::max(n - 1, 0);
}

// The low 16 bits keep the fraction of a channel, so ramps slower than one level per step still
// advance.
struct Fixed {
    int c[3];   // r, g, b in 16.16
    static Fixed Of(TColor col) { return {{GetRValue(col) << 16, GetGValue(col) << 16, GetBValue(col) << 16}}; }
    TColor Color() const { return RGB((c[0] >> 16) & 0xFF, (c[1] >> 16) & 0xFF, (c[2] >> 16) & 0xFF); }
    void Add(const int inc[3]) {
        for (int i = 0; i < 3; ++i) c[i] += inc[i];
    }
};

// Going from 0 to 10 in 100 steps adds 655360 / 100 = 6553 a step, so the channel first rises at
// step 11 (72083, above 65536). Division truncates toward zero, so count steps never pass the
// target. A count of 0 or less gives a constant colour.
void Increments(TColor from, TColor to, int count, int inc[3]) {
    Fixed f = Fixed::Of(from), t = Fixed::Of(to);
    for (int i = 0; i < 3; ++i) inc[i] = count > 0 ? (t.c[i] - f.c[i]) / count : 0;
}

// Windows FillRect: an empty or inverted rectangle paints nothing.
void Fill(QImage& img, int l, int t, int r, int b, TColor c) {
    // Clamping comes before the emptiness test, so a rectangle wholly outside the image ends up
    // empty and is dropped.
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, img.width());
    b = std::min(b, img.height());
    if (r <= l || b <= t) return;
    QPainter p(&img);
    p.fillRect(l, t, r - l, b - t, ToQColor(c));
}

}  // namespace

// The non-zero one of X and Y selects the axis and also gives the centre: negative means one ramp
// over size, otherwise two ramps meet at that position with stop in the middle.
void FillLinearGradient(QImage& dc, int X, int Y, int size, TColor start, TColor stop, uint8_t steps) {
    start = ColorToRGB(start);
    stop = ColorToRGB(stop);
    const bool alongX = X != 0;
    const int C = alongX ? X : Y;
    // A band takes at least n + 1 positions. With steps 64, 255 / 64 + 1 is 4 and n is 3, so bands
    // are 4 or more wide; with steps 8 or less the minimum width is steps itself, and at least 1.
    const int n = MinBandSteps(steps, false);
    auto band = [&](int from, int to, TColor c) {   // positions [from, to)
        if (alongX) Fill(dc, from, 0, to, 8, c);
        else Fill(dc, 0, from, 8, to, c);
    };
    // Walks down from p0 to e and fills [e - 1, p0). The colour is read before stepping, so the
    // first band has exactly the colour from.
    auto pass = [&](int p0, int e, TColor from, TColor to) {
        int inc[3];
        Increments(from, to, p0 - e + 1, inc);
        Fixed col = Fixed::Of(from);
        int pos = p0;
        while (pos >= e) {
            TColor c = col.Color();
            int old = pos, k = 0;
            do {
                col.Add(inc);
                --pos;
                ++k;
            } while ((col.Color() == c || k <= n) && pos >= e);
            band(pos, old, c);
        }
    };
    if (C < 0) {
        pass(size, 1, stop, start);
    } else {
        // The two passes join without gap or overlap: with size 10 and C 5 the first covers 0 to
        // 5, the second 6 to 9.
        pass(C + 1, 1, stop, start);
        pass(size, C + 2, start, stop);
    }
}

// Works from the centre outward, stop inside and start at the rim, and paints just the quarter up
// to cx, cy. flatX and flatY widen the core that keeps the stop colour.
void FillBoxGradient(QImage& dc, int width, int height, int flatX, int flatY, TColor start, TColor stop,
                     uint8_t steps) {
    start = ColorToRGB(start);
    stop = ColorToRGB(stop);
    if (start == stop) {
        Fill(dc, 0, 0, width + 1, height + 1, stop);
        return;
    }
    const int n = MinBandSteps(steps, true);
    int cx = (width - 1) >> 1, cy = (height - 1) >> 1;
    // Distance left for the ramp on each axis. A width of 100 with flatX 25 gives cx 49 and rx 24,
    // so the core reaches from column 24 or less to 49.
    int rx = cx - flatX, ry = cy - flatY;
    int count = std::max(rx, ry) + 1;
    if (count <= 0) return;
    int inc[3];
    Increments(stop, start, count, inc);
    Fixed col = Fixed::Of(stop);
    int x = rx * 65536, y = ry * 65536, dx = x / count, dy = y / count;
    int px = cx + 1, py = cy + 1;
    do {
        TColor c = col.Color();
        int k = 0;
        do {
            col.Add(inc);
            x -= dx;
            y -= dy;
            ++k;
        } while ((col.Color() == c || k <= n) && (x >= 0 || y >= 0));
        if (x >= 0 || y >= 0) {
            int X = uint16_t(x >> 16), Y = uint16_t(y >> 16);
            // Each band is an L: a top piece as far as the centre column, then a left piece below
            // it. On the first round py is cy + 1, so the top piece covers the whole core and the
            // left one is empty. px and py must be updated after both fills.
            if (Y != py) Fill(dc, X, Y, cx + 1, py, c);
            if (X != px) Fill(dc, X, py, px, cy + 1, c);
            px = X;
            py = Y;
        }
        if (dx == 0 && dy == 0) break;   // an empty box: nothing moves
    } while (x >= 0 || y >= 0);
}

// The sign of width chooses the direction: positive runs from start at the bottom left to stop at
// the top right, negative puts start at the top left and stop at the bottom right.
void FillDiagonalGradient(QImage& dc, int width, int height, TColor start, TColor stop, uint8_t steps) {
    start = ColorToRGB(start);
    stop = ColorToRGB(stop);
    if (width == 0 || height <= 0) return;
    const int n = MinBandSteps(steps, false);
    TColor from = width > 0 ? start : stop, to = width > 0 ? stop : start;
    int x0 = width > 0 ? 0 : std::abs(width);
    int d = int(std::sqrt(double(width) * width + double(height) * height)) + 1;
    int inc[3];
    Increments(from, to, d, inc);
    // Each half of the picture gets half of the diagonal's steps. For 30 by 40, d is 51 and h is
    // 25, so a step moves 1.2 pixels across and 1.6 up.
    int h = d >> 1;
    if (h == 0) return;
    int dx = std::abs(width) * 65536 / h;
    if (width <= 0) dx = -dx;
    int dy = height * 65536 / h;
    QPainter p(&dc);
    p.setPen(Qt::NoPen);
    // Smoothed edges would blend with the pixels beneath and show as seams between neighbouring
    // bands.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPoint P0(x0, height), P1(x0, height), P2(x0, height), P3(x0, height);
    auto poly = [&](TColor c) {
        p.setBrush(ToQColor(c));
        QPolygon pg;
        pg << P0 << P1 << P2 << P3;
        p.drawPolygon(pg);
    };
    Fixed col = Fixed::Of(from);
    int x = x0 * 65536, y = height * 65536;
    // One band: steps on while the colour stays or fewer than n + 1 steps
    // were taken; answers the band's colour.
    auto band = [&] {
        TColor c = col.Color();
        int k = 0;
        do {
            col.Add(inc);
            x += dx;
            y -= dy;
            ++k;
        } while ((col.Color() == c || k <= n) && y >= 0);
        return c;
    };
    // First half: from the corner to the main diagonal.
    while (y >= 0) {
        TColor c = band();
        if (y >= 0) {
            // P0 climbs the side edge while P3 runs along the bottom. P1 and P2 hold the previous
            // band's edge, so the next polygon starts where this one ended.
            P0.setY(y >> 16);
            P3.setX(x >> 16);
            if (P0.y() < P1.y() || P3.x() != P2.x()) poly(c);
            P1.setY(P0.y());
            P2.setX(P3.x());
        } else {
            // The step went past the top, so the edge is pinned to the corners and the half ends
            // exactly on the diagonal.
            P0.setY(0);
            P3.setX(width > 0 ? width : 0);
            if (P0.y() < P1.y() || P3.x() != P2.x()) poly(c);
            P1.setY(P0.y());
            P2.setX(P3.x());
        }
    }
    // Second half: from the diagonal to the opposite corner.
    x = x0 * 65536;
    // Position restarts but col does not, so the ramp continues across the diagonal.
    y = height * 65536;
    P0 = QPoint(x0, 0);
    P1 = P0;
    P3 = QPoint(width > 0 ? width : 0, height);
    P2 = P3;
    while (y >= 0) {
        TColor c = band();
        if (y >= 0) {
            P0.setX(x >> 16);
            P3.setY(y >> 16);
        } else {
            P0 = QPoint(x >> 16, 0);
            P3.setY(0);
        }
        if (P0.x() != P1.x() || P3.y() < P2.y()) poly(c);
        P1.setX(P0.x());
        P2.setY(P3.y());
    }
}

// Expects the fw by fh block at x, y to be painted already. Each copy doubles it, so 8 columns
// fill 100 in four copies: 16, 32, 64, then the remaining 36.
void DoublingFillBlit(QImage& dc, int x, int y, int width, int height, int fw, int fh) {
    bool vertical = fh < height;
    while (fh < height || fw < width) {
        // An empty block never grows, so the loop would not end.
        if (fw <= 0 || fh <= 0) break;
        QPainter p(&dc);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        if (vertical) {
            int h = std::min(fh, height - fh);
            p.drawImage(QPoint(x, y + fh), dc.copy(x, y, fw, h));
            fh = std::min(fh * 2, height);
            vertical = fw >= width;
        } else {
            int w = std::min(fw, width - fw);
            p.drawImage(QPoint(x + fw, y), dc.copy(x, y, w, fh));
            fw = std::min(fw * 2, width);
            vertical = fh < height;
        }
    }
}

// The vertical mirroring must come first, because the right side is then copied from left columns
// of full height.
void QuadrantMirrorBlit(QImage& dc, int x, int y, int width, int height) {
    int hw = width >> 1, hh = height >> 1;
    int c = hw & 1;
    // Top-left block upside down to the bottom-left.
    for (int r = 0; r < hh; ++r) {
        int sy = y + r, dy = y + height - 1 - r;
        if (sy < 0 || dy < 0 || sy >= dc.height() || dy >= dc.height()) continue;
        for (int col = 0; col <= hw && x + col < dc.width(); ++col)
            dc.setPixel(x + col, dy, dc.pixel(x + col, sy));
    }
    // Left columns mirrored to the right, stretched from hw - c to hw + c.
    int srcW = hw - c, dstW = hw + c;
    // An odd half width is evened out by stretching: width 10 gives hw 5, so 4 source columns fill
    // the 6 on the right, taken from the rim inward as 0, 0, 1, 2, 2, 3.
    if (srcW <= 0 || dstW <= 0) return;
    QImage src = dc.copy(x, y, srcW, height);
    for (int k = 0; k < dstW; ++k) {
        int dxp = x + width - 1 - k;
        int sx = int(int64_t(k) * srcW / dstW);
        if (dxp < 0 || dxp >= dc.width()) continue;
        for (int r = 0; r < height && y + r < dc.height(); ++r) dc.setPixel(dxp, y + r, src.pixel(sx, r));
    }
}

void DrawGradientFill(QPainter& canvas, TRect rect, TGradientDirection dir, TColor start, TColor stop,
                      uint8_t steps) {
    // System colours are resolved first so that the comparison below sees real RGB values.
    start = ColorToRGB(start);
    stop = ColorToRGB(stop);
    int W = std::abs(rect.Right - rect.Left), H = std::abs(rect.Bottom - rect.Top);
    if (W == 0 || H == 0) return;
    QImage bmp(W, H, QImage::Format_RGB32);
    bmp.fill(Qt::white);
    switch (dir) {
        case gdDiagonalUp:
        case gdDiagonalDown:
            if (start == stop) Fill(bmp, 0, 0, W, H, start);
            else FillDiagonalGradient(bmp, dir == gdDiagonalUp ? W : -W, H, start, stop, steps);
            break;
        case gdHorizontalEnd:
        case gdHorizontalCenter:
            // The horizontal directions ramp down the height, giving horizontal bands; X is 0 so
            // that the kernel uses Y.
            FillLinearGradient(bmp, 0, dir == gdHorizontalEnd ? -1 : H / 2, H, start, stop, steps);
            DoublingFillBlit(bmp, 0, 0, W, H, std::min(8, W), H);
            break;
        case gdVerticalEnd:
        case gdVerticalCenter:
            FillLinearGradient(bmp, dir == gdVerticalEnd ? -1 : W / 2, 0, W, start, stop, steps);
            DoublingFillBlit(bmp, 0, 0, W, H, W, std::min(8, H));
            break;
        default: {
            // Box directions not named below keep both at 0, so their ramp begins right at the
            // centre.
            int fx = 0, fy = 0;
            if (dir == gdHorizontalBox) fx = W >> 2;
            else if (dir == gdVerticalBox) fy = H >> 2;
            else if (dir == gdBigSquareBox) fx = W >> 2, fy = H >> 2;
            FillBoxGradient(bmp, W, H, fx, fy, start, stop, steps);
            QuadrantMirrorBlit(bmp, 0, 0, W, H);
            break;
        }
    }
    canvas.drawImage(QPoint(rect.Left, rect.Top), bmp);
}

void DrawBackgroundPicture(QWidget* control, const QImage& graphic, QPainter& dc, bool stretch,
                           bool keepBackground) {
    if (!control || !control->parentWidget() || graphic.isNull()) return;
    if (stretch) {
        dc.drawImage(control->rect(), graphic);
        return;
    }
    // White shows wherever the unscaled picture is transparent or smaller than the control.
    if (!keepBackground) dc.fillRect(control->rect(), Qt::white);
    dc.drawImage(QPoint(0, 0), graphic);
}

void CopyParentBackground(QWidget* control, QPainter& dc, bool invalidateParent) {
    QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent) return;
    // The parent paints itself alone (no children) into an image of its
    // client area; the control's part of it is copied in one step.
    QImage img(parent->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the fill supplies a colour wherever the parent paints
    // nothing.
    img.fill(parent->palette().color(parent->backgroundRole()));
    parent->render(&img, QPoint(), QRegion(control->geometry()), QWidget::DrawWindowBackground);
    dc.drawImage(QPoint(0, 0), img, control->geometry());
    (void)invalidateParent;   // Qt repaints the parent with the control; nothing to invalidate
}

}  // namespace kit
