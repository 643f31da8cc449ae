// The function rights routine (see function_rights.h).
#include "platform/basalt/function_rights.h"

#include <mutex>

namespace basalt {
namespace {
// Guards g_rights, which SetFunctionRightsRoutine replaces and CheckFunctionCanUse reads, possibly
// on different threads.
std::mutex g_rightsLock;
std::function<bool(const std::string&)> g_rights;
}  // namespace

void SetFunctionRightsRoutine(std::function<bool(const std::string& funcCode)> routine) {
    std::lock_guard<std::mutex> lk(g_rightsLock);
    g_rights = std::move(routine);
}

bool CheckFunctionCanUse(const std::string& funcCode) {
    std::function<bool(const std::string&)> rights;
    {
        std::lock_guard<std::mutex> lk(g_rightsLock);
        // The rule is copied under the lock and called after it is released, so it may itself call
        // either function here.
        rights = g_rights;
    }
    return !rights || rights(funcCode);
}

}  // namespace basalt
