// The asynchronous-call pool: a queue of call states served by up to the
// configured number of threads, started on demand. A call is claimed once
// (by a pool thread, by Sync, or by cancellation), so it runs at most once.
#include "platform/asynccalls/async_calls.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/winsys/log.h"
#include "platform/winsys/window.h"

namespace asynccalls {

enum class CallPhase { Queued, Running, Done, Canceled };

struct CallState {
    std::function<int()> fn;
    CallPhase phase = CallPhase::Queued;
    int result = 0;
    std::exception_ptr error;
};

namespace {

class Pool {
public:
    Pool() : maxThreads_(std::max(1u, std::thread::hardware_concurrency())) {}
    ~Pool() {
        {
            std::lock_guard<std::mutex> lk(m_);
            stop_ = true;
        }
        work_.notify_all();
        for (auto& t : threads_) t.join();
    }

    void Queue(std::shared_ptr<CallState> s) {
        {
            std::lock_guard<std::mutex> lk(m_);
            queue_.push_back(std::move(s));
            if (idle_ == 0 && static_cast<int>(threads_.size()) - retiring_ < maxThreads_)
                threads_.emplace_back([this] {
                    TraceThread(true);
                    Worker();
                    TraceThread(false);
                });
        }
        work_.notify_one();
    }

    // Claims a queued call for the caller; false when it is no longer queued.
    bool Claim(CallState& s, CallPhase to) {
        std::lock_guard<std::mutex> lk(m_);
        if (s.phase != CallPhase::Queued) return false;
        s.phase = to;
        if (to == CallPhase::Canceled) done_.notify_all();
        return true;
    }

    void Run(CallState& s, bool poolThread) {
        int result = 0;
        std::exception_ptr error;
        try {
            result = s.fn();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lk(m_);
            s.result = result;
            s.error = error;
            s.phase = CallPhase::Done;
            s.fn = nullptr;
            if (poolThread) ++finished_;
        }
        done_.notify_all();
    }

    CallPhase Phase(const CallState& s) {
        std::lock_guard<std::mutex> lk(m_);
        return s.phase;
    }

    // Waits up to `slice` for any call to finish.
    void WaitSlice(std::chrono::milliseconds slice) {
        std::unique_lock<std::mutex> lk(m_);
        done_.wait_for(lk, slice);
    }

    void WaitDone(const CallState& s) {
        std::unique_lock<std::mutex> lk(m_);
        done_.wait(lk, [&] { return s.phase == CallPhase::Done || s.phase == CallPhase::Canceled; });
    }

    void SetMax(int n) {
        std::lock_guard<std::mutex> lk(m_);
        maxThreads_ = std::max(1, n);
        work_.notify_all();  // idle threads above the limit leave
    }
    int Max() {
        std::lock_guard<std::mutex> lk(m_);
        return maxThreads_;
    }
    uint64_t Finished() {
        std::lock_guard<std::mutex> lk(m_);
        return finished_;
    }

private:
    // The pool's threads are worker threads of the module library: like its
    // thread base they trace their birth and their end (debugger output).
    static void TraceThread(bool born) {
        char line[128];
        if (born)
            std::snprintf(line, sizeof line, "+ [TAsyncCallThread:%d]线程[Suspended:False]被 创建", int(::gettid()));
        else
            std::snprintf(line, sizeof line, "- [TAsyncCallThread:%d]线程被 销毁", int(::gettid()));
        winsys::DebugOutput(line);
    }

    void Worker() {
        std::unique_lock<std::mutex> lk(m_);
        auto overLimit = [&] { return static_cast<int>(threads_.size()) - retiring_ > maxThreads_; };
        for (;;) {
            ++idle_;
            work_.wait(lk, [&] { return stop_ || !queue_.empty() || overLimit(); });
            --idle_;
            if (stop_) return;
            if (overLimit()) {
                // The limit was lowered: this thread leaves (joined at the end).
                ++retiring_;
                work_.notify_all();
                return;
            }
            auto s = std::move(queue_.front());
            queue_.pop_front();
            if (s->phase != CallPhase::Queued) continue;  // run by Sync or cancelled
            s->phase = CallPhase::Running;
            lk.unlock();
            Run(*s, true);
            lk.lock();
        }
    }

    std::mutex m_;
    std::condition_variable work_, done_;
    std::deque<std::shared_ptr<CallState>> queue_;
    std::vector<std::thread> threads_;
    int maxThreads_;
    int idle_ = 0;
    int retiring_ = 0;
    uint64_t finished_ = 0;
    bool stop_ = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

AsyncCall::~AsyncCall() {
    if (!state_) return;
    // The last holder of an unfinished call waits for it or runs it here.
    Sync();
}

bool AsyncCall::Finished() const {
    auto p = ThePool().Phase(*state_);
    return p == CallPhase::Done || p == CallPhase::Canceled;
}

void AsyncCall::CancelInvocation() { ThePool().Claim(*state_, CallPhase::Canceled); }

bool AsyncCall::Canceled() const { return ThePool().Phase(*state_) == CallPhase::Canceled; }

int AsyncCall::Sync() {
    auto& pool = ThePool();
    if (pool.Claim(*state_, CallPhase::Running)) pool.Run(*state_, false);
    else pool.WaitDone(*state_);
    return ReturnValue();
}

int AsyncCall::ReturnValue() const {
    return ThePool().Phase(*state_) == CallPhase::Done ? state_->result : 0;
}

std::exception_ptr AsyncCall::Error() const {
    return ThePool().Phase(*state_) == CallPhase::Done ? state_->error : nullptr;
}

IAsyncCall StartAsyncCall(std::function<int()> fn) {
    auto state = std::make_shared<CallState>();
    state->fn = std::move(fn);
    ThePool().Queue(state);
    return std::make_shared<AsyncCall>(std::move(state));
}

void SetMaxAsyncCallThreads(int count) { ThePool().SetMax(count); }
int GetMaxAsyncCallThreads() { return ThePool().Max(); }
uint64_t FinishedAsyncCallCount() { return ThePool().Finished(); }

bool AsyncMultiSync(const std::vector<IAsyncCall>& calls, int timeoutMs) {
    if (calls.size() > kMaxAsyncWaitCalls) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        winsys::PumpSentMessages();
        bool all = std::all_of(calls.begin(), calls.end(), [](const IAsyncCall& c) { return !c || c->Finished(); });
        if (all) return true;
        if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return false;
        // Short slices, so that messages sent to this thread are answered.
        ThePool().WaitSlice(std::chrono::milliseconds(5));
    }
}

}  // namespace asynccalls
