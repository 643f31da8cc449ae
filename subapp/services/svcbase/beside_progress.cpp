#include "subapp/services/svcbase/beside_progress.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace svcbase {
namespace {

// Set on the worker thread: work inside the work runs where it is.
thread_local bool t_beside = false;

// Shorter than the interval at which a window's view runs the program's
// events between its repaints, so the windows' timers fire near their time.
constexpr auto kPumpEvery = std::chrono::milliseconds(5);

}  // namespace

void RunBesideProgress(svc::IProgressView* view, const std::function<void()>& work, int upTo) {
    if (t_beside || !view || !view->IsShowing()) {
        work();
        return;
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
    std::thread worker([&] {
        t_beside = true;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(m);
        done = true;
        cv.notify_one();
    });
    {
        auto crept = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(m);
        while (!cv.wait_for(lock, kPumpEvery, [&] { return done; })) {
            lock.unlock();
            int position = view->GetPosition();
            const auto now = std::chrono::steady_clock::now();
            if (position < upTo - 1 && now - crept >= std::chrono::milliseconds(kCreepMs)) {
                ++position;
                crept = now;
            }
            view->SetPosition(position);
            lock.lock();
        }
    }
    worker.join();
    if (error) std::rethrow_exception(error);
}

}  // namespace svcbase
