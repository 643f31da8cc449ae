// Named mutex over lock files in the private runtime folder (named_lock.h):
// an exclusive lock on "<name>.owner" marks ownership. The kernel drops every
// lock of a process that dies.
#include "platform/winsys/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/winsys/named_lock.h"

namespace winsys {

namespace {

using namedlock::Flock;
using namedlock::OpenLockFile;

// Takes an exclusive lock, polling until the deadline (timeoutMs < 0: none).
bool FlockExclusive(int fd, int timeoutMs) {
    if (timeoutMs < 0) return Flock(fd, LOCK_EX);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int pause = 1;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        if (pause < 10) ++pause;
    }
}

// The two descriptors of a handle: the existence lock (OpenExistence) and
// the owner lock file. False, with nothing left open, when either fails.
bool OpenHandles(std::string_view name, bool mustExist, bool& existed, int& ex, int& own, std::string* error) {
    const std::string base = namedlock::BasePath("mutex", name, error);
    if (base.empty()) return false;
    ex = namedlock::OpenExistence(base, mustExist, existed, error);
    if (ex < 0) return false;
    own = OpenLockFile(base + ".owner");
    if (own < 0) {
        ::close(ex);
        ex = -1;
        if (error) *error = "cannot open " + base + ".owner";
        return false;
    }
    return true;
}

}  // namespace

NamedMutex::NamedMutex(std::string name, int existsFd, int ownerFd)
    : name_(std::move(name)), existsFd_(existsFd), ownerFd_(ownerFd) {}

NamedMutex::~NamedMutex() {
    ::close(ownerFd_);
    ::close(existsFd_);
}

std::unique_ptr<NamedMutex> NamedMutex::Create(std::string_view name, bool initialOwner, bool* alreadyExists,
                                               std::string* error) {
    bool existed = false;
    int ex = -1, own = -1;
    if (!OpenHandles(name, false, existed, ex, own, error)) return nullptr;
    if (alreadyExists) *alreadyExists = existed;
    std::unique_ptr<NamedMutex> m(new NamedMutex(std::string(name), ex, own));
    if (initialOwner && m->Wait(-1) != WaitResult::Acquired) {
        if (error) *error = "cannot take ownership of " + m->name_;
        return nullptr;
    }
    return m;
}

std::unique_ptr<NamedMutex> NamedMutex::Open(std::string_view name, std::string* error) {
    bool existed = false;
    int ex = -1, own = -1;
    if (!OpenHandles(name, true, existed, ex, own, error)) return nullptr;
    return std::unique_ptr<NamedMutex>(new NamedMutex(std::string(name), ex, own));
}

NamedMutex::WaitResult NamedMutex::Wait(int timeoutMs) {
    const auto self = std::this_thread::get_id();
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lk(m_);
    if (owner_ == self) {
        ++count_;
        return WaitResult::Acquired;
    }
    // Other threads of this handle wait here; the file lock is per handle.
    auto freeNow = [&] { return owner_ == std::thread::id{}; };
    if (timeoutMs < 0) {
        cv_.wait(lk, freeNow);
    } else if (!cv_.wait_until(lk, start + std::chrono::milliseconds(timeoutMs), freeNow)) {
        return WaitResult::Timeout;
    }
    owner_ = self;
    lk.unlock();
    int left = -1;
    if (timeoutMs >= 0) {
        auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        left = std::max<int>(0, timeoutMs - static_cast<int>(spent.count()));
    }
    bool ok = FlockExclusive(ownerFd_, left);
    lk.lock();
    if (!ok) {
        owner_ = std::thread::id{};
        cv_.notify_one();
        return timeoutMs < 0 ? WaitResult::Failed : WaitResult::Timeout;
    }
    count_ = 1;
    return WaitResult::Acquired;
}

bool NamedMutex::Release() {
    std::lock_guard<std::mutex> lk(m_);
    if (owner_ != std::this_thread::get_id() || count_ <= 0) return false;
    if (--count_ == 0) {
        Flock(ownerFd_, LOCK_UN);
        owner_ = std::thread::id{};
        cv_.notify_one();
    }
    return true;
}

}  // namespace winsys
