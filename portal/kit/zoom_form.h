// Move and resize component for borderless forms: takes over the mouse
// events of one control of the form (as a rule the body panel), shows
// resize cursors near its edges and, while the user drags an edge or moves
// the form, an outline window where the form will be; on release the form
// takes the outline's bounds in one step. Moves asked for by code (a web
// page) follow the cursor by polling until the left button is released.
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kit {

// First matching edge or corner of a control of the given size; -1 when
// none. Grip is at least 8; X and Y of 0 or less count as 1.
int HitTestEdges(int width, int height, int grip, int x, int y);
Qt::CursorShape EdgeCursor(int width, int height, int grip, int x, int y);

class TZoomForm : public QObject {
    Q_OBJECT
public:
    explicit TZoomForm(QObject* owner = nullptr);
    ~TZoomForm() override;

    void Attach(QWidget* control);
    void Detach();
    void SetActive(bool v);
    bool Active() const { return active_; }
    void StartMove(QWidget* control, int x, int y);

    int MinWidth = 100, MinHeight = 100;
    uint8_t Mode = 0;
    QWidget* Outline() const { return outline_; }
    bool Moving() const { return moving_; }
    QWidget* GetTopForm() const;
    // The polling step (the 100-ms timer runs it).
    void TimerTick();
    // Cursor and button state as the polling reads them (tests replace them).
    std::function<QPoint()> CursorPos;
    std::function<bool()> LeftButtonDown;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ResizeStep(int x, int y);
    void MoveStep(int x, int y, bool show);
    void EndStep();
    void WatchPress(int x, int y);

    QPointer<QWidget> control_;
    QWidget* outline_ = nullptr;
    QTimer timer_;
    bool active_ = false, moving_ = false, moved_ = false, polling_ = false, applying_ = false;
    int moveOriginX_ = 0, moveOriginY_ = 0, downX_ = 0, downY_ = 0, lastX_ = -1, lastY_ = -1;
    int polledX_ = 0, polledY_ = 0, hitCode_ = -1;
    QPoint pollCursor_{-1, -1};
    QElapsedTimer sinceDeactivation_;
};

}  // namespace kit
