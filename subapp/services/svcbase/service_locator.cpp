// Service locator. At load the module reads the factory record from the
// process-wide class; the loader module (the sub-application's entry) loads
// the library and publishes the record. Announced cache variables are
// withdrawn when the module unloads so the factory never writes into an
// unloaded module.
#include "subapp/services/svcbase/service_locator.h"

#include <mutex>
#include <vector>

#include "platform/tollbury/global_class.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/text.h"
#include "contracts/services/service_protocol.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"

namespace svcbase {
namespace {

namespace proto = svc::protocol;

struct LocatorState {
    proto::ServiceFactoryFn factory = nullptr;
    proto::FreeServiceFactoryFn freeFactory = nullptr;
    winsys::ModuleHandle library = nullptr;
    std::string libraryPath;
    bool owner = false;
    proto::FactoryRecord record;          // published by the owner
    std::vector<void**> announced;

    LocatorState() { Locate(); }
    ~LocatorState() {
        // Withdraw the announcements while the factory is still reachable.
        if (!owner && tollbury::FindGlobalClass(proto::kTollburyClassName)) {
            svc::Ref<svc::IServiceFactory> f;
            if (factory) factory(f.put());
            if (f)
                for (void** a : announced) f->RemoveServiceRef(a);
        }
        factory = nullptr;
        if (owner) Unload();
    }
    void Locate() {
        factory = nullptr;
        freeFactory = nullptr;
        if (auto rec = static_cast<const proto::FactoryRecord*>(tollbury::FindGlobalClass(proto::kTollburyClassName))) {
            factory = rec->serviceFactory;
            freeFactory = rec->freeServiceFactory;
        }
    }
    void Unload() {
        try {
            if (library) {
                if (auto unreg = winsys::GetExportAs<tollbury::UnregisterClassFn>(library, tollbury::kUnregisterClassExport))
                    unreg(proto::kTollburyClassName);
            }
            ForgetServiceProcs();
            ReleaseServiceClassList();
            if (freeFactory) freeFactory();
            freeFactory = nullptr;
            factory = nullptr;
            if (library) winsys::FreeModule(library);
            library = nullptr;
            owner = false;
            announced.clear();
        } catch (const std::exception& e) {
            winsys::DebugOutput(std::string("[UnloadTollbury]") + e.what());
        }
        libraryPath.clear();
    }
};

LocatorState& State() {
    static LocatorState s;
    return s;
}

// Locate at module load, as the unit initialisation does.
[[maybe_unused]] const bool g_located = (State(), true);

}  // namespace

bool TollburyLoaded() { return State().factory != nullptr; }

bool TollburyStillPublished() {
    return State().factory != nullptr && tollbury::FindGlobalClass(proto::kTollburyClassName) != nullptr;
}

svc::Ref<svc::IServiceFactory> GetServiceFactory() {
    svc::Ref<svc::IServiceFactory> f;
    if (auto fn = State().factory) fn(f.put());
    return f;
}

svc::Ref<svc::IListService> GetListService() {
    auto f = GetServiceFactory();
    return f ? f->GetListService() : nullptr;
}

svc::Ref<svc::IDebugger> GetDebugger() {
    auto f = GetServiceFactory();
    return f ? f->GetDebugger() : nullptr;
}

void RelocateTollbury() {
    auto& s = State();
    if (!s.owner) s.Locate();
}

bool TollburyOwner() { return State().owner; }

bool LoadTollbury(const std::string& rawPath, intptr_t appHandle) {
    auto& s = State();
    try {
        if (auto rec = static_cast<const proto::FactoryRecord*>(tollbury::FindGlobalClass(proto::kTollburyClassName))) {
            s.factory = rec->serviceFactory;
            s.freeFactory = rec->freeServiceFactory;
            return true;
        }
        std::string path = winsys::Trim(rawPath);
        std::string file = winsys::FindModuleFile(path);
        if (file.empty()) return false;
        if (s.library && winsys::SameText(s.libraryPath, path)) return true;
        std::string error;
        winsys::ModuleHandle lib = winsys::LoadModule(file, &error);
        if (!lib) {
            winsys::DebugOutput("[LoadTollbury]" + error);
            return false;
        }
        auto factory = winsys::GetExportAs<proto::ServiceFactoryFn>(lib, proto::kServiceFactory);
        auto freeFactory = winsys::GetExportAs<proto::FreeServiceFactoryFn>(lib, proto::kFreeServiceFactory);
        auto reg = winsys::GetExportAs<tollbury::RegisterClassFn>(lib, tollbury::kRegisterClassExport);
        if (!factory || !reg) {
            winsys::DebugOutput("[LoadTollbury]" + file + " is not the service library");
            winsys::FreeModule(lib);
            return false;
        }
        if (auto setApp = winsys::GetExportAs<proto::SetAppHandleFn>(lib, proto::kSetAppHandle)) setApp(appHandle);
        s.library = lib;
        s.libraryPath = path;
        s.record = proto::FactoryRecord{factory, freeFactory};
        if (!reg(proto::kTollburyClassName, &s.record)) {
            // Registration refused: the process cannot go on without a factory.
            winsys::LogLine(winsys::LogLevel::Fatal, "Tollbury: 注册服务组件失败！");
            winsys::FreeModule(lib);
            s.library = nullptr;
            s.libraryPath.clear();
            return false;
        }
        s.factory = factory;
        s.freeFactory = freeFactory;
        s.owner = true;
        return true;
    } catch (const std::exception& e) {
        winsys::DebugOutput(std::string("[LoadTollbury]") + e.what());
        return false;
    }
}

void UnloadTollbury() {
    auto& s = State();
    if (s.owner) s.Unload();
    else s.factory = nullptr;
}

void AnnounceCache(void** address) {
    auto f = GetServiceFactory();
    if (!f || !address) return;
    if (!f->HasServiceRef(address)) f->AddServiceRef(address);
    auto& a = State().announced;
    for (void** x : a)
        if (x == address) return;
    a.push_back(address);
}

}  // namespace svcbase
