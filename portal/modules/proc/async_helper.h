// TAsyncCallsHelper: keeps the handles of asynchronous calls the portal
// starts, in chunks of 60, so that it can later wait until all of them have
// finished (for example before it evaluates what such calls deliver).
#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/asynccalls/async_calls.h"

namespace portal {

class TAsyncCallsHelper {
public:
    static constexpr size_t kChunkSize = 60;
    // Longest wait of the first phase of WaitAll, for the pool's counter.
    static constexpr int kCounterWaitMs = 20000;

    TAsyncCallsHelper();
    // Cancels calls that have not begun, waits for the running ones.
    ~TAsyncCallsHelper();
    TAsyncCallsHelper(const TAsyncCallsHelper&) = delete;
    TAsyncCallsHelper& operator=(const TAsyncCallsHelper&) = delete;

    void AddAsyncCall(asynccalls::IAsyncCall call);
    // Waits for every kept call, then forgets them all.
    void WaitAll();

    size_t ChunkCount() const { return chunks_.size(); }
    size_t CurrentChunk() const { return current_; }
    size_t NextSlot() const { return nextSlot_; }
    uint64_t CallsSinceReset() const { return sinceReset_; }
    uint64_t CallsAdded() const;
    // The handle in a slot (empty when none), for inspection.
    asynccalls::IAsyncCall Slot(size_t chunk, size_t slot) const { return chunks_.at(chunk).at(slot); }

private:
    using Chunk = std::array<asynccalls::IAsyncCall, kChunkSize>;
    void Reset();
    bool AllKeptFinished() const;

    std::vector<Chunk> chunks_;
    size_t current_ = 0;
    size_t nextSlot_ = 0;
    uint64_t sinceReset_ = 0;
    uint64_t added_ = 0;
    mutable std::mutex lock_;  // guards added_
};

// The single instance, made on first use; freed when the library unloads.
TAsyncCallsHelper& AsyncHelper();

}  // namespace portal
