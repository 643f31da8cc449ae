// A stand-in of the environment plug-in library for the tests: each export
// answers its arguments back in the caller's text buffer.
#include <cstdio>
#include <string>

#include "contracts/export.h"

CORVANE_EXPORT int PluginStopWork(const char* productCode, int timeoutMs, int flag, char* text, int textSize) {
    std::string was(text);
    std::snprintf(text, static_cast<size_t>(textSize), "ResultMsgStr=stop %s %d %d was[%s];", productCode, timeoutMs,
                  flag, was.c_str());
    return 7;
}

CORVANE_EXPORT int StartTask(const char* lib, const char* file, const char* guid, char* text, int textSize) {
    std::snprintf(text, static_cast<size_t>(textSize), "ResultMsgStr=task %s|%s|%s;", lib, file, guid);
    return 3;
}
