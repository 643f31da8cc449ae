// Monthly log files under the Log folder, method enter/leave and failure
// lines, and the debugger-output traces.
#include "platform/winsys/log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/winsys/paths.h"

namespace winsys {
namespace {

std::mutex g_mutex;
std::string g_folder;
std::string g_name = "Corvane";

const char* LevelText(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warn: return "WARN";
    case LogLevel::Error: return "ERROR";
    case LogLevel::Fatal: return "FATAL";
    }
    return "INFO";
}

std::string FolderLocked() {
    return g_folder.empty() ? InstallRoot() + "Log" : g_folder;
}

std::string PathLocked(std::string_view stem, const std::tm& tm) {
    char month[16];
    std::strftime(month, sizeof month, "%Y%m", &tm);
    return FolderLocked() + "/" + std::string(stem) + "_" + month + ".log";
}

std::tm LocalNow(long& millis) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    millis = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// The file written last stays open, so that a caller logging a line per
// record does not open and close it each time. It is opened again when the
// name changes (another log, folder or month) or the file was removed or
// replaced meanwhile.
FILE* g_logFile = nullptr;
std::string g_logPath;

FILE* LogFileLocked(const std::string& path) {
    if (g_logFile && g_logPath == path) {
        struct stat open{}, named{};
        if (fstat(fileno(g_logFile), &open) == 0 && open.st_nlink > 0 && stat(path.c_str(), &named) == 0 &&
            named.st_ino == open.st_ino && named.st_dev == open.st_dev)
            return g_logFile;
    }
    if (g_logFile) std::fclose(g_logFile);
    g_logFile = nullptr;
    // Logs are the user's alone: a new file is made 0600 (fopen would make
    // it readable by everyone).
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        g_logFile = ::fdopen(fd, "ab");
        if (!g_logFile) ::close(fd);
    }
    g_logPath = g_logFile ? path : std::string();
    return g_logFile;
}

}  // namespace

void SetLogFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_folder = folder;
}

std::string LogFolder() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return FolderLocked();
}

void SetLogName(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_name = name;
}

std::string LogFilePath(std::string_view stem) {
    long ms;
    std::tm tm = LocalNow(ms);
    std::lock_guard<std::mutex> lock(g_mutex);
    return PathLocked(stem, tm);
}

std::string LocalTimeText() {
    long ms;
    std::tm tm = LocalNow(ms);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    return stamp;
}

void LogLineTo(std::string_view stem, LogLevel level, std::string_view text) {
    long ms;
    std::tm tm = LocalNow(ms);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::lock_guard<std::mutex> lock(g_mutex);
    std::string path = PathLocked(stem, tm);
    FILE* f = LogFileLocked(path);
    if (!f) {
        ForcePrivateDirectories(FolderLocked());
        f = LogFileLocked(path);
    }
    if (f) {
        std::fprintf(f, "%s.%03ld [%s] %.*s\n", stamp, ms, LevelText(level), static_cast<int>(text.size()), text.data());
        std::fflush(f);
    }
}

void LogLine(LogLevel level, std::string_view text) {
    std::string name;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        name = g_name;
    }
    LogLineTo(name, level, text);
}

void LogEnter(std::string_view cls, std::string_view method) {
    LogLine(LogLevel::Debug, "Enter " + std::string(cls) + "." + std::string(method));
}

void LogLeave(std::string_view cls, std::string_view method) {
    LogLine(LogLevel::Debug, "Leave " + std::string(cls) + "." + std::string(method));
}

void LogFailure(std::string_view cls, std::string_view method, std::string_view message) {
    LogLine(LogLevel::Error, "[" + std::string(cls) + "." + std::string(method) + "]" + std::string(message));
}

void DebugOutput(std::string_view text) {
    static const bool on = std::getenv("CORVANE_DEBUG_TRACE") != nullptr;
    if (on) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

MethodLog::MethodLog(std::string_view cls, std::string_view method) : cls_(cls), method_(method) {
    LogEnter(cls_, method_);
}

MethodLog::~MethodLog() { LogLeave(cls_, method_); }

std::string MaskSecret(std::string_view secret) {
    return std::string(secret.size() < 8 ? secret.size() : 8, '*');
}

}  // namespace winsys
