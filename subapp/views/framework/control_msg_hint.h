// The error bubble of the in-house controls: a borderless, per-pixel
// transparent window with a rounded box and a small arrow pointing at the
// control, below or above it; it never takes the focus. Its position watcher
// makes a bubble follow a control whose window moves.
#pragma once
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/vcl/graphics.h"

namespace viewfw {

class TControlMsgHint;

// Watches the control's window every 100 ms and sends the bubble the follow
// message when the window's rectangle changed. The original polled from a
// worker thread; widgets may only be touched on the GUI thread, so this
// watcher is a timer there: same rounds, same rule, nothing to lock, and
// ending it never waits on another thread.
class TPostionCheckThread : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;
    TPostionCheckThread(TControlMsgHint* bubble, QWidget* control);
    void Start();
    void Terminate();
    bool Terminated() const { return terminated_; }
    bool Running() const { return timer_.isActive(); }
    // Rounds polled and follow messages sent (test seam).
    int Rounds() const { return rounds_; }
    int Sends() const { return sends_; }

private:
    void Poll();
    QPointer<TControlMsgHint> bubble_;
    QPointer<QWidget> control_;
    QRect lastRect_;
    QTimer timer_;
    bool terminated_ = false;
    int rounds_ = 0, sends_ = 0;
};

// The lines a message breaks into: characters are added one at a time while
// the measured line fits areaWidth; any character may end a line. A
// character wider than the whole area ends the layout there.
std::vector<QString> BreakHintLines(const QString& text, double areaWidth,
                                    const std::function<double(const QString&)>& measure);

class TControlMsgHint : public QWidget {
    Q_OBJECT
public:
    // The bubble belongs to the control that shows it and dies with it.
    explicit TControlMsgHint(QWidget* owner);
    ~TControlMsgHint() override;

    static constexpr int ArrowWidth = 11;
    static constexpr int ArrowHeight = 7;
    static constexpr int ArrowLeft = 16;
    static constexpr int MarginX = 12;
    static constexpr int MarginY = 6;
    static constexpr int LineGap = 4;
    static constexpr int kDefaultWidth = 292;

    vcl::TColor BKColor() const { return bkColor_; }
    void SetBKColor(vcl::TColor c) { bkColor_ = c; }
    vcl::TColor FontColor() const { return fontColor_; }
    void SetFontColor(vcl::TColor c) { fontColor_ = c; }
    unsigned FoneSize() const { return foneSize_; }
    void SetFoneSize(unsigned v) { foneSize_ = v; }

    // Shows the message at the control's screen rectangle. above non-zero
    // puts the bubble above and makes it follow; offsets: high byte the gap
    // between control and bubble, low byte the shift to the left.
    void ShowHintAt(const QRect& controlRect, const QString& text, uint8_t above, uint16_t offsets);
    // The same for a control's window, with a watcher that makes the bubble
    // follow it (started when the bubble shows above).
    void ShowHintFor(const QString& text, QWidget* control, uint8_t above, uint16_t offsets);
    // The follow message: the control's window moved.
    void Follow(QWidget* control);

    const QString& HintText() const { return hintText_; }
    int HintWidth() const { return hintWidth_; }
    int HintHeight() const { return hintHeight_; }
    int TextBlockHeight() const { return hintHeight_ - ArrowHeight; }
    int Placement() const { return placement_; }   // 1 below, 2 above
    bool FollowControl() const { return followControl_; }
    const QRect& ControlRect() const { return controlRect_; }
    int LineCount() const { return lineCount_; }
    const QImage& Picture() const { return picture_; }
    // What the window shows: the picture over what lies behind it there.
    const QImage& Shown() const { return shown_; }
    TPostionCheckThread* PositionThread() const { return positionThread_; }
    // Where the bubble's top-left goes for a control rectangle.
    QPoint PositionFor(const QRect& controlRect) const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    void Render();
    void DoShow();   // the posted show message
    void ShowAt(QPoint at);

    QString hintText_;
    vcl::TColor bkColor_ = 0xEFF0FE, fontColor_ = 0x4155FC;
    unsigned foneSize_ = 14;
    int hintWidth_ = kDefaultWidth, hintHeight_ = 0, lineCount_ = 0;
    QRect controlRect_;
    int placement_ = 1;
    bool followControl_ = false;
    int gap_ = 0, shift_ = 0;
    QImage picture_, shown_;
    TPostionCheckThread* positionThread_ = nullptr;
};

// A control's rectangle on the screen (its window rectangle).
QRect ScreenRectOf(const QWidget* w);

// The framework's deferred release of a bubble: hidden now, freed when the
// event loop comes back.
void ReleaseMsgHint(TControlMsgHint* hint);

}  // namespace viewfw
