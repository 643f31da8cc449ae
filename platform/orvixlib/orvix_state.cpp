// Process-wide portal state of OrvixLib.
#include "platform/orvixlib/orvix_state.h"

#include <mutex>

#include "platform/basalt/config.h"
#include "platform/basalt/partner_apps.h"

namespace orvix {
namespace {
std::mutex g_orvixStateMutex;
std::string g_frameAppCode = "A01";
std::string g_realFrameCode;
std::string g_baseProductCode;
bool g_orvixDebug = false;
}  // namespace

std::string GetAppPath() { return basalt::GetSubAppPath(""); }

std::string GetFrameAppCode() {
    std::lock_guard<std::mutex> lock(g_orvixStateMutex);
    return g_frameAppCode;
}
void SetFrameAppCode(const std::string& code) {
    std::lock_guard<std::mutex> lock(g_orvixStateMutex);
    g_frameAppCode = code;
    // The module library reads the frame's code through Basalt.
    basalt::SetFrameAppCode(code);
}
std::string GetRealFrameCode() {
    std::lock_guard<std::mutex> lock(g_orvixStateMutex);
    return g_realFrameCode.empty() ? g_frameAppCode : g_realFrameCode;
}
void SetRealFrameCode(const std::string& code) {
    std::lock_guard<std::mutex> lock(g_orvixStateMutex);
    g_realFrameCode = code;
}
bool IsDebug() {
    std::lock_guard<std::mutex> lock(g_orvixStateMutex);
    return g_orvixDebug;
}
void SetDebug(bool on) {
    std::lock_guard<std::mutex> lock(g_orvixStateMutex);
    g_orvixDebug = on;
}
std::string GetBaseAppProductCode() {
    std::lock_guard<std::mutex> lock(g_orvixStateMutex);
    return g_baseProductCode;
}
void SetBaseAppProductCode(const std::string& code) {
    std::lock_guard<std::mutex> lock(g_orvixStateMutex);
    g_baseProductCode = code;
}

}  // namespace orvix
