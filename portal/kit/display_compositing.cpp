// The compositing question asked of the X server through Qt's connection.
#include "portal/kit/display_compositing.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace kit {

namespace {

std::function<bool()>& CompositingProbe() {
    static std::function<bool()> probe;
    return probe;
}

bool X11SelectionOwned() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    // The screen Qt opened: the one DISPLAY names, as Qt reads it.
    int screen = 0, displayNumber = 0;
    char* host = nullptr;
    if (xcb_parse_display(nullptr, &host, &displayNumber, &screen)) std::free(host);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    // Only if it exists: an atom nobody ever interned has no owner either.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.c_str()), nullptr);
    if (!atom) return false;
    const xcb_atom_t a = atom->atom;
    std::free(atom);
    if (a == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

}  // namespace

bool DisplayCanComposite() {
    if (CompositingProbe()) return CompositingProbe()();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return X11SelectionOwned();
    return true;
}

QImage PictureBehind(const QRect& screenRect, const QWidget* self, QWidget* under) {
    QImage img(screenRect.size(), QImage::Format_ARGB32_Premultiplied);
    auto reach = [&screenRect](const QWidget* w) {
        const QRect common = QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).intersected(screenRect);
        return common.width() * common.height();
    };
    // The program's windows that show in the rectangle (menus and tips
    // come and go, and are left out).
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == self || !w->isVisible() || w->isMinimized()) continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::ToolTip || type == Qt::Popup) continue;
        if (reach(w) > 0) windows.push_back(w);
    }
    if (under && (under == self || !under->isVisible() || reach(under) <= 0)) under = nullptr;
    if (!under) {
        int most = 0;
        for (QWidget* w : windows)
            if (const int area = reach(w); area > most) most = area, under = w;
    }
    const QWidget* colours = under ? under : self;
    img.fill(colours ? colours->palette().color(QPalette::Window) : QColor(Qt::white));
    // Where the window under does not reach, the windows behind it show:
    // the larger ones first (the main window under its dialogs), the window
    // under last, on top.
    std::vector<QWidget*> order;
    for (QWidget* w : windows)
        if (w != under) order.push_back(w);
    std::stable_sort(order.begin(), order.end(),
                     [](const QWidget* a, const QWidget* b) { return a->width() * a->height() > b->width() * b->height(); });
    if (under) order.push_back(under);
    QPainter p(&img);
    for (QWidget* w : order) {
        const QPoint origin = w->mapFromGlobal(screenRect.topLeft());
        const QRect part = QRect(origin, screenRect.size()).intersected(w->rect());
        if (!part.isEmpty()) p.drawPixmap(QRect(part.topLeft() - origin, part.size()), w->grab(part));
    }
    p.end();
    return img;
}

// A seam for tests: the program asks the display itself.
void SetCompositingProbe(std::function<bool()> probe) { CompositingProbe() = std::move(probe); }

}  // namespace kit
