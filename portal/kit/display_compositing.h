// Whether the display blends a translucent window with what lies below it.
// Without that (an X display with no compositing manager) a translucent
// window is drawn opaque, its clear pixels black.
#pragma once
#include <QImage>
#include <QRect>
#include <functional>

class QWidget;

namespace kit {

// On X11: the screen's compositing-manager selection has an owner (asked
// on every call, so a compositor started or stopped later counts). Other
// platforms compose as they always did: true.
bool DisplayCanComposite();

// What the program's own windows show in a screen rectangle, the window
// self left out: the window under (when it reaches into the rectangle; else
// the visible window that covers most of it) drawn from its widgets on top,
// the program's other windows there behind it where it does not reach, and
// its background colour where none does. A window that must not rely on
// the display blending it draws its see-through parts over this picture.
QImage PictureBehind(const QRect& screenRect, const QWidget* self, QWidget* under = nullptr);

// Seam for tests: answers DisplayCanComposite in place of the display; an
// empty function puts the display query back.
void SetCompositingProbe(std::function<bool()> probe);

}  // namespace kit
