// A second writer of Basalt's log lines (Error, Info, Warn, Fatal, Debug;
// not WriteDebugLog): the portal keeps them in its log table as well.
#pragma once
#include <functional>
#include <string_view>

namespace basalt {

// level is the table's level code ("0" fatal, "3" error, "4" warning, "6"
// information, "7" debug). A line that the sink's own writing logs is not
// handed on again. An empty sink stops it.
using LogSink = std::function<void(std::string_view level, std::string_view kind, std::string_view text)>;
void SetLogSink(LogSink sink);

}  // namespace basalt
