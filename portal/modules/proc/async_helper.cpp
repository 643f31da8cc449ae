// TAsyncCallsHelper over the asynchronous-call pool. The pool is limited to
// two threads when the helper is made.
#include "portal/modules/proc/async_helper.h"

#include <chrono>
#include <thread>

#include "platform/winsys/window.h"

namespace portal {

TAsyncCallsHelper::TAsyncCallsHelper() {
    asynccalls::SetMaxAsyncCallThreads(2);
    Reset();
}

TAsyncCallsHelper::~TAsyncCallsHelper() {
    for (auto c = chunks_.rbegin(); c != chunks_.rend(); ++c) {
        for (auto s = c->rbegin(); s != c->rend(); ++s) {
            if (*s && !(*s)->Finished()) (*s)->CancelInvocation();
        }
    }
    WaitAll();
}

void TAsyncCallsHelper::Reset() {
    chunks_.assign(1, Chunk{});
    current_ = 0;
    nextSlot_ = 0;
    sinceReset_ = 0;
}

void TAsyncCallsHelper::AddAsyncCall(asynccalls::IAsyncCall call) {
    if (nextSlot_ == kChunkSize) {
        chunks_.emplace_back();
        current_ = chunks_.size() - 1;
        nextSlot_ = 0;
    }
    chunks_[current_][nextSlot_++] = std::move(call);
    ++sinceReset_;
    std::lock_guard<std::mutex> lk(lock_);
    ++added_;
}

uint64_t TAsyncCallsHelper::CallsAdded() const {
    std::lock_guard<std::mutex> lk(lock_);
    return added_;
}

bool TAsyncCallsHelper::AllKeptFinished() const {
    for (const auto& c : chunks_)
        for (const auto& s : c)
            if (s && !s->Finished()) return false;
    return true;
}

void TAsyncCallsHelper::WaitAll() {
    // First phase: wait for the pool to have finished as many calls as were
    // added here. It also ends once every kept call has finished, so calls
    // that never reach the pool's counter (cancelled, run by their last
    // holder, or started elsewhere) cannot hold it up to its limit.
    const auto start = std::chrono::steady_clock::now();
    while (asynccalls::FinishedAsyncCallCount() != CallsAdded() && !AllKeptFinished()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kCounterWaitMs)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        winsys::PumpSentMessages();
    }
    for (auto c = chunks_.rbegin(); c != chunks_.rend(); ++c) {
        asynccalls::AsyncMultiSync(std::vector<asynccalls::IAsyncCall>(c->begin(), c->end()));
    }
    Reset();
}

TAsyncCallsHelper& AsyncHelper() {
    static TAsyncCallsHelper helper;
    return helper;
}

}  // namespace portal
