// The module's monthly log (see module_log.h).
#include "portal/modules/modlog/module_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <regex>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace keelhub {

namespace {

// Lines of two threads never mix within one file.
std::mutex g_moduleLogLock;

// Cuts the name at its last dot, so "login.so" gives "login" and "a.b.so" gives "a.b". A name with
// no dot, or whose last dot is its first character, is kept whole, so the result is not cut down
// to nothing.
std::string ModuleBaseName() {
    const std::string name = winsys::ExtractFileName(GetCurModuleFile());
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::tm ModuleLocalNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // localtime_r fills the caller's own struct, where localtime would share one static buffer
    // between threads.
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

// The address of a function compiled into this module is what identifies the library file.
// GetCurModulePath passes the same address, so file and folder agree.
std::string GetCurModuleFile() { return winsys::ModuleFileName(reinterpret_cast<const void*>(&GetCurModuleFile)); }

std::string GetCurModulePath() { return winsys::ModuleDir(reinterpret_cast<const void*>(&GetCurModuleFile)); }

std::string ModuleLogFileAt(const std::tm& at) {
    char month[32];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 give "202603".
    std::snprintf(month, sizeof month, "%04d%02d", at.tm_year + 1900, at.tm_mon + 1);
    return GetCurModulePath() + "Log/" + ModuleBaseName() + "_日志_" + month + ".log";
}

std::string ModuleLogLine(const std::string& message, const std::tm& at) {
    // The pair must be replaced first. Taken singly, CR and LF would turn one line break into two
    // blanks.
    std::string text = winsys::ReplaceAll(message, "\r\n", " ");
    text = winsys::ReplaceAll(text, "\r", " ");
    text = winsys::ReplaceAll(text, "\n", " ");
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday,
                  at.tm_hour, at.tm_min, at.tm_sec);
    return std::string("【") + stamp + "】" + text;
}

bool WriteModuleLog(const std::string& message, const std::string& file) {
    try {
        // One reading of the clock serves both the file name and the stamp, so a line written as
        // the month turns lands in the file of the month it shows.
        const std::tm now = ModuleLocalNow();
        const std::string target = file.empty() ? ModuleLogFileAt(now) : file;
        const std::string line = ModuleLogLine(message, now) + "\r\n";
        std::lock_guard<std::mutex> lock(g_moduleLogLock);
        if (!winsys::ForcePrivateDirectories(winsys::ExtractFileDir(target))) return false;
        // O_APPEND puts each write at the current end of the file, also when another process
        // writes to it. The mode 0600 applies only when the file is created.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const ssize_t n = ::write(fd, line.data(), line.size());
        ::close(fd);
        return n == static_cast<ssize_t>(line.size());
    } catch (...) {
        return false;
    }
}

std::string MaskParamSecrets(const std::string& text) {
    // "PWD=...;" items and JSON "password": "..." pairs; a key counts as
    // secret by its name, whatever its letter case.
    static const std::regex kSecret(
        R"re(((?:^|[;&,{\s])"?[A-Za-z0-9_]*(?:PWD|PASSWORD|PASSWD|TOKEN|SECRET|PIN|KEY|MM)"?\s*[=:]\s*"?)[^;",}&]*)re",
        std::regex::icase | std::regex::ECMAScript);
    // Group 1 holds the key, its sign and an opening quote and is put back, so only the value
    // changes: "PWD=s3cret;" becomes "PWD=***;".
    return std::regex_replace(text, kSecret, "$1***");
}

}  // namespace keelhub
