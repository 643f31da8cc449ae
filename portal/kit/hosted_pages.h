// Pages that one module makes and another places: a widget found by the
// window handle it carries (portal::kWidgetHandleProperty), a handle made for
// a widget that has none, and a page filling the panel it is given.
#pragma once
#include <QWidget>

#include "platform/winsys/window.h"

namespace kit {

// The widget that carries that window handle, or null.
QWidget* WidgetOfHandle(winsys::HWND handle);

// The widget's window handle; one of that class name is made on first use
// (it answers no message) and destroyed with the widget.
winsys::HWND HandleForWidget(QWidget* widget, const char* className);

// The page as a child of the panel, filling its client area as the panel
// resizes, without a border, shown.
void EmbedPage(QWidget* page, QWidget* panel);

}  // namespace kit
