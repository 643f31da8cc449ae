// Runs a routine on the thread that created the caller (the main thread)
// and lets a worker wait until it ran, the way worker threads hand their
// results to the user interface. The routine runs when that thread
// processes its window messages.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/winsys/window.h"

namespace netkit {

class TMainThreadCaller {
public:
    TMainThreadCaller();
    ~TMainThreadCaller();
    TMainThreadCaller(const TMainThreadCaller&) = delete;
    TMainThreadCaller& operator=(const TMainThreadCaller&) = delete;

    // Runs the routine on the owning thread and waits until it has run; from
    // the owning thread itself it runs at once. False when the wait was given
    // up first: abandon was set, or the caller was closed or destroyed.
    bool Call(std::function<void()> routine, const std::atomic<bool>* abandon = nullptr);
    // Releases every waiting worker; later calls do nothing.
    void Close();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    winsys::HWND window_ = 0;
    std::thread::id owner_;
};

}  // namespace netkit
