// The shell routines of the view modules, bound to the in-process runtime.
#include "subapp/views/framework/shell_routines.h"

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"

namespace viewfw {

// Forwards the view modules' shell calls to the runtime and keeps no state of its own. An empty
// procedure is skipped and the result is 0 either way, so it does not tell whether anything ran.
int DLLRunMainThreadProc(const std::function<void()>& proc, bool wait) {
    if (proc) vcl::RunOnMainThread(proc, wait);
    return 0;
}

void DLLSendMsgStr(uint32_t msg, const std::string& text) { kit::SendShellMessageStr(static_cast<int>(msg), text); }

void DLLSendMsg(uint32_t msg) { kit::SendShellMessage(static_cast<int>(msg)); }

winsys::HWND GetMainFrameHandle() { return basalt::GetMainFrameHandle(); }

void GetUserConfigParam(const std::string& section, const std::string& key, const std::string& def,
                        std::string& value) {
    // The default goes in with the lookup, so the caller's value is overwritten on each call,
    // whatever it held before.
    value = basalt::GetCommonUserConfigParam(section, key, def);
}

std::string GetAppPath() { return winsys::IncludeTrailingSlash(winsys::InstallRoot()); }

std::string GetCurFuncCode() { return basalt::GetCurFuncCode(); }

QWidget* GetCurParentForm() { return kit::ApplicationWindow(); }

}  // namespace viewfw
