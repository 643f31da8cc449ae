// Marks a routine as an export of its module, callable by name across the
// module boundary (zero-terminated UTF-8 texts, caller-owned buffers).
#pragma once

#include <string>
#include <string_view>

#define CORVANE_EXPORT extern "C" __attribute__((visibility("default")))

namespace corvane {
// A text argument of an export: a null pointer reads as the empty text.
inline std::string_view ArgText(const char* text) { return text ? std::string_view(text) : std::string_view(); }
inline std::string ArgString(const char* text) { return std::string(ArgText(text)); }
}  // namespace corvane
