// Logging and step timing of the shell: lines to the portal log, the timed
// labels of the numbered start-up steps, the process times text and the
// elapsed-time format "ss.mmms".
#pragma once
#include <chrono>
#include <cstdarg>
#include <string>

namespace harrowport {

void LogDebugText(const std::string& text);
// The level is not used: every line goes to the portal log.
void WriteLogMsg(const std::string& text, int level);
void WriteLogFmt(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Logs the label and starts a timing mark. With timing and the debug switch
// on, "[" + process times (with creation time) + "]" follows the label.
void ResetTimeConsume(const std::string& label, bool timing);
// Logs the label with the milliseconds since the last mark ("2.1
// CheckAppIsRun consume：12ms"); with timing and debug on, the process times
// (without creation or processor times) follow the label in brackets.
void TraceTimeConsume(const std::string& label, bool timing);
// "CT:yyyy-mm-dd hh:mm:ss zzz," (with creation), "RT:<elapsed>," and, with
// processor, "KT:hh:mm:ss zzz,UT:hh:mm:ss zzz"; empty when the process
// times cannot be read.
void GetProcessTimesText(bool creation, bool processor, std::string& text);
// Whole seconds and the remaining milliseconds between the times:
// 3 s 250 ms gives "03.250s", 1 s 5 ms gives "01.005s".
void FormatElapsed(std::chrono::system_clock::time_point start, std::chrono::system_clock::time_point end,
                   std::string& text);

}  // namespace harrowport
