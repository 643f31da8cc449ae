// Helpers of the view framework's tests: event pumping, a shown and active
// form, typing and focus, snapshots.
#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/testkit/scratch.h"
#include "portal/kit/kit_skin.h"

namespace vftest {

inline void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

template <class F>
bool PumpUntil(F done, int limitMs = 1000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A top-level form, shown and made the active window.
inline std::unique_ptr<QWidget> ShownForm(int w = 400, int h = 300) {
    auto form = std::make_unique<QWidget>();
    form->resize(w, h);
    form->move(50, 50);
    return form;
}
inline void Activate(QWidget* form) {
    form->show();
    QApplication::setActiveWindow(form);
    PumpUntil([form] { return QApplication::activeWindow() == form; }, 300);
}

// Gives w the focus and waits until it has it.
inline bool Focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    return PumpUntil([w] { return QApplication::focusWidget() == w || w->hasFocus(); }, 300);
}

inline void Key(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Types each character of text as a key press.
inline void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        int key = c.unicode();
        if (c >= 'a' && c <= 'z') key = Qt::Key_A + (c.unicode() - 'a');
        Key(w, key, QString(c));
    }
}

inline void Click(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), w->mapToGlobal(QPointF(pos)), b, b, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), w->mapToGlobal(QPointF(pos)), b, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

inline void Enter(QWidget* w) {
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w, &e);
}
inline void Leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

inline QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
// A platform colour (0x00BBGGRR) as the RGB value of a pixel.
inline QRgb Rgb(uint32_t bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }

inline std::string SnapshotFolder() {
    static testkit::ScratchDir dir;
    return dir.str();
}

}  // namespace vftest
