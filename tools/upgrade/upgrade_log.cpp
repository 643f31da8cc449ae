// Upcrane's run log.
#include "tools/upgrade/upgrade_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace upcrane {
namespace {

std::string Now() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return buf;
}

const char* Prefix(int level) {
    switch (level) {
        case 0: return "[Information] ";
        case 1: return "[Notice] ";
        case 2: return "[Warning] ";
        case 3: return "[Error] ";
        default: return "";
    }
}

}  // namespace

std::string LocalTimeText() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

TLogger::TLogger(const std::string& folder, const std::string& programName) {
    folder_ = winsys::JoinPath(folder, "Log") + "/";
    if (!winsys::ForcePrivateDirectories(folder_)) throw std::runtime_error("日志路径错误，日志类对象不能被创建");
    file_ = folder_ + programName + ".log";
    ::unlink(file_.c_str());
}

void TLogger::WriteLog(const std::string& text, int level) {
    std::lock_guard<std::mutex> guard(lock_);
    if (level < 0) return;
    if (!winsys::ForcePrivateDirectories(folder_)) return;
    std::string line = Now() + " " + Prefix(level) + std::string(text.c_str()) + "\r\n";
    std::string bytes = winsys::Utf8ToGbk(line);
    // The log may carry account paths and statements: the user's alone.
    int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

}  // namespace upcrane
