// Logging: one file a month per log name under the installation's Log
// folder. Methods log "Enter"/"Leave" lines and failures as "[Class.Method]"
// followed by the message. Never pass a password or key here unmasked.
#pragma once
#include <string>
#include <string_view>

namespace winsys {

enum class LogLevel { Debug, Info, Warn, Error, Fatal };

// Folder of the log files; default InstallRoot() + "Log".
void SetLogFolder(const std::string& folder);
std::string LogFolder();
// Log name of this process (file stem); default "Corvane".
void SetLogName(const std::string& name);

// Appends one line to "<Log>/<name>_<YYYYMM>.log".
void LogLine(LogLevel level, std::string_view text);
// Appends one line to a named log of its own ("<Log>/<stem>_<YYYYMM>.log").
void LogLineTo(std::string_view stem, LogLevel level, std::string_view text);

// The local time now as "yyyy-mm-dd hh:mm:ss", the form stored texts and
// log lines use.
std::string LocalTimeText();
// Full path of the current month's file of a stem.
std::string LogFilePath(std::string_view stem);

void LogEnter(std::string_view cls, std::string_view method);
void LogLeave(std::string_view cls, std::string_view method);
void LogFailure(std::string_view cls, std::string_view method, std::string_view message);

// Debugger-output traces (thread births and deaths): stderr when
// CORVANE_DEBUG_TRACE is set, else nowhere.
void DebugOutput(std::string_view text);

// Enter on construction, Leave on destruction.
class MethodLog {
public:
    MethodLog(std::string_view cls, std::string_view method);
    ~MethodLog();
    void Fail(std::string_view message) const { LogFailure(cls_, method_, message); }

private:
    std::string cls_, method_;
};

// Replaces each character of a secret with '*', keeping the length visible
// only up to 8 characters.
std::string MaskSecret(std::string_view secret);

}  // namespace winsys
