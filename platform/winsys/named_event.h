// Named manual-reset event shared between processes, in place of
// CreateEvent/OpenEvent/SetEvent: an event exists while any handle of its
// name is open (a signal reaches only programs that hold it open, as on
// Windows); the handle that makes it gives it its initial state.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace winsys {

class NamedEvent {
public:
    // Opens the event, making it when no handle of that name is open;
    // `alreadyExists` tells whether another handle had it open. nullptr with
    // *error on failure.
    static std::unique_ptr<NamedEvent> Create(std::string_view name, bool initialState, bool* alreadyExists = nullptr,
                                              std::string* error = nullptr);
    // Opens an existing event only; nullptr when no handle of the name is open.
    static std::unique_ptr<NamedEvent> Open(std::string_view name, std::string* error = nullptr);

    ~NamedEvent();
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    bool Set();
    bool Reset();
    bool IsSet() const;
    // Waits until the event is set; timeoutMs < 0 waits without limit. True
    // when it is set.
    bool Wait(int timeoutMs) const;
    const std::string& Name() const { return name_; }

private:
    NamedEvent(std::string name, int existsFd, int stateFd);
    bool Write(char state);

    std::string name_;
    int existsFd_;  // shared lock held while this handle is open
    int stateFd_;   // one byte: '1' set, '0' not
};

}  // namespace winsys
