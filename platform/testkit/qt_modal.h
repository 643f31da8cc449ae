// Helpers of the tests of forms: answering the next modal dialog while its
// exec() blocks the caller, and letting events run until a check holds.
// Header-only, for Qt test programs.
#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testkit {

// Runs the handler on the next modal dialog whose class inherits className
// once it is up (polling, since the dialog's exec() blocks the caller).
inline void OnModal(const char* className, std::function<void(QWidget*)> handle) {
    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [timer, className, handle] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || !w->inherits(className)) return;
        timer->stop();
        timer->deleteLater();
        handle(w);
    });
    timer->start(10);
}

// Lets events run until the check holds or the time is up.
inline bool WaitFor(const std::function<bool()>& check, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!check()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace testkit
