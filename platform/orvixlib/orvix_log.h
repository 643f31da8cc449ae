// OrvixLib's log and step timing: one line each to the portal log, the
// time consumed since the previous timing mark, used for the numbered
// start-up steps ("2.1 CheckAppIsRun consume：12ms"), and the clean-up of
// old log files.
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

// Log files are kept this long after they were last written.
inline constexpr int kHistoryLogKeepDays = 180;
// Removes the old log files of the installation: every regular "*.log" file
// directly inside one of its log folders (the portal's log folder, and each
// folder named "Log" of the installation down to three levels, where the
// modules keep theirs) that was last written more than kHistoryLogKeepDays
// days ago. Symbolic links are neither followed nor removed, and a folder
// that resolves outside the installation is left alone. Answers the number
// of files removed; what could not be removed is logged.
int ClearHistoryLog();

}  // namespace orvix
