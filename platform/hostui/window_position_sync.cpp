#include "platform/hostui/window_position_sync.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace hostui {

namespace {

class PositionSync : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Only exposes: the window has been mapped by then and the mismatch
        // shows up without a move of its own to follow.
        if (e->type() == QEvent::Expose && o->isWindowType()) SyncWindowPosition(static_cast<QWindow*>(o));
        return false;
    }
};

}  // namespace

bool SyncWindowPosition(QWindow* window) {
    if (!window || !window->isVisible() || window->parent() || !window->handle()) return false;
    if (window->windowStates() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return false;
    QWidget* top = QWidget::find(window->winId());
    if (!top || !top->isWindow() || top->windowHandle() != window) return false;
    const QPoint placed = top->geometry().topLeft();
    if (placed == window->geometry().topLeft()) return false;
    window->setPosition(placed);
    return true;
}

void InstallWindowPositionSync() {
    static PositionSync* sync = nullptr;
    if (sync || !qApp) return;
    sync = new PositionSync(qApp);
    qApp->installEventFilter(sync);
}

}  // namespace hostui
