// The shape of a window on an X display, read with the shape extension. Kept
// apart from x_display.h: Xlib's macros (None, Bool, Status …) would clash
// with Qt and GoogleTest in every test that includes it.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <QRect>
#include <QRegion>
#include <cstdlib>
#include <optional>
#include <string>

namespace xtest {

namespace {

// A window that went while it was asked about is no reason to end the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::optional<QRegion> WindowShape(const std::string& display, const std::string& windowId) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(windowId.c_str(), &end, 16);
    if (!id || !end || *end) return std::nullopt;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return std::nullopt;
    std::optional<QRegion> shape;
    int eventBase = 0, errorBase = 0;
    if (XShapeQueryExtension(d, &eventBase, &errorBase)) {
        auto* before = XSetErrorHandler(IgnoreXError);
        int count = 0, ordering = 0;
        // A window without a shape of its own answers its whole rectangle.
        if (XRectangle* rects = XShapeGetRectangles(d, Window(id), ShapeBounding, &count, &ordering)) {
            QRegion region;
            for (int i = 0; i < count; ++i) region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
            XFree(rects);
            shape = region;
        }
        XSync(d, False);
        XSetErrorHandler(before);
    }
    XCloseDisplay(d);
    return shape;
}

}  // namespace xtest
