// Scroll bar view.
#include "portal/kit/plova_scl_bar.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/vcl/qt_color.h"
#include "portal/kit/plova_common.h"

namespace kit {

using namespace vcl;

// Keeps a range, page size and position, and turns them into a scroll bar that is drawn and
// operated by mouse. Layout converts the numbers into rectangles for the buttons, thumb and track,
// which HitTest and Render then read, so they must be laid out again after a change before a point
// is tested. A press on a button or the track steps at once and then repeats by timer, while a
// press on the thumb starts a drag. SetPosition reports a new position through OnChange, steps and
// drags add OnScroll, and releasing the left button calls OnLastChange.
TPlovaScrollBarView::TPlovaScrollBarView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    resize(16, 121);
    connect(&repeat_, &QTimer::timeout, this, [this] { RepeatTick(); });
    if (parent) parent->setAttribute(Qt::WA_NoSystemBackground, false);
}

TPlovaScrollBarView::~TPlovaScrollBarView() {
    repeat_.stop();
    OnChange = nullptr;
    OnScroll = nullptr;
    OnEnabledChange = nullptr;
    OnDrawControl = nullptr;
}

// Covers from up to but not including to along the scrolling direction, and the full thickness
// across it. An empty or reversed stretch gives a null rectangle.
QRect TPlovaScrollBarView::Span(int from, int to) const {
    if (to <= from) return QRect();
    return kind_ == sbvVertical ? QRect(0, from, width(), to - from) : QRect(from, 0, to - from, height());
}

// The thumb takes the page's share of the track. With a length of 121, buttons of 16, range 0 to
// 499 and page 200, the track is 89 and the thumb 89 * 200 / 500, rounded to 36, but at least 9.
// Page 0 gives a thumb as long as a button; 0 is returned when disabled or when the page covers
// the range.
int TPlovaScrollBarView::ThumbLength() const {
    const int B = btnSize_;
    int L = Length();
    int firstEnd = 2 * B < L ? B : L / 2;
    int secondStart = 2 * B < L ? L - B : L / 2;
    int T = secondStart - firstEnd;
    if (pageSize_ == 0) return B;
    if (!enabled_ || pageSize_ >= max_ - min_ + 1) return 0;
    return std::max(int(std::lround(double(T) * pageSize_ / (max_ - min_ + 1))), B / 2 + 1);
}

void TPlovaScrollBarView::Layout() {
    const int B = btnSize_, L = Length();
    int firstEnd, secondStart;
    if (2 * B < L) firstEnd = B, secondStart = L - B;
    else firstEnd = L / 2, secondStart = L - L / 2;
    first_ = Span(0, firstEnd);
    second_ = Span(secondStart, L);
    int T = secondStart - firstEnd;
    int len = ThumbLength();
    int R = ScrollRange();
    // Stands for a part that is not there; being empty, it contains no point and is never hit.
    QRect none(-1, -1, 0, 0);
    if (len + 2 * B < L) {
        // The thumb travels over the track minus its own length. With track 89, thumb 36, a
        // ScrollRange of 300 and 150 scrolled, it starts 27 behind the first button. A position
        // beyond the scroll range is held at the end, and a range of zero or less avoids the
        // division.
        int start = firstEnd + (R <= 0 ? 0 : int(std::lround(double(T - len) * std::min(position_ - min_, R) / R)));
        thumb_ = Span(start, start + len);
        before_ = Span(firstEnd, start);
        after_ = Span(start + len, secondStart);
        if (before_.isNull()) before_ = QRect(-1, -1, 0, 0);
        track_ = Span(firstEnd, secondStart);
    } else {
        thumb_ = none;
        before_ = none;
        after_ = 2 * B < L ? Span(firstEnd, secondStart) : none;
        track_ = 2 * B < L ? Span(firstEnd, secondStart) : QRect();
    }
}

// Answers from the rectangles as last laid out, or as last moved by a drag.
TPlovaScrollBarView::Part TPlovaScrollBarView::HitTest(QPoint p) const {
    if (first_.contains(p)) return spFirstButton;
    if (second_.contains(p)) return spSecondButton;
    if (thumb_.contains(p)) return spThumb;
    if (before_.contains(p)) return spTrackBefore;
    if (after_.contains(p)) return spTrackAfter;
    return spNone;
}

void TPlovaScrollBarView::SetKind(TScrollViewKind k) {
    if (k == kind_) return;
    kind_ = k;
    // Swaps the sides, so that 16 x 121 becomes 121 x 16.
    resize(height(), width());
    Layout();
    update();
}

void TPlovaScrollBarView::UpdateEnabled() {
    // There must be at least one step to scroll: range 0 to 499 is enabled with page 499 and
    // disabled with page 500.
    bool en = max_ - min_ >= pageSize_;
    if (en == enabled_) return;
    enabled_ = en;
    if (!en) {
        // A bar disabled in the middle of a press must not go on stepping from the timer.
        pressed_ = hot_ = spNone;
        repeat_.stop();
    }
    setVisible(!autoHide_ || en);
    if (OnEnabledChange) OnEnabledChange(this);
}

void TPlovaScrollBarView::SetAutoHide(bool v) {
    autoHide_ = v;
    setVisible(!autoHide_ || enabled_);
}

void TPlovaScrollBarView::SetPosition(int v) {
    // Limits only to the range, not to the last full page; MoveBy and the thumb drag apply that
    // limit before they call this.
    v = std::clamp(v, min_, std::max(min_, max_));
    if (v == position_) return;
    position_ = v;
    // During a drag mouseMoveEvent repaints by itself.
    if (!dragging_ && (!parentWidget() || parentWidget()->isVisible())) update();
    if (OnChange) OnChange(this);
}

void TPlovaScrollBarView::SetMax(int v) {
    v = std::max(v, min_);
    if (v == max_) return;
    max_ = v;
    int limit = pageSize_ > 0 ? max_ - pageSize_ + 1 : max_;
    // The position is changed only if it lies beyond the new maximum, and then goes to the last
    // full page: page 200 and maximum 249 take position 300 to 50. OnChange is not called.
    if (position_ > max_) position_ = std::max(limit, min_);
    UpdateEnabled();
    update();
}

void TPlovaScrollBarView::SetMin(int v) {
    v = std::min(v, max_);
    if (v == min_) return;
    min_ = v;
    if (position_ < min_) position_ = min_;
    UpdateEnabled();
    update();
}

void TPlovaScrollBarView::SetPageSize(int v) {
    if (v < 0 || v == pageSize_) return;
    pageSize_ = v;
    UpdateEnabled();
    update();
}

// Sets all four values together, so no half-changed range is ever checked. The position stops at
// the last full page: 0, 499, 200, 400 gives 300. If the page exceeds the range, the minimum wins.
// OnChange is not called, so the caller must act on the new position itself.
void TPlovaScrollBarView::SetParams(int min, int max, int pageSize, int position) {
    min_ = min;
    max_ = std::max(max, min);
    pageSize_ = std::max(pageSize, 0);
    int hi = pageSize_ == 0 ? max_ : max_ - pageSize_ + 1;
    position_ = std::max(min_, std::min(position, hi));
    UpdateEnabled();
    update();
}

void TPlovaScrollBarView::MoveBy(int delta, bool line) {
    // With page 0 the first term would be one past the maximum, hence the second limit.
    int hi = std::min(max_ - pageSize_ + 1, max_);
    int np = std::max(min_, std::min(position_ + delta, hi));
    if (np == position_) return;
    // Taken before SetPosition overwrites the old value. OnScroll follows OnChange, and its last
    // argument is 1 for a line step, 0 for a page step and 2 for a drag.
    int moved = np - position_;
    SetPosition(np);
    if (OnScroll) OnScroll(this, firstStep_, moved, moved < 0, line ? 1 : 0);
}

void TPlovaScrollBarView::DoStep() {
    int d = stepLine_ ? SmallChange : LargeChange;
    MoveBy(stepBackward_ ? -d : d, stepLine_);
    // Moves the rectangles at once, so that the next tick tests the cursor against the new thumb
    // place.
    Layout();
}

// Paging ends when the thumb arrives under the cursor, because the hot part then differs from the
// pressed one. The first tick comes after WaitInterval, later ones every 50 ms; setInterval does
// not restart a timer that SetHot has stopped.
void TPlovaScrollBarView::RepeatTick() {
    if (!stepLine_) SetHot(HitTest(lastMouse_));   // the thumb may have moved under the cursor
    if (pressed_ == hot_) DoStep();
    repeat_.setInterval(50);
}

void TPlovaScrollBarView::SetHot(Part p) {
    if (p == hot_) return;
    Part old = hot_;
    hot_ = p;
    // Leaving the pressed part pauses the repeat, and coming back resumes it at the fast rate,
    // without the first wait.
    if (pressed_ != spNone && pressed_ != spThumb) {
        if (old == pressed_) repeat_.stop();
        else if (p == pressed_) repeat_.start(50);
    }
    update();
}

void TPlovaScrollBarView::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton || !enabled_) return;
    repeat_.stop();
    // The range may have changed since the last paint, so the parts are laid out before the press
    // is matched to one.
    Layout();
    lastMouse_ = e->position().toPoint();
    hot_ = HitTest(lastMouse_);
    firstStep_ = true;
    pressed_ = hot_;
    auto start = [&](bool line, bool backward) {
        stepLine_ = line;
        stepBackward_ = backward;
        // The first step is done on the press itself, with firstStep_ still true for OnScroll; the
        // timer only adds the later ones.
        DoStep();
        firstStep_ = false;
        repeat_.start(WaitInterval);
    };
    switch (pressed_) {
        case spFirstButton: start(true, true); break;
        case spSecondButton: start(true, false); break;
        case spTrackBefore: start(false, true); break;
        case spTrackAfter:
            // Without a thumb there is nothing to scroll, and a press on the track does nothing.
            if (!thumb_.isNull() && thumb_.x() >= 0) start(false, false);
            break;
        case spThumb:
            dragging_ = true;
            // The mouse and thumb starts are both kept, so the thumb holds its distance to the
            // cursor instead of jumping to it.
            grabMouse_ = Along(lastMouse_);
            grabStart_ = kind_ == sbvVertical ? thumb_.y() : thumb_.x();
            break;
        default: break;
    }
    update();
}

void TPlovaScrollBarView::mouseMoveEvent(QMouseEvent* e) {
    QWidget::mouseMoveEvent(e);
    lastMouse_ = e->position().toPoint();
    if (dragging_) {
        int firstEnd = kind_ == sbvVertical ? first_.bottom() + 1 : first_.right() + 1;
        int secondStart = kind_ == sbvVertical ? second_.y() : second_.x();
        int len = ThumbLength(), T = secondStart - firstEnd;
        // The thumb follows the mouse pixel by pixel but stays between the buttons. Its rectangles
        // are set here directly and not derived from the position, whose rounding would make it
        // jerk.
        int start = std::clamp(grabStart_ + Along(lastMouse_) - grabMouse_, firstEnd, secondStart - len);
        thumb_ = Span(start, start + len);
        before_ = Span(firstEnd, start);
        after_ = Span(start + len, secondStart);
        int R = ScrollRange();
        // The reverse of the calculation in Layout: 27 of 53 free pixels with a scroll range of
        // 300 gives 152.8, so 153 above the minimum.
        int np = T - len == 0 ? 0 : min_ + int(std::lround(double(R) * (start - firstEnd) / (T - len)));
        int hi = std::min(max_ - pageSize_ + 1, max_);
        np = std::max(min_, std::min(np, hi));
        if (np != position_) {
            int moved = np - position_;
            SetPosition(np);
            if (OnScroll) OnScroll(this, firstStep_, moved, moved < 0, 2);
            firstStep_ = false;
        }
        update();
        return;
    }
    SetHot(HitTest(lastMouse_));
}

void TPlovaScrollBarView::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    repeat_.stop();
    dragging_ = false;
    firstStep_ = false;
    pressed_ = spNone;
    // After a drag this settles the thumb from its mouse place to the one that belongs to the
    // position.
    Layout();
    hot_ = HitTest(e->position().toPoint());
    update();
    // Called on every left release, even if the position has not changed.
    if (OnLastChange) OnLastChange(this);
}

void TPlovaScrollBarView::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    mouseIn_ = true;
    if (OnMouseEnter) OnMouseEnter(this);
    repaint();
}

void TPlovaScrollBarView::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    mouseIn_ = false;
    hot_ = spNone;
    if (OnMouseLeave) OnMouseLeave(this);
    update();
}

void TPlovaScrollBarView::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ParentChange && parentWidget()) parentWidget()->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// A held button looks pressed only while the cursor is on it, and while one part is held the
// others do not light up. The track is reported as hot whenever nothing is pressed, wherever the
// cursor is.
int TPlovaScrollBarView::StateOf(int part) const {
    if (!enabled_) return dsDisabled;
    switch (part) {
        case dpFirstButton:
        case dpSecondButton: {
            Part me = part == dpFirstButton ? spFirstButton : spSecondButton;
            if (pressed_ != spNone) return (pressed_ == me && hot_ == me) ? dsPressed : dsNormal;
            return hot_ == me ? dsHot : dsNormal;
        }
        case dpThumb:
            if (pressed_ == spThumb) return dsPressed;
            if (pressed_ != spNone) return dsNormal;
            return hot_ == spThumb ? dsHot : dsNormal;
        case dpTrack:
            if (pressed_ == spThumb || pressed_ == spTrackBefore || pressed_ == spTrackAfter) return dsPressed;
            if (pressed_ != spNone) return dsNormal;
            return dsHot;
        case dpTrackBefore: return pressed_ == spTrackBefore ? dsPressed : dsNormal;
        case dpTrackAfter: return pressed_ == spTrackAfter ? dsPressed : dsNormal;
        default: return dsNormal;
    }
}

void TPlovaScrollBarView::DefaultDraw(QPainter& p, int part, const QRect& r, int state) {
    if (r.width() <= 0 || r.height() <= 0) return;
    QColor face = palette().color(QPalette::Button);
    if ((part == dpTrackBefore || part == dpTrackAfter)) {
        p.fillRect(r, state == dsPressed ? QColor(Qt::black) : face);
        return;
    }
    p.fillRect(r, face);
    // QRect's right and bottom are the last pixels inside, while this rectangle takes the edges
    // just past them.
    TRect tr{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    if (state == dsPressed) DrawSideLines(p, tr, clBtnShadow, clBtnHighlight, kAllSides);
    else DrawSideLines(p, tr, clBtnHighlight, clBtnShadow, kAllSides);
    if (part != dpFirstButton && part != dpSecondButton) return;
    // A pressed button leaves less room for its arrow: 16 x 16 allows size 4, but shrunk to 10 x
    // 10 only size 3.
    QRect a = state == dsPressed ? r.adjusted(3, 3, -3, -3) : r;
    int w = a.width(), h = a.height();
    bool vertical = kind_ == sbvVertical;
    // The size limits below are meant across and along the bar, so a horizontal one swaps its
    // sides.
    if (!vertical) std::swap(w, h);
    int size = (w >= 8 && h >= 11) ? 4 : (w >= 7 && h >= 9) ? 3 : (w >= 6 && h >= 7) ? 2 : 0;
    if (size == 0) return;
    p.setPen(state == dsDisabled ? ToQColor(clGrayText) : ToQColor(clBtnText));
    QPoint c = a.center();
    bool back = part == dpFirstButton;
    for (int i = 0; i < size; ++i) {
        int off = back ? i - size / 2 : size / 2 - i;
        if (vertical) p.drawLine(c.x() - i, c.y() + off, c.x() + i, c.y() + off);
        else p.drawLine(c.x() + off, c.y() - i, c.x() + off, c.y() + i);
    }
}

QImage TPlovaScrollBarView::Render() {
    // During a drag the rectangles come from the mouse, and laying them out here would undo that.
    if (!dragging_) Layout();
    QImage img(size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    struct Item {
        int part;
        QRect r;
    } items[] = {{dpWhole, rect()},        {dpTrack, track_},          {dpThumb, thumb_},
                 {dpFirstButton, first_},   {dpSecondButton, second_}, {dpTrackBefore, before_},
                 {dpTrackAfter, after_}};
    // Drawn from back to front, with the whole bar and track first. Absent parts have empty
    // rectangles: DefaultDraw skips them, but OnDrawControl is called for them too.
    for (const Item& it : items) {
        int state = it.part == dpWhole ? dsNormal : StateOf(it.part);
        if (OwnerDraw && OnDrawControl) OnDrawControl(p, kind_, it.part, it.r, state, mouseIn_ || dragging_);
        else DefaultDraw(p, it.part, it.r, state);
    }
    return img;
}

void TPlovaScrollBarView::paintEvent(QPaintEvent*) {
    QImage img = Render();
    QPainter p(this);
    p.drawImage(0, 0, img);
}

}  // namespace kit
