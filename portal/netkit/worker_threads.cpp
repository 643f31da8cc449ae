// Events, the joined worker threads and the tick counter.
#include "portal/netkit/worker_threads.h"

#include <chrono>

namespace netkit {

// Provides the event, thread set and tick counter used by the network services. An event's flag
// changes under its mutex and waiters are woken after the lock is released. A thread set lists
// each worker with a shared done flag, which the thread raises as its last step so that ended
// workers can be joined without a long wait.
void TWaitEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = true;
    }
    cv_.notify_all();
}

void TWaitEvent::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = false;
}

bool TWaitEvent::IsSet() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return set_;
}

bool TWaitEvent::WaitFor(int64_t milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate catches an event set before the wait and ignores spurious wake-ups. A negative
    // time becomes 0, a plain poll.
    bool ok = cv_.wait_for(lock, std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds),
                           [this] { return set_; });
    if (ok && !manual_) set_ = false;
    return ok;
}

// The caller must hold the mutex.
void TWorkerSet::ReapLocked() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done->load()) {
            if (it->thread.joinable()) it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void TWorkerSet::Start(std::function<void()> body, std::function<void()> stop) {
    std::lock_guard<std::mutex> lock(mutex_);
    ReapLocked();
    // Shared by the thread and its list entry, so the flag stays valid for whichever lasts longer.
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back(Worker{std::thread([body = std::move(body), done] {
                                  try {
                                      body();
                                  } catch (...) {
                                      // A worker's failure ends only that worker.
                                  }
                                  done->store(true);
                              }),
                              done, std::move(stop)});
}

void TWorkerSet::JoinAll() {
    std::list<Worker> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the list out lets the joins run without the lock, so a worker may still call
        // Start. Threads added after the swap are not waited for here.
        all.swap(workers_);
    }
    for (auto& w : all)
        if (w.thread.joinable()) w.thread.join();
}

void TWorkerSet::StopAll() {
    std::list<Worker> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        all.swap(workers_);
    }
    // All stop routines run before the first join, so the threads wind down together instead of
    // one after another.
    for (auto& w : all)
        if (w.stop) w.stop();
    for (auto& w : all)
        if (w.thread.joinable()) w.thread.join();
    stopping_ = false;
}

size_t TWorkerSet::Running() {
    std::lock_guard<std::mutex> lock(mutex_);
    ReapLocked();
    return workers_.size();
}

TWorkerSet& NetWorkers() {
    static TWorkerSet set;
    return set;
}

uint32_t TickCount32() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // Keeps the low 32 bits: 4294967297 ms becomes 1.
    return static_cast<uint32_t>(ms);
}

}  // namespace netkit
