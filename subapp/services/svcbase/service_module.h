// The service-module unit every service module carries: the module's start
// and stop procedure lists, registration of service classes in the
// process-wide class list by interface GUID text, the five protocol
// routines behind the module's exports, and the trace and log routines that
// write through the service library's log sink.
#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "contracts/services/class_ref.h"
#include "contracts/services/named_class_list.h"
#include "subapp/services/svcbase/format.h"

namespace svcbase {

using ServiceProc = void (*)();

// Append to the start or stop list; nullptr or a procedure already listed
// is ignored.
void AddServiceInitProc(ServiceProc proc);
void AddServiceFinalProc(ServiceProc proc);

void RegisterServiceClass(std::string_view iid, const svc::ClassRef* cls);
void RegisterServiceClassByName(const std::string& name, const svc::ClassRef* cls);
void UnregisterServiceClass(std::string_view iid);
void UnregisterServiceClassByName(const std::string& name);
// The process-wide class list; empty when the service library is absent.
svc::Ref<svc::INamedClassList> GetServiceClassList();

// Value of key in "key=value;key=value" (first occurrence of "key=", letter
// case significant, up to the next ";"); no escapes decoded.
std::string GetServiceParam(std::string_view text, std::string_view key);

// SERVICEDLL of the start text and its folder (with the trailing separator).
std::string ServiceLibraryPath();
std::string ServiceLibraryFolder();
// The module's application window handle (the host's after SetAppHandle).
intptr_t ModuleAppHandle();

// The protocol routines behind the exports (see protocol_exports.h).
const svc::ClassRef* ProtocolGetServiceClass(const char* name, char* errorBuf, size_t bufSize);
void ProtocolServicesInit(const char* startText);
void ProtocolServicesFinal();
void ProtocolSetAppHandle(intptr_t handle);
void ProtocolSetServiceFactory(intptr_t factory);
// Drops the cached class list (before the library that owns it goes).
void ReleaseServiceClassList();
// Back to the state of a freshly loaded module: release the cached list,
// put the saved handle back, forget the lists and the library path.
void FinalizeServiceModule();

// An implementation unit's registration: a static object of this type puts
// the class under the interface's GUID text when the library starts the
// module and takes it out when it stops it.
template <class Intf, class Cls>
struct ServiceUnit {
    static void Init() { RegisterServiceClass(Intf::kIID, svc::ClassOf<Cls>()); }
    static void Final() { UnregisterServiceClass(Intf::kIID); }
    ServiceUnit() {
        AddServiceInitProc(&Init);
        AddServiceFinalProc(&Final);
    }
};

// Trace and log routines; silent without the service library. Debug lines
// only while the log sink's debug output is on.
void DebugLog(const std::string& message, const std::string& detail = {}, int level = 0);
template <class... A>
void DebugLogFmt(std::string_view format, const A&... args);
void DebugLogSQL(const std::string& sql, const std::string& detail = {}, int level = 0);
void DebugLogSeparator();
void LogMethodEnter(const std::string& method, const std::string& detail = {});
void LogMethodLeave(const std::string& method, const std::string& detail = {});
// A message beginning with "[" is an error line.
void LogMessage(const std::string& message, const std::string& detail = {}, int level = 0);
bool DebugOutputOn();

namespace detail {
// Logging never fails its caller: a format that its arguments do not fit
// is written as it stands.
template <class... A>
std::string LogText(std::string_view format, const A&... args) {
    try {
        return Format(format, args...);
    } catch (const std::exception&) {
        return std::string(format);
    }
}
}  // namespace detail

template <class... A>
void LogMessageFmt(std::string_view format, const A&... args) {
    LogMessage(detail::LogText(format, args...));
}

template <class... A>
void DebugLogFmt(std::string_view format, const A&... args) {
    if (DebugOutputOn()) DebugLog(detail::LogText(format, args...));
}

// Enter on construction, Leave on destruction (also on the way out of an
// exception); Fail writes "[Class.Method]" followed by the message.
class MethodTrace {
public:
    explicit MethodTrace(std::string method) : method_(std::move(method)) { LogMethodEnter(method_); }
    ~MethodTrace() { LogMethodLeave(method_); }
    void Fail(const std::string& message) const { LogMessage("[" + method_ + "]" + message); }
    const std::string& Name() const { return method_; }

private:
    std::string method_;
};

}  // namespace svcbase
