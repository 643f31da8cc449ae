#include "portal/kit/hosted_pages.h"

#include <QApplication>
#include <QLayout>
#include <QVBoxLayout>

#include "contracts/portal/view_module_exports.h"

namespace kit {

QWidget* WidgetOfHandle(winsys::HWND handle) {
    if (!handle || !qApp) return nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        const QVariant v = w->property(portal::kWidgetHandleProperty);
        if (v.isValid() && v.toULongLong() == handle) return w;
    }
    return nullptr;
}

winsys::HWND HandleForWidget(QWidget* widget, const char* className) {
    if (!widget) return 0;
    const QVariant v = widget->property(portal::kWidgetHandleProperty);
    if (v.isValid() && v.toULongLong() != 0) return static_cast<winsys::HWND>(v.toULongLong());
    const winsys::HWND h = winsys::CreateWindowHandle(
        className, "", [](winsys::HWND, uint32_t, winsys::WPARAM, winsys::LPARAM) { return winsys::LRESULT{0}; });
    widget->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(h));
    QObject::connect(widget, &QObject::destroyed, [h] { winsys::DestroyWindowHandle(h); });
    return h;
}

void EmbedPage(QWidget* page, QWidget* panel) {
    page->setParent(panel);
    page->setWindowFlags(Qt::Widget);
    QLayout* layout = panel->layout();
    if (!layout) {
        layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(page);
    page->show();
}

}  // namespace kit
