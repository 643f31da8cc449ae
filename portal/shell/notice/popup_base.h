// TfrmPopupBase, the base of the main window's small pop-ups: a borderless
// panel placed inside its parent form that closes by itself as soon as the
// mouse is over neither the pop-up nor the area that opened it. Where the
// pop-up paints nothing (around its arrow) the parent shows through.
#pragma once
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace harrowport {

class TfrmPopupBase : public QWidget {
    Q_OBJECT
public:
    // triggerRect: the area that opened the pop-up, in the parent's client
    // coordinates.
    TfrmPopupBase(QWidget* parent, const QRect& triggerRect);
    ~TfrmPopupBase() override;

    QRect TriggerRect() const { return triggerRect_; }
    void SetTriggerRect(const QRect& r) { triggerRect_ = r; }
    // Shows the pop-up over its siblings and starts the close watch.
    void ShowPopup();
    // Hides the pop-up (it is kept); overridden to forget per-showing state.
    virtual void ClosePopup();
    // True when a mouse at this point of the parent's client area closes the
    // pop-up: outside its bounds and outside the trigger rectangle.
    bool MouseLeft(const QPoint& inParent) const;
    // Where the close watch reads the mouse; the screen cursor by default
    // (a seam only tests replace).
    std::function<QPoint()> MousePos;
    QTimer* CloseTimer() const { return closeTimer_; }

private:
    void CloseTimerTick();

    QRect triggerRect_;
    QTimer* closeTimer_;
    bool destroying_ = false;
};

}  // namespace harrowport
