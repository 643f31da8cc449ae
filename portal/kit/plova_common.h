// Colour arithmetic (RGB <-> hue/saturation/lightness on the 0..240 scale,
// lightness shifts) and the side-line, bevel and frame-style borders of the
// in-house panels and edits. Each border routine returns what remains
// inside what it drew, so callers chain them.
#pragma once
#include <cstdint>

#include "platform/vcl/graphics.h"

class QPainter;
class QFont;

namespace kit {

using vcl::TColor;
using vcl::TRect;

enum TSide : uint8_t { sdLeft = 0, sdTop = 1, sdRight = 2, sdBottom = 3 };
using TSides = uint8_t;   // bit set of TSide
constexpr TSides kAllSides = 0x0F;
constexpr bool HasSide(TSides s, TSide side) { return (s >> side) & 1; }

enum TFrameStyleEx : uint8_t {
    fsNone, fsFlat, fsGroove, fsBump, fsLowered, fsButtonDown, fsRaised, fsButtonUp, fsStatus, fsPopup,
    fsFlatBold, fsFlatRounded
};
using TFrameStyle = TFrameStyleEx;   // fsNone..fsFlatBold

extern const TColor FrameStyleTopLeftColors[11];
extern const TColor FrameStyleBottomRightColors[11];

void RgbColorToHSL(TColor color, uint8_t& h, uint8_t& s, uint8_t& l);
TColor HSLToRgbColor(uint8_t h, uint8_t s, uint8_t l);
TColor DarkenColor(TColor color, uint8_t amount);
TColor LightenColor(TColor color, uint8_t amount);
TColor ShiftColorLightness(TColor color, int adjustment);

TRect DrawSideLines(QPainter& canvas, TRect r, TColor topLeft, TColor bottomRight, TSides sides);
TRect DrawSideLinesRepeated(QPainter& canvas, TRect r, TColor topLeft, TColor bottomRight, int count,
                            TSides sides);
TRect DrawBevelEdge(QPainter& canvas, TRect r, bool sunken, TSides sides);
TRect DrawButtonEdge(QPainter& canvas, TRect r, bool down, TSides sides);
TRect DrawFrameStyleSides(QPainter& canvas, TRect r, TFrameStyle style, TSides sides);
TRect DrawRoundedFlatFrame(QPainter& canvas, TRect r, TColor color, TSides sides);
TRect DrawPanelBorders(QPainter& canvas, TRect bounds, TFrameStyleEx borderOuter, TFrameStyleEx borderInner,
                       int borderWidth, TSides borderSides, int bevelWidth, TColor borderColor,
                       TColor borderHighlight, TColor borderShadow, TColor flatColor, int flatColorAdjustment,
                       TColor color, TColor parentColor, bool transparent, bool cutInnerFlatCorners);

// A copy of font for text turned by angle degrees (counter-clockwise),
// with weight and pitch as the original's. Qt turns text with the painter:
// the caller rotates its painter by -angle before drawing.
QFont CreateRotatedFont(const QFont& font, int angle);

inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

}  // namespace kit
