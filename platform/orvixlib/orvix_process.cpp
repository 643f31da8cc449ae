// OrvixLib's process manager over the processes /proc shows and the windows
// they published in the runtime folder.
#include "platform/orvixlib/orvix_process.h"

#include "platform/winsys/copydata_ipc.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/text.h"

namespace orvix {

namespace {

// The application window answers only "come forward"; the main window takes
// the requests a second start hands over, so it is reported once it exists.
winsys::HWND TopWindowOf(winsys::ProcessId pid) {
    winsys::HWND app = 0;
    for (const auto& w : winsys::PublishedWindowsOfProcess(pid)) {
        if (!winsys::SameText(w.className, "TApplication")) return w.hwnd;
        if (!app) app = w.hwnd;
    }
    return app;
}

}  // namespace

bool TBaseProcessMgr::getProcessInfo(const std::string& exeName, TProcessInfo& info) const {
    info = TProcessInfo();
    const winsys::ProcessId self = winsys::CurrentProcessId();
    bool found = false;
    for (const auto& e : winsys::FindProcessesByName(exeName)) {
        if (e.pid == self || !winsys::SharesRuntimeFolder(e.pid)) continue;
        const winsys::HWND window = TopWindowOf(e.pid);
        if (found && (info.window || !window)) continue;
        info.pid = e.pid;
        info.path = winsys::GetProcessFilePath(e.pid);
        info.window = window;
        found = true;
    }
    return found;
}

TBaseProcessMgr& BaseProcessMgr() {
    static TBaseProcessMgr mgr;
    return mgr;
}

}  // namespace orvix
