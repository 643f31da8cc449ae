// Service-module unit. The class list is asked for once and then kept;
// every module of the process asks for the same list number, so a class
// registered here is found through any module's GetServiceClass.
#include "subapp/services/svcbase/service_module.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/winsys/text.h"
#include "contracts/services/list_service.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"

namespace svcbase {
namespace {

// Set once the module's static objects are destroyed at process exit. An
// owner that stops the service library from its own exit finalisation then
// reaches this module after its state (and the accessor caches) are gone.
bool g_moduleStateDestroyed = false;

struct ModuleState {
    std::vector<ServiceProc> initProcs, finalProcs;
    svc::Ref<svc::INamedClassList> classList;
    intptr_t appHandle = 0;
    intptr_t savedAppHandle = 0;
    std::string libraryPath, libraryFolder;
    // Unit finalisation: the library may be gone by now, so the cached list
    // is forgotten without a release; the lists and texts go with the state.
    ~ModuleState() {
        classList.Detach();
        g_moduleStateDestroyed = true;
    }
};

ModuleState& ModuleStateOf() {
    static ModuleState s;
    return s;
}

void AddProc(std::vector<ServiceProc>& list, ServiceProc p) {
    if (!p || std::find(list.begin(), list.end(), p) != list.end()) return;
    list.push_back(p);
}

// Writes text into the caller's buffer; a text that does not fit is cut at
// a character boundary, never in the middle of one.
void CopyOut(const std::string& text, char* buf, size_t size) {
    if (!buf || size == 0) return;
    size_t n = std::min(text.size(), size - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

}  // namespace

void AddServiceInitProc(ServiceProc p) { AddProc(ModuleStateOf().initProcs, p); }
void AddServiceFinalProc(ServiceProc p) { AddProc(ModuleStateOf().finalProcs, p); }

svc::Ref<svc::INamedClassList> GetServiceClassList() {
    auto& s = ModuleStateOf();
    if (!s.classList && TollburyLoaded())
        if (auto ls = GetListService()) s.classList = ls->GetNamedClassList(svc::kServiceClassListNo);
    return s.classList;
}

void RegisterServiceClass(std::string_view iid, const svc::ClassRef* cls) {
    RegisterServiceClassByName(svc::GuidKey(iid), cls);
}

void RegisterServiceClassByName(const std::string& name, const svc::ClassRef* cls) {
    if (name.empty()) return;
    auto list = GetServiceClassList();
    if (!list) return;
    int i = list->IndexOf(name);
    if (i < 0) list->Add(name, cls);
    else list->SetClassAt(i, cls);
}

void UnregisterServiceClass(std::string_view iid) { UnregisterServiceClassByName(svc::GuidKey(iid)); }

void UnregisterServiceClassByName(const std::string& name) {
    try {
        auto list = GetServiceClassList();
        if (!list) return;
        int i = list->IndexOf(name);
        if (i >= 0) list->Delete(i);
    } catch (...) {
    }
}

std::string GetServiceParam(std::string_view text, std::string_view key) {
    if (key.empty()) return {};
    std::string pattern = std::string(key) + "=";
    size_t p = text.find(pattern);
    if (p == std::string_view::npos) return {};
    size_t start = p + pattern.size();
    size_t end = text.find(';', start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string ServiceLibraryPath() { return ModuleStateOf().libraryPath; }
std::string ServiceLibraryFolder() { return ModuleStateOf().libraryFolder; }
intptr_t ModuleAppHandle() { return ModuleStateOf().appHandle; }

const svc::ClassRef* ProtocolGetServiceClass(const char* name, char* errorBuf, size_t bufSize) {
    CopyOut("", errorBuf, bufSize);
    std::string n = name ? name : "";
    try {
        auto list = GetServiceClassList();
        if (!list) {
            CopyOut("服务组件未加载，" + n + "服务不存在或尚未注册！", errorBuf, bufSize);
            return nullptr;
        }
        int i = list->IndexOf(n);
        if (i < 0) {
            CopyOut(n + "服务不存在或尚未注册！", errorBuf, bufSize);
            return nullptr;
        }
        return list->ClassAt(i);
    } catch (const std::exception& e) {
        CopyOut(e.what(), errorBuf, bufSize);
        return nullptr;
    }
}

void ProtocolServicesInit(const char* startText) {
    auto& s = ModuleStateOf();
    std::string text = startText ? startText : "";
    s.libraryPath = GetServiceParam(text, "SERVICEDLL");
    size_t cut = s.libraryPath.find_last_of("\\/");
    s.libraryFolder = cut == std::string::npos ? std::string() : s.libraryPath.substr(0, cut + 1);
    // The library is there now even when it was not when this module loaded.
    RelocateTollbury();
    for (size_t i = 0; i < s.initProcs.size(); ++i) {
        try {
            s.initProcs[i]();
        } catch (...) {
        }
    }
}

void ProtocolServicesFinal() {
    // At process exit after this module's finalisation there is nothing left
    // to withdraw: the lists and caches went with the module's objects.
    if (g_moduleStateDestroyed) return;
    auto procs = ModuleStateOf().finalProcs;
    for (size_t i = procs.size(); i > 0; --i) {
        try {
            procs[i - 1]();
        } catch (...) {
        }
    }
    // The library may unload right after; a module that stays loaded must
    // not keep its objects or export addresses.
    ReleaseServiceClassList();
    ForgetServiceProcs();
}

void ReleaseServiceClassList() {
    // After the state's destructor the cached list is already forgotten.
    if (!g_moduleStateDestroyed) ModuleStateOf().classList = nullptr;
}

void ProtocolSetAppHandle(intptr_t handle) {
    auto& s = ModuleStateOf();
    s.savedAppHandle = s.appHandle;
    s.appHandle = handle;
}

void ProtocolSetServiceFactory(intptr_t) {}

void FinalizeServiceModule() {
    auto& s = ModuleStateOf();
    s.classList = nullptr;
    if (s.savedAppHandle != 0) s.appHandle = s.savedAppHandle;
    s.initProcs.clear();
    s.finalProcs.clear();
    s.libraryPath.clear();
    s.libraryFolder.clear();
}

bool DebugOutputOn() {
    if (!TollburyLoaded()) return false;
    auto d = GetDebugger();
    return d && d->DebugOn();
}

void DebugLog(const std::string& message, const std::string& detail, int level) {
    if (!DebugOutputOn()) return;
    if (auto d = GetDebugger()) d->Debug(message, detail, level);
}

void DebugLogSQL(const std::string& sql, const std::string& detail, int level) {
    if (!DebugOutputOn()) return;
    DebugLog("SQL:" + winsys::ReplaceAll(sql, "\r\n", " "), detail, level);
}

void DebugLogSeparator() {
    if (!DebugOutputOn()) return;
    if (auto d = GetDebugger()) d->Separator();
}

void LogMethodEnter(const std::string& method, const std::string& detail) {
    if (!DebugOutputOn()) return;
    if (auto d = GetDebugger()) d->MethodBegin(method, detail);
}

void LogMethodLeave(const std::string& method, const std::string& detail) {
    if (!DebugOutputOn()) return;
    if (auto d = GetDebugger()) d->MethodEnd(method, detail);
}

void LogMessage(const std::string& message, const std::string& detail, int level) {
    if (!TollburyLoaded()) return;
    try {
        auto d = GetDebugger();
        if (!d) return;
        if (!message.empty() && message[0] == '[') d->LogError(message, detail, level);
        else d->Log(message, detail, level);
    } catch (...) {
        // Logging never fails the caller.
    }
}

}  // namespace svcbase
