// The window monitor of the start-up: a thread that measures how long modal
// dialogs stay open between the company selection and the main window's
// first initialisation, so the start-up timings can leave the user's time
// in them out. Progress dialogs do not count.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/winsys/window.h"

namespace harrowport {

// One open form as the monitor sees it.
struct TMonitoredForm {
    std::string className;
    bool modal = false;
};
// Lists the open forms; the program installs one that asks the GUI thread
// (the monitor runs on its own thread). Without one nothing is modal.
using FormListProbe = std::function<std::vector<TMonitoredForm>()>;
void SetFormListProbe(FormListProbe probe);

// True when a form is modal and its class is not "Tfrm_CustomProgress"
// (compared without case); a probe that raises logs "isShowModal Err " and
// counts as false.
bool IsShowModal();

class TMonitorWindowEnable {
public:
    // Starts polling at once, every 10 ms.
    explicit TMonitorWindowEnable(winsys::HWND owner);
    // Requests termination and waits for the thread.
    ~TMonitorWindowEnable();
    TMonitorWindowEnable(const TMonitorWindowEnable&) = delete;
    TMonitorWindowEnable& operator=(const TMonitorWindowEnable&) = delete;

    // Milliseconds spent in modal dialogs so far, the running one included.
    uint32_t ModalTime() const;
    void Terminate();

private:
    void Execute();

    winsys::HWND owner_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool terminated_ = false;
    bool modal_ = false;
    std::chrono::steady_clock::time_point modalStart_;
    uint32_t accumulated_ = 0;
    std::thread thread_;
};

}  // namespace harrowport
