#include "portal/modules/paramcenter/cloud_config_page.h"

#include <string>

#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "portal/kit/hosted_pages.h"

namespace keelhub {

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
    QWidget* panel = kit::WidgetOfHandle(panelHandle);
    if (!panel) {
        basalt::WriteDebugLog("OpenCloudConfigEx: 没有放置页面的面板");
        return false;
    }
    QWidget* page = RequestCloudSetupPage();
    if (!page) return false;
    kit::EmbedPage(page, panel);
    return true;
}

bool OpenCloudConfigForHost(uintptr_t host, char* params, size_t size) {
    if (!params || size == 0) {
        basalt::WriteDebugLog("OpenCloudConfig: 没有参数缓冲区，云备份设置页面无从交出");
        return false;
    }
    QWidget* page = RequestCloudSetupPage();
    if (!page) return false;
    const winsys::HWND handle = kit::HandleForWidget(page, "Tfrm_CloudSetup");
    if (basalt::ModuleFormShowProc(host, static_cast<uintptr_t>(handle), params, size)) return true;
    basalt::WriteDebugLog("OpenCloudConfig: 参数缓冲区无法交出云备份设置页面");
    page->deleteLater();
    return false;
}

}  // namespace keelhub
