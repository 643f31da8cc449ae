// The module's own file and its monthly log: "Log/<module>_日志_<yyyymm>.log"
// beside the library, one line a call ("【yyyy-MM-dd hh:mm:ss】message"),
// line breaks of the message folded into blanks. The browser plug-in and the
// message history write their failures there.
#pragma once
#include <ctime>
#include <string>

namespace keelhub {

// The library that holds this code (the program when linked into one).
std::string GetCurModuleFile();
// Its folder, with a trailing '/'.
std::string GetCurModulePath();

// The monthly log file of the module for the given local time.
std::string ModuleLogFileAt(const std::tm& at);
// The line written for a message at a local time (without the line end):
// CR LF, then CR, then LF of the message each become one blank.
std::string ModuleLogLine(const std::string& message, const std::tm& at);

// Appends one line to file, or to the module's log of the current month
// when file is empty; folders and the file are made when missing, readable
// by the user alone. False when the line could not be written; it never
// throws, so a failing log does not end the caller's own error handling.
bool WriteModuleLog(const std::string& message, const std::string& file = {});

// The parameter text with the values of secret keys (passwords, PINs,
// tokens, keys; "key=value" items and JSON "key": "value" pairs) replaced
// by "***", for failure lines.
std::string MaskParamSecrets(const std::string& text);

}  // namespace keelhub
