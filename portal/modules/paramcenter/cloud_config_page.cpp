#include "portal/modules/paramcenter/cloud_config_page.h"

#include <QVBoxLayout>
#include <string>

#include "contracts/portal/view_module_exports.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "portal/modules/paramcenter/param_center_form.h"

namespace keelhub {

namespace {

// A window handle for the page, so that a container finds it by handle;
// it goes with the page.
winsys::HWND HandleOfPage(QWidget* page) {
    const QVariant v = page->property(portal::kWidgetHandleProperty);
    if (v.isValid() && v.toULongLong() != 0) return static_cast<winsys::HWND>(v.toULongLong());
    const winsys::HWND h = winsys::CreateWindowHandle(
        "Tfrm_CloudSetup", "", [](winsys::HWND, uint32_t, winsys::WPARAM, winsys::LPARAM) { return winsys::LRESULT{0}; });
    page->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(h));
    QObject::connect(page, &QObject::destroyed, [h] { winsys::DestroyWindowHandle(h); });
    return h;
}

}  // namespace

QWidget* RequestCloudSetupPage() {
    const winsys::HWND frame = basalt::GetMainFrameHandle();
    if (!frame) {
        basalt::WriteDebugLog("OpenCloudConfig: 主窗口不存在，云备份设置页面无从创建");
        return nullptr;
    }
    // The main window answers the address of the page it made, owned by it.
    auto* page = reinterpret_cast<QWidget*>(winsys::SendMessage(frame, kCloudSetupMessage, 0, 0));
    if (!page) basalt::WriteDebugLog("OpenCloudConfig: 主窗口未给出云备份设置页面");
    return page;
}

bool OpenCloudConfigInPanel(winsys::HWND panelHandle) {
    QWidget* panel = WidgetOfHandle(panelHandle);
    if (!panel) {
        basalt::WriteDebugLog("OpenCloudConfigEx: 没有放置页面的面板");
        return false;
    }
    QWidget* page = RequestCloudSetupPage();
    if (!page) return false;
    page->setParent(panel);
    page->setWindowFlags(Qt::Widget);
    // A layout keeps the page on the panel's whole client area as it resizes.
    QLayout* layout = panel->layout();
    if (!layout) {
        layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(page);
    page->show();
    return true;
}

bool OpenCloudConfigForHost(uintptr_t host, char* params, size_t size) {
    if (!params || size == 0) {
        basalt::WriteDebugLog("OpenCloudConfig: 没有参数缓冲区，云备份设置页面无从交出");
        return false;
    }
    QWidget* page = RequestCloudSetupPage();
    if (!page) return false;
    if (basalt::ModuleFormShowProc(host, static_cast<uintptr_t>(HandleOfPage(page)), params, size)) return true;
    basalt::WriteDebugLog("OpenCloudConfig: 参数缓冲区无法交出云备份设置页面");
    page->deleteLater();
    return false;
}

}  // namespace keelhub
