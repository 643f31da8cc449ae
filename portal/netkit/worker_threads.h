// Worker threads of the network services and the events they report
// through. Threads are kept until they end and joined when their set is
// destroyed, so no thread outlives the module that started it.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace netkit {

// A signal with manual or automatic reset, as the waits of the services need.
class TWaitEvent {
public:
    explicit TWaitEvent(bool manualReset = true) : manual_(manualReset) {}
    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event is (or becomes) set within the time; an
    // auto-reset event is then cleared again.
    bool WaitFor(int64_t milliseconds);

private:
    bool manual_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool set_ = false;
};

class TWorkerSet {
public:
    TWorkerSet() = default;
    ~TWorkerSet() { StopAll(); }
    TWorkerSet(const TWorkerSet&) = delete;
    TWorkerSet& operator=(const TWorkerSet&) = delete;

    // Starts the routine on a new thread; threads that have ended are
    // joined and forgotten first. The stop routine, when given, asks the
    // thread to end early (StopAll).
    void Start(std::function<void()> body, std::function<void()> stop = {});
    // Waits for every thread to end on its own.
    void JoinAll();
    // Raises the stop flag, runs the stop routines and waits for every
    // thread; the flag is lowered again afterwards.
    void StopAll();
    // Raised while StopAll runs; requests of the threads abandon on it.
    const std::atomic<bool>* StopFlag() const { return &stopping_; }
    size_t Running();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
        std::function<void()> stop;
    };
    void ReapLocked();

    std::mutex mutex_;
    std::list<Worker> workers_;
    std::atomic<bool> stopping_{false};
};

// The set of the network threads of the module that links this library,
// stopped and joined when that module unloads.
TWorkerSet& NetWorkers();

// Milliseconds of a steady clock, as the 32-bit tick counter of the system
// (it wraps after about 49.7 days).
uint32_t TickCount32();

}  // namespace netkit
