// Log and step timing of OrvixLib.
#include "platform/orvixlib/orvix_log.h"

#include <chrono>
#include <mutex>

#include "platform/basalt/log.h"

namespace orvix {
namespace {
std::mutex g_consumeMutex;
std::chrono::steady_clock::time_point g_consumeMark = std::chrono::steady_clock::now();
}  // namespace

void WriteDebugLog(std::string_view text) { basalt::WriteDebugLog(text); }
void WriteLog(std::string_view text) { basalt::Info("0", text); }

void ResetTimeConsumeEx(const std::string& label) {
    {
        std::lock_guard<std::mutex> lock(g_consumeMutex);
        g_consumeMark = std::chrono::steady_clock::now();
    }
    basalt::WriteDebugLog(label);
}

int64_t TraceTimeConsumeEx(const std::string& label) {
    int64_t ms;
    {
        std::lock_guard<std::mutex> lock(g_consumeMutex);
        auto now = std::chrono::steady_clock::now();
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - g_consumeMark).count();
        g_consumeMark = now;
    }
    basalt::WriteDebugLog(label + std::to_string(ms) + "ms");
    return ms;
}

}  // namespace orvix
