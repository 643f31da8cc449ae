// A menu item found by its path of titles inside a menu bar, for the
// function guide.
#include "portal/shell/menus/menubar_path.h"

#include <QWidget>

#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/shell/menus/menubar_control.h"

namespace menubar {

namespace {

// Keeps a top-level item's pop-up open for the guide. The item tells the
// hold's window when it is destroyed; from then on the hold leaves it be.
class TMenuItemHold {
public:
    TMenuItemHold(TQoxMenuItem* item, std::function<void(const std::string&)> gone)
        : item_(item), title_(item->Title()), gone_(std::move(gone)) {
        wnd_ = winsys::CreateWindowHandle("TFunNavigationMenuHold", "",
                                          [this](winsys::HWND, uint32_t msg, winsys::WPARAM w, winsys::LPARAM) {
                                              if (msg == kMenuItemDestroyMsg && item_ &&
                                                  w == winsys::WPARAM(reinterpret_cast<uintptr_t>(item_))) {
                                                  item_ = nullptr;
                                                  if (gone_) gone_(title_);
                                              }
                                              return winsys::LRESULT(0);
                                          });
        item_->AddNotifyWindow(wnd_);
    }
    ~TMenuItemHold() {
        if (item_) {
            item_->RemoveNotifyWindow(wnd_);
            item_->ClosePopup();
        }
        winsys::DestroyWindowHandle(wnd_);
    }
    TMenuItemHold(const TMenuItemHold&) = delete;
    TMenuItemHold& operator=(const TMenuItemHold&) = delete;

private:
    TQoxMenuItem* item_;
    std::string title_;
    std::function<void(const std::string&)> gone_;
    winsys::HWND wnd_ = 0;
};

TQoxMenuItem* VisibleItemTitled(TQoxMenus& menus, const std::string& title) {
    for (int i = 0; i < menus.Count(); ++i)
        if (menus.Items(i)->Visible() && menus.Items(i)->Title() == title) return menus.Items(i);
    return nullptr;
}

// An item's rectangle moved from the control its collection draws on into
// the bar's client coordinates.
QRect InBar(const TRect& r, QWidget* host, QWidget* bar) {
    QPoint tl(r.Left, r.Top);
    if (host && host != bar) tl = bar->mapFromGlobal(host->mapToGlobal(tl));
    return QRect(tl, QSize(r.Right - r.Left, r.Bottom - r.Top));
}

}  // namespace

bool LookUpMenuPath(QWidget* control, const std::string& path,
                    const std::function<void(const std::string& title)>& itemGone, QRect& rect, std::string& error,
                    std::shared_ptr<void>& held) {
    auto* bar = qobject_cast<TMenuBar*>(control);
    if (!bar) return false;
    rect = QRect();
    held.reset();
    std::vector<std::string> parts;
    for (const std::string& p : winsys::Split(path, ',', false))
        if (!winsys::Trim(p).empty()) parts.push_back(winsys::Trim(p));
    if (parts.empty()) return true;
    TQoxMenuItem* top = VisibleItemTitled(bar->Menus(), parts[0]);
    if (!top) return true;
    TQoxMenuItem* found = top;
    for (size_t i = 1; i < parts.size(); ++i) {
        // A leaf has nothing to open: the part is passed over.
        if (!found->SubMenus().HasSubItems()) continue;
        found->SetExpanded(true);
        TQoxMenuItem* sub = VisibleItemTitled(found->SubMenus(), parts[i]);
        if (!sub) {
            error = bar->objectName().toStdString() + "中没找到对应菜单" + path;
            return true;
        }
        found = sub;
    }
    // Expanding moves the items below: lay out before reading rectangles.
    bar->RepaintMenus();
    if (parts.size() == 1) {
        rect = InBar(top->ItemRect(), bar, bar);
        return true;
    }
    // Kept open (no tracking loop), so the guide goes on while it shows.
    const bool popped = top->PopupSubMenus(true);
    TPopupPanel* panel = top->SubMenus().PopupPanel();
    QWidget* host = found->Collection() ? found->Collection()->HostControl() : bar;
    const QRect item = InBar(found->ItemRect(), host, bar);
    if (popped || (panel && panel->isVisible())) {
        const TRect b = top->GetPopupBounds();
        const QPoint tl = bar->mapFromGlobal(QPoint(b.Left, b.Top));
        rect = QRect(QPoint(tl.x(), item.top()), QSize(b.Right - b.Left, item.height()));
        held = std::make_shared<TMenuItemHold>(top, itemGone);
        return true;
    }
    rect = item;
    return true;
}

bool MenuPathAt(QWidget* control, const QPoint& global, std::string& path) {
    auto* bar = qobject_cast<TMenuBar*>(control);
    if (!bar) return false;
    const QPoint at = bar->mapFromGlobal(global);
    TQoxMenuItem* item = bar->Menus().ItemAtPos(at.x(), at.y());
    if (!item) return false;
    std::string titles;
    for (TQoxMenuItem* it = item; it; it = it->OwnerItem()) titles = it->Title() + (titles.empty() ? "" : ",") + titles;
    path = titles;
    return true;
}

}  // namespace menubar
