// Logging and step timing of the shell.
#include "portal/shell/pubroutines/shell_log.h"

#include <sys/times.h>
#include <time.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_state.h"

namespace harrowport {
namespace {

std::string FormatLocalStamp(std::chrono::system_clock::time_point tp) {
    time_t secs = std::chrono::system_clock::to_time_t(tp);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000;
    struct tm lt {};
    localtime_r(&secs, &lt);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d %03d", lt.tm_year + 1900, lt.tm_mon + 1,
                  lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, static_cast<int>(ms < 0 ? 0 : ms));
    return buf;
}

std::string FormatDuration(int64_t ms) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02" PRId64 ":%02" PRId64 ":%02" PRId64 " %03" PRId64, ms / 3600000,
                  (ms / 60000) % 60, (ms / 1000) % 60, ms % 1000);
    return buf;
}

// Start time of this process from /proc (clock ticks after boot) and the
// boot time; false when either cannot be read.
bool ProcessStartTime(std::chrono::system_clock::time_point& start) {
    std::ifstream statIn("/proc/self/stat");
    std::string line;
    if (!std::getline(statIn, line)) return false;
    size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(line.substr(close + 2));
    std::vector<std::string> fields;
    std::string f;
    while (rest >> f) fields.push_back(f);
    // Field 22 of the whole line (starttime) is index 19 after "pid (comm)".
    if (fields.size() < 20) return false;
    long long ticks = std::stoll(fields[19]);
    std::ifstream boot("/proc/stat");
    long long btime = -1;
    while (std::getline(boot, line)) {
        if (line.rfind("btime ", 0) == 0) btime = std::stoll(line.substr(6));
    }
    long hz = sysconf(_SC_CLK_TCK);
    if (btime < 0 || hz <= 0) return false;
    int64_t ms = btime * 1000 + ticks * 1000 / hz;
    start = std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
    return true;
}

std::string TimedLabel(const std::string& label, bool timing, bool creation) {
    if (!timing || !orvix::IsDebug()) return label;
    std::string times;
    GetProcessTimesText(creation, false, times);
    return label + "[" + times + "]";
}

}  // namespace

void LogDebugText(const std::string& text) { orvix::WriteDebugLog(text); }

void WriteLogMsg(const std::string& text, int /*level*/) { LogDebugText(text); }

void WriteLogFmt(int level, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, ap);
        text.resize(static_cast<size_t>(n));
    }
    va_end(ap);
    WriteLogMsg(text, level);
}

void ResetTimeConsume(const std::string& label, bool timing) {
    orvix::ResetTimeConsumeEx(TimedLabel(label, timing, true));
}

void TraceTimeConsume(const std::string& label, bool timing) {
    orvix::TraceTimeConsumeEx(TimedLabel(label, timing, false));
}

void GetProcessTimesText(bool creation, bool processor, std::string& text) {
    text.clear();
    std::chrono::system_clock::time_point start;
    if (!ProcessStartTime(start)) return;
    if (creation) text += "CT:" + FormatLocalStamp(start) + ",";
    std::string elapsed;
    FormatElapsed(start, std::chrono::system_clock::now(), elapsed);
    text += "RT:" + elapsed + ",";
    if (processor) {
        struct tms t {};
        if (times(&t) == static_cast<clock_t>(-1)) {
            text.clear();
            return;
        }
        long hz = sysconf(_SC_CLK_TCK);
        text += "KT:" + FormatDuration(static_cast<int64_t>(t.tms_stime) * 1000 / hz) + ",";
        text += "UT:" + FormatDuration(static_cast<int64_t>(t.tms_utime) * 1000 / hz);
    }
}

void FormatElapsed(std::chrono::system_clock::time_point start, std::chrono::system_clock::time_point end,
                   std::string& text) {
    int64_t totalMs = std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
    int64_t s = totalMs / 1000;
    int64_t m = totalMs - 1000 * s;
    char buf[48];
    // The milliseconds are three digits: 1 s 5 ms is 1.005 s.
    std::snprintf(buf, sizeof buf, "%02" PRId64 ".%03" PRId64 "s", s, m);
    text = buf;
}

}  // namespace harrowport
