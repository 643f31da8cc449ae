// Geometry rules of the main window, kept free of Qt so they can be checked
// on any work area.
#include "portal/shell/frame/mainframe_geometry.h"

#include <algorithm>

namespace harrowport {

int MainFrameHeight(const std::string& frameCode) { return frameCode == "A02" || frameCode == "A03" ? 720 : 688; }

TFrameRect MainFrameCreateBounds(const TFrameRect& workArea, const std::string& frameCode) {
    TFrameRect r;
    r.width = kMainFrameWidth;
    r.height = MainFrameHeight(frameCode);
    const int centreX = workArea.left + workArea.width / 2;
    const int centreY = workArea.top + workArea.height / 2;
    r.left = std::max(0, centreX - kMainFrameWidth / 2);
    r.top = std::max(0, centreY - r.height / 2);
    return r;
}

TFrameRect MainFrameCenterBounds(const TFrameRect& workArea, int width, int height) {
    return {(workArea.width - width) / 2, (workArea.height - height) / 2, width, height};
}

int EdgeHitTest(int x, int y, int w, int h) {
    constexpr int e = 3;
    auto in = [&](int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; };
    if (in(0, 0, e, e)) return 13;
    if (in(w - e, h - e, w, h)) return 17;
    if (in(w - e, 0, w, e)) return 14;
    if (in(0, h - e, e, h)) return 16;
    if (in(e, 0, w - e, e)) return 12;
    if (in(0, e, e, h - e)) return 10;
    if (in(w - e, e, w, h - e)) return 11;
    if (in(e, h - e, w - e, h)) return 15;
    return -1;
}

int EdgeSizeCommand(int hitCode) { return hitCode < 0 ? 0 : 61431 + hitCode; }

}  // namespace harrowport
