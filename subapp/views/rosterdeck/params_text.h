// The parameter strings the company part's exports take and answer: the
// caller's buffer read as a zero-terminated text within its size, the answer
// written back within that size, and the form of a string fit for the log.
#pragma once
#include <cstdint>
#include <string>

namespace rosterdeck {

// The text in the caller's buffer: up to its first zero, never past size
// bytes; empty for a null buffer or a size below 1.
std::string ReadParams(const char* buffer, int32_t size);

// Writes text and its terminating zero into the buffer when they fit in size
// bytes. A text that does not fit is refused: the buffer then holds an empty
// text, the refusal is logged under routine, and the answer is false.
bool WriteParams(const std::string& text, char* buffer, int32_t size, const std::string& routine);

// The string with the values of keys that may hold a secret (passwords,
// tokens, tickets, PINs) replaced by "***", for a log line.
std::string ParamsForLog(const std::string& params);

}  // namespace rosterdeck
