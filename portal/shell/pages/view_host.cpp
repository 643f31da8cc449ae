// The process-wide hosted-view area and the container's callbacks, with the
// plain calls that fail with a message while no main window hosts views.
#include "portal/shell/pages/view_host.h"

#include <atomic>
#include <mutex>

#include "platform/winsys/log.h"

namespace harrowport {

namespace {

std::atomic<IViewHost*> g_viewHost{nullptr};
std::mutex g_viewHostCallbacksMutex;
TViewHostCallbacks& ViewHostCallbackSlot() {
    static TViewHostCallbacks callbacks;
    return callbacks;
}
constexpr const char kNoViewHostText[] = "主窗体未提供业务窗体区域";

IViewHost* ViewHostOrError(std::string& error) {
    IViewHost* host = g_viewHost.load();
    if (!host) {
        error = kNoViewHostText;
        winsys::LogLine(winsys::LogLevel::Warn, error);
    }
    return host;
}

}  // namespace

void SetViewHost(IViewHost* host) { g_viewHost = host; }
IViewHost* GetViewHost() { return g_viewHost.load(); }

bool AddViewTab(const std::string& viewCode, QWidget* form, const std::string& caption, std::string& error) {
    IViewHost* host = ViewHostOrError(error);
    return host && host->AddFormTab(viewCode, form, caption, true, error);
}

bool AddFuncFormTab(const std::string& funcCode, QWidget* form, const std::string& caption, std::string& error) {
    IViewHost* host = ViewHostOrError(error);
    return host && host->AddFormTab(funcCode, form, caption, false, error);
}

bool ActivateViewTab(const std::string& code, std::string& error) {
    IViewHost* host = ViewHostOrError(error);
    if (!host) return false;
    if (host->ActivateTabByCode(code)) return true;
    error = "未找到业务窗体[" + code + "]";
    return false;
}

bool IsViewTabOpen(const std::string& code) {
    IViewHost* host = g_viewHost.load();
    return host && host->IsTabOpen(code);
}

bool RemoveViewTab(const std::string& code, std::string& error) {
    IViewHost* host = ViewHostOrError(error);
    if (!host) return false;
    if (host->RemoveTabByCode(code)) return true;
    error = "未找到业务窗体[" + code + "]";
    return false;
}

bool CloseAllViewTabs(std::string& error) {
    IViewHost* host = ViewHostOrError(error);
    if (!host) return false;
    host->CloseAllFormTabs();
    return true;
}

void SetViewHostCallbacks(TViewHostCallbacks callbacks) {
    std::lock_guard lock(g_viewHostCallbacksMutex);
    ViewHostCallbackSlot() = std::move(callbacks);
}

const TViewHostCallbacks& GetViewHostCallbacks() {
    std::lock_guard lock(g_viewHostCallbacksMutex);
    return ViewHostCallbackSlot();
}

void SplitViewCode(const std::string& viewCode, std::string& appCode, std::string& viewId) {
    const auto bar = viewCode.find('|');
    appCode = viewCode.substr(0, bar);
    viewId = bar == std::string::npos ? std::string() : viewCode.substr(bar + 1);
}

}  // namespace harrowport
