// Work that waits on something outside the program (a server, the network)
// and how the program waits for it. A program with a window installs a
// runner that keeps the window alive meanwhile: the work goes to a worker
// thread while the window shows that it waits and offers a cancel. Without a
// runner (tests, programs without a window) the work runs on the calling
// thread and is never cancelled.
#pragma once
#include <atomic>
#include <functional>
#include <string>

namespace winsys {

// The work gets the cancel flag, set once the user cancels; it should look
// at it often and end soon after. It may run on another thread than the
// caller's, so it must not touch windows.
using WaitingWork = std::function<void(const std::atomic<bool>& cancelled)>;
// Runs the work to its end (whatever the user does, it returns only once
// the work has returned) and answers whether the user cancelled.
using WaitRunner = std::function<bool(const std::string& caption, const WaitingWork& work)>;

// Installs the runner (an empty one: plain calls); answers the one it replaces.
WaitRunner SetWaitRunner(WaitRunner runner);

// Runs the work through the installed runner, or on this thread without
// one. True when the user cancelled. An exception of the work reaches the
// caller.
bool RunWaiting(const std::string& caption, const WaitingWork& work);

}  // namespace winsys
