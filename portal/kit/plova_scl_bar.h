// Scroll bar drawn as a lightweight control: two arrow buttons, a thumb and
// the track between them, with hot, pressed and disabled looks, auto-repeat
// while a button or the track is held, thumb dragging, owner drawing of
// every part and hiding when nothing can scroll.
#pragma once
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kit {

// Declares a widget that keeps its range, page size and position as plain integers and stores the
// rectangles of its parts. The rectangle getters return the stored copies, so they are only as
// current as the last Layout call. Length and Along reduce both orientations to one axis, chosen
// by kind_. Owners follow the bar through the std::function fields and can watch or drive the
// auto-repeat through RepeatActive, RepeatInterval and RepeatTick.
enum TScrollViewKind { sbvHorizontal, sbvVertical };

class TPlovaScrollBarView : public QWidget {
    Q_OBJECT
public:
    // Hit-test parts.
    enum Part { spNone, spFirstButton, spSecondButton, spThumb, spTrackBefore, spTrackAfter };
    // Drawing parts and states.
    enum DrawPart { dpWhole, dpFirstButton, dpSecondButton, dpThumb, dpTrack, dpTrackBefore, dpTrackAfter };
    // OnDrawControl receives kind, part and state as plain ints, so the order of the enumerators
    // matters to its handlers: dsHot is 0 and dsNormal is 3, so a zero state does not mean an idle
    // part.
    enum DrawState { dsHot, dsDisabled, dsPressed, dsNormal };

    explicit TPlovaScrollBarView(QWidget* parent = nullptr);
    ~TPlovaScrollBarView() override;

    TScrollViewKind Kind() const { return kind_; }
    void SetKind(TScrollViewKind k);
    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    int PageSize() const { return pageSize_; }
    void SetPageSize(int v);
    void SetParams(int min, int max, int pageSize, int position);
    // Plain public fields: assigning them neither repaints nor notifies, and no range is enforced.
    int SmallChange = 1, LargeChange = 8;
    int BarBtnSize() const { return btnSize_; }
    // The value is stored unchecked and update() only schedules a repaint, so the button
    // rectangles keep their old extent until Layout runs.
    void SetBarBtnSize(int v) { btnSize_ = v; update(); }
    int WaitInterval = 500;
    bool AutoHide() const { return autoHide_; }
    void SetAutoHide(bool v);
    bool OwnerDraw = false;
    bool Both = false;
    bool BarEnabled() const { return enabled_; }

    std::function<void(QObject*)> OnChange, OnLastChange, OnEnabledChange, OnMouseEnter, OnMouseLeave;
    std::function<void(QObject*, bool first, int delta, bool backward, int kind)> OnScroll;
    std::function<void(QPainter&, int kind, int part, const QRect&, int state, bool mouseIn)> OnDrawControl;

    // Layout (recomputed before painting, or on demand).
    void Layout();
    Part HitTest(QPoint p) const;
    QRect FirstButtonRect() const { return first_; }
    QRect SecondButtonRect() const { return second_; }
    QRect ThumbRect() const { return thumb_; }
    QRect TrackBeforeRect() const { return before_; }
    QRect TrackAfterRect() const { return after_; }
    int ThumbLength() const;
    bool RepeatActive() const { return repeat_.isActive(); }
    int RepeatInterval() const { return repeat_.interval(); }
    // One repeat tick (the timer calls it).
    void RepeatTick();
    QImage Render();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;

private:
    int Length() const { return kind_ == sbvVertical ? height() : width(); }
    int Along(QPoint p) const { return kind_ == sbvVertical ? p.y() : p.x(); }
    QRect Span(int from, int to) const;
    // With the defaults 0, 100 and page 0 the span is 101 and the cap at max_ makes it 100; with
    // page 10 it is 91. A page larger than the range gives a negative result: page 200 yields -99.
    int ScrollRange() const { return std::min(max_, max_ - min_ - pageSize_ + 1); }
    void DoStep();
    void MoveBy(int delta, bool line);
    void UpdateEnabled();
    void SetHot(Part p);
    int StateOf(int drawPart) const;
    void DefaultDraw(QPainter& p, int part, const QRect& r, int state);

    TScrollViewKind kind_ = sbvVertical;
    int min_ = 0, max_ = 100, position_ = 0, pageSize_ = 0, btnSize_ = 16;
    bool autoHide_ = false, enabled_ = true, mouseIn_ = false, dragging_ = false, firstStep_ = false;
    QRect first_, second_, thumb_, before_, after_, track_;
    QTimer repeat_;
    Part pressed_ = spNone, hot_ = spNone;
    QPoint lastMouse_;
    int grabStart_ = 0, grabMouse_ = 0;
    bool stepLine_ = true, stepBackward_ = false;
};

}  // namespace kit
