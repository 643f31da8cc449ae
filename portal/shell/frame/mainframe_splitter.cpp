// The left column splitter and its fold arrow (see mainframe_splitter.h).
#include "portal/shell/frame/mainframe_splitter.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "platform/vcl/qt_color.h"

namespace harrowport {

TAppSplitter::TAppSplitter(QWidget* parent) : QWidget(parent) {
    setObjectName("AppSplitter");
    setFixedWidth(6);
    setCursor(Qt::SplitHCursor);
}

// The drag is measured from this press, not from the last move, so rounding and refused widths do
// not add up.
void TAppSplitter::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !Column || !Column->isVisible()) return;
    dragging_ = true;
    // Global coordinates, because the bar can shift under the mouse as the column's width changes.
    pressX_ = qRound(e->globalPosition().x());
    pressWidth_ = Column->width();
}

void TAppSplitter::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_ || !Column) return;
    // Pressed at x 500 on a column 200 wide, a mouse now at 530 gives 230.
    const int width = pressWidth_ + qRound(e->globalPosition().x()) - pressX_;
    // Zero passes as a width; a negative or unchanged one ends here before CanResize is asked.
    if (width < 0 || width == Column->width()) return;
    // With no CanResize set, the width is taken unasked.
    if (CanResize && !CanResize(width)) return;
    Column->setFixedWidth(width);
}

void TAppSplitter::mouseReleaseEvent(QMouseEvent*) {
    if (!dragging_) return;
    dragging_ = false;
    if (Moved) Moved();
}

void TAppSplitter::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // Runs inside the move event, so a handler that moves this bar again comes back here.
    if (Moved) Moved();
}

void TAppSplitter::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (Moved) Moved();
}

TSplitterArrow::TSplitterArrow(QWidget* parent) : QWidget(parent) {
    setObjectName("AppSplitterArrow");
    setFixedSize(6, 66);
    setCursor(Qt::PointingHandCursor);
}

void TSplitterArrow::paintEvent(QPaintEvent*) {
    // Gradient start, end and border by the mouse, in the Windows colour order.
    vcl::TColor start = 15785156, end = 15847078, border = 15716010;
    if (look_ == Look::Hover) start = 10543871, end = 8571903, border = 9031934;
    // Pressed shares its border colour with Hover; only the gradient differs.
    if (look_ == Look::Pressed) start = 7520766, end = 10281468, border = 9031934;
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, vcl::ToQColor(start));
    g.setColorAt(1, vcl::ToQColor(end));
    p.fillRect(rect(), g);
    p.setPen(vcl::ToQColor(border));
    // A one-pixel outline reaches one past the rectangle's size, hence 5 by 65 for a 6 by 66
    // panel.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QColor arrow = vcl::ToQColor(10447157);
    p.setPen(arrow);
    p.setBrush(arrow);
    // Both triangles are centred on y 33, half the fixed height, and must change with
    // setFixedSize.
    const QPolygon left({QPoint(0, 33), QPoint(5, 28), QPoint(5, 38)});
    const QPolygon right({QPoint(0, 28), QPoint(0, 38), QPoint(5, 33)});
    // Expanded is read only while painting; setting it schedules no repaint.
    p.drawPolygon(Expanded ? left : right);
}

void TSplitterArrow::enterEvent(QEnterEvent*) {
    look_ = Look::Hover;
    update();
}

void TSplitterArrow::leaveEvent(QEvent*) {
    look_ = Look::Rest;
    update();
}

void TSplitterArrow::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    look_ = Look::Pressed;
    update();
}

void TSplitterArrow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Qt sends the release here even when the mouse was dragged off the panel, so the position
    // decides the look and whether it counts as a click.
    look_ = rect().contains(e->position().toPoint()) ? Look::Hover : Look::Rest;
    update();
    if (rect().contains(e->position().toPoint()) && OnClick) OnClick();
}

}  // namespace harrowport
