// Keelhub's log exports: Basalt's Error, Info, Warn, Fatal and Debug under
// the same names, so that modules that load this library by file name can
// log through it. Each takes the kind ("0" or "1") and the message text.
#include <string_view>

#include "platform/basalt/log.h"
#include "contracts/export.h"

namespace {
std::string_view In(const char* text) { return text ? std::string_view(text) : std::string_view(); }
}  // namespace

CORVANE_EXPORT void Error(const char* kind, const char* text) { basalt::Error(In(kind), In(text)); }
CORVANE_EXPORT void Info(const char* kind, const char* text) { basalt::Info(In(kind), In(text)); }
CORVANE_EXPORT void Warn(const char* kind, const char* text) { basalt::Warn(In(kind), In(text)); }
CORVANE_EXPORT void Fatal(const char* kind, const char* text) { basalt::Fatal(In(kind), In(text)); }
CORVANE_EXPORT void Debug(const char* kind, const char* text) { basalt::Debug(In(kind), In(text)); }
