// The error bubble: layout, picture, placement and the position watcher.
#include "subapp/views/framework/control_msg_hint.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>

#include "platform/vcl/qt_color.h"
#include "portal/kit/display_compositing.h"
#include "portal/kit/kit_skin.h"

namespace viewfw {

// Lays out an error message, paints it once into an image and shows that image in a borderless
// window beside a control. ShowHintAt stores the geometry, Render fixes the side, the size and the
// picture, and a queued DoShow then mixes the picture with what lies behind it and moves the
// window there. ShowHintFor adds a timer-driven watcher that calls Follow when the control's
// screen rectangle changes. Follow reuses the side, gap and shift of the last ShowHintAt.
QRect ScreenRectOf(const QWidget* w) {
    if (!w) return {};
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The object lives on until the event loop runs again, so a bubble may be released from inside one
// of its own events. The caller must drop its pointer at once. Null is accepted.
void ReleaseMsgHint(TControlMsgHint* hint) {
    if (!hint) return;
    hint->hide();
    hint->deleteLater();
}

// ---- position watcher ----------------------------------------------------

TPostionCheckThread::TPostionCheckThread(TControlMsgHint* bubble, QWidget* control)
    : QObject(bubble), bubble_(bubble), control_(control) {
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &TPostionCheckThread::Poll);
}

void TPostionCheckThread::Start() {
    // Terminate is final, because nothing resets terminated_: a later Start does nothing, and a
    // new watch needs a new object.
    if (!terminated_) timer_.start();
}

void TPostionCheckThread::Terminate() {
    terminated_ = true;
    timer_.stop();
}

void TPostionCheckThread::Poll() {
    ++rounds_;
    if (!bubble_ || !control_) {   // either window is gone: the watch ends
        Terminate();
        return;
    }
    // lastRect_ stays as it was while the control is disabled, so a move made in that time is sent
    // in the first round after it is enabled again.
    if (!control_->isEnabled()) return;
    const QRect r = ScreenRectOf(control_);
    if (r == lastRect_) return;
    ++sends_;
    bubble_->Follow(control_);
    lastRect_ = r;
}

// ---- line breaking -------------------------------------------------------

std::vector<QString> BreakHintLines(const QString& text, double areaWidth,
                                    const std::function<double(const QString&)>& measure) {
    std::vector<QString> lines;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        QString line;
        while (i < n) {
            // A surrogate pair is taken as one character, so a line break cannot split it.
            const int len = (text.at(i).isHighSurrogate() && i + 1 < n) ? 2 : 1;
            // The whole candidate line is measured, not the single character, so kerning between
            // characters counts. With an area of 100 and characters 30 wide, three fit (90) and
            // the fourth (120) starts the next line.
            const QString candidate = line + text.mid(i, len);
            const double w = measure(candidate);
            if (w > areaWidth) break;
            line = candidate;
            i += len;
            if (w == areaWidth) break;
        }
        // Nothing was taken, so i would stand still and the outer loop would not end. The lines
        // found so far are kept.
        if (line.isEmpty()) break;   // one character wider than the area
        lines.push_back(line);
    }
    return lines;
}

// ---- bubble --------------------------------------------------------------

TControlMsgHint::TControlMsgHint(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName("ControlMsgHint");
    setWindowTitle("ControlMsgHint");
    // Opaque: a display without compositing shows a translucent window's
    // clear pixels black. The rounded corners and the arrow's sides carry
    // what lies behind instead (ShowAt).
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

TControlMsgHint::~TControlMsgHint() {
    if (positionThread_) positionThread_->Terminate();
}

void TControlMsgHint::ShowHintAt(const QRect& controlRect, const QString& text, uint8_t above, uint16_t offsets) {
    hintText_ = text;
    controlRect_ = controlRect;
    // The width grows but does not shrink: from 292 a control 400 wide makes it 400, and a later
    // one 200 wide leaves it at 400.
    hintWidth_ = std::max(controlRect.width(), hintWidth_);
    // Offsets of 0x0A05 give a gap of 10 and a shift of 5.
    gap_ = (offsets >> 8) & 0xFF;
    shift_ = offsets & 0xFF;
    followControl_ = above != 0;
    Render();
    // Queued, so the window appears once control is back in the event loop. DoShow needs the
    // picture and placement_, which Render has just set.
    QMetaObject::invokeMethod(this, &TControlMsgHint::DoShow, Qt::QueuedConnection);
}

void TControlMsgHint::ShowHintFor(const QString& text, QWidget* control, uint8_t above, uint16_t offsets) {
    const QRect r = ScreenRectOf(control);
    if (positionThread_) {
        // The old watcher is stopped first, since it exists until the event loop deletes it and
        // could otherwise still send a move.
        positionThread_->Terminate();
        positionThread_->deleteLater();
    }
    // Must be set before ShowHintAt, because Render starts the watcher held here.
    positionThread_ = new TPostionCheckThread(this, control);
    ShowHintAt(r, text, above, offsets);
}

QPoint TControlMsgHint::PositionFor(const QRect& r) const {
    const int x = r.left() - shift_;
    // For a control at top 200, height 20 and gap 4, a bubble below starts at 224; one above with
    // height 40 starts at 156. hintHeight_ and placement_ come from Render.
    const int y = placement_ == 1 ? r.y() + r.height() + gap_ : r.top() - hintHeight_ - gap_;
    return {x, y};
}

void TControlMsgHint::DoShow() { ShowAt(PositionFor(controlRect_)); }

void TControlMsgHint::ShowAt(QPoint at) {
    // Built anew for each position, as the background differs from place to place; picture_ itself
    // stays unmixed for the next move.
    shown_ = kit::PictureBehind(QRect(at, picture_.size()), this, parentWidget() ? parentWidget()->window() : nullptr);
    QPainter p(&shown_);
    p.drawImage(0, 0, picture_);
    p.end();
    move(at);
    show();
    update();
}

void TControlMsgHint::Follow(QWidget* control) {
    if (!control) return;
    const QRect r = ScreenRectOf(control);
    // Also drops the watcher's first message when the control still stands where the bubble was
    // shown for it.
    if (r == controlRect_) return;
    ShowAt(PositionFor(r));
    controlRect_ = r;
}

void TControlMsgHint::Render() {
    const QFont font = kit::MakeFont("微软雅黑", int(foneSize_), true);
    const QFontMetricsF fm(font);
    const double lineHeight = std::ceil(fm.height());
    const double area = hintWidth_ - 2 * MarginX;
    const std::vector<QString> lines =
        BreakHintLines(hintText_, area, [&fm](const QString& s) { return fm.horizontalAdvance(s); });
    lineCount_ = int(lines.size());
    const int n = lineCount_;
    // Two lines of height 19 give 38 + 12 + 4 = 54, and 61 with the arrow.
    const int textBlock = int(std::ceil(n * lineHeight)) + 2 * MarginY + std::max(0, n - 1) * LineGap;
    hintHeight_ = ArrowHeight + textBlock;

    const QScreen* screen = QGuiApplication::screenAt(controlRect_.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    const int controlBottom = controlRect_.y() + controlRect_.height();
    if (followControl_ || screenHeight < controlBottom + textBlock + ArrowHeight + gap_)
        placement_ = 2;
    else
        placement_ = 1;

    picture_ = QImage(hintWidth_, hintHeight_, QImage::Format_ARGB32_Premultiplied);
    picture_.fill(Qt::transparent);
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    const QColor fill = vcl::ToQColor(bkColor_);
    const double mid = ArrowLeft + ArrowWidth / 2.0;
    double start;
    QPainterPath box;
    if (placement_ == 1) {
        QPolygonF arrow{{mid, 0}, {double(ArrowLeft), double(ArrowHeight)}, {double(ArrowLeft + ArrowWidth), double(ArrowHeight)}};
        box.addPolygon(arrow);
        box.addRoundedRect(QRectF(0, ArrowHeight, hintWidth_, textBlock), 6, 6);
        start = ArrowHeight + MarginY;
    } else {
        box.addRoundedRect(QRectF(0, 0, hintWidth_, textBlock), 6, 6);
        const double h = textBlock;
        QPolygonF arrow{{double(ArrowLeft), h}, {mid, h + ArrowHeight}, {double(ArrowLeft + ArrowWidth), h}};
        box.addPolygon(arrow);
        start = MarginY;
    }
    box.setFillRule(Qt::WindingFill);
    p.fillPath(box, fill);
    QPainterPath glyphs;
    for (int i = 0; i < n; ++i) {
        double y = start + i * (lineHeight + LineGap);
        // The last of several lines sits one gap closer: with line height 19 the second of two
        // starts 19 below the first, not 23.
        if (n >= 2 && i == n - 1) y = start + i * lineHeight + (i - 1) * LineGap;
        // addText wants the baseline, so the ascent is added to the line's top.
        glyphs.addText(QPointF(MarginX, y + fm.ascent()), font, lines[size_t(i)]);
    }
    p.fillPath(glyphs, vcl::ToQColor(fontColor_));
    p.end();
    setFixedSize(hintWidth_, hintHeight_);
    update();
    if (followControl_ && positionThread_) positionThread_->Start();
}

void TControlMsgHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode copies the pixels instead of blending them over what the window held before.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, shown_.isNull() ? picture_ : shown_);
}

bool TControlMsgHint::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::WindowDeactivate:
            hide();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click on the bubble never takes the focus.
            e->accept();
            return true;
        default:
            break;
    }
    return QWidget::event(e);
}

}  // namespace viewfw
