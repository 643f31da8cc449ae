// The list menu panel: layout, wrapping, the scroll bar, scrolling, hover,
// clicks and buffered painting; and the list menu drawn inside a form.
#include "portal/kit/listmenu_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace kit::listmenu {

namespace {

// Stacks menu items along one axis, paints them into an off-screen image and turns mouse input
// into scrolling, hover and clicks. UpdateLayout measures the content, ComputeBarRects places the
// bar, PlaceItems arranges the items, and UpdateScrollState settles the flags and the slider;
// scrolling re-enters this chain at PlaceItems. PaintPanel draws background and items, DrawOverlay
// adds padding, bar and border on top, and paintEvent copies the image to the screen. The shared
// offset_ is zero at the start of the list and negative once scrolled.
bool ListPanelIn(TRect r, int x, int y) { return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom; }

}  // namespace

TCorvaneMenuPanel::TCorvaneMenuPanel(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // Tells Qt not to erase the background before paintEvent, since the buffer covers the whole
    // client area.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    repeatTimer_ = new QTimer(this);
    // The timer is a child of the panel and goes with it, so the captured pointer does not outlive
    // the panel.
    QObject::connect(repeatTimer_, &QTimer::timeout, [this] { RepeatStep(); });
}

TCorvaneMenuPanel::TCorvaneMenuPanel(TCorvaneMenus* menus, QWidget* parent) : TCorvaneMenuPanel(parent) {
    menus_ = menus;
}

TCorvaneMenuPanel::~TCorvaneMenuPanel() { bufferPainter_.reset(); }

TRect TCorvaneMenuPanel::ClientRectangle() const { return TRect{0, 0, width(), height()}; }

bool TCorvaneMenuPanel::Vertical() const {
    if (!menus_) return true;
    TMenuItemAlign a = menus_->MenuOptions().Align();
    return a == miaTop || a == miaBottom;
}

// Says that a bar is wanted, not that it is showing: barVisible_ also weighs AutoShow and
// overflow. A true answer also guarantees that menus_ and scrollBarOptions_ are set, which the
// layout methods rely on.
bool TCorvaneMenuPanel::BarConfigured() const { return menus_ && scrollBarOptions_ && scrollBarOptions_->Visible(); }

TRect TCorvaneMenuPanel::GetMenuRect() { return menuRect_; }
TRect TCorvaneMenuPanel::GetItemsRect() { return itemsRect_; }

// The painter is opened on first use and stays open between calls. UpdateLayout closes it when the
// size changes, so a pointer taken earlier must not be used after that. The answer is null until a
// layout has made the buffer.
QPainter* TCorvaneMenuPanel::GetBufferCanvas() {
    if (buffer_.isNull()) return nullptr;
    if (!bufferPainter_) bufferPainter_ = std::make_unique<QPainter>(&buffer_);
    return bufferPainter_.get();
}

void TCorvaneMenuPanel::UpdateLayout() {
    TRect client = ClientRectangle();
    if (menus_) {
        const TMenuContainerOptions& c = menus_->MenuOptions().ContainerOptions();
        menuRect_ = c.BorderOptions().Deflate(client);
        const TPadding& p = c.Padding();
        itemsRect_ = TRect{menuRect_.Left + p.Left(), menuRect_.Top + p.Top(), menuRect_.Right - p.Right(),
                           menuRect_.Bottom - p.Bottom()};
    } else {
        menuRect_ = itemsRect_ = client;
    }
    if (buffer_.width() != client.Width() || buffer_.height() != client.Height()) {
        // The painter has to let go of the old image before that image is replaced.
        bufferPainter_.reset();
        // A zero size would give a null image that no painter can open, hence the minimum of 1.
        // New pixels are undefined until filled.
        buffer_ = QImage(std::max(1, client.Width()), std::max(1, client.Height()), QImage::Format_ARGB32_Premultiplied);
        buffer_.fill(Qt::white);
    }
    visibleWidth_ = itemsRect_.Width();
    visibleHeight_ = itemsRect_.Height();
    contentWidth_ = contentHeight_ = 0;
    if (menus_) {
        TMenuOptions& o = menus_->MenuOptions();
        const TDividerOptions& d = o.DividerOptions();
        bool vertical = Vertical();
        // Across the stacking direction the content counts as exactly filling the space, so that
        // axis cannot report overflow.
        if (vertical) contentWidth_ = visibleWidth_;
        else contentHeight_ = visibleHeight_;
        for (int i = 0; i < menus_->Count(); ++i) {
            TCorvaneMenuItem* item = menus_->Item(i);
            if (!item->Visible()) continue;
            bool divider = item->MenuType() == mtDivider;
            int size = divider ? d.Size() : o.Size();
            const TMargins& m = divider ? d.Margins() : o.Margins();
            // Margins of neighbours add up: two items of 30 with margins 2 and 3 take 70.
            if (vertical) contentHeight_ += size + m.Top() + m.Bottom();
            else contentWidth_ += size + m.Left() + m.Right();
        }
    }
    columnCount_ = 1;
    columnIndex_ = 0;
    wrapped_ = false;
    // Wrapping and the scroll bar are alternative answers to overflow, and a configured bar wins
    // even while it is hidden.
    if (menus_ && menus_->MenuOptions().Wrapable() && !BarConfigured()) {
        int visible = Vertical() ? visibleHeight_ : visibleWidth_;
        int content = Vertical() ? contentHeight_ : contentWidth_;
        if (visible > 0 && visible < content) {
            wrapped_ = true;
            // Rounded up: content 250 in a visible 100 gives (250 + 99) / 100 = 3 columns, or 3
            // rows when the menu runs across.
            columnCount_ = (content + visible - 1) / visible;
        }
    }
    // The order matters: PlaceItems starts from the edges of bar_, and the slider it finally
    // positions needs the arrows and the track.
    ComputeBarRects();
    PlaceItems();
}

void TCorvaneMenuPanel::ComputeBarRects() {
    // Starting from empty rectangles clears what an earlier bar type or direction left behind.
    bar_ = firstArrow_ = lastArrow_ = track_ = slider_ = TRect{};
    if (!BarConfigured()) return;
    const TScrollBarOptions& s = *scrollBarOptions_;
    const TPadding& p = menus_->MenuOptions().ContainerOptions().Padding();
    int size = s.Size();
    bool vertical = Vertical();
    if (s.ScrollBarType() == stSpinButton) {
        if (vertical) {
            int left = menuRect_.Left + p.Left(), right = menuRect_.Right - p.Right();
            int top = s.SpinButtonPosition() == spFirst ? menuRect_.Top + p.Top() : menuRect_.Bottom - p.Bottom() - size;
            bar_ = TRect{left, top, right, top + size};
            // With an odd width the last arrow gets the spare pixel: 25 splits into 12 and 13.
            int half = bar_.Width() / 2;
            firstArrow_ = TRect{bar_.Left, bar_.Top, bar_.Left + half, bar_.Bottom};
            lastArrow_ = TRect{bar_.Left + half, bar_.Top, bar_.Right, bar_.Bottom};
        } else {
            int top = menuRect_.Top + p.Top(), bottom = menuRect_.Bottom - p.Bottom();
            int left = s.SpinButtonPosition() == spFirst ? menuRect_.Left + p.Left() : menuRect_.Right - p.Right() - size;
            bar_ = TRect{left, top, left + size, bottom};
            int half = bar_.Height() / 2;
            firstArrow_ = TRect{bar_.Left, bar_.Top, bar_.Right, bar_.Top + half};
            lastArrow_ = TRect{bar_.Left, bar_.Top + half, bar_.Right, bar_.Bottom};
        }
        return;
    }
    if (s.ScrollBarType() != stSlider) return;
    const TMargins& am = s.ArrowMargins();
    const TMargins& sm = s.SliderMargins();
    bool atEnd = s.SliderPosition() == spRight || s.SliderPosition() == spBottom;
    if (vertical) {
        int top = menuRect_.Top + p.Top(), bottom = menuRect_.Bottom - p.Bottom();
        int left = atEnd ? menuRect_.Right - p.Right() - size : menuRect_.Left + p.Left();
        bar_ = TRect{left, top, left + size, bottom};
        firstArrow_ = TRect{bar_.Left + am.Left(), bar_.Top + am.Top(), bar_.Right - am.Right(),
                            bar_.Top + am.Top() + s.ArrowSize()};
        lastArrow_ = TRect{bar_.Left + am.Left(), bar_.Bottom - am.Bottom() - s.ArrowSize(), bar_.Right - am.Right(),
                           bar_.Bottom - am.Bottom()};
        // The track is what the arrows leave free. In a bar from 0 to 200 with arrow margins of 2
        // and arrows of 16, the arrows take 2 to 18 and 182 to 198, so the track runs from 18 to
        // 182.
        track_ = TRect{bar_.Left, firstArrow_.Bottom, bar_.Right, lastArrow_.Top};
        // The slider has no length yet; UpdateScrollState sets its top and bottom from the content
        // size.
        slider_ = TRect{bar_.Left + sm.Left(), track_.Top, bar_.Right - sm.Right(), track_.Top};
    } else {
        int left = menuRect_.Left + p.Left(), right = menuRect_.Right - p.Right();
        int top = atEnd ? menuRect_.Bottom - p.Bottom() - size : menuRect_.Top + p.Top();
        bar_ = TRect{left, top, right, top + size};
        firstArrow_ = TRect{bar_.Left + am.Left(), bar_.Top + am.Top(), bar_.Left + am.Left() + s.ArrowSize(),
                            bar_.Bottom - am.Bottom()};
        lastArrow_ = TRect{bar_.Right - am.Right() - s.ArrowSize(), bar_.Top + am.Top(), bar_.Right - am.Right(),
                           bar_.Bottom - am.Bottom()};
        track_ = TRect{firstArrow_.Right, bar_.Top, lastArrow_.Left, bar_.Bottom};
        slider_ = TRect{track_.Left, bar_.Top + sm.Top(), track_.Left, bar_.Bottom - sm.Bottom()};
    }
}

// Top and left menus are placed from the first item forwards, bottom and right ones from the last
// item backwards, so that the last item lies against the far edge. Scrolling repeats this step
// without measuring again, so it relies on the sizes of the last UpdateLayout.
void TCorvaneMenuPanel::PlaceItems() {
    if (!menus_ || menus_->Count() == 0) {
        // Even with nothing to place, the flags must be refreshed, or the arrows would go on
        // reflecting items that are gone.
        UpdateScrollState();
        return;
    }
    TMenuOptions& o = menus_->MenuOptions();
    const TDividerOptions& d = o.DividerOptions();
    TMenuItemAlign align = o.Align();
    bool barFirst = barVisible_ && scrollBarOptions_ &&
                    ((scrollBarOptions_->ScrollBarType() == stSpinButton && scrollBarOptions_->SpinButtonPosition() == spFirst) ||
                     scrollBarOptions_->ScrollBarType() == stSideButton);
    bool barLast = barVisible_ && scrollBarOptions_ &&
                   ((scrollBarOptions_->ScrollBarType() == stSpinButton && scrollBarOptions_->SpinButtonPosition() == spLast) ||
                    scrollBarOptions_->ScrollBarType() == stSideButton);
    // Along the stacking axis an item has its configured size; across it, it fills its column less
    // the margins. A visible width of 200 in 2 columns with margins of 3 and 3 gives 94.
    auto cell = [&](TCorvaneMenuItem* item, int& w, int& h) {
        bool divider = item->MenuType() == mtDivider;
        int size = divider ? d.Size() : o.Size();
        const TMargins& m = divider ? d.Margins() : o.Margins();
        if (align == miaTop || align == miaBottom) {
            h = size;
            w = (wrapped_ ? visibleWidth_ / columnCount_ : visibleWidth_) - m.Left() - m.Right();
        } else {
            w = size;
            h = (wrapped_ ? visibleHeight_ / columnCount_ : visibleHeight_) - m.Top() - m.Bottom();
        }
    };
    auto margins = [&](TCorvaneMenuItem* item) -> const TMargins& {
        return item->MenuType() == mtDivider ? d.Margins() : o.Margins();
    };
    if (align == miaTop) {
        // Takes back scroll that goes past the content. With an items area from 0 to 100 and
        // content of 250, an offset of -180 would end the content at 70, so it becomes -150 and
        // the last item meets the bottom edge.
        if (offset_ < 0) {
            if (visibleHeight_ >= contentHeight_) offset_ = 0;
            else if (offset_ + itemsRect_.Top + contentHeight_ < itemsRect_.Bottom)
                offset_ = visibleHeight_ - contentHeight_;
        }
        int y = (barFirst ? bar_.Bottom : itemsRect_.Top) + offset_;
        for (int i = 0; i < menus_->Count(); ++i) {
            TCorvaneMenuItem* item = menus_->Item(i);
            if (!item->Visible()) continue;
            const TMargins& m = margins(item);
            int w, h;
            cell(item, w, h);
            // The first try may find the cell outside the items area and move on to the next
            // column, starting again at the top. The second is accepted as it falls, so an
            // oversized item still gets a place and the loop ends.
            for (int attempt = 0; attempt < 2; ++attempt) {
                int x = itemsRect_.Left + m.Left();
                if (wrapped_ && columnIndex_ > 0) x += (visibleWidth_ / columnCount_) * columnIndex_;
                TRect r{x, y + m.Top(), x + w, y + m.Top() + h};
                if (wrapped_ && attempt == 0 && (r.Right > itemsRect_.Right || r.Bottom > itemsRect_.Bottom)) {
                    ++columnIndex_;
                    y = itemsRect_.Top;
                    continue;
                }
                item->Arrange(r);
                y = r.Bottom + m.Bottom();
                break;
            }
        }
    } else if (align == miaLeft) {
        int x = barFirst ? bar_.Right : itemsRect_.Left;
        for (int i = 0; i < menus_->Count(); ++i) {
            TCorvaneMenuItem* item = menus_->Item(i);
            if (!item->Visible()) continue;
            const TMargins& m = margins(item);
            int w, h;
            cell(item, w, h);
            for (int attempt = 0; attempt < 2; ++attempt) {
                int y = itemsRect_.Top + m.Top();
                // Here columnIndex_ counts rows, as wrapped items continue on a line below.
                if (wrapped_) y += (visibleHeight_ / columnCount_) * columnIndex_;
                TRect r{x + m.Left(), y, x + m.Left() + w, y + h};
                if (wrapped_ && attempt == 0 && (r.Right > itemsRect_.Right || r.Bottom > itemsRect_.Bottom)) {
                    ++columnIndex_;
                    x = itemsRect_.Left;
                    continue;
                }
                item->Arrange(r);
                x = r.Right + m.Right();
                break;
            }
        }
    } else if (align == miaBottom) {
        int y = barLast ? bar_.Top : itemsRect_.Bottom;
        for (int i = menus_->Count() - 1; i >= 0; --i) {
            TCorvaneMenuItem* item = menus_->Item(i);
            if (!item->Visible()) continue;
            const TMargins& m = margins(item);
            int w, h;
            cell(item, w, h);
            TRect r{itemsRect_.Left + m.Left(), y - m.Bottom() - h, itemsRect_.Left + m.Left() + w, y - m.Bottom()};
            item->Arrange(r);
            y = r.Top - m.Top();
        }
    } else {
        int x = barLast ? bar_.Left : itemsRect_.Right;
        for (int i = menus_->Count() - 1; i >= 0; --i) {
            TCorvaneMenuItem* item = menus_->Item(i);
            if (!item->Visible()) continue;
            const TMargins& m = margins(item);
            int w, h;
            cell(item, w, h);
            TRect r{x - m.Right() - w, itemsRect_.Top + m.Top(), x - m.Right(), itemsRect_.Top + m.Top() + h};
            item->Arrange(r);
            x = r.Left - m.Left();
        }
    }
    UpdateScrollState();
}

// Decides whether the bar shows, which directions can still scroll and where the slider stands. It
// must run after a change of offset_ and after ComputeBarRects, whose arrows and track it reads.
void TCorvaneMenuPanel::UpdateScrollState() {
    canBack_ = canForward_ = false;
    barVisible_ = false;
    if (!BarConfigured()) return;
    const TScrollBarOptions& s = *scrollBarOptions_;
    bool anyItem = menus_->Count() > 0;
    bool overflow = Vertical() ? contentHeight_ > visibleHeight_ : contentWidth_ > visibleWidth_;
    barVisible_ = s.Visible() && (!s.AutoShow() || (overflow && anyItem));
    if (barVisible_ && contentHeight_ > visibleHeight_) {
        ratio_ = 1.0;
        // For visible 100 and content 250 the offset runs from 0 to -150: at 0 the list can go
        // forward, from -1 to -149 both ways, and at -150 or below it is pinned to -150 and can go
        // back.
        if (offset_ >= 0) {
            offset_ = 0;
            canForward_ = true;
        } else if (offset_ > visibleHeight_ - contentHeight_) {
            canBack_ = canForward_ = true;
        } else {
            offset_ = visibleHeight_ - contentHeight_;
            canBack_ = true;
        }
    }
    if (s.ScrollBarType() == stSlider && Vertical()) {
        if (contentHeight_ > visibleHeight_) {
            // While there is room, the slider shrinks by one pixel per hidden pixel of content, so
            // both move one to one: a track of 200 with 50 hidden gives 150.
            sliderLength_ = track_.Height() - (contentHeight_ - visibleHeight_);
            if (sliderLength_ < s.SliderMinSize()) {
                // At the minimum length the slider's travel no longer matches the hidden content,
                // and ratio_ converts between them. A track of 100, 150 hidden and a minimum of 20
                // leave 80 of travel, so ratio_ is 1.875. With no travel left it stays 1.0, which
                // avoids a division by zero.
                sliderLength_ = s.SliderMinSize();
                int room = track_.Height() - sliderLength_;
                ratio_ = room > 0 ? static_cast<double>(contentHeight_ - visibleHeight_) / room : 1.0;
            }
        } else {
            sliderLength_ = 0;
        }
        int top = firstArrow_.Bottom;
        // Between the ends the offset gives the position: -75 at a ratio of 1.875 puts the slider
        // 40 below the first arrow. At the far end it is set against the last arrow, so rounding
        // leaves no gap.
        if (canBack_ && canForward_)
            top = firstArrow_.Bottom - static_cast<int>(std::nearbyint(offset_ / ratio_));
        else if (canBack_)
            top = lastArrow_.Top - sliderLength_;
        slider_.Top = top;
        slider_.Bottom = top + sliderLength_;
    }
}

// A negative delta goes forward through the list, a positive one back. Requests in a direction
// with nothing left are dropped without a repaint.
void TCorvaneMenuPanel::ScrollBy(int delta) {
    if (delta == 0 || (delta > 0 && offset_ >= 0) || !menus_ || !scrollBarOptions_) return;
    if (delta < 0 && !canForward_) return;
    if (delta > 0 && !canBack_) return;
    offset_ += delta;
    PlaceItems();
    PaintPanel();
}

void TCorvaneMenuPanel::MoveSliderTo(int top) {
    top = std::max(track_.Top, std::min(top, track_.Bottom - sliderLength_));
    if (top == slider_.Top) return;
    offset_ = -static_cast<int>(std::nearbyint((top - track_.Top) * ratio_));
    PlaceItems();
    PaintPanel();
}

// Works from the values saved at the press, not from the last move, so being stopped at an end of
// the track adds no drift. Slider at 30, pressed at 45, mouse now at 60: the slider goes to 45.
void TCorvaneMenuPanel::DragTo(int y) { MoveSliderTo(y + dragSliderTop_ - dragMouseY_); }

// With flushing_ down, an overlay drawn during the layout requests no repaint; PaintPanel then
// requests it for the finished image.
void TCorvaneMenuPanel::Rebuild() {
    flushing_ = false;
    if (menus_ && menus_->Count() > 0) UpdateLayout();
    flushing_ = true;
    PaintPanel();
}

void TCorvaneMenuPanel::PaintPanel() {
    if (buffer_.isNull()) UpdateLayout();
    QPainter* canvas = GetBufferCanvas();
    if (!canvas) return;
    flushing_ = false;
    try {
        if (menus_) {
            menus_->MenuOptions().ContainerOptions().Draw(canvas, ClientRectangle(), nullptr, true);
            if (menus_->Shown()) DrawItems(*canvas);
        } else {
            canvas->fillRect(buffer_.rect(), palette().window());
        }
    } catch (...) {
        // The flag must go up again on an error too, or FlushBuffer would stay mute from then on.
        // The caller still gets the exception.
        flushing_ = true;
        DrawOverlay();
        throw;
    }
    flushing_ = true;
    DrawOverlay();
}

void TCorvaneMenuPanel::DrawItems(QPainter& canvas) {
    if (!menus_) return;
    for (int i = 0; i < menus_->Count(); ++i) {
        TCorvaneMenuItem* item = menus_->Item(i);
        if (!item->Visible()) continue;
        TRect b = item->Bounds();
        // Items that start past the right or bottom edge are skipped. One that hangs over an edge
        // is still painted, and DrawPadding later covers what reaches into the padding.
        if (b.Left < itemsRect_.Right && b.Top < itemsRect_.Bottom) item->PaintTo(canvas);
    }
}

// Fills four strips instead of the whole area because it runs after the items and must leave them
// visible. A transparent container keeps its padding unfilled.
void TCorvaneMenuPanel::DrawPadding(QPainter& canvas) {
    if (!menus_) return;
    const TMenuContainerOptions& c = menus_->MenuOptions().ContainerOptions();
    if (c.Transparent()) return;
    QColor color = ToQColor(c.Color());
    const TPadding& p = c.Padding();
    TRect m = menuRect_;
    if (p.Top() > 0) canvas.fillRect(QRect(m.Left, m.Top, m.Width(), p.Top()), color);
    if (p.Bottom() > 0) canvas.fillRect(QRect(m.Left, m.Bottom - p.Bottom(), m.Width(), p.Bottom()), color);
    if (p.Left() > 0) canvas.fillRect(QRect(m.Left, m.Top, p.Left(), m.Height()), color);
    if (p.Right() > 0) canvas.fillRect(QRect(m.Right - p.Right(), m.Top, p.Right(), m.Height()), color);
}

void TCorvaneMenuPanel::DrawScrollBar(QPainter& canvas) {
    if (!barVisible_ || !scrollBarOptions_) return;
    TScrollBarOptions& s = *scrollBarOptions_;
    s.CurrentStyle().Draw(&canvas, bar_, nullptr, true);
    if (s.ScrollBarType() == stSlider) {
        const TScrollBarStyle& style = sliderHot_ ? s.FocusedStyle() : s.NormalStyle();
        if (slider_.Height() > 0) style.SliderOptions().Draw(&canvas, slider_, nullptr, true);
    }
    // A direction with nothing left to scroll looks disabled even under the mouse.
    auto arrowStyle = [&](bool possible, bool hot) -> const TScrollBarStyle& {
        if (!possible) return s.DisableStyle();
        return hot ? s.FocusedStyle() : s.NormalStyle();
    };
    arrowStyle(canBack_, firstHot_).FirstScrollButton().Draw(&canvas, firstArrow_, nullptr, true);
    arrowStyle(canForward_, lastHot_).LastScrollButton().Draw(&canvas, lastArrow_, nullptr, true);
}

// Mouse handling calls this alone when the bar's hover state changes, so the items need no
// repainting. The border comes last and lies over padding and bar.
void TCorvaneMenuPanel::DrawOverlay() {
    QPainter* canvas = GetBufferCanvas();
    if (canvas && menus_ && menus_->Shown()) {
        DrawPadding(*canvas);
        DrawScrollBar(*canvas);
        const TBorderOptions& b = menus_->MenuOptions().ContainerOptions().BorderOptions();
        b.Draw(canvas, ClientRectangle(), nullptr);
    }
    FlushBuffer();
}

void TCorvaneMenuPanel::FlushBuffer() {
    if (flushing_) update();
}

void TCorvaneMenuPanel::paintEvent(QPaintEvent*) {
    if (buffer_.isNull()) {
        UpdateLayout();
        PaintPanel();
    }
    QPainter p(this);
    p.drawImage(0, 0, buffer_);
}

// A new size brings a fresh white buffer, so the layout must be followed by a full redraw. A
// collapsed widget is left as it was.
void TCorvaneMenuPanel::resizeEvent(QResizeEvent*) {
    if (width() > 0 && height() > 0) {
        UpdateLayout();
        PaintPanel();
    }
}

// A drag has first claim on the mouse, then the bar, then the items. Over the bar the method
// returns before the item test, so hotItem_ can stay set while the pointer rests there;
// HandleWheel allows for that.
void TCorvaneMenuPanel::HandleMouseMove(int x, int y) {
    if (!isEnabled()) return;
    if (dragging_) {
        DragTo(y);
        return;
    }
    if (barVisible_ && ListPanelIn(bar_, x, y)) {
        if (!barHot_) {
            barHot_ = true;
            // The bar under the mouse takes the focus, so the wheel comes here.
            setFocus(Qt::MouseFocusReason);
            if (scrollBarOptions_) scrollBarOptions_->SetState(1);
        }
        bool inSlider = ListPanelIn(slider_, x, y) && sliderLength_ > 0;
        bool inFirst = ListPanelIn(firstArrow_, x, y);
        // ListPanelIn counts edges as inside, so both halves of a spin button contain the pixel
        // line they share. The first arrow wins it.
        bool inLast = !inFirst && ListPanelIn(lastArrow_, x, y);
        // Sliding off a held arrow ends the hold; the timer then stops itself in the next
        // RepeatStep.
        if (!inFirst && firstHot_) pressing_ = false;
        if (!inLast && lastHot_) pressing_ = false;
        sliderHot_ = inSlider;
        firstHot_ = inFirst && !inSlider;
        lastHot_ = inLast && !inSlider;
        DrawOverlay();
        return;
    }
    if (barHot_) {
        barHot_ = false;
        if (scrollBarOptions_) scrollBarOptions_->SetState(0);
        sliderHot_ = firstHot_ = lastHot_ = false;
        pressing_ = false;
        DrawOverlay();
    }
    TCorvaneMenuItem* found = menus_ ? menus_->ItemAtPos(x, y) : nullptr;
    if (found != hotItem_) {
        if (hotItem_) hotItem_->MouseLeaveItem();
        hotItem_ = found;
        if (found) found->MouseEnterItem();
    }
}

void TCorvaneMenuPanel::DoMouseLeave() {
    // While a button is held, Qt keeps sending moves from outside the widget, so a drag goes on
    // there until the release.
    if (dragging_) return;
    const bool barWasHot = barHot_ || sliderHot_ || firstHot_ || lastHot_;
    barHot_ = sliderHot_ = firstHot_ = lastHot_ = false;
    pressing_ = false;
    if (barWasHot) {
        // The bar loses its hover look at once, not at the next repaint.
        if (scrollBarOptions_) scrollBarOptions_->SetState(0);
        DrawOverlay();
    }
    if (hotItem_) {
        TCorvaneMenuItem* item = hotItem_;
        // Cleared before the call, so code reached from MouseLeaveItem finds no hot item.
        hotItem_ = nullptr;
        item->MouseLeaveItem();
    }
}

// Relies on the hot flags left by the last HandleMouseMove to know what was pressed. The slider
// and mouse positions saved here are the base for DragTo.
void TCorvaneMenuPanel::HandleMouseDown(int x, int y) {
    if (!isEnabled() || !barVisible_) return;
    if (sliderHot_ && scrollBarOptions_ && scrollBarOptions_->ScrollBarType() == stSlider) {
        dragging_ = true;
        dragSliderTop_ = slider_.Top;
        dragMouseY_ = y;
        dragOffset_ = offset_;
        if (hotItem_) {
            TCorvaneMenuItem* item = hotItem_;
            hotItem_ = nullptr;
            item->MouseLeaveItem();
            if (item->SubMenus().MenuOptions().ShowStyle() == ssPopup) item->SubMenus().HideSubMenus();
        }
    } else if ((firstHot_ && canBack_) || (lastHot_ && canForward_)) {
        pressing_ = true;
        repeatDirection_ = firstHot_ ? 1 : -1;
        // The first repeat waits 300 ms and later ones 100 ms, so a short press gives just the
        // single step that HandleClick makes on release.
        repeatTimer_->start(300);
    }
}

void TCorvaneMenuPanel::RepeatStep() {
    bool possible = repeatDirection_ > 0 ? canBack_ : canForward_;
    if (!pressing_ || !possible || !scrollBarOptions_) {
        repeatTimer_->stop();
        return;
    }
    ScrollBy(repeatDirection_ * scrollBarOptions_->Increment());
    repeatTimer_->start(100);
}

void TCorvaneMenuPanel::HandleMouseUp(bool leftButton) {
    pressing_ = false;
    repeatTimer_->stop();
    if (leftButton) dragging_ = false;
}

// OnClick runs first, even on a disabled panel and before an item reacts. A click on the bar is
// used up there and does not reach an item beneath it.
void TCorvaneMenuPanel::HandleClick(int x, int y) {
    if (OnClick) OnClick();
    if (!isEnabled() || !menus_) return;
    if (barVisible_ && ListPanelIn(bar_, x, y)) {
        int inc = scrollBarOptions_ ? scrollBarOptions_->Increment() : 0;
        if (ListPanelIn(firstArrow_, x, y)) {
            if (canBack_) ScrollBy(inc);
        } else if (ListPanelIn(lastArrow_, x, y)) {
            if (canForward_) ScrollBy(-inc);
        } else if (!dragging_ && ListPanelIn(track_, x, y) && !ListPanelIn(slider_, x, y) && sliderLength_ > 0) {
            // A click on the free track pages by one slider length: with the slider from 40 to 60,
            // a click at 90 asks for a top of 60.
            MoveSliderTo(y > slider_.Top ? slider_.Top + sliderLength_ : slider_.Top - sliderLength_);
        }
        return;
    }
    if (TCorvaneMenuItem* item = menus_->ItemAtPos(x, y)) item->ClickItem();
}

void TCorvaneMenuPanel::HandleWheel(bool down) {
    if (!isEnabled() || !barVisible_ || dragging_ || pressing_ || !scrollBarOptions_) return;
    // The pointer can be on the bar while an item is still hot. Scrolling would move that item, so
    // its submenus are hidden and its hover ended first.
    if (barHot_ && hotItem_) {
        hotItem_->SubMenus().HideSubMenus();
        TCorvaneMenuItem* item = hotItem_;
        hotItem_ = nullptr;
        item->MouseLeaveItem();
    }
    if (down && canForward_) ScrollBy(-scrollBarOptions_->Increment());
    if (!down && canBack_) ScrollBy(scrollBarOptions_->Increment());
}

void TCorvaneMenuPanel::mouseMoveEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    HandleMouseMove(p.x(), p.y());
}

void TCorvaneMenuPanel::mousePressEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    mouseDownX_ = p.x();
    mouseDownY_ = p.y();
    if (e->button() == Qt::LeftButton) HandleMouseDown(p.x(), p.y());
}

// A release outside the panel makes no click but still ends a drag or a held arrow.
void TCorvaneMenuPanel::mouseReleaseEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    // The click comes before the release ends a drag or a held arrow, as the
    // platform orders them: the release of a slider drag is no track click.
    if (e->button() == Qt::LeftButton && rect().contains(p)) HandleClick(p.x(), p.y());
    HandleMouseUp(e->button() == Qt::LeftButton);
}

void TCorvaneMenuPanel::wheelEvent(QWheelEvent* e) {
    // A negative delta means the wheel turned towards the user. The amount is not used: one event
    // makes one step.
    int dy = e->angleDelta().y();
    if (dy != 0) HandleWheel(dy < 0);
}

void TCorvaneMenuPanel::enterEvent(QEnterEvent*) { DoMouseEnter(); }
void TCorvaneMenuPanel::leaveEvent(QEvent*) { DoMouseLeave(); }

// ---- TCorvaneListMenu ----

TCorvaneListMenu::TCorvaneListMenu(QWidget* parent)
    : TCorvaneMenuPanel(parent),
      ownMenus_(std::make_unique<TCorvaneMenus>(this, this)),
      ownScroll_(std::make_unique<TScrollBarOptions>()) {
    ownMenus_->SetCanShow(true);
    SetMenus(ownMenus_.get());
    SetScrollBarOptionsPtr(ownScroll_.get());
}

TCorvaneListMenu::~TCorvaneListMenu() {
    // The base must lose its pointer before the collection is destroyed, so that a call arriving
    // meanwhile finds no menus.
    SetMenus(nullptr);
    ownMenus_.reset();
}

void TCorvaneListMenu::PaintPanel() {
    if (firstPaint_ && ownMenus_) {
        // Cleared before Rebuild, which calls PaintPanel again; otherwise the two would call each
        // other without end. The second call takes the base path below.
        firstPaint_ = false;
        ownMenus_->SetShown(true);
        Rebuild();
        return;
    }
    TCorvaneMenuPanel::PaintPanel();
}

}  // namespace kit::listmenu
