// The framework debug log.
#include "portal/shell/eventbus/framework_debug_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"

namespace harrowport {
namespace {

std::mutex g_fdlMutex;
bool g_fdlEnabled = false;
std::string g_fdlFile;
int g_fdlFd = -1;

std::string FdlTimeStamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000));
    return buf;
}

// Appends one line; the caller holds the lock.
void FdlAppendLocked(const std::string& text) {
    if (g_fdlFd < 0) {
        // The file is private: even masked, command lines name operators.
        g_fdlFd = ::open(g_fdlFile.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (g_fdlFd < 0) return;
    }
    std::string line = "[" + FdlTimeStamp() + "]  " + text + "\r\n";
    ssize_t n = ::write(g_fdlFd, line.data(), line.size());
    (void)n;
}

bool IsDebugSwitch(const std::string& arg) {
    if (arg.size() != 6 || (arg[0] != '-' && arg[0] != '/')) return false;
    static const char kWord[] = "DEBUG";
    for (size_t i = 0; i < 5; ++i)
        if (std::toupper(static_cast<unsigned char>(arg[i + 1])) != kWord[i]) return false;
    return true;
}

}  // namespace

std::string MaskCommandLineSecrets(const std::string& commandLine) {
    static const std::regex kSecret(R"(((?:^|[;\s"'&,])[A-Za-z0-9_]*(?:PWD|PASSWORD|PASSWD|TOKEN)=)[^;\s"']*)",
                                    std::regex::icase | std::regex::ECMAScript);
    return std::regex_replace(commandLine, kSecret, "$1***");
}

std::string MaskArgumentSecrets(const std::string& argument) {
    // Inside one argument a value may hold blanks: it ends only at ";".
    static const std::regex kSecret(R"(((?:^|[;\s"'&,])[A-Za-z0-9_]*(?:PWD|PASSWORD|PASSWD|TOKEN)=)[^;]*)",
                                    std::regex::icase | std::regex::ECMAScript);
    return std::regex_replace(argument, kSecret, "$1***");
}

void InitFrameworkDebugLog(const std::vector<std::string>& args, const std::string& modulePath) {
    std::lock_guard<std::mutex> lk(g_fdlMutex);
    if (g_fdlFd >= 0) ::close(g_fdlFd);
    g_fdlFd = -1;
    g_fdlEnabled = false;
    std::string module = modulePath.empty() ? winsys::ModuleFileName(reinterpret_cast<const void*>(&InitFrameworkDebugLog))
                                            : modulePath;
    auto pid = winsys::CurrentProcessId();
    g_fdlFile = winsys::JoinPath(winsys::ExtractFileDir(module), winsys::ExtractFileName(module) + "_" +
                                                                    std::to_string(pid) + ".log");
    for (size_t i = 1; i < args.size(); ++i)
        if (IsDebugSwitch(args[i])) g_fdlEnabled = true;
    if (!g_fdlEnabled) return;
    std::ostringstream tid;
    tid << std::this_thread::get_id();
    FdlAppendLocked("Process begin;Name: " + winsys::ExtractFileName(module) + "; handle: " + std::to_string(pid) +
                    "; UIThreadID: " + tid.str() + "; CommandLine: " +
                    MaskedCommandLine(args) + ";");
}

std::string MaskedCommandLine(const std::vector<std::string>& args) {
    std::vector<std::string> masked;
    masked.reserve(args.size());
    for (const auto& a : args) masked.push_back(MaskArgumentSecrets(a));
    return winsys::JoinCommandLine(masked);
}

bool FrameworkDebugLogEnabled() {
    std::lock_guard<std::mutex> lk(g_fdlMutex);
    return g_fdlEnabled;
}

std::string FrameworkDebugLogFile() {
    std::lock_guard<std::mutex> lk(g_fdlMutex);
    return g_fdlFile;
}

void FrameworkDebugLog(const std::string& text) {
    try {
        std::lock_guard<std::mutex> lk(g_fdlMutex);
        if (!g_fdlEnabled || text.empty()) return;
        FdlAppendLocked(text);
    } catch (...) {
    }
}

void CloseFrameworkDebugLog() {
    std::lock_guard<std::mutex> lk(g_fdlMutex);
    if (g_fdlEnabled) FdlAppendLocked("<<================================================>>");
    if (g_fdlFd >= 0) ::close(g_fdlFd);
    g_fdlFd = -1;
    g_fdlEnabled = false;
}

}  // namespace harrowport
