// Named mutex shared between processes, in place of CreateMutex/OpenMutex.
// Creating one that another handle (in any process) holds open reports
// "already exists", which the single-instance checks rely on; ownership is
// given up when the owning process dies.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace winsys {

class NamedMutex {
public:
    enum class WaitResult { Acquired, Timeout, Failed };

    // Opens the mutex, creating it when no handle of that name is open.
    // `alreadyExists` tells whether another handle had it open (the
    // ERROR_ALREADY_EXISTS case). With `initialOwner` the caller also waits
    // for ownership without limit. nullptr with *error on failure.
    static std::unique_ptr<NamedMutex> Create(std::string_view name, bool initialOwner, bool* alreadyExists,
                                              std::string* error = nullptr);
    // Opens an existing mutex only; nullptr when no handle of the name is open.
    static std::unique_ptr<NamedMutex> Open(std::string_view name, std::string* error = nullptr);

    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Waits for ownership; timeoutMs < 0 waits without limit. The owning
    // thread may wait again (counted, as Windows mutexes are).
    WaitResult Wait(int timeoutMs);
    // Gives up one level of ownership; false when the calling thread is not the owner.
    bool Release();
    const std::string& Name() const { return name_; }

private:
    NamedMutex(std::string name, int existsFd, int ownerFd);

    std::string name_;
    int existsFd_;  // shared lock held while this handle is open
    int ownerFd_;   // exclusive lock held while owned
    std::mutex m_;
    std::condition_variable cv_;
    std::thread::id owner_{};
    int count_ = 0;
};

}  // namespace winsys
