// OrvixLib's log and step timing: one line each to the portal log, and the
// time consumed since the previous timing mark, used for the numbered
// start-up steps ("2.1 CheckAppIsRun consume：12ms").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvix {

void WriteDebugLog(std::string_view text);
void WriteLog(std::string_view text);
// Logs the label and starts a new timing mark.
void ResetTimeConsumeEx(const std::string& label);
// Logs the label followed by the milliseconds since the last mark and
// "ms", then starts a new mark. Answers the milliseconds.
int64_t TraceTimeConsumeEx(const std::string& label);

}  // namespace orvix
