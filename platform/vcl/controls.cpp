// Alignment and anchor properties of widgets, and main-thread calls.
#include "platform/vcl/controls.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QVariant>
#include <QWidget>

namespace vcl {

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
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

void RunOnMainThread(const std::function<void()>& fn, bool wait) {
    if (IsMainThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn,
                              wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

}  // namespace vcl
