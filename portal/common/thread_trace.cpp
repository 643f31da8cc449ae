// Trace lines of worker threads.
#include "portal/common/thread_trace.h"

#include <unistd.h>

#include <cstdio>

#include "platform/winsys/log.h"

namespace portal {

// Builds the text of the thread trace lines and, in the second pair of functions, sends it to the
// debugger output with the calling thread's id. The text is formatted in a fixed buffer of 512
// bytes, so a very long class name cuts the line short.
std::string OrvixThreadCreatedTrace(const std::string& className, int threadId, bool suspended) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "+ [%s:%d]线程[Suspended:%s]被 创建", className.c_str(), threadId,
                  suspended ? "True" : "False");
    return buf;
}

std::string OrvixThreadDestroyedTrace(const std::string& className, int threadId) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "- [%s:%d]线程被 销毁", className.c_str(), threadId);
    return buf;
}

void TraceThreadCreated(const std::string& className, bool suspended) {
    // The id is that of the thread running this call, whichever thread the line is about.
    winsys::DebugOutput(OrvixThreadCreatedTrace(className, static_cast<int>(::gettid()), suspended));
}

void TraceThreadDestroyed(const std::string& className) {
    winsys::DebugOutput(OrvixThreadDestroyedTrace(className, static_cast<int>(::gettid())));
}

}  // namespace portal
