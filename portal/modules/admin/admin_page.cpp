// The administration pages' hosting (see admin_page.h).
#include "portal/modules/admin/admin_page.h"

#include <QApplication>
#include <QVariant>

#include "contracts/portal/view_module_exports.h"
#include "platform/basalt/frame.h"

namespace keelhub {

TAdminPage::TAdminPage(QWidget* parent) : kit::Tfrm_CustomEx(parent) { setAttribute(Qt::WA_DeleteOnClose); }

winsys::LRESULT TAdminPage::WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    if (msg != portal::kEmbedViewMsg) return kit::Tfrm_CustomEx::WndProc(msg, wParam, lParam);
    QWidget* container = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        const QVariant v = w->property(portal::kWidgetHandleProperty);
        if (w != this && v.isValid() && v.toULongLong() == static_cast<qulonglong>(lParam)) container = w;
    }
    if (container && parentWidget() != container) {
        setParent(container);
        move(0, 0);
    }
    if (container) resize(container->size());
    else if (wParam) resize(reinterpret_cast<const int32_t*>(wParam)[0], reinterpret_cast<const int32_t*>(wParam)[1]);
    show();
    return 1;
}

QPushButton* TAdminPage::AddToolButton(const char* text, int x, int width, bool checkable) {
    auto* b = new QPushButton(QString::fromUtf8(text), pnlToolBar);
    b->setGeometry(x, 4, width, 26);
    b->setAutoDefault(false);
    b->setCheckable(checkable);
    return b;
}

void HandOverAdminPage(TAdminPage* page, char* params, size_t size) {
    if (!page) return;
    // The container finds the page by the handle it is handed.
    page->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(page->Handle()));
    if (!params || !basalt::ModuleFormShowProc(0, static_cast<uintptr_t>(page->Handle()), params, size)) page->show();
}

void PlaceAdminPage(TAdminPage* page, QWidget* parent) {
    if (!page) return;
    if (parent) {
        page->setParent(parent);
        page->setGeometry(parent->rect());
    }
    page->show();
}

}  // namespace keelhub
