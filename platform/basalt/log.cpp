// Basalt's log routines: each writes one line "[kind] text" to the portal
// log at its level; WriteDebugLog goes to the Debug log.
#include "platform/basalt/log.h"

#include <string>

#include "platform/winsys/log.h"

namespace basalt {
namespace {
void Put(winsys::LogLevel level, std::string_view kind, std::string_view text) {
    std::string line = "[" + std::string(kind) + "] " + std::string(text);
    winsys::LogLine(level, line);
}
}  // namespace

void Error(std::string_view kind, std::string_view text) { Put(winsys::LogLevel::Error, kind, text); }
void Info(std::string_view kind, std::string_view text) { Put(winsys::LogLevel::Info, kind, text); }
void Warn(std::string_view kind, std::string_view text) { Put(winsys::LogLevel::Warn, kind, text); }
void Fatal(std::string_view kind, std::string_view text) { Put(winsys::LogLevel::Fatal, kind, text); }
void Debug(std::string_view kind, std::string_view text) { Put(winsys::LogLevel::Debug, kind, text); }
void WriteDebugLog(std::string_view text) { winsys::LogLineTo("Debug", winsys::LogLevel::Debug, text); }

}  // namespace basalt
