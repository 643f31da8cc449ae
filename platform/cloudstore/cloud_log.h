// The cloud backup's diagnostic log: one text file a day beside the other
// logs, "<Log>/CouldLog_[YYYY-MM-DD].log", each entry the time of day
// ("HH:MM:SS.zzz"), ": ", the message and CR LF, in GBK. The first entry of
// a process also removes the files of 93 to 200 days ago. An entry that
// cannot be written (no log folder) is lost without an error.
#pragma once
#include <chrono>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace cloudstore {

// A message formatted from "%s", "%d" and "%%" with the arguments in
// order. A format that does not match its arguments throws
// std::invalid_argument.
struct LogArg {
    LogArg(std::string_view v) : text(v), isInt(false) {}
    LogArg(const char* v) : text(v ? v : ""), isInt(false) {}
    LogArg(const std::string& v) : text(v), isInt(false) {}
    template <std::integral T>
    LogArg(T v) : text(std::to_string(v)), isInt(true) {}
    std::string text;
    bool isInt;
};
std::string FormatLogMessage(std::string_view format, const std::vector<LogArg>& args);

void CloudLogText(std::string_view text);
template <class... Args>
void CloudLogFmt(std::string_view format, const Args&... args) {
    CloudLogText(FormatLogMessage(format, {LogArg(args)...}));
}
// A text as it stands: a "%" in it (an error text, a name) is no format
// code. A template, so that a caller's own CloudLog of a text is preferred
// where both are seen.
template <class... Args>
    requires(sizeof...(Args) == 0)
void CloudLog(std::string_view text, const Args&...) {
    CloudLogText(text);
}

// The file of a day, and the removal the first entry of a process runs
// (exposed so tests can give it a day).
std::string CloudLogFile(std::chrono::sys_days day);
void PurgeOldCloudLogs(std::chrono::sys_days today);

}  // namespace cloudstore
