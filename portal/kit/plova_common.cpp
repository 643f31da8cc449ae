// Colour arithmetic and border drawing of the in-house controls.
#include "portal/kit/plova_common.h"

#include <QFont>
#include <QPainter>
#include <cmath>

#include "platform/vcl/qt_color.h"

namespace kit {

using namespace vcl;

// Both tables are indexed by the TFrameStyleEx value and cover fsNone (0) to fsFlatBold (10).
// DrawFrameStyleSides turns fsFlatRounded (11) away before it reads them. The lowered, raised and
// button styles draw from the k tables below instead, so a new enum value has to keep this order
// or extend both tables.
const TColor FrameStyleTopLeftColors[11] = {clWindow,   cl3DDkShadow,   clBtnShadow, clBtnHighlight,
                                            clBtnShadow, clNone,        cl3DDkShadow, clNone,
                                            clBtnShadow, clBtnHighlight, clBtnShadow};
// The groove and bump entries mirror the table above: a groove has shadow at the top left and
// highlight here, a bump the reverse.
const TColor FrameStyleBottomRightColors[11] = {clWindow,       cl3DDkShadow, clBtnHighlight, clBtnShadow,
                                                clBtnHighlight, clNone,       clBtnFace,      clNone,
                                                clBtnHighlight, clBtnShadow,  clBtnShadow};

namespace {
// Index 0 raised/up, 1 sunken/down.
const TColor kBevelOuterTL[2] = {cl3DLight, clBtnShadow};
const TColor kBevelOuterBR[2] = {cl3DDkShadow, clBtnHighlight};
const TColor kBevelInnerTL[2] = {clBtnHighlight, cl3DDkShadow};
const TColor kBevelInnerBR[2] = {clBtnShadow, cl3DLight};
// A button that is down uses one colour all round each ring, text outside and shadow inside; one
// that is up has four different shades.
const TColor kButtonOuterTL[2] = {clBtnHighlight, clBtnText};
const TColor kButtonOuterBR[2] = {cl3DDkShadow, clBtnText};
const TColor kButtonInnerTL[2] = {cl3DLight, clBtnShadow};
const TColor kButtonInnerBR[2] = {clBtnShadow, clBtnShadow};

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4,
// where adding 0.5 and truncating would give 3 and 4.
int RoundEven(double v) { return int(std::nearbyint(v)); }

// A GDI line from a to b leaves out its end point.
void HLine(QPainter& p, int x0, int x1, int y, TColor c) {
    // An empty or reversed span draws nothing, so a rectangle shrunk past its own middle can still
    // be passed down the chain.
    if (x1 > x0) p.fillRect(x0, y, x1 - x0, 1, ToQColor(c));
}
void VLine(QPainter& p, int x, int y0, int y1, TColor c) {
    if (y1 > y0) p.fillRect(x, y0, 1, y1 - y0, ToQColor(c));
}
void Pixel(QPainter& p, int x, int y, TColor c) { p.fillRect(x, y, 1, 1, ToQColor(c)); }

// Moves just the sides in the set. Nothing stops Left from passing Right; the line helpers cope
// with that.
TRect Shrink(TRect r, TSides sides, int by) {
    if (HasSide(sides, sdLeft)) r.Left += by;
    if (HasSide(sides, sdTop)) r.Top += by;
    if (HasSide(sides, sdRight)) r.Right -= by;
    if (HasSide(sides, sdBottom)) r.Bottom -= by;
    return r;
}
}  // namespace

// ColorToRGB first turns a system colour into its real channels. Pure red gives mx 1 and mn 0, so
// L is 0.5, S is 1 and H is 0, stored as h 0, s 240, l 120.
void RgbColorToHSL(TColor color, uint8_t& h, uint8_t& s, uint8_t& l) {
    TColor c = ColorToRGB(color);
    double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double L = (mx + mn) / 2, H = 0, S = 0;
    // For a grey, d would be 0 and the divisions below undefined, so hue and saturation stay 0.
    if (mx != mn) {
        double d = mx - mn;
        S = L < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        if (r == mx) H = (g - b) / d;
        else if (g == mx) H = 2 + (b - r) / d;
        else H = 4 + (r - g) / d;
        H /= 6;
        // Hue is negative when red is the largest channel and blue exceeds green. Magenta gives (0
        // - 1) / 1 = -1, then -1/6, and the added turn makes 5/6, stored as 200.
        if (H < 0) H += 1;
    }
    h = uint8_t(RoundEven(H * 240));
    s = uint8_t(RoundEven(S * 240));
    l = uint8_t(RoundEven(L * 240));
}

// v is the largest channel and m the smallest; the sextant decides which channel gets which. For h
// 0, s 240, l 120 the values are v 1, m 0 and sextant 0, which is pure red.
TColor HSLToRgbColor(uint8_t H, uint8_t S, uint8_t L) {
    double h = H / 239.0, s = S / 240.0, l = L / 240.0;
    double v = l < 0.5 ? l * (1 + s) : l + s - l * s;
    // Black leaves here because sv divides by v.
    if (v <= 0) return RGB(0, 0, 0);
    double m = 2 * l - v, sv = (v - m) / v, h6 = 6 * h;
    int sextant = int(h6);
    // Within a sextant a climbs from m to v while b falls from v to m, f being the part already
    // covered.
    double f = h6 - sextant, vsf = v * sv * f, a = m + vsf, b = v - vsf;
    double r, g, bl;
    switch (sextant) {
        case 1: r = b; g = v; bl = m; break;
        case 2: r = m; g = v; bl = a; break;
        case 3: r = m; g = b; bl = v; break;
        case 4: r = a; g = m; bl = v; break;
        case 5: r = v; g = m; bl = b; break;
        // Serves sextant 0 and also 6, which hue 239 and above reach because 6 * 239 / 239 is 6;
        // both ends of the circle meet in red.
        default: r = v; g = a; bl = m; break;
    }
    // LightenColor may pass a lightness up to 255, which is above 1.0 on the 240 scale, so
    // channels are capped before scaling.
    auto ch = [](double x) { return RoundEven(std::min(x, 1.0) * 255); };
    return RGB(ch(r), ch(g), ch(bl));
}

TColor DarkenColor(TColor color, uint8_t amount) {
    uint8_t h, s, l;
    RgbColorToHSL(color, h, s, l);
    // The subtraction is done in int, so taking 50 from lightness 30 stops at 0 instead of
    // wrapping round in the byte.
    return HSLToRgbColor(h, s, uint8_t(std::max(int(l) - amount, 0)));
}

TColor LightenColor(TColor color, uint8_t amount) {
    uint8_t h, s, l;
    RgbColorToHSL(color, h, s, l);
    // The cap is the byte's limit, not the scale's 240; HSLToRgbColor turns every lightness from
    // 240 up into white.
    return HSLToRgbColor(h, s, uint8_t(std::min(int(l) + amount, 255)));
}

// The sign picks the direction and the low eight bits give the amount, so 256 shifts by 0. With 0
// the colour comes back untouched, a system colour still unresolved; otherwise the result is plain
// RGB.
TColor ShiftColorLightness(TColor color, int adjustment) {
    if (adjustment < 0) return DarkenColor(color, uint8_t(-adjustment & 0xFF));
    if (adjustment > 0) return LightenColor(color, uint8_t(adjustment & 0xFF));
    return color;
}

// The right and bottom lines come second and so own the top-right and bottom-left corner pixels.
// With clNone a side is not painted but still takes its pixel from the returned rectangle, which
// keeps the layout independent of the colours.
TRect DrawSideLines(QPainter& p, TRect r, TColor tl, TColor br, TSides sides) {
    if (tl != clNone) {
        if (HasSide(sides, sdLeft)) VLine(p, r.Left, r.Top, r.Bottom, tl);
        if (HasSide(sides, sdTop)) HLine(p, r.Left, r.Right, r.Top, tl);
    }
    if (br != clNone) {
        if (HasSide(sides, sdRight)) VLine(p, r.Right - 1, r.Top, r.Bottom, br);
        if (HasSide(sides, sdBottom)) HLine(p, r.Left, r.Right, r.Bottom - 1, br);
    }
    return Shrink(r, sides, 1);
}

// Each pass draws inside what the last one left, giving nested one-pixel rings. A count of 0 or
// less draws nothing and returns r as it came.
TRect DrawSideLinesRepeated(QPainter& p, TRect r, TColor tl, TColor br, int count, TSides sides) {
    for (int i = 0; i < count; ++i) r = DrawSideLines(p, r, tl, br, sides);
    return r;
}

// Two rings of one pixel: with all sides, a 0,0,10,10 rectangle comes back as 2,2,8,8.
TRect DrawBevelEdge(QPainter& p, TRect r, bool sunken, TSides sides) {
    int i = sunken ? 1 : 0;
    r = DrawSideLinesRepeated(p, r, kBevelOuterTL[i], kBevelOuterBR[i], 1, sides);
    return DrawSideLinesRepeated(p, r, kBevelInnerTL[i], kBevelInnerBR[i], 1, sides);
}

TRect DrawButtonEdge(QPainter& p, TRect r, bool down, TSides sides) {
    int i = down ? 1 : 0;
    r = DrawSideLinesRepeated(p, r, kButtonOuterTL[i], kButtonOuterBR[i], 1, sides);
    return DrawSideLinesRepeated(p, r, kButtonInnerTL[i], kButtonInnerBR[i], 1, sides);
}

TRect DrawFrameStyleSides(QPainter& p, TRect r, TFrameStyle style, TSides sides) {
    // Keeps the index inside the eleven-entry tables; such a style draws nothing and takes no
    // room.
    if (style > fsFlatBold) return r;
    TColor tl = FrameStyleTopLeftColors[style], br = FrameStyleBottomRightColors[style];
    switch (style) {
        case fsNone: return r;
        case fsFlat: case fsStatus: case fsPopup: return DrawSideLines(p, r, tl, br, sides);
        case fsFlatBold: return DrawSideLinesRepeated(p, r, tl, br, 2, sides);
        case fsLowered: return DrawBevelEdge(p, r, true, sides);
        case fsRaised: return DrawBevelEdge(p, r, false, sides);
        case fsButtonDown: return DrawButtonEdge(p, r, true, sides);
        case fsButtonUp: return DrawButtonEdge(p, r, false, sides);
        // Two outlines shifted by one pixel make the etched line. For 0,0,10,10 the br outline
        // covers 1 to 9 and the tl outline 0 to 8, so pixels (9,0) and (0,9) belong to neither and
        // are set first.
        case fsGroove: case fsBump: {
            bool L = HasSide(sides, sdLeft), T = HasSide(sides, sdTop), R = HasSide(sides, sdRight),
                 B = HasSide(sides, sdBottom);
            if (R) Pixel(p, r.Right - 1, r.Top, br);
            // Where a neighbouring side is absent, one of the two shifted lines ends a pixel short
            // of the edge; this and the pixels below extend it to the full length.
            if (T && !R) Pixel(p, r.Right - 1, r.Top, tl);
            if (B) Pixel(p, r.Left, r.Bottom - 1, br);
            if (L && !B) Pixel(p, r.Left, r.Bottom - 1, tl);
            if (T && !L) Pixel(p, r.Left, r.Top + 1, br);
            if (L && !T) Pixel(p, r.Left + 1, r.Top, br);
            if (B && !R) Pixel(p, r.Right - 1, r.Bottom - 2, tl);
            if (R && !B) Pixel(p, r.Right - 2, r.Bottom - 1, tl);
            TRect moved{r.Left + 1, r.Top + 1, r.Right, r.Bottom};
            DrawSideLines(p, moved, br, br, sides);
            TRect back{moved.Left - 1, moved.Top - 1, moved.Right - 1, moved.Bottom - 1};
            // Drawn after the br outline so that tl wins where they cross, at (8,1) and (1,8) in a
            // ten-pixel square.
            DrawSideLines(p, back, tl, tl, sides);
            return Shrink(r, sides, 2);
        }
        default: return r;
    }
}

// A line stops two pixels short only at a corner it shares with another drawn side, and one
// diagonal pixel joins the two. In 0,0,10,10 the left line runs from y 2 to 7 and the joint is
// (1,1). That joint lies in the second ring, hence the shrink by 2.
TRect DrawRoundedFlatFrame(QPainter& p, TRect r, TColor c, TSides sides) {
    bool L = HasSide(sides, sdLeft), T = HasSide(sides, sdTop), R = HasSide(sides, sdRight),
         B = HasSide(sides, sdBottom);
    int y0 = r.Top + (T ? 2 : 0), y1 = r.Bottom - (B ? 2 : 0);
    int x0 = r.Left + (L ? 2 : 0), x1 = r.Right - (R ? 2 : 0);
    if (L) VLine(p, r.Left, y0, y1, c);
    if (T) HLine(p, x0, x1, r.Top, c);
    if (R) VLine(p, r.Right - 1, y0, y1, c);
    if (B) HLine(p, x0, x1, r.Bottom - 1, c);
    if (L && T) Pixel(p, r.Left + 1, r.Top + 1, c);
    if (T && R) Pixel(p, r.Right - 2, r.Top + 1, c);
    if (R && B) Pixel(p, r.Right - 2, r.Bottom - 2, c);
    if (L && B) Pixel(p, r.Left + 1, r.Bottom - 2, c);
    return Shrink(r, sides, 2);
}

namespace {
// Draws one of the two borders for DrawPanelBorders and returns the room inside it. F is the flat
// colour after its lightness shift.
TRect DrawOneBorder(QPainter& p, TRect r, TFrameStyleEx style, bool inner, int borderWidth,
                    TFrameStyleEx otherInner, TSides sides, int bevelWidth, TColor borderColor,
                    TColor highlight, TColor shadow, TColor F, TColor color, TColor parentColor,
                    bool transparent, bool cutCorners) {
    switch (style) {
        case fsFlat:
            // Each line starts and ends one pixel early, so the four corner pixels keep what was
            // painted before.
            if (inner && cutCorners) {
                VLine(p, r.Left, r.Top + 1, r.Bottom - 1, F);
                HLine(p, r.Left + 1, r.Right - 1, r.Top, F);
                VLine(p, r.Right - 1, r.Top + 1, r.Bottom - 1, F);
                HLine(p, r.Left + 1, r.Right - 1, r.Bottom - 1, F);
                return InflateRect(r, -1, -1);
            }
            return DrawSideLinesRepeated(p, r, F, F, 1, sides);
        case fsFlatBold: return DrawSideLinesRepeated(p, r, F, F, 2, sides);
        case fsFlatRounded:
            // The rounded frame leaves gaps at its corners, so the two rings under it are painted
            // first: the border colour in the outer one, the panel colour in the next.
            if (inner) {
                TRect rr = DrawSideLinesRepeated(p, r, borderColor, borderColor, 1, sides);
                if (!transparent) DrawSideLinesRepeated(p, rr, color, color, 1, sides);
            } else if (!transparent) {
                // At the outer edge the corner gaps take the parent's colour, so the panel looks
                // rounded against it. The second ring takes the colour of what follows inside: the
                // border, or the panel itself.
                TRect rr = DrawSideLinesRepeated(p, r, parentColor, parentColor, 1, sides);
                TColor ring = (borderWidth > 0 || otherInner != fsNone) ? borderColor : color;
                DrawSideLinesRepeated(p, rr, ring, ring, 1, sides);
            } else if (borderWidth > 0 || otherInner != fsNone) {
                DrawSideLinesRepeated(p, InflateRect(r, -1, -1), borderColor, borderColor, 1, sides);
            }
            // Starts again from r, over the rings just painted; drawn earlier, the frame would be
            // covered by them.
            return DrawRoundedFlatFrame(p, r, F, sides);
        // These two styles use the caller's highlight and shadow and bevelWidth rings, not the
        // fixed tables; fsStatus swaps the two colours and so looks sunken.
        case fsPopup: return DrawSideLinesRepeated(p, r, highlight, shadow, bevelWidth, sides);
        case fsStatus: return DrawSideLinesRepeated(p, r, shadow, highlight, bevelWidth, sides);
        default: return DrawFrameStyleSides(p, r, style, sides);
    }
}
}  // namespace

// Works from outside in, each step drawing in what the last returned. With bounds 0,0,100,50, a
// flat outer style, borderWidth 2 and a popup inner style of bevelWidth 1, the result is
// 4,4,96,46.
TRect DrawPanelBorders(QPainter& p, TRect bounds, TFrameStyleEx outer, TFrameStyleEx inner, int borderWidth,
                       TSides sides, int bevelWidth, TColor borderColor, TColor highlight, TColor shadow,
                       TColor flatColor, int flatAdj, TColor color, TColor parentColor, bool transparent,
                       bool cutInnerFlatCorners) {
    TColor F = ShiftColorLightness(flatColor, flatAdj);
    TRect r = DrawOneBorder(p, bounds, outer, false, borderWidth, inner, sides, bevelWidth, borderColor,
                            highlight, shadow, F, color, parentColor, transparent, false);
    if (borderWidth > 0) r = DrawSideLinesRepeated(p, r, borderColor, borderColor, borderWidth, sides);
    r = DrawOneBorder(p, r, inner, true, borderWidth, inner, sides, bevelWidth, borderColor, highlight, shadow,
                      F, color, parentColor, transparent, cutInnerFlatCorners);
    return r;
}

QFont CreateRotatedFont(const QFont& font, int angle) {
    QFont f(font);
    // Weight is reduced to two values, so a demi-bold font becomes bold and a light one normal.
    f.setWeight(font.bold() ? QFont::Bold : QFont::Normal);
    f.setStyleHint(font.fixedPitch() ? QFont::TypeWriter : QFont::AnyStyle);
    (void)angle;   // the painter carries the turn (see the header)
    return f;
}

}  // namespace kit
