// The one routine that ends this process, replaceable by tests.
#include "platform/winsys/process_exit.h"

#include <cstdlib>
#include <mutex>

namespace winsys {
namespace {
std::mutex g_exitMutex;
ExitHook g_hook;
}  // namespace

void TerminateOwnProcess(int exitCode) {
    ExitHook hook;
    {
        std::lock_guard<std::mutex> lock(g_exitMutex);
        hook = g_hook;
    }
    if (hook) {
        hook(exitCode);
        return;
    }
    std::_Exit(exitCode);
}

ExitHook SetExitHook(ExitHook hook) {
    std::lock_guard<std::mutex> lock(g_exitMutex);
    ExitHook old = std::move(g_hook);
    g_hook = std::move(hook);
    return old;
}

}  // namespace winsys
