// Named event over lock files in the private runtime folder (named_lock.h):
// its state is the one byte of "<name>.state", written by the handle that
// makes the event and by Set and Reset.
#include "platform/winsys/named_event.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/winsys/named_lock.h"

namespace winsys {

NamedEvent::NamedEvent(std::string name, int existsFd, int stateFd)
    : name_(std::move(name)), existsFd_(existsFd), stateFd_(stateFd) {}

NamedEvent::~NamedEvent() {
    ::close(stateFd_);
    ::close(existsFd_);
}

std::unique_ptr<NamedEvent> NamedEvent::Create(std::string_view name, bool initialState, bool* alreadyExists,
                                               std::string* error) {
    const std::string base = namedlock::BasePath("event", name, error);
    if (base.empty()) return nullptr;
    const int state = namedlock::OpenLockFile(base + ".state");
    if (state < 0) {
        if (error) *error = "cannot open " + base + ".state";
        return nullptr;
    }
    bool existed = false;
    // A new event starts in its initial state before any other handle sees it.
    const int ex = namedlock::OpenExistence(base, false, existed, error, [&](bool other) {
        if (!other) {
            const char c = initialState ? '1' : '0';
            (void)!::pwrite(state, &c, 1, 0);
        }
    });
    if (ex < 0) {
        ::close(state);
        return nullptr;
    }
    if (alreadyExists) *alreadyExists = existed;
    return std::unique_ptr<NamedEvent>(new NamedEvent(std::string(name), ex, state));
}

std::unique_ptr<NamedEvent> NamedEvent::Open(std::string_view name, std::string* error) {
    const std::string base = namedlock::BasePath("event", name, error);
    if (base.empty()) return nullptr;
    bool existed = false;
    const int ex = namedlock::OpenExistence(base, true, existed, error);
    if (ex < 0) return nullptr;
    const int state = namedlock::OpenLockFile(base + ".state");
    if (state < 0) {
        ::close(ex);
        if (error) *error = "cannot open " + base + ".state";
        return nullptr;
    }
    return std::unique_ptr<NamedEvent>(new NamedEvent(std::string(name), ex, state));
}

bool NamedEvent::Write(char state) { return ::pwrite(stateFd_, &state, 1, 0) == 1; }
bool NamedEvent::Set() { return Write('1'); }
bool NamedEvent::Reset() { return Write('0'); }

bool NamedEvent::IsSet() const {
    char c = 0;
    return ::pread(stateFd_, &c, 1, 0) == 1 && c == '1';
}

bool NamedEvent::Wait(int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    int pause = 1;
    for (;;) {
        if (IsSet()) return true;
        if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        if (pause < 10) ++pause;
    }
}

}  // namespace winsys
