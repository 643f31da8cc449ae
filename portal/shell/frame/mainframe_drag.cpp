// Moving and resizing the borderless main window (see mainframe_drag.h).
#include "portal/shell/frame/mainframe_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace harrowport {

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

Qt::Edges EdgesOfHitCode(int hitCode) {
    switch (hitCode) {
        case 10: return Qt::LeftEdge;
        case 11: return Qt::RightEdge;
        case 12: return Qt::TopEdge;
        case 13: return Qt::TopEdge | Qt::LeftEdge;
        case 14: return Qt::TopEdge | Qt::RightEdge;
        case 15: return Qt::BottomEdge;
        case 16: return Qt::BottomEdge | Qt::LeftEdge;
        case 17: return Qt::BottomEdge | Qt::RightEdge;
        default: return {};
    }
}

Qt::CursorShape CursorOfHitCode(int hitCode) {
    switch (hitCode) {
        case 13: case 17: return Qt::SizeFDiagCursor;
        case 14: case 16: return Qt::SizeBDiagCursor;
        case 12: case 15: return Qt::SizeVerCursor;
        case 10: case 11: return Qt::SizeHorCursor;
        default: return Qt::ArrowCursor;
    }
}

void StartWindowDrag(QWidget* window, const QPoint& globalPress, Qt::Edges edges) {
    if (!window) return;
    QWindow* handle = window->windowHandle();
    const bool bySystem = handle && (edges ? handle->startSystemResize(edges) : handle->startSystemMove());
    if (!bySystem) new TManualWindowDrag(window, globalPress, edges);
}

}  // namespace harrowport
