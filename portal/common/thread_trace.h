// The debugger-output traces of the module library's worker threads: one
// line when a thread is made and one when it is destroyed. The thread base
// writes them, and so do the network threads that are not built on it.
#pragma once
#include <string>

namespace portal {

// "+ [Class:id]线程[Suspended:True]被 创建" and "- [Class:id]线程被 销毁".
std::string OrvixThreadCreatedTrace(const std::string& className, int threadId, bool suspended);
std::string OrvixThreadDestroyedTrace(const std::string& className, int threadId);

// The same lines for the calling thread, written to the debugger output.
void TraceThreadCreated(const std::string& className, bool suspended);
void TraceThreadDestroyed(const std::string& className);

}  // namespace portal
