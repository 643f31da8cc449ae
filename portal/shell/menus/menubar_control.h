// Host controls of the menu-bar tree: TMenuControl (shows one root
// collection and forwards mouse input to it), its descendant TMenuBar used
// for the left menu and the banners' bars, and TPopupPanel, which shows a
// pop-up sub-collection beside its owner item.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "portal/shell/menus/menubar_items.h"

class QEventLoop;

namespace menubar {

// Placement the auto-size rules read (the host places the control).
enum TMenuAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TMenuControl : public QWidget {
    Q_OBJECT
public:
    explicit TMenuControl(QWidget* parent = nullptr);
    TMenuAlign Align() const { return align_; }
    void SetAlign(TMenuAlign a) { align_ = a; }
    ~TMenuControl() override;

    TQoxMenus& Menus() { return *menus_; }
    // Adopts a non-nil collection as the root collection.
    void SetMenus(std::unique_ptr<TQoxMenus> menus);

    // Lays the menus out for the proposed size and adjusts it to the
    // content where the container sizes itself; always accepts.
    bool CanResize(int& newWidth, int& newHeight);
    void MenusChanged(TPersistentSet* sender, bool needLayout);
    // Lays out in (0, 0, Width, Height) and repaints.
    void RepaintMenus();
    // The picture the control shows (laid out for its current size).
    QImage Render();

    // Mouse input as the platform delivers it; each handler ignores input
    // that arrives while another is still running.
    void HandleMouseDown(int x, int y);
    void HandleMouseUp(int x, int y);
    void HandleMouseMove(int x, int y);
    void HandleClick();
    // The click of a button released at (x, y): on the item there.
    void HandleClickAt(int x, int y);
    void HandleMouseEnter();
    void HandleMouseLeave();
    bool Responding() const { return responding_; }

    std::function<void(QMouseEvent*)> OnMouseDownEvent, OnMouseMoveEvent, OnMouseUpEvent;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    template <class F>
    void Guarded(F&& f);
    void ApplyAutoSize();

    std::unique_ptr<TQoxMenus> menus_;
    bool responding_ = false, laidOut_ = false, resized_ = false, pressed_ = false;
    // The pointer left while a handler ran (a modal message it opened took
    // the pointer away): the leave the guard dropped is owed once it returns.
    bool leftWhileResponding_ = false;
    TMenuAlign align_ = alNone;
    // The size limits last taken over from the container.
    TSizeConstraints constraints_;
};

// The bar the shell's menus are made of; placed left-aligned by its host.
class TMenuBar : public TMenuControl {
    Q_OBJECT
public:
    explicit TMenuBar(QWidget* parent = nullptr);
};

class TPopupPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPopupPanel(TQoxMenus* owner);
    ~TPopupPanel() override;

    bool Modal() const { return modal_; }
    void SetModal(bool v) { modal_ = v; }
    TQoxMenus* ShownMenus() const { return menus_; }
    TQoxMenuItem* OwnerItem() const { return ownerItem_; }

    // Shows the item's sub-collection; a modal panel tracks the mouse in a
    // local loop and closes when it ends.
    void Popup(TQoxMenuItem* item);
    void PlacePanel();
    // Closes a modal panel; a non-modal panel ignores it.
    void ClosePanel();
    QImage Render();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunTrackingLoop();

    TQoxMenus* owner_;
    TQoxMenuItem* ownerItem_ = nullptr;
    QWidget* hostControl_ = nullptr;
    TQoxMenus* menus_ = nullptr;
    bool modal_ = true;
    QEventLoop* loop_ = nullptr;
};

}  // namespace menubar
