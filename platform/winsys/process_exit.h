// The one routine through which the program ends its own process. Tests
// replace it so that code paths which end the program can run in-process.
#pragma once
#include <functional>

namespace winsys {

using ExitHook = std::function<void(int exitCode)>;

// Ends the process (std::_Exit) unless a hook is set; with a hook, calls it
// and returns.
void TerminateOwnProcess(int exitCode);
// Sets the hook; returns the previous one. An empty hook restores the default.
ExitHook SetExitHook(ExitHook hook);

}  // namespace winsys
