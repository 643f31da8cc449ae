// Moving and resizing a borderless window (see window_drag.h).
#include "portal/kit/window_drag.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace kit {

namespace {

// Follows the mouse from the press to the release: every move sets the
// window's bounds from those at the press and the distance travelled.
class TManualWindowDrag : public QObject {
public:
    TManualWindowDrag(QWidget* window, const QPoint& press, Qt::Edges edges)
        : window_(window), press_(press), start_(window->geometry()), edges_(edges) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (!window_ || !(me->buttons() & Qt::LeftButton)) {
                Finish();
                return false;
            }
            Apply(me->globalPosition().toPoint() - press_);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) Finish();
        return false;
    }

private:
    void Apply(const QPoint& d) {
        QRect g = start_;
        if (!edges_) {
            g.translate(d);
        } else {
            const QSize min = window_->minimumSize();
            if (edges_ & Qt::LeftEdge) g.setLeft(std::min(start_.left() + d.x(), start_.right() + 1 - min.width()));
            if (edges_ & Qt::RightEdge) g.setRight(std::max(start_.right() + d.x(), start_.left() + min.width() - 1));
            if (edges_ & Qt::TopEdge) g.setTop(std::min(start_.top() + d.y(), start_.bottom() + 1 - min.height()));
            if (edges_ & Qt::BottomEdge)
                g.setBottom(std::max(start_.bottom() + d.y(), start_.top() + min.height() - 1));
        }
        if (g != window_->geometry()) window_->setGeometry(g);
    }
    void Finish() {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> window_;
    QPoint press_;
    QRect start_;
    Qt::Edges edges_;
};

}  // namespace

void StartWindowDrag(QWidget* window, const QPoint& globalPress, Qt::Edges edges) {
    if (!window) return;
    QWindow* handle = window->windowHandle();
    // On X the window manager's move at a program's request starts from the
    // wrong place (the window jumps) or does not start at all (a dialog):
    // there the window follows the mouse itself, which every manager allows.
    const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    const bool bySystem =
        handle && !onX && (edges ? handle->startSystemResize(edges) : handle->startSystemMove());
    if (!bySystem) new TManualWindowDrag(window, globalPress, edges);
}

}  // namespace kit
