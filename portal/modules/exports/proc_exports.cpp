// Keelhub's log exports: Basalt's Error, Info, Warn, Fatal and Debug under
// the same names, so that modules that load this library by file name can
// log through it. Each takes the kind ("0" or "1") and the message text.
#include <string_view>

#include "platform/basalt/log.h"
#include "contracts/export.h"

CORVANE_EXPORT void Error(const char* kind, const char* text) { basalt::Error(corvane::ArgText(kind), corvane::ArgText(text)); }
CORVANE_EXPORT void Info(const char* kind, const char* text) { basalt::Info(corvane::ArgText(kind), corvane::ArgText(text)); }
CORVANE_EXPORT void Warn(const char* kind, const char* text) { basalt::Warn(corvane::ArgText(kind), corvane::ArgText(text)); }
CORVANE_EXPORT void Fatal(const char* kind, const char* text) { basalt::Fatal(corvane::ArgText(kind), corvane::ArgText(text)); }
CORVANE_EXPORT void Debug(const char* kind, const char* text) { basalt::Debug(corvane::ArgText(kind), corvane::ArgText(text)); }
