// One blocking request (a network transfer) on a thread of its own while the
// calling thread keeps handling its events, so that on the window thread the
// windows repaint and their buttons act however long the request waits. The
// worker reports through Notify; the progress is raised on the calling
// thread, to which the windows belong.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

class QEventLoop;
class QObject;

namespace vcl {

class TRequestRun {
public:
    // quit: raised when the application is asked to quit while the request
    // waits; the wait then ends and the request is told to stop. It is never
    // lowered here.
    explicit TRequestRun(std::atomic<bool>& quit) : quit_(quit) {}
    TRequestRun(const TRequestRun&) = delete;
    TRequestRun& operator=(const TRequestRun&) = delete;

    // Raised when the request is to stop (the application quit, or the
    // progress routine said no); the worker's transfer reads it.
    std::atomic<bool> abort{false};
    // What the worker has so far and the size the other side announced,
    // for the progress routine.
    std::atomic<int64_t> received{0}, announced{0};

    // From the worker: something new to report.
    void Notify();

    // Runs work on its own thread and handles this thread's events until it
    // is done; onProgress (on this thread) answers whether to go on. stop,
    // when given, runs on this thread as soon as abort is raised, so that a
    // request blocked in a wait ends at once. False when the application
    // quit meanwhile.
    bool Run(const std::function<void()>& work, const std::function<bool()>& onProgress,
             const std::function<void()>& stop = {});

private:
    void Wake();
    void Deliver();
    void Abort();
    std::atomic<bool>& quit_;
    std::atomic<bool> done_{false};
    std::atomic<bool> queued_{false};
    QObject* waker_ = nullptr;
    QEventLoop* loop_ = nullptr;
    std::function<bool()> onProgress_;
    std::function<void()> stop_;
};

}  // namespace vcl
