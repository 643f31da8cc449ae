// The owner-drawn list menu: TCorvaneMenuPanel lays out, paints (through an
// off-screen buffer), scrolls and hit-tests a collection of menu items;
// TCorvaneListMenu is the menu drawn inside a form, with its own items and
// scroll bar options.
#pragma once
#include <QImage>
#include <QWidget>
#include <memory>

#include "portal/kit/listmenu_items.h"
#include "portal/kit/listmenu_options.h"

// Declares a widget that keeps layout, scroll and hover state for a menu it does not own, and a
// subclass that supplies the menu and the bar options itself. The Qt event overrides pass plain
// coordinates to the public Handle methods, which can also be called directly. After a change to
// items or options, Rebuild brings layout and buffer up to date; the getters report the state of
// the last layout or scroll. The drawing steps are virtual, so a subclass can replace one and keep
// the sequence.
class QTimer;

namespace kit::listmenu {

class TCorvaneMenuPanel : public QWidget {
public:
    explicit TCorvaneMenuPanel(QWidget* parent = nullptr);
    TCorvaneMenuPanel(TCorvaneMenus* menus, QWidget* parent);
    ~TCorvaneMenuPanel() override;

    TCorvaneMenus* Menus() const { return menus_; }
    // Stores the pointer without a new layout or redraw. The panel does not own the collection, so
    // it must be reset here before the collection goes away.
    void SetMenus(TCorvaneMenus* menus) { menus_ = menus; }
    TScrollBarOptions* ScrollBarOptionsPtr() const { return scrollBarOptions_; }

    void UpdateLayout();
    void Rebuild();
    void ScrollBy(int delta);
    QPainter* GetBufferCanvas();
    const QImage& Buffer() const { return buffer_; }

    // Layout state, for the owner and for checks.
    TRect ClientRectangle() const;
    TRect MenuRect() const { return menuRect_; }
    TRect ItemsRect() const { return itemsRect_; }
    int ContentWidth() const { return contentWidth_; }
    int ContentHeight() const { return contentHeight_; }
    // Zero at the top and negative below it: with 250 of content in a visible 100, the end is at
    // -150.
    int ScrollOffset() const { return offset_; }
    bool Wrapped() const { return wrapped_; }
    int ColumnCount() const { return columnCount_; }
    bool BarVisible() const { return barVisible_; }
    bool CanScrollBack() const { return canBack_; }
    bool CanScrollForward() const { return canForward_; }
    TRect BarRect() const { return bar_; }
    TRect FirstArrowRect() const { return firstArrow_; }
    TRect LastArrowRect() const { return lastArrow_; }
    TRect TrackRect() const { return track_; }
    TRect SliderRect() const { return slider_; }
    TCorvaneMenuItem* HotItem() const { return hotItem_; }
    // An item being removed is no longer hot.
    void ForgetItem(TCorvaneMenuItem* item) {
        // The pointer is dropped without a call to MouseLeaveItem; left in place, it would be used
        // at the next mouse move.
        if (hotItem_ == item) hotItem_ = nullptr;
    }

    virtual TRect GetMenuRect();
    virtual TRect GetItemsRect();
    virtual void DrawPadding(QPainter& canvas);
    virtual void DrawScrollBar(QPainter& canvas);
    virtual void DrawItems(QPainter& canvas);
    virtual void DrawOverlay();
    virtual void FlushBuffer();
    virtual void DoMouseEnter() {}
    virtual void DoMouseLeave();

    // Mouse handling in client coordinates (the Qt events call these).
    void HandleMouseMove(int x, int y);
    void HandleMouseDown(int x, int y);
    void HandleMouseUp(bool leftButton);
    void HandleClick(int x, int y);
    // One wheel notch: down scrolls forward.
    void HandleWheel(bool down);
    // One auto-repeat step of a held arrow (the timer calls it).
    void RepeatStep();
    bool Pressing() const { return pressing_; }

    // Called after the control's own click handling.
    std::function<void()> OnClick;

protected:
    void SetScrollBarOptionsPtr(TScrollBarOptions* options) { scrollBarOptions_ = options; }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    virtual void PaintPanel();

private:
    bool Vertical() const;
    bool BarConfigured() const;
    void ComputeBarRects();
    void PlaceItems();
    void UpdateScrollState();
    void MoveSliderTo(int top);
    void DragTo(int y);

    TCorvaneMenus* menus_ = nullptr;
    TScrollBarOptions* scrollBarOptions_ = nullptr;
    TRect menuRect_, itemsRect_;
    int visibleWidth_ = 0, visibleHeight_ = 0, contentWidth_ = 0, contentHeight_ = 0;
    QImage buffer_;
    // Declared after buffer_, so it is destroyed first; a painter must end before its image does.
    std::unique_ptr<QPainter> bufferPainter_;
    TRect bar_, firstArrow_, lastArrow_, track_, slider_;
    int sliderLength_ = 0;
    int offset_ = 0;
    // Content pixels per pixel of slider travel; above 1 when the slider is held at its minimum
    // length.
    double ratio_ = 1.0;
    bool wrapped_ = false;
    int columnCount_ = 1, columnIndex_ = 0;
    bool barVisible_ = false, barHot_ = false, sliderHot_ = false, firstHot_ = false, lastHot_ = false;
    bool canBack_ = false, canForward_ = false;
    // flushing_ gates the repaint requests in FlushBuffer, pressing_ means a held arrow and
    // dragging_ a held slider.
    bool flushing_ = true, pressing_ = false, dragging_ = false;
    int dragSliderTop_ = 0, dragMouseY_ = 0, dragOffset_ = 0;
    TCorvaneMenuItem* hotItem_ = nullptr;
    // 1 scrolls back and -1 forward, the same signs as the delta of ScrollBy.
    int repeatDirection_ = 0;
    int mouseDownX_ = -1, mouseDownY_ = -1;
    QTimer* repeatTimer_ = nullptr;
};

class TCorvaneListMenu : public TCorvaneMenuPanel {
public:
    explicit TCorvaneListMenu(QWidget* parent = nullptr);
    ~TCorvaneListMenu() override;
    // Hides the base method of the same name, which returns a pointer; through a base reference
    // the pointer version is called.
    TCorvaneMenus& Menus() { return *ownMenus_; }
    TMenuOptions& MenuOptions() { return ownMenus_->MenuOptions(); }
    void SetMenuOptions(const TMenuOptions& options) { ownMenus_->SetMenuOptions(options); }
    TScrollBarOptions& ScrollBarOptions() { return *ownScroll_; }
    // Copies into the existing object, so the pointer held by the base class stays valid.
    void SetScrollBarOptions(const TScrollBarOptions& options) { ownScroll_->Assign(options); }

protected:
    void PaintPanel() override;

private:
    std::unique_ptr<TCorvaneMenus> ownMenus_;
    std::unique_ptr<TScrollBarOptions> ownScroll_;
    bool firstPaint_ = true;
};

}  // namespace kit::listmenu
