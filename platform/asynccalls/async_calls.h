// Asynchronous calls on a small thread pool. A call's handle is shared;
// releasing the last handle of an unfinished call waits for it, or runs it on
// the releasing thread when no pool thread has started it. A cancelled call
// that has not started never runs.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace asynccalls {

struct CallState;

class AsyncCall {
public:
    explicit AsyncCall(std::shared_ptr<CallState> state) : state_(std::move(state)) {}
    ~AsyncCall();
    AsyncCall(const AsyncCall&) = delete;
    AsyncCall& operator=(const AsyncCall&) = delete;

    // True once the call has run (or raised) or was cancelled before it began.
    bool Finished() const;
    // A call that has not begun will never run; one that runs is not stopped.
    void CancelInvocation();
    bool Canceled() const;
    // Waits for the call, running it on this thread when it has not begun;
    // answers its return value (0 for a cancelled call or one that raised).
    int Sync();
    int ReturnValue() const;
    // The exception the call raised, if any.
    std::exception_ptr Error() const;

private:
    std::shared_ptr<CallState> state_;
};

using IAsyncCall = std::shared_ptr<AsyncCall>;

// Queues the routine on the pool.
IAsyncCall StartAsyncCall(std::function<int()> fn);

// Largest number of pool threads (at least 1; default: the processor count).
void SetMaxAsyncCallThreads(int count);
// Reads the size back; only tests call it (the pool itself reads its own field).
int GetMaxAsyncCallThreads();
// Calls that the pool's threads have finished since the pool started,
// counted after each call, also one that raised.
uint64_t FinishedAsyncCallCount();

// Most handles one AsyncMultiSync takes.
constexpr size_t kMaxAsyncWaitCalls = 60;

// Waits until every call of the list has finished (null entries and finished
// calls are skipped); timeoutMs < 0 waits without limit. Messages sent to the
// waiting thread's windows are delivered meanwhile. False on time-out or
// when the list holds more than kMaxAsyncWaitCalls entries.
bool AsyncMultiSync(const std::vector<IAsyncCall>& calls, int timeoutMs = -1);

}  // namespace asynccalls
