#include "platform/winsys/waiting.h"

#include <mutex>

namespace winsys {

namespace {
std::mutex gRunnerMutex;
WaitRunner& Runner() {
    static WaitRunner runner;
    return runner;
}
}  // namespace

WaitRunner SetWaitRunner(WaitRunner runner) {
    std::lock_guard l(gRunnerMutex);
    WaitRunner old = std::move(Runner());
    Runner() = std::move(runner);
    return old;
}

bool RunWaiting(const std::string& caption, const WaitingWork& work) {
    WaitRunner runner;
    {
        std::lock_guard l(gRunnerMutex);
        runner = Runner();
    }
    if (runner) return runner(caption, work);
    static const std::atomic<bool> never{false};
    work(never);
    return false;
}

}  // namespace winsys
