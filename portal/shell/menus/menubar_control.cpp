// Host controls of the menu-bar tree and the pop-up panel (see
// menubar_control.h).
#include "portal/shell/menus/menubar_control.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace menubar {

TMenuControl::TMenuControl(QWidget* parent) : QWidget(parent) {
    menus_ = std::make_unique<TQoxMenus>(nullptr, nullptr, this);
    menus_->OnMenusChange = [this](TPersistentSet* s, bool needLayout) { MenusChanged(s, needLayout); };
    setMouseTracking(true);
    resize(200, 100);
}

TMenuControl::~TMenuControl() {
    // Items may still point at this control while they are freed.
    menus_.reset();
}

void TMenuControl::SetMenus(std::unique_ptr<TQoxMenus> menus) {
    if (!menus) return;
    menus_ = std::move(menus);
    menus_->OnMenusChange = [this](TPersistentSet* s, bool needLayout) { MenusChanged(s, needLayout); };
}

bool TMenuControl::CanResize(int& newWidth, int& newHeight) {
    menus_->Layout(TRect{0, 0, newWidth, newHeight});
    laidOut_ = true;
    TMenuContainer& c = menus_->MenuContainer();
    // The program is never being designed, so an empty collection sizes the
    // control too: it collapses to the container's margins.
    TRect grown = InflateRectByMargins(menus_->ContentRect(), &c.Margins());
    if (c.AutoWidth() && (align_ == alNone || align_ == alLeft || align_ == alRight) && !menus_->Vertical())
        newWidth = RectWidth(grown);
    if (c.AutoHeight() && (align_ == alNone || align_ == alTop || align_ == alBottom) && menus_->Vertical())
        newHeight = RectHeight(grown);
    const TSizeConstraints& k = c.Constraints();
    // The container's limits become the control's own (0 is no limit).
    if (!(k == constraints_)) {
        constraints_ = k;
        setMinimumSize(k.MinWidth, k.MinHeight);
        setMaximumSize(k.MaxWidth ? k.MaxWidth : QWIDGETSIZE_MAX, k.MaxHeight ? k.MaxHeight : QWIDGETSIZE_MAX);
    }
    if (k.MaxWidth) newWidth = std::min(newWidth, k.MaxWidth);
    if (k.MaxHeight) newHeight = std::min(newHeight, k.MaxHeight);
    if (k.MinWidth) newWidth = std::max(newWidth, k.MinWidth);
    if (k.MinHeight) newHeight = std::max(newHeight, k.MinHeight);
    auto handler = std::move(menus_->OnMenusChange);
    menus_->OnMenusChange = nullptr;
    c.SetHeight(newHeight);
    c.SetWidth(newWidth);
    menus_->OnMenusChange = std::move(handler);
    return true;
}

void TMenuControl::ApplyAutoSize() {
    int w = width(), h = height();
    CanResize(w, h);
    if (w != width() || h != height()) {
        resized_ = false;
        resize(w, h);
    }
}

void TMenuControl::MenusChanged(TPersistentSet* sender, bool needLayout) {
    (void)sender;
    resized_ = false;
    laidOut_ = false;
    ApplyAutoSize();
    if (needLayout && !laidOut_) menus_->Layout(TRect{0, 0, width(), height()});
    update();
}

void TMenuControl::RepaintMenus() {
    menus_->Layout(TRect{0, 0, width(), height()});
    update();
}

QImage TMenuControl::Render() {
    QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    menus_->Layout(TRect{0, 0, width(), height()});
    QPainter p(&img);
    menus_->Paint(&p);
    return img;
}

template <class F>
void TMenuControl::Guarded(F&& f) {
    if (responding_) {
        MenuDebugOutput("TMenuControl.Can not response ... ");
        return;
    }
    responding_ = true;
    leftWhileResponding_ = false;
    // The handler may free the control (a rebuilt menu bar).
    QPointer<TMenuControl> alive(this);
    struct Reset {
        QPointer<TMenuControl>& control;
        ~Reset() {
            if (control) control->responding_ = false;
        }
    } reset{alive};
    f();
    if (!alive || !leftWhileResponding_) return;
    leftWhileResponding_ = false;
    responding_ = false;
    // Else the item under the click keeps its hover look after the message
    // the click opened, until the pointer passes over it again.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) HandleMouseLeave();
}

void TMenuControl::HandleMouseDown(int x, int y) { Guarded([&] { menus_->MouseDown(x, y); }); }
void TMenuControl::HandleMouseUp(int x, int y) { Guarded([&] { menus_->MouseUp(x, y); }); }
void TMenuControl::HandleMouseMove(int x, int y) { Guarded([&] { menus_->MouseMove(x, y); }); }
void TMenuControl::HandleClick() { Guarded([&] { menus_->Click(); }); }
void TMenuControl::HandleClickAt(int x, int y) { Guarded([&] { menus_->ClickAt(x, y); }); }
void TMenuControl::HandleMouseEnter() { Guarded([&] { menus_->MouseEnter(); }); }
void TMenuControl::HandleMouseLeave() { Guarded([&] { menus_->MouseLeave(); }); }

void TMenuControl::paintEvent(QPaintEvent*) {
    menus_->Layout(TRect{0, 0, width(), height()});
    QPainter p(this);
    menus_->Paint(&p);
}

void TMenuControl::resizeEvent(QResizeEvent* e) {
    resized_ = true;
    // The container keeps the size the host gave the control.
    auto handler = std::move(menus_->OnMenusChange);
    menus_->OnMenusChange = nullptr;
    menus_->MenuContainer().SetWidth(width());
    menus_->MenuContainer().SetHeight(height());
    menus_->OnMenusChange = std::move(handler);
    QWidget::resizeEvent(e);
}

void TMenuControl::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    if (OnMouseDownEvent) OnMouseDownEvent(e);
    HandleMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
}

void TMenuControl::mouseReleaseEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    HandleMouseUp(p.x(), p.y());
    if (OnMouseUpEvent) OnMouseUpEvent(e);
    if (pressed_ && rect().contains(p)) {
        pressed_ = false;
        HandleClickAt(p.x(), p.y());
    }
    pressed_ = false;
}

void TMenuControl::mouseMoveEvent(QMouseEvent* e) {
    if (OnMouseMoveEvent) OnMouseMoveEvent(e);
    HandleMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void TMenuControl::enterEvent(QEnterEvent*) { HandleMouseEnter(); }
void TMenuControl::leaveEvent(QEvent*) {
    if (responding_) leftWhileResponding_ = true;
    HandleMouseLeave();
}

TMenuBar::TMenuBar(QWidget* parent) : TMenuControl(parent) { SetAlign(alLeft); }

// ---- pop-up panel ----

TPopupPanel::TPopupPanel(TQoxMenus* owner) : QWidget(nullptr), owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    setMouseTracking(true);
    hide();
}

TPopupPanel::~TPopupPanel() {
    if (loop_) loop_->quit();
    if (menus_) menus_->OnMenusChange = nullptr;
    if (owner_) owner_->ForgetPanel();
}

void TPopupPanel::Popup(TQoxMenuItem* item) {
    if (!item) return;
    QWidget* host = item->Collection() ? item->Collection()->HostControl() : nullptr;
    if (!host) return;
    QWidget* form = host->window();
    if (!form) return;
    ownerItem_ = item;
    hostControl_ = host;
    menus_ = &item->SubMenus();
    if (parentWidget() != form) setParent(form);
    PlacePanel();
    menus_->OnMenusChange = [this](TPersistentSet*, bool) {
        PlacePanel();
        update();
    };
    show();
    raise();
    if (!modal_) return;
    struct Close {
        TPopupPanel* p;
        ~Close() { p->ClosePanel(); }
    } close{this};
    RunTrackingLoop();
}

void TPopupPanel::PlacePanel() {
    if (!menus_ || !ownerItem_ || !hostControl_) return;
    auto handler = std::move(menus_->OnMenusChange);
    menus_->OnMenusChange = nullptr;
    TMenuContainer& c = menus_->MenuContainer();
    TMenuItemAlign savedAlign = c.ItemAlign();
    int w = c.Width(), h = c.Height();
    bool vertical = savedAlign == miaTop || savedAlign == miaBottom;
    QImage scratch(500, 500, QImage::Format_ARGB32_Premultiplied);
    QPainter sp(&scratch);
    auto largest = [&] {
        int m = 0;
        for (int i = 0; i < menus_->Count(); ++i)
            if (menus_->Items(i)->Visible()) m = std::max(m, menus_->Items(i)->MeasureExtent(&sp));
        return m;
    };
    const TSizeConstraints& k = c.Constraints();
    if (vertical) {
        if (c.AutoWidth()) {
            w = GetMarginsWidth(&c.Margins()) + largest() + GetMarginsWidth(&c.Padding()) +
                GetBorderHorzWidth(&c.Border());
            if (k.MaxWidth) w = std::min(w, k.MaxWidth);
            if (k.MinWidth) w = std::max(w, k.MinWidth);
        }
        int lh = h;
        if (c.AutoHeight()) {
            c.SetItemAlign(miaTop);
            lh = 10000;
        }
        menus_->Layout(TRect{0, 0, w, lh});
        if (c.AutoHeight()) h = menus_->ContentRect().Bottom + c.Margins().Bottom();
        TRect a = menus_->AreaRect();
        a.Bottom = h;
        menus_->SetAreaRect(a);
    } else {
        if (c.AutoHeight()) {
            h = GetMarginsHeight(&c.Margins()) + largest() + GetMarginsHeight(&c.Padding()) +
                GetBorderVertWidth(&c.Border());
            if (k.MaxHeight) h = std::min(h, k.MaxHeight);
            if (k.MinHeight) h = std::max(h, k.MinHeight);
        }
        int lw = w;
        if (c.AutoWidth()) {
            c.SetItemAlign(miaLeft);
            lw = 10000;
        }
        menus_->Layout(TRect{0, 0, lw, h});
        if (c.AutoWidth()) w = menus_->ContentRect().Right + c.Margins().Right();
        TRect a = menus_->AreaRect();
        a.Right = w;
        menus_->SetAreaRect(a);
    }
    sp.end();
    c.SetItemAlign(savedAlign);
    const TRect& b = ownerItem_->BodyRect();
    int x = 0, y = 0;
    switch (c.PopupPosion()) {
    case ppUpLeft: x = b.Right - w, y = b.Top - h; break;
    case ppUpRight: x = b.Left, y = b.Top - h; break;
    case ppDownLeft: x = b.Right - w, y = b.Bottom; break;
    case ppDownRight: x = b.Left, y = b.Bottom; break;
    case ppLeftUp: x = b.Left - w, y = b.Bottom - h; break;
    case ppLeftDown: x = b.Left - w, y = b.Top; break;
    case ppRightUp: x = b.Right, y = b.Bottom - h; break;
    case ppRightDown: x = b.Right, y = b.Top; break;
    }
    QWidget* form = parentWidget() ? parentWidget() : hostControl_->window();
    QPoint pt = hostControl_->mapTo(form, QPoint(x, y));
    if (hostControl_ == form) pt = QPoint(x, y);
    x = pt.x();
    y = pt.y();
    if (x < 0) x = 0;
    if (x + w > form->width()) x = form->width() - w;
    if (y < 0) y = 0;
    if (y + h > form->height()) y = form->height() - h;
    setGeometry(x, y, w, h);
    menus_->OnMenusChange = [this](TPersistentSet*, bool) {
        PlacePanel();
        update();
    };
    (void)handler;
}

void TPopupPanel::ClosePanel() {
    if (!modal_) return;
    if (menus_) menus_->OnMenusChange = nullptr;
    menus_ = nullptr;
    hide();
    if (loop_) loop_->quit();
}

QImage TPopupPanel::Render() {
    QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (menus_) {
        QPainter p(&img);
        menus_->Paint(&p);
    }
    return img;
}

void TPopupPanel::RunTrackingLoop() {
    QEventLoop loop;
    loop_ = &loop;
    qApp->installEventFilter(this);
    struct Done {
        TPopupPanel* p;
        ~Done() {
            qApp->removeEventFilter(p);
            p->loop_ = nullptr;
        }
    } done{this};
    if (isVisible()) loop.exec();
}

bool TPopupPanel::eventFilter(QObject* watched, QEvent* event) {
    if (!loop_) return false;
    // The loop runs only while the panel shows: hidden with its form, it ends.
    if (watched == this && event->type() == QEvent::Hide) {
        loop_->quit();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress: {
        auto* w = qobject_cast<QWidget*>(watched);
        // A pointer event reaches the form's window first and then the
        // widget under the pointer; only the widget tells where it goes.
        if (!w) return false;
        if (w == this || isAncestorOf(w)) return false;
        if (ownerItem_ && hostControl_) {
            auto* me = static_cast<QMouseEvent*>(event);
            QPoint g = me->globalPosition().toPoint();
            QPoint p = hostControl_->mapFromGlobal(g);
            const TRect& b = ownerItem_->BodyRect();
            if (p.x() > b.Left && p.x() < b.Right && p.y() > b.Top && p.y() < b.Bottom) return false;
        }
        loop_->quit();
        return false;
    }
    default: return false;
    }
}

void TPopupPanel::paintEvent(QPaintEvent*) {
    if (!menus_) return;
    QPainter p(this);
    menus_->Paint(&p);
}

void TPopupPanel::mousePressEvent(QMouseEvent* e) {
    if (menus_) menus_->MouseDown(e->position().toPoint().x(), e->position().toPoint().y());
}
void TPopupPanel::mouseReleaseEvent(QMouseEvent* e) {
    if (!menus_) return;
    const QPoint p = e->position().toPoint();
    menus_->MouseUp(p.x(), p.y());
    if (menus_) menus_->ClickAt(p.x(), p.y());
}
void TPopupPanel::mouseMoveEvent(QMouseEvent* e) {
    if (menus_) menus_->MouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}
void TPopupPanel::enterEvent(QEnterEvent*) {
    if (menus_) menus_->MouseEnter();
}
void TPopupPanel::leaveEvent(QEvent*) {
    if (menus_) menus_->MouseLeave();
}

}  // namespace menubar
