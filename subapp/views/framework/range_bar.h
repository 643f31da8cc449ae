// The grid frame's range bar: a scroll bar over a range in pixels with a
// fractional position, a window (the part in view: the bar's own length)
// and an increment for its arrow buttons and the wheel.
#pragma once
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace viewfw {

class TRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit TRangeBar(Qt::Orientation kind, QWidget* parent = nullptr);

    Qt::Orientation Kind() const { return kind_; }
    int Range() const { return range_; }
    void SetRange(int range);
    double Position() const { return position_; }
    // Kept within 0 .. Range - Window; fires OnChange when it moves.
    void SetPosition(double position);
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = std::max(1, v); }
    // The part of the range in view: the bar's own length (it stands beside
    // what it scrolls).
    int Window() const;
    double MaxPosition() const;

    QRect ThumbRect() const;
    QRect FirstArrowRect() const;
    QRect SecondArrowRect() const;
    QImage Render();

    std::function<void(QObject*)> OnChange;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    int Length() const { return kind_ == Qt::Vertical ? height() : width(); }
    int Thickness() const { return kind_ == Qt::Vertical ? width() : height(); }
    int Along(QPoint p) const { return kind_ == Qt::Vertical ? p.y() : p.x(); }
    int TrackLength() const { return std::max(0, Length() - 2 * Thickness()); }
    int ThumbLength() const;
    void Step();

    Qt::Orientation kind_;
    int range_ = 0;
    double position_ = 0;
    int increment_ = 8;
    // Mouse: the thumb drag's start, or the step a held button repeats.
    bool dragging_ = false;
    int dragStart_ = 0;
    double dragStartPosition_ = 0;
    double repeatStep_ = 0;
    QTimer repeat_;
};

}  // namespace viewfw
