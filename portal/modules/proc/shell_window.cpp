// Module-library side of the shell's main window and exports.
#include "portal/modules/proc/shell_window.h"

#include <atomic>
#include <cstring>

#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "contracts/values/func_params.h"
#include "portal/common/products.h"

namespace portal {

namespace {
std::atomic<winsys::HWND> g_appWindow{0};

// The parameter string in a buffer for the export; logs why when it cannot be made.
bool ParamsBufferReady(const TParamsBuffer& buf, const std::string& params, const char* routine) {
    if (buf.Data()) return true;
    winsys::LogFailure("ProcShell", routine,
                       params.size() >= kExecuteFuncBufferSize
                           ? "参数串过长（" + std::to_string(params.size()) + " 字节），未执行"
                           : std::string("参数缓冲区分配失败，未执行"));
    return false;
}
}  // namespace

winsys::HWND ShellMainWindow() {
    winsys::HWND h = basalt::GetMainFrameHandle();
    return h ? h : winsys::FindWindow("Tfrm_MainFrame", "");
}

winsys::HWND ApplicationWindow() { return g_appWindow.load(); }
void SetApplicationWindow(winsys::HWND hwnd) { g_appWindow = hwnd; }

void DLLSendMsg(uint32_t msg) {
    if (winsys::HWND h = ShellMainWindow()) winsys::SendMessage(h, msg, 0, 0);
}

intptr_t DLLSendMsgEx(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam) {
    winsys::HWND h = ShellMainWindow();
    return h ? winsys::SendMessage(h, msg, wParam, lParam) : -1;
}

void DLLSendMsgStr(uint32_t msgId, const std::string& text) {
    winsys::HWND h = ShellMainWindow();
    if (!h) return;
    // The block carries the text with its terminating zero.
    winsys::SendCopyData(h, ApplicationWindow(), msgId, std::string_view(text.c_str(), text.size() + 1));
}

intptr_t DLLSendMsgStrEx(uint32_t msgId, std::string& params) {
    winsys::HWND h = ShellMainWindow();
    if (!h) return -1;
    const std::string guid = CreateGuidStr();
    params = SetFuncParamsValue(params, kInnerMsgParamUUID, guid);
    intptr_t result = winsys::SendCopyData(h, 0, msgId, std::string_view(params.c_str(), params.size() + 1));
    if (TDataVO* bag = basalt::GetUserInfoVO()) {
        params = bag->getStringParameter(guid, "");
        bag->delParameter(guid);
        params = DeleteFuncParamsKeyValue(params, kInnerMsgParamUUID);
    }
    return result;
}

intptr_t DLLRunMainThreadProc(MainThreadProc proc, void* args) {
    winsys::HWND h = ShellMainWindow();
    if (!h) return -1;
    return winsys::SendMessage(h, WM_RUN_MAIN_THREAD_PROC, reinterpret_cast<winsys::WPARAM>(proc),
                               reinterpret_cast<winsys::LPARAM>(args));
}

bool ForceForegroundWindow(winsys::HWND hwnd) { return winsys::ForceForegroundWindow(hwnd); }

int CallIncMultiProcWebBrowser(void* parent, const std::string& url, bool useIE, void* eventHandler,
                               const std::string& options) {
    auto fn = winsys::GetExportAs<IncMultiProcWebBrowserFn>(winsys::ProgramModule(), "IncMultiProcWebBrowser");
    if (!fn) return 0;
    fn(parent, url.c_str(), useIE, eventHandler, options.c_str());
    return 1;
}

void* CallGetFunNavigation(void* loginForm, void* data, bool createNew) {
    auto fn = winsys::GetExportAs<GetFunNavigationFn>(winsys::ProgramModule(), "GetFunNavigation");
    if (!fn) return nullptr;
    void* guide = nullptr;
    fn(&guide, loginForm, data, createNew);
    return guide;
}

bool ExecuteFuncStr(void* control, const std::string& funcCode, std::string& params) {
    TParamsBuffer buf(params, kExecuteFuncBufferSize);
    if (!ParamsBufferReady(buf, params, "ExecuteFuncStr")) return false;
    bool ok = basalt::ExecuteFunc(control, funcCode, buf.Data(), buf.Size());
    params = buf.Text();
    return ok;
}

int ExecuteFuncExStr(const std::string& module, const std::string& funcCode, std::string& params) {
    TParamsBuffer buf(params, kExecuteFuncBufferSize);
    if (!ParamsBufferReady(buf, params, "ExecuteFuncExStr")) return -1;
    int result = basalt::ExecuteFuncEx(module, funcCode, buf.Data(), buf.Size());
    params = buf.Text();
    return result;
}

}  // namespace portal
