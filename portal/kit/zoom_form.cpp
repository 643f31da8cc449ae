// Move and resize component.
#include "portal/kit/zoom_form.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "platform/vcl/controls.h"

namespace kit {

using namespace vcl;

namespace {
// A thin black outline; everything else is see-through.
class OutlineWindow : public QWidget {
public:
    OutlineWindow()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTransparentForInput) {
        setAttribute(Qt::WA_TranslucentBackground);
        // Showing the outline must not take the activation from the form being dragged.
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        // With a one-pixel pen drawRect covers one pixel more than the size it is given, so a 200
        // by 100 window passes 199 by 99 to keep its right and bottom lines inside.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
}  // namespace

// Ranges are half-open and corners are asked first, so a point in two zones of a very small
// control goes to the earlier one. At 200 by 100 with a grip of 8, x 195 and y 50 give HTRIGHT,
// while x 200 gives -1: only an overshoot at the left or top still counts.
int HitTestEdges(int W, int H, int G, int x, int y) {
    G = std::max(G, 8);
    if (x <= 0) x = 1;
    if (y <= 0) y = 1;
    auto in = [&](int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; };
    if (in(0, 0, G, G)) return HTTOPLEFT;
    if (in(W - G, H - G, W, H)) return HTBOTTOMRIGHT;
    if (in(W - G, 0, W, G)) return HTTOPRIGHT;
    if (in(0, H - G, G, H)) return HTBOTTOMLEFT;
    if (in(G, 0, W - G, G)) return HTTOP;
    if (in(0, G, G, H - G)) return HTLEFT;
    if (in(W - G, G, W, H - G)) return HTRIGHT;
    if (in(G, H - G, W - G, H)) return HTBOTTOM;
    return -1;
}

Qt::CursorShape EdgeCursor(int W, int H, int G, int x, int y) {
    switch (HitTestEdges(W, H, G, x, y)) {
        case HTLEFT: case HTRIGHT: return Qt::SizeHorCursor;
        case HTTOP: case HTBOTTOM: return Qt::SizeVerCursor;
        case HTTOPLEFT: case HTBOTTOMRIGHT: return Qt::SizeFDiagCursor;
        case HTTOPRIGHT: case HTBOTTOMLEFT: return Qt::SizeBDiagCursor;
        default: return Qt::ArrowCursor;
    }
}

TZoomForm::TZoomForm(QObject* owner) : QObject(owner) {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] { TimerTick(); });
    // Started here so that StartMove can read it before any deactivation; a move on a control is
    // therefore also refused in the first 600 ms of this object's life.
    sinceDeactivation_.start();
    CursorPos = [] { return QCursor::pos(); };
    LeftButtonDown = [] { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; };
}

TZoomForm::~TZoomForm() {
    Detach();
    // The outline has no parent widget, so nothing else deletes it.
    delete outline_;
}

// The walk goes on past the first window through its parents, so a control in an owned dialog
// yields the outermost window. Null without a control.
QWidget* TZoomForm::GetTopForm() const {
    QWidget* form = nullptr;
    for (QWidget* w = control_; w; w = w->parentWidget())
        if (w->isWindow()) form = w;
    return form;
}

// Mouse tracking brings the moves without a pressed button, which the resize cursors need.
// SetActive makes the outline that ResizeStep and MoveStep rely on, so it comes before the filter.
void TZoomForm::Attach(QWidget* control) {
    Detach();
    control_ = control;
    SetActive(true);
    if (control) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
}

void TZoomForm::Detach() {
    if (control_) control_->removeEventFilter(this);
    control_ = nullptr;
}

// Either value releases the mouse from whichever widget of the program holds it. The outline is
// made at the first call and hidden at later ones.
void TZoomForm::SetActive(bool v) {
    active_ = v;
    if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
    if (!v) sinceDeactivation_.restart();
    if (outline_) outline_->hide();
    else outline_ = new OutlineWindow();
}

// Starts with the last and polled positions equal. If they are still equal once the cursor has
// moved, TimerTick concludes that the control no longer gets the moves.
void TZoomForm::WatchPress(int x, int y) {
    lastX_ = polledX_ = x;
    lastY_ = polledY_ = y;
    polling_ = true;
    pollCursor_ = CursorPos();
    timer_.start();
}

void TZoomForm::ResizeStep(int X, int Y) {
    QWidget* form = GetTopForm();
    if (!form) return;
    QRect g = form->geometry();
    int L = g.x(), T = g.y(), w = g.width(), h = g.height();
    int dx = X - downX_, dy = Y - downY_;
    // The form keeps its bounds during the drag, so the whole distance from the press is applied
    // each time. Limiting dx first keeps the right edge fixed: a width of 300, MinWidth 100 and dx
    // 250 give dx 200, so L grows by 200 and w becomes 100.
    auto left = [&] {
        if (dx > 0 && w - dx < MinWidth) dx = w - MinWidth;
        L += dx;
        w -= dx;
    };
    auto right = [&] { w = std::max(w + dx, MinWidth); };
    auto top = [&] {
        if (dy > 0 && h - dy < MinHeight) dy = h - MinHeight;
        T += dy;
        h -= dy;
    };
    auto bottom = [&] { h = std::max(h + dy, MinHeight); };
    switch (hitCode_) {
        case HTTOP: top(); break;
        case HTTOPLEFT: top(); left(); break;
        case HTLEFT: left(); break;
        case HTTOPRIGHT: top(); right(); break;
        case HTRIGHT: right(); break;
        case HTBOTTOM: bottom(); break;
        case HTBOTTOMLEFT: bottom(); left(); break;
        case HTBOTTOMRIGHT: bottom(); right(); break;
        // A press away from the edges left -1 here, so dragging from the middle shows no outline.
        default: return;
    }
    outline_->setGeometry(L, T, w, h);
    outline_->show();
}

void TZoomForm::MoveStep(int X, int Y, bool show) {
    QWidget* form = GetTopForm();
    if (!form) return;
    // Stays set when the pointer comes back to the origin. Until then a plain click shows no
    // outline, and EndStep leaves the form alone.
    if (X != moveOriginX_ || Y != moveOriginY_) moved_ = true;
    QRect g = form->geometry();
    outline_->setGeometry(g.x() + X - moveOriginX_, g.y() + Y - moveOriginY_, g.width(), g.height());
    if (!outline_->isVisible() && (show || moved_)) outline_->show();
}

void TZoomForm::EndStep() {
    moving_ = false;
    if (!active_ || !outline_ || !outline_->isVisible()) return;
    outline_->hide();
    // Lets the hiding take effect before the form changes. Other handlers may run here, so the
    // form is looked up only afterwards.
    QApplication::processEvents();
    QWidget* form = GetTopForm();
    if (form && outline_->geometry() != form->geometry()) {
        form->setUpdatesEnabled(false);
        applying_ = true;
        form->setGeometry(outline_->geometry());
        applying_ = false;
        form->setUpdatesEnabled(true);
    }
}

void TZoomForm::StartMove(QWidget* control, int x, int y) {
    // Without a control x and y are screen coordinates, as TimerTick compares them with CursorPos;
    // only Mode 1 starts the polling.
    if (!control) {
        moveOriginX_ = downX_ = x;
        moveOriginY_ = downY_ = y;
        if (Mode == 1) {
            SetActive(true);
            timer_.start();
        }
        return;
    }
    // Brings the point into the coordinates of control_, in which the filter's moves arrive: (3,
    // 4) on a child placed at (10, 5) becomes (13, 9).
    QPoint p = control_ ? control->mapTo(control_->window(), QPoint(x, y)) : QPoint(x, y);
    if (control_) p = control_->mapFrom(control_->window(), p);
    moveOriginX_ = p.x();
    moveOriginY_ = p.y();
    if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
    if (!active_) return;
    if (sinceDeactivation_.elapsed() < 600) return;
    moving_ = true;
    moved_ = false;
    // The press may have been on a child; the grab sends the moves and the release to control_,
    // where the filter sees them.
    if (control_) control_->grabMouse();
    WatchPress(p.x(), p.y());
}

void TZoomForm::TimerTick() {
    if (Mode == 1) {
        QPoint c = CursorPos();
        QWidget* form = GetTopForm();
        if (LeftButtonDown()) {
            if (form && c != QPoint(downX_, downY_)) {
                outline_->setGeometry(form->x() + c.x() - downX_, form->y() + c.y() - downY_, form->width(), form->height());
                outline_->show();
            }
            return;
        }
        timer_.stop();
        outline_->hide();
        SetActive(false);
        // A form at (100, 100), pressed at (400, 300) and released at (450, 280), goes to (150,
        // 80).
        if (form && c != QPoint(downX_, downY_)) form->move(form->x() + c.x() - downX_, form->y() + c.y() - downY_);
        return;
    }
    timer_.stop();
    QPoint c = CursorPos();
    // A resting cursor tells nothing about the control, so the watch goes on unless a release has
    // ended it.
    if (c == pollCursor_) {
        if (polling_) timer_.start();
        return;
    }
    pollCursor_ = c;
    if (lastX_ == polledX_ && lastY_ == polledY_) {
        // The control reported no new position: the cursor left it.
        polling_ = false;
        // EndStep applies only a visible outline, so hiding it drops the pending bounds unless a
        // later move shows it again.
        if (outline_ && outline_->isVisible()) {
            outline_->hide();
            polling_ = false;
            applying_ = false;
        }
        return;
    }
    polledX_ = lastX_;
    polledY_ = lastY_;
    timer_.start();
}

bool TZoomForm::eventFilter(QObject* o, QEvent* e) {
    if (o != control_) return false;
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(e);
            QPoint p = me->position().toPoint();
            downX_ = p.x();
            downY_ = p.y();
            hitCode_ = HitTestEdges(control_->width(), control_->height(), 8, p.x(), p.y());
            WatchPress(p.x(), p.y());
            return false;   // the control's own handler runs
        }
        case QEvent::MouseMove: {
            if (!active_) return true;   // not even the control's own handler
            auto* me = static_cast<QMouseEvent*>(e);
            QPoint p = me->position().toPoint();
            lastX_ = p.x();
            lastY_ = p.y();
            if (moving_) {
                MoveStep(p.x(), p.y(), false);
                return true;
            }
            control_->setCursor(EdgeCursor(control_->width(), control_->height(), 8, p.x(), p.y()));
            if (me->buttons() & Qt::LeftButton) ResizeStep(p.x(), p.y());
            return false;
        }
        case QEvent::MouseButtonRelease: {
            // Read before EndStep clears moving_. The grab is given back first because EndStep
            // processes events.
            bool wasMoving = moving_;
            if (wasMoving && control_) control_->releaseMouse();
            EndStep();
            polling_ = false;
            return wasMoving;
        }
        default: return false;
    }
}

}  // namespace kit
