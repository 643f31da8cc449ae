// Basalt's log routines: each writes one line "[kind] text" to the portal
// log at its level; WriteDebugLog goes to the Debug log.
#include "platform/basalt/log.h"

#include <mutex>
#include <string>

#include "platform/basalt/log_sink.h"
#include "platform/winsys/log.h"

namespace basalt {
namespace {

std::mutex g_sinkLock;
LogSink g_sink;
thread_local bool t_inSink = false;

void Put(winsys::LogLevel level, std::string_view code, std::string_view kind, std::string_view text) {
    std::string line = "[" + std::string(kind) + "] " + std::string(text);
    winsys::LogLine(level, line);
    if (t_inSink) return;
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkLock);
        sink = g_sink;
    }
    if (!sink) return;
    t_inSink = true;
    try {
        sink(code, kind, text);
    } catch (...) {
        // The file line is written; the table's copy is not worth a failure.
    }
    t_inSink = false;
}

}  // namespace

void SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkLock);
    g_sink = std::move(sink);
}

void Error(std::string_view kind, std::string_view text) { Put(winsys::LogLevel::Error, "3", kind, text); }
void Info(std::string_view kind, std::string_view text) { Put(winsys::LogLevel::Info, "6", kind, text); }
void Warn(std::string_view kind, std::string_view text) { Put(winsys::LogLevel::Warn, "4", kind, text); }
void Fatal(std::string_view kind, std::string_view text) { Put(winsys::LogLevel::Fatal, "0", kind, text); }
void Debug(std::string_view kind, std::string_view text) { Put(winsys::LogLevel::Debug, "7", kind, text); }
void WriteDebugLog(std::string_view text) { winsys::LogLineTo("Debug", winsys::LogLevel::Debug, text); }

}  // namespace basalt
