#include "platform/cloudstore/cloud_log.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace cloudstore {

namespace {

std::chrono::sys_days LocalToday(std::tm& tm, long& millis) {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    time_t t = tv.tv_sec;
    localtime_r(&t, &tm);
    millis = tv.tv_usec / 1000;
    return std::chrono::sys_days(std::chrono::year(tm.tm_year + 1900) / (tm.tm_mon + 1) / tm.tm_mday);
}

}  // namespace

std::string FormatLogMessage(std::string_view format, const std::vector<LogArg>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (++i >= format.size()) throw std::invalid_argument("日志格式以“%”结尾");
        char c = format[i];
        if (c == '%') {
            out += '%';
        } else if (c == 's' || c == 'd') {
            if (next >= args.size()) throw std::invalid_argument("日志格式的参数不足");
            if (c == 'd' && !args[next].isInt) throw std::invalid_argument("日志格式“%d”的参数不是整数");
            out += args[next++].text;
        } else {
            throw std::invalid_argument(std::string("日志格式不支持“%") + c + "”");
        }
    }
    return out;
}

std::string CloudLogFile(std::chrono::sys_days day) {
    std::chrono::year_month_day d(day);
    char name[48];
    std::snprintf(name, sizeof name, "CouldLog_[%04d-%02u-%02u].log", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return winsys::IncludeTrailingSlash(winsys::LogFolder()) + name;
}

void PurgeOldCloudLogs(std::chrono::sys_days today) {
    for (int age = 93; age <= 200; ++age) ::unlink(CloudLogFile(today - std::chrono::days(age)).c_str());
}

void CloudLogText(std::string_view text) {
    std::tm tm{};
    long millis = 0;
    std::chrono::sys_days today = LocalToday(tm, millis);
    static std::once_flag purged;
    std::call_once(purged, [&] { PurgeOldCloudLogs(today); });
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d: ", tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis));
    std::string entry = winsys::Utf8ToGbk(std::string(stamp) + std::string(text) + "\r\n");
    // The folder is not made here: without it the entry is lost.
    int fd = ::open(CloudLogFile(today).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ssize_t ignored = ::write(fd, entry.data(), entry.size());
    (void)ignored;
    ::close(fd);
}

}  // namespace cloudstore
