// Pop-up menus: the self-sizing pop-up panel placed inside the host form,
// the pop-up menu component, sub-menu placement and the local loop that
// runs until a click outside or the owner closes the pop-up.
#include "portal/kit/popupmenu_panel.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QTimer>

namespace kit::listmenu {

namespace {

// Measures a list, places it inside a form and blocks until it should go. TCorvaneMenus::Popup is
// the centre: it makes sure panel_ is a pop-up panel, calls ShowAt, runs an event loop that a
// filter or a timer ends, and finishes with Hide. ShowAt needs the parent from HostForm and the
// extent from AutoSizePanel before it can fix the position. PopupSubMenu only works out a screen
// point next to the parent item and goes through the same Popup. The component shares its panel
// pointer with its collection, so both copies are cleared when the panel dies.
QWidget* PopupFindParentForm(QWidget* control) {
    for (QWidget* w = control; w; w = w->parentWidget())
        if (w->isWindow()) return w;
    return nullptr;
}

// Ends the pop-up's loop on a press aimed outside the panel and its
// children; that press stays with its target.
class PopupLoopFilter : public QObject {
public:
    PopupLoopFilter(QWidget* panel, QEventLoop* loop) : panel_(panel), loop_(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonDblClick: {
                auto* target = qobject_cast<QWidget*>(watched);
                // The cast gives null for objects that are not widgets, such as a QWindow, and
                // those presses are ignored.
                if (target && panel_ && target != panel_ && !panel_->isAncestorOf(target)) loop_->quit();
                break;
            }
            default:
                break;
        }
        return false;
    }

private:
    // Guarded because the panel can be destroyed while the loop runs; the filter then ignores
    // presses and the timer in Popup ends the loop.
    QPointer<QWidget> panel_;
    QEventLoop* loop_;
};

}  // namespace

TCorvanePopupPanel::TCorvanePopupPanel(TCorvaneMenus* menus, QWidget* parent) : TCorvaneMenuPanel(menus, parent) {
    resize(200, 200);
    hide();
}

// A sub-menu looks for its form through the panel holding its parent item, then through that
// collection's owner; a top-level one asks its own owner. The active window is the last resort,
// and without one ShowAt returns false.
QWidget* TCorvanePopupPanel::HostForm() const {
    TCorvaneMenus* menus = Menus();
    QWidget* host = nullptr;
    if (menus && menus->ParentItem()) {
        TCorvaneMenus* parentCollection = menus->ParentItem()->Collection();
        TCorvaneMenuPanel* parentPanel = parentCollection ? parentCollection->Panel() : nullptr;
        host = parentPanel ? PopupFindParentForm(parentPanel) : nullptr;
        if (!host && parentCollection) host = PopupFindParentForm(parentCollection->Owner());
    } else if (menus) {
        host = PopupFindParentForm(menus->Owner());
    }
    if (!host) host = QApplication::activeWindow();
    return host;
}

void TCorvanePopupPanel::AutoSizePanel() {
    TCorvaneMenus* menus = Menus();
    if (!menus || (!autoWidth_ && !autoHeight_)) return;
    if (!autoWidth_ || !autoHeight_) UpdateLayout();
    TMenuOptions& o = menus->MenuOptions();
    const TDividerOptions& d = o.DividerOptions();
    const TMenuContainerOptions& c = o.ContainerOptions();
    bool vertical = o.Align() == miaTop || o.Align() == miaBottom;
    int w = width(), h = height();
    bool noBar = true;  // a pop-up panel never has scroll bar options
    if (vertical) {
        int width = o.Margins().Left() + o.Margins().Right() + o.Size();
        int height = 0;
        // Heights add up while the width is the widest item. Two items of size 30 with margins 2
        // and 2 add 34 each, a divider of size 1 with margins 3 and 3 adds 7, so the height is 75.
        for (int i = 0; i < menus->Count(); ++i) {
            TCorvaneMenuItem* item = menus->Item(i);
            int nw, nh;
            item->Measure(nw, nh);
            width = std::max(width, nw);
            if (autoWidth_) width = std::max(width, minWidth_);
            if (item->MenuType() == mtDivider)
                height += d.Size() + d.Margins().Top() + d.Margins().Bottom();
            else
                height += o.Size() + o.Margins().Top() + o.Margins().Bottom();
        }
        // With a fixed height the items can wrap, so the width of one column is multiplied: 120 in
        // 3 columns gives 360.
        if (!autoHeight_ && noBar && o.Wrapable() && ColumnCount() > 1) width *= ColumnCount();
        if (autoWidth_) w = width;
        if (autoHeight_) h = height;
    } else {
        int height = o.Margins().Top() + o.Margins().Bottom() + o.Height();
        int width = 0;
        for (int i = 0; i < menus->Count(); ++i) {
            TCorvaneMenuItem* item = menus->Item(i);
            int nw, nh;
            item->Measure(nw, nh);
            height = std::max(height, nh);
            if (autoHeight_) height = std::max(height, minHeight_);
            if (item->MenuType() == mtDivider)
                width += d.Size() + d.Margins().Left() + d.Margins().Right();
            else
                width += o.Size() + o.Margins().Left() + o.Margins().Right();
        }
        if (!autoWidth_ && noBar && o.Wrapable() && ColumnCount() > 1) height *= ColumnCount();
        if (autoWidth_) w = width;
        if (autoHeight_) h = height;
    }
    const TBorderOptions& b = c.BorderOptions();
    // Border and padding come after the column multiplication so that they count once. A height of
    // 75 with a border of 1 at top and bottom becomes 77, and padding 4 and 4 makes it 85 when the
    // container has AutoHeight set.
    int bw = b.Width();
    if (autoWidth_) {
        if (bw) w += ((b.BorderSides() & lsLeft) ? bw : 0) + ((b.BorderSides() & lsRight) ? bw : 0);
        if (c.AutoWidth()) w += c.Padding().Left() + c.Padding().Right();
    }
    if (autoHeight_) {
        if (bw) h += ((b.BorderSides() & lsTop) ? bw : 0) + ((b.BorderSides() & lsBottom) ? bw : 0);
        if (c.AutoHeight()) h += c.Padding().Top() + c.Padding().Bottom();
    }
    resize(std::max(1, w), std::max(1, h));
}

bool TCorvanePopupPanel::ShowAt(int x, int y) {
    QWidget* host = HostForm();
    if (!host) return false;
    // As a child the panel is clipped to the host, hence the height check below. setParent also
    // hides the widget, so show() has to follow it.
    if (parentWidget() != host) setParent(host);
    AutoSizePanel();
    QPoint local = host->mapFromGlobal(QPoint(x, y));
    int top = local.y();
    // A panel crossing the bottom edge is moved up to end 3 pixels above it: host 400, panel 150
    // and y 300 reach 450, so top becomes 247.
    if (top + height() > host->height()) top = host->height() - height() - 3;
    move(local.x(), top);
    show();
    TCorvaneMenus* menus = Menus();
    if (menus) {
        const TRoundOptions& r = menus->MenuOptions().ContainerOptions().RoundOptions();
        if (r.RoundingOn()) {
            // The mask fits one size only, so it is rebuilt at each show, after AutoSizePanel.
            QPainterPath path;
            path.addRoundedRect(QRectF(0, 0, width(), height()), r.Width() / 2.0, r.Height() / 2.0);
            setMask(QRegion(path.toFillPolygon().toPolygon()));
        } else {
            clearMask();
        }
    }
    raise();
    UpdateLayout();
    Rebuild();
    return true;
}

// ---- Pop-up of a collection ----

void TCorvaneMenus::Popup(int x, int y) {
    if (!canShow_ || items_.empty()) return;
    shown_ = true;
    isPopup_ = true;
    // When panel_ is null or another kind of panel, a panel of the collection's own takes its
    // place. It is created once and starts without a parent, because ShowAt gives it the host.
    auto* popupPanel = dynamic_cast<TCorvanePopupPanel*>(panel_);
    if (!popupPanel) {
        if (!ownPanel_) {
            ownPanel_ = std::make_unique<TCorvanePopupPanel>(this, nullptr);
            const TMenuContainerOptions& c = options_->ContainerOptions();
            ownPanel_->SetMinSize(c.MinWidth(), c.MinHeight());
        }
        popupPanel = ownPanel_.get();
        panel_ = popupPanel;
    }
    QPointer<TCorvanePopupPanel> guard(popupPanel);
    try {
        if (!popupPanel->ShowAt(x, y)) {
            Hide();
            return;
        }
        if (parentItem_) {
            parentItem_->SetPaintState(mpsFocused);
            parentItem_->Changed();
        }
        QEventLoop loop;
        PopupLoopFilter filter(popupPanel, &loop);
        qApp->installEventFilter(&filter);
        // The loop also ends when the owner hides the pop-up or the panel goes.
        QTimer watch;
        // Polling catches what the filter cannot see. The guard is tested first because
        // isVisible() may not be called on a deleted panel.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!guard || !shown_ || !guard->isVisible() || QCoreApplication::closingDown()) loop.quit();
        });
        watch.start(10);
        loop.exec();
        // The filter and the loop live on the stack, so the filter is taken off the application
        // before they go out of scope.
        qApp->removeEventFilter(&filter);
    } catch (...) {
        Hide();
        throw;
    }
    Hide();
}

void TCorvaneMenus::PopupSubMenu() {
    TCorvaneMenuItem* parent = parentItem_;
    if (!parent || !parent->Collection()) return;
    TCorvaneMenus* parentCollection = parent->Collection();
    TCorvaneMenuPanel* parentPanel = parentCollection->Panel();
    if (!parentPanel) return;
    TMenuOptions& po = parentCollection->MenuOptions();
    int x, y;
    if (po.Align() == miaTop || po.Align() == miaBottom) {
        x = parentPanel->width();
        y = parent->Bounds().Top;
        // With equal item sizes the sub-menu is raised by its own top margin, padding and border,
        // which lines its first item up with the parent item: top 60 with 2, 4 and 1 gives 53.
        if (po.Size() == options_->Size())
            y -= options_->Margins().Top() + options_->ContainerOptions().Padding().Top() +
                 options_->ContainerOptions().BorderOptions().Width();
    } else {
        x = parent->Bounds().Left - options_->Margins().Left();
        y = parentPanel->height();
    }
    QPoint global = parentPanel->mapToGlobal(QPoint(x, y));
    canShow_ = true;
    Popup(global.x(), global.y());
}

// ---- TCorvanePopupMenu ----

TCorvanePopupMenu::TCorvanePopupMenu(QWidget* owner)
    : QObject(owner), owner_(owner), scroll_(std::make_unique<TScrollBarOptions>()) {
    panel_ = new TCorvanePopupPanel(nullptr, owner);
    menus_ = std::make_unique<TCorvaneMenus>(panel_, owner);
    panel_->SetMenus(menus_.get());
    menus_->SetCanShow(true);
    scroll_->OnChange = [this](TOptions*) { menus_->OptionsChanged(); };
    // The panel is a child widget and can be deleted with its parent before this object; clearing
    // both pointers keeps the methods below from touching it.
    QObject::connect(panel_, &QObject::destroyed, this, [this] {
        panel_ = nullptr;
        if (menus_) menus_->SetPanel(nullptr);
    });
}

TCorvanePopupMenu::~TCorvanePopupMenu() {
    scroll_->OnChange = nullptr;
    if (panel_) {
        // Disconnecting first keeps the destroyed handler from running during the delete, and the
        // collection lets go of the panel before it disappears.
        QObject::disconnect(panel_, nullptr, this, nullptr);
        menus_->SetPanel(nullptr);
        delete panel_;
        panel_ = nullptr;
    }
    menus_.reset();
}

bool TCorvanePopupMenu::AutoWidth() const { return panel_ && panel_->AutoWidth(); }
void TCorvanePopupMenu::SetAutoWidth(bool on) {
    if (panel_) panel_->SetAutoWidth(on);
}
bool TCorvanePopupMenu::AutoHeight() const { return panel_ && panel_->AutoHeight(); }
void TCorvanePopupMenu::SetAutoHeight(bool on) {
    if (panel_) panel_->SetAutoHeight(on);
}
int TCorvanePopupMenu::Width() const { return panel_ ? panel_->width() : 0; }
void TCorvanePopupMenu::SetWidth(int width) {
    if (!panel_) return;
    panel_->resize(width, panel_->height());
    // The width also becomes the minimum, so automatic sizing of a vertical list with items can
    // widen the panel but not shrink it below this value.
    panel_->SetMinSize(width, panel_->MinHeight());
}
int TCorvanePopupMenu::Height() const { return panel_ ? panel_->height() : 0; }
void TCorvanePopupMenu::SetHeight(int height) {
    if (!panel_) return;
    panel_->resize(panel_->width(), height);
    panel_->SetMinSize(panel_->MinWidth(), height);
}

void TCorvanePopupMenu::Popup(int x, int y) {
    point_ = QPoint(x, y);
    menus_->SetCanShow(true);
    menus_->Popup(x, y);
}

}  // namespace kit::listmenu
