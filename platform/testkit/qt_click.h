// A click of the mouse on a widget, as the window system delivers it: a
// press and a release at the same point, sent straight to the widget.
#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testkit {

inline void ClickAt(QWidget* w, const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

}  // namespace testkit
