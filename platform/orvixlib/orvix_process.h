// OrvixLib's process manager: what another running copy of a program is
// (its process and the window it shows), for a second start that has to
// reach the first before that one has written its record.
#pragma once
#include <string>

#include "platform/winsys/process.h"
#include "platform/winsys/window.h"

namespace orvix {

struct TProcessInfo {
    winsys::ProcessId pid = 0;
    std::string path;
    // The process's top-level window: its main window once it published one,
    // else its application window; 0 when it has published none yet.
    winsys::HWND window = 0;
};

class TBaseProcessMgr {
public:
    // Another process of this user that runs a program of this file name
    // (ignoring case) and shares this process's runtime folder; one that
    // shows a window is preferred. False when none runs.
    bool getProcessInfo(const std::string& exeName, TProcessInfo& info) const;
};

TBaseProcessMgr& BaseProcessMgr();

}  // namespace orvix
