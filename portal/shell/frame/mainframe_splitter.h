// The main window's left column splitter and the arrow on it that folds the
// column away and back.
#pragma once
#include <QWidget>
#include <functional>

namespace harrowport {

// A thin bar beside the left column: dragging it asks for a new column width
// (the answer says whether it is taken); moving or resizing it reports so.
class TAppSplitter : public QWidget {
public:
    explicit TAppSplitter(QWidget* parent);
    // New width of the column for the drag so far; true when it was taken.
    std::function<bool(int newWidth)> CanResize;
    std::function<void()> Moved;
    // The column the bar sizes.
    QWidget* Column = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int pressX_ = 0, pressWidth_ = 0;
    bool dragging_ = false;
};

// The arrow panel: a small triangle pointing left while the column is
// expanded, right while it is folded; its colours follow the mouse.
class TSplitterArrow : public QWidget {
public:
    explicit TSplitterArrow(QWidget* parent);
    bool Expanded = true;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    enum class Look { Rest, Hover, Pressed };
    Look look_ = Look::Rest;
};

}  // namespace harrowport
