// The shell page's own part: its message window, the context it captures,
// and the messages it sends the main window.
#include "portal/shell/pages/container_base_forms.h"

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/log.h"
#include "portal/shell/pages/view_host.h"

namespace harrowport {

namespace {

constexpr uint32_t kShellPageNcActivate = 0x0086;

std::function<void(uintptr_t)>& ShellPageTabHookSlot() {
    static std::function<void(uintptr_t)> hook;
    return hook;
}

}  // namespace

TShellPageContext TShellPageContext::Capture() {
    TShellPageContext c;
    if (IViewHost* host = GetViewHost()) c.FuncCode = host->CurFuncCode();
    c.MainFrameHandle = basalt::GetMainFrameHandle();
    c.AppPath = basalt::GetAppPath();
    if (basalt::GetCurSubAppCode(c.CurSubAppCode) && !c.CurSubAppCode.empty())
        c.CurSubAppPath = basalt::GetSubAppPath(c.CurSubAppCode);
    return c;
}

void SetShellPageTabRecordHook(std::function<void(uintptr_t)> hook) { ShellPageTabHookSlot() = std::move(hook); }

TShellPageCore::TShellPageCore(std::function<void()> close, std::function<void()> applySkin,
                               std::function<void()> tabActivated, TShellFormKind kind)
    : close_(std::move(close)), applySkin_(std::move(applySkin)), tabActivated_(std::move(tabActivated)),
      kind_(kind), context_(TShellPageContext::Capture()) {
    handle_ = winsys::CreateWindowHandle(kind_ == TShellFormKind::Dialog ? "Tfrm_CustomDlgNew" : "Tfrm_Custom", "",
                                         [this](winsys::HWND, uint32_t msg, winsys::WPARAM w, winsys::LPARAM l) {
                                             return PageProc(msg, w, l);
                                         });
}

TShellPageCore::~TShellPageCore() {
    if (handle_) winsys::DestroyWindowHandle(handle_);
}

winsys::LRESULT TShellPageCore::PageProc(uint32_t msg, winsys::WPARAM, winsys::LPARAM lParam) {
    // A dialog is neither closed by the main window nor kept in a tab.
    if (kind_ == TShellFormKind::Dialog && msg != kShellPageSkinMsg) return 0;
    switch (msg) {
        case kShellPageCloseMsg:
            if (close_) close_();
            return 0;
        case kShellPageSkinMsg:
            if (applySkin_) applySkin_();
            return 0;
        case kShellPageTabActivatedMsg:
            if (tabActivated_) tabActivated_();
            return 0;
        case kShellPageTabRecordMsg:
            tabRecord_ = static_cast<uintptr_t>(lParam);
            return 0;
        default:
            return 0;
    }
}

void TShellPageCore::HelpKey() {
    if (context_.MainFrameHandle) winsys::SendMessage(context_.MainFrameHandle, kShellPageHelpMsg, 0, 0);
}

void TShellPageCore::Activated() {
    if (kind_ == TShellFormKind::Page && context_.MainFrameHandle) winsys::SendMessage(context_.MainFrameHandle, kShellPageNcActivate, 1, 0);
}

void TShellPageCore::Destroyed(uintptr_t formNumber) {
    if (reported_ || kind_ == TShellFormKind::Dialog) return;
    reported_ = true;
    if (tabRecord_ && ShellPageTabHookSlot()) ShellPageTabHookSlot()(tabRecord_);
    const std::string text = context_.FuncCode + "|" + std::to_string(formNumber);
    // The main window may be gone already at program end.
    if (winsys::HWND main = basalt::GetMainFrameHandle())
        winsys::SendCopyData(main, handle_, kShellPageDestroyedMsg, text + std::string(1, '\0'));
    else
        winsys::LogLine(winsys::LogLevel::Info, "Tfrm_Custom.FormDestroy: 主窗口已关闭 " + text);
}

}  // namespace harrowport
