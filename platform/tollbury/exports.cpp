// Exports of the service library: the factory routines its loader binds,
// the application handle, and the process-wide class registry that stands
// in for global window classes.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/tollbury/global_class.h"
#include "platform/tollbury/service_factory.h"
#include "contracts/export.h"
#include "platform/winsys/text.h"
#include "contracts/services/service_protocol.h"

namespace {

std::mutex g_classMutex;
std::map<std::string, const void*>* g_classes = nullptr;
// Names compared ignoring letter case, as window class names are.
std::map<std::string, const void*>& Classes() {
    if (!g_classes) g_classes = new std::map<std::string, const void*>();
    return *g_classes;
}

// Not a static object: modules withdraw their classes from their own static
// destructors at exit. A library destructor runs after all of those, and
// when the library is unloaded, so the registry does not outlive it.
__attribute__((destructor)) void FreeClasses() { delete std::exchange(g_classes, nullptr); }

}  // namespace

CORVANE_EXPORT void ServiceFactory(svc::IServiceFactory** out) {
    if (!out) return;
    *out = tollbury::AcquireFactory().Detach();
}

CORVANE_EXPORT void FreeServiceFactory() { tollbury::ReleaseFactory(); }

CORVANE_EXPORT void SetAppHandle_50F165E61988(intptr_t appHandle) { tollbury::SetHostAppHandle(appHandle); }

CORVANE_EXPORT int TollburyRegisterClass(const char* name, const void* record) {
    if (!name || !*name) return 0;
    std::lock_guard l(g_classMutex);
    auto [it, added] = Classes().emplace(winsys::AsciiUpper(name), record);
    return added ? 1 : 0;
}

CORVANE_EXPORT int TollburyUnregisterClass(const char* name) {
    if (!name) return 0;
    std::lock_guard l(g_classMutex);
    return Classes().erase(winsys::AsciiUpper(name)) ? 1 : 0;
}

CORVANE_EXPORT const void* TollburyGetClassInfo(const char* name) {
    if (!name) return nullptr;
    std::lock_guard l(g_classMutex);
    auto it = Classes().find(winsys::AsciiUpper(name));
    return it == Classes().end() ? nullptr : it->second;
}
