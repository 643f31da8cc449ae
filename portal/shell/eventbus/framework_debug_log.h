// The framework's own debug log: written only when the program was started
// with the switch DEBUG ("-DEBUG" or "/DEBUG", any case), one file per
// process beside the program ("<program>_<pid>.log"), secrets masked.
#pragma once
#include <string>
#include <vector>

namespace harrowport {

// Module start: enables the log when the arguments hold the switch and then
// writes the first line with the program, process, thread and the command
// line with its secrets masked. modulePath is the running module's file
// (the program when empty).
void InitFrameworkDebugLog(const std::vector<std::string>& args, const std::string& modulePath = {});
// A seam only tests need.
bool FrameworkDebugLogEnabled();
// The log file of the running module ("" before InitFrameworkDebugLog).
std::string FrameworkDebugLogFile();
// Appends "[yyyy-mm-dd hh:mm:ss.zzz]  text" CR LF when enabled; never raises.
void FrameworkDebugLog(const std::string& text);
// Module end (the program's end, before its exit routine): writes the
// closing line and closes the file; disables the log.
void CloseFrameworkDebugLog();

// The command line with the values of password and token keys (any key
// ending in "PWD", "PASSWORD", "PASSWD" or "TOKEN", any case: "PWD=",
// "DBPwd=", "Token=") up to ";", blank or quote as "***". The log masks
// argument by argument (MaskedCommandLine); this whole-line form is a seam
// only tests need, to check the rule on one text.
std::string MaskCommandLineSecrets(const std::string& commandLine);
// One argument with such values masked up to ";" (a value may hold blanks).
std::string MaskArgumentSecrets(const std::string& argument);
// The arguments, each masked, joined as a command line.
std::string MaskedCommandLine(const std::vector<std::string>& args);

}  // namespace harrowport
