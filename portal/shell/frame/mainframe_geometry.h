// The main window's geometry rules without a screen: its restored size by
// frame code, its place centred on the work area, and which edge of the
// borderless window a point hits.
#pragma once
#include <string>

namespace harrowport {

struct TFrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int kMainFrameWidth = 1010;
// 720 for frame codes "A02" and "A03", else 688.
int MainFrameHeight(const std::string& frameCode);
// Bounds at creation: the restored size centred on the work area, halves
// truncated toward zero, never at a negative position.
TFrameRect MainFrameCreateBounds(const TFrameRect& workArea, const std::string& frameCode);
// Bounds when restored or activated: centred on the work area's size (its
// origin is not added).
TFrameRect MainFrameCenterBounds(const TFrameRect& workArea, int width, int height);

// Hit code of a point inside the edge panel of w x h with a 3-pixel edge:
// 13 top-left, 17 bottom-right, 14 top-right, 16 bottom-left, 12 top,
// 10 left, 11 right, 15 bottom (corners first); -1 elsewhere.
int EdgeHitTest(int x, int y, int w, int h);
// The system size command of a hit code (61431 + code); 0 for -1. The
// window resizes through Qt's own system resize (EdgesOfHitCode), so only
// tests use the number.
int EdgeSizeCommand(int hitCode);

}  // namespace harrowport
