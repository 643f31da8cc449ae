// Basalt logging routines: one line each to the portal log. The kind text is
// "0" or "1" at the call sites (1 = also worth a user's attention).
#pragma once
#include <string_view>

namespace basalt {

void Error(std::string_view kind, std::string_view text);
void Info(std::string_view kind, std::string_view text);
void Warn(std::string_view kind, std::string_view text);
void Fatal(std::string_view kind, std::string_view text);
void Debug(std::string_view kind, std::string_view text);
void WriteDebugLog(std::string_view text);

}  // namespace basalt
