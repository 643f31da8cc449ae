// Alignment and anchor properties of widgets, and main-thread calls.
#include "platform/vcl/controls.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QVariant>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vcl {

// Keeps alignment and anchors as properties on the widget itself, passes work to the GUI thread,
// and places a box over its owner's window. Setting a new alignment overwrites the anchors, so a
// caller who wants different ones must set them afterwards. The getters fall back to defaults for
// a widget that was never given a value.
TAnchors AnchorAlign(TAlign a) {
    switch (a) {
        case alTop: return akLeft | akTop | akRight;
        case alBottom: return akLeft | akRight | akBottom;
        case alLeft: return akLeft | akTop | akBottom;
        case alRight: return akRight | akTop | akBottom;
        case alClient: return akLeft | akTop | akRight | akBottom;
        default: return akLeft | akTop;
    }
}

TAlign GetAlign(const QWidget* w) {
    QVariant v = w->property("vclAlign");
    return v.isValid() ? TAlign(v.toInt()) : alNone;
}

void SetAlign(QWidget* w, TAlign a) {
    // An unset widget also reads as alNone, so the second test lets a first SetAlign(alNone)
    // through to store both properties.
    if (GetAlign(w) == a && w->property("vclAlign").isValid()) return;
    w->setProperty("vclAlign", int(a));
    // Setting an alignment also sets the anchors natural to it.
    w->setProperty("vclAnchors", AnchorAlign(a));
    if (w->parentWidget()) QCoreApplication::postEvent(w->parentWidget(), new QEvent(QEvent::LayoutRequest));
}

TAnchors GetAnchors(const QWidget* w) {
    QVariant v = w->property("vclAnchors");
    return v.isValid() ? TAnchors(v.toUInt()) : kDefaultAnchors;
}

void SetAnchors(QWidget* w, TAnchors a) { w->setProperty("vclAnchors", a); }

bool IsMainThread() {
    // Without an application object the answer is true on any thread, so RunOnMainThread then
    // calls fn in place.
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

void RunOnMainThread(const std::function<void()>& fn, bool wait) {
    // Besides saving a trip through the queue, this avoids a deadlock: a blocking queued call to
    // one's own thread would never return.
    if (IsMainThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn,
                              wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

void CentreOverOwner(QWidget* box, QWidget* owner) {
    if (!box || !owner) return;
    QWidget* top = owner->window();
    if (!top || !top->isVisible()) return;
    box->ensurePolished();
    // Its own size when it was given one, else the size it will show at.
    if (!box->testAttribute(Qt::WA_Resized)) box->adjustSize();
    const QRect over = ShownFrame(top);
    QPoint at = over.center() - QPoint(box->width() / 2, box->height() / 2);
    if (const QScreen* screen = top->screen()) {
        const QRect room = screen->availableGeometry();
        // The inner max keeps the upper limit from falling below the lower, which std::clamp
        // requires. A box 2000 wide on a screen spanning 0 to 1919 gets the limits 0 and 0, and so
        // starts at the left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - box->width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - box->height())));
    }
    box->move(at);
}

QRect ShownFrame(const QWidget* window) {
    if (!window) return {};
    const QRect frame = window->frameGeometry();
    const QRect own = window->geometry();
    return frame.contains(own) ? frame : own;
}

}  // namespace vcl
