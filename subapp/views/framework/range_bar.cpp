// The grid frame's range bar.
#include "subapp/views/framework/range_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace viewfw {

TRangeBar::TRangeBar(Qt::Orientation kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    repeat_.setInterval(50);
    connect(&repeat_, &QTimer::timeout, this, [this] { Step(); });
}

void TRangeBar::SetRange(int range) {
    range_ = std::max(0, range);
    SetPosition(position_);
    update();
}

int TRangeBar::Window() const { return Length(); }

double TRangeBar::MaxPosition() const { return std::max(0, range_ - Window()); }

void TRangeBar::SetPosition(double position) {
    double p = std::clamp(position, 0.0, MaxPosition());
    if (p == position_) return;
    position_ = p;
    update();
    if (OnChange) OnChange(this);
}

void TRangeBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    SetPosition(position_);
}

int TRangeBar::ThumbLength() const {
    int track = TrackLength();
    if (range_ <= 0 || Window() >= range_) return track;
    return std::clamp(int(std::lround(double(track) * Window() / range_)), std::min(track, 12), track);
}

QRect TRangeBar::FirstArrowRect() const {
    int t = Thickness();
    return QRect(0, 0, t, t);
}

QRect TRangeBar::SecondArrowRect() const {
    int t = Thickness();
    return kind_ == Qt::Vertical ? QRect(0, height() - t, t, t) : QRect(width() - t, 0, t, t);
}

QRect TRangeBar::ThumbRect() const {
    int track = TrackLength(), len = ThumbLength();
    double max = MaxPosition();
    int at = Thickness() + (max > 0 ? int(std::lround((track - len) * position_ / max)) : 0);
    return kind_ == Qt::Vertical ? QRect(0, at, width(), len) : QRect(at, 0, len, height());
}

void TRangeBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(240, 240, 240));
    QColor arrow(96, 96, 96);
    for (int i = 0; i < 2; ++i) {
        QRect r = i == 0 ? FirstArrowRect() : SecondArrowRect();
        p.fillRect(r, QColor(230, 230, 230));
        QPolygon tri;
        QPoint c = r.center();
        int s = std::max(2, r.width() / 5);
        if (kind_ == Qt::Vertical) {
            int dir = i == 0 ? -1 : 1;
            tri << QPoint(c.x() - s, c.y() - dir * s / 2) << QPoint(c.x() + s, c.y() - dir * s / 2)
                << QPoint(c.x(), c.y() + dir * s);
        } else {
            int dir = i == 0 ? -1 : 1;
            tri << QPoint(c.x() - dir * s / 2, c.y() - s) << QPoint(c.x() - dir * s / 2, c.y() + s)
                << QPoint(c.x() + dir * s, c.y());
        }
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        p.drawPolygon(tri);
    }
    if (MaxPosition() > 0) p.fillRect(ThumbRect().adjusted(2, 2, -2, -2), QColor(193, 193, 193));
}

void TRangeBar::Step() { SetPosition(position_ + repeatStep_); }

void TRangeBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    QPoint pos = e->position().toPoint();
    if (ThumbRect().contains(pos)) {
        dragging_ = true;
        dragStart_ = Along(pos);
        dragStartPosition_ = position_;
        return;
    }
    if (FirstArrowRect().contains(pos)) {
        repeatStep_ = -increment_;
    } else if (SecondArrowRect().contains(pos)) {
        repeatStep_ = increment_;
    } else {
        int thumbStart = kind_ == Qt::Vertical ? ThumbRect().top() : ThumbRect().left();
        repeatStep_ = Along(pos) < thumbStart ? -Window() : Window();
    }
    Step();
    repeat_.start();
}

void TRangeBar::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_) return;
    int free = TrackLength() - ThumbLength();
    if (free <= 0) return;
    double delta = double(Along(e->position().toPoint()) - dragStart_) * MaxPosition() / free;
    SetPosition(dragStartPosition_ + delta);
}

void TRangeBar::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
    repeat_.stop();
}

void TRangeBar::wheelEvent(QWheelEvent* e) {
    int steps = e->angleDelta().y() / 120;
    if (steps == 0 && e->angleDelta().y() != 0) steps = e->angleDelta().y() > 0 ? 1 : -1;
    SetPosition(position_ - steps * 3.0 * increment_);
    e->accept();
}

QImage TRangeBar::Render() {
    QImage img(size(), QImage::Format_RGB32);
    render(&img);
    return img;
}

}  // namespace viewfw
