// TOrvixThread: base of the module library's worker threads. It adds only
// trace lines to the debugger output when a thread object is made and when
// it is destroyed; a subclass puts its work in Execute and, in its own
// destructor, calls Terminate and WaitFor before its members go.
#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "portal/common/thread_trace.h"

namespace portal {

class TOrvixThread {
public:
    virtual ~TOrvixThread();
    TOrvixThread(const TOrvixThread&) = delete;
    TOrvixThread& operator=(const TOrvixThread&) = delete;

    // Makes a thread object of class T and runs the construction step (the
    // "created" trace; the thread starts unless createSuspended).
    template <class T, class... Args>
    static std::unique_ptr<T> Create(bool createSuspended, Args&&... args) {
        std::unique_ptr<T> t(new T(std::forward<Args>(args)...));
        t->AfterConstruction(createSuspended);
        return t;
    }

    // Starts a suspended thread; nothing when already started.
    void Resume();
    // Asks Execute to stop; Execute polls Terminated().
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Waits until Execute has returned (a thread never started returns at once).
    void WaitFor();
    bool Suspended() const;
    // The operating system's id of the thread.
    int ThreadID() const { return threadId_; }
    // The class name used in the traces.
    virtual std::string ClassName() const;

protected:
    TOrvixThread();
    virtual void Execute() = 0;

private:
    void AfterConstruction(bool createSuspended);
    void Run();

    mutable std::mutex m_;
    std::condition_variable cv_;
    bool started_ = false, cancelled_ = false, finished_ = false;
    std::atomic<bool> terminated_{false};
    std::atomic<int> threadId_{0};
    std::string className_ = "TOrvixThread";
    std::thread thread_;
};

}  // namespace portal
