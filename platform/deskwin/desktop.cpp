// Searches over any desktop's windows.
#include "platform/deskwin/desktop.h"

namespace deskwin {

WindowId FindWindow(Desktop& desktop, std::string_view className, std::string_view text) {
    for (const WindowId w : desktop.TopLevelWindows()) {
        if (!className.empty() && desktop.ClassName(w) != className) continue;
        if (!text.empty() && desktop.Text(w) != text) continue;
        return w;
    }
    return 0;
}

WindowId MainWindowOf(Desktop& desktop, int pid) {
    if (pid <= 0) return 0;
    for (const WindowId w : desktop.TopLevelWindows())
        if (desktop.ProcessId(w) == pid && desktop.IsVisible(w)) return w;
    return 0;
}

namespace {

void Collect(Desktop& desktop, WindowId window, size_t limit, std::vector<WindowId>& out) {
    for (const WindowId child : desktop.Children(window)) {
        if (out.size() >= limit) return;
        out.push_back(child);
        Collect(desktop, child, limit, out);
    }
}

}  // namespace

std::vector<WindowId> Descendants(Desktop& desktop, WindowId window, size_t limit) {
    std::vector<WindowId> out;
    Collect(desktop, window, limit, out);
    return out;
}

}  // namespace deskwin
