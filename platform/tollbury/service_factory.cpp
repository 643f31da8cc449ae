// Service factory of the library. Services are kept one instance per GUID;
// classes come from the modules' registrations in the process-wide class
// list (number 389), asked for through each module's GetServiceClass export.
// Modules announce their cache variables so that freeing a service never
// leaves a module holding a dangling pointer.
#include "platform/tollbury/service_factory.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/tollbury/debugger.h"
#include "platform/tollbury/host_services.h"
#include "platform/tollbury/lists.h"
#include "platform/tollbury/object.h"
#include "platform/tollbury/shared_values.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "contracts/services/service_protocol.h"

namespace tollbury {
namespace {

namespace proto = svc::protocol;

// Keeps one factory object for the process. It stores service instances in a map, loads the
// modules a configuration text lists, and creates new services from the classes those modules
// offer. AcquireFactory builds the object, Initialize fills its module list, and ReleaseFactory
// takes it down, freeing the stored instances before unloading the modules. One mutex guards the
// factory's members, another the global pointer and the shutting-down flag. SetHostAppHandle has
// to be called before Initialize, because a module gets the handle once, when it is loaded.
intptr_t g_appHandle = 0;

struct LoadedModule {
    std::string name;   // as configured
    std::string file;   // resolved file
    winsys::ModuleHandle handle = nullptr;
    proto::GetServiceClassFn getServiceClass = nullptr;
    proto::ServicesInitFn servicesInit = nullptr;
    proto::ServicesFinalFn servicesFinal = nullptr;
    proto::SetAppHandleFn setAppHandle = nullptr;
    proto::SetServiceFactoryFn setServiceFactory = nullptr;
};

std::string NotRegisteredText(const std::string& name) { return name + "服务不存在或尚未注册！"; }

// Identity of an object: its IInterface pointer.
void* Identity(svc::IInterface* p) {
    if (!p) return nullptr;
    void* out = nullptr;
    if (p->QueryInterface(svc::IInterface::kIID, &out) == svc::S_OK_ && out) {
        p->Release();   // the reference the query added, dropped through p
        return out;
    }
    // An object that refuses the query is identified by the pointer it was passed as, so callers
    // still have something to compare.
    return p;
}

// The result is borrowed: the extra reference is already given back, so the pointer is good only
// while the caller holds its own reference to p. Null means p is null or does not support iid,
// which CreateService uses as its test for support.
void* AsInterface(svc::IInterface* p, const std::string& iid) {
    void* out = nullptr;
    // out is a pointer of the interface iid, not an IInterface pointer:
    // the reference the query added is dropped through p.
    if (p && p->QueryInterface(iid, &out) == svc::S_OK_ && out) {
        p->Release();
        return out;
    }
    return nullptr;
}

class ServiceFactory final : public Object<svc::IServiceFactory> {
public:
    ServiceFactory()
        : shared_(NewSharedValues()), lists_(NewListService()), debugger_(NewDebugger()) {
        RegisterHostServices(*lists_->GetNamedClassList(svc::kServiceClassListNo));
    }

    svc::Ref<svc::ISharedValues> GetSharedValues() override { return shared_; }
    svc::Ref<svc::IListService> GetListService() override { return lists_; }
    svc::Ref<svc::IDebugger> GetDebugger() override { return debugger_; }
    std::string GetAppCode() override { std::lock_guard l(m_); return appCode_; }
    void SetAppCode(const std::string& code) override { std::lock_guard l(m_); appCode_ = code; }
    std::string GetLastErrorMsg() override { std::lock_guard l(m_); return lastError_; }

    bool Initialize(const std::string& subAppFolder, const std::string& configText, void*) override;

    svc::Ref<svc::IInterface> FindService(const std::string& iid) override {
        std::lock_guard l(m_);
        auto it = services_.find(svc::GuidKey(iid));
        return it == services_.end() ? svc::Ref<svc::IInterface>() : it->second;
    }
    void RegisterService(const std::string& iid, svc::IInterface* service) override {
        // A null service removes the entry, which is how UnregisterService works.
        Put(svc::GuidKey(iid), iid, service);
    }
    void RegisterAppService(const std::string& iid, const std::string& appCode,
                            svc::IInterface* service) override {
        // The upper-cased application code after "@" keeps one instance per application beside the
        // plain one of the same GUID. FindAppService must build its key in the same way.
        Put(svc::GuidKey(iid) + "@" + winsys::AsciiUpper(appCode), iid, service);
    }
    svc::Ref<svc::IInterface> FindAppService(const std::string& iid, const std::string& appCode) override {
        std::lock_guard l(m_);
        auto it = services_.find(svc::GuidKey(iid) + "@" + winsys::AsciiUpper(appCode));
        return it == services_.end() ? svc::Ref<svc::IInterface>() : it->second;
    }
    void UnregisterService(const std::string& iid) override { Put(svc::GuidKey(iid), iid, nullptr); }

    // ClearCachesOf and Shutdown later read and write through this address, so the variable has to
    // stay valid until RemoveServiceRef withdraws it.
    void AddServiceRef(void** address) override {
        if (!address) return;
        std::lock_guard l(m_);
        if (std::find(caches_.begin(), caches_.end(), address) == caches_.end()) caches_.push_back(address);
    }
    bool HasServiceRef(void** address) override {
        std::lock_guard l(m_);
        return std::find(caches_.begin(), caches_.end(), address) != caches_.end();
    }
    void RemoveServiceRef(void** address) override {
        std::lock_guard l(m_);
        caches_.erase(std::remove(caches_.begin(), caches_.end(), address), caches_.end());
    }

    bool CreateService(const std::string& name, const std::string& iid,
                       svc::Ref<svc::IInterface>& out) override;
    void* GetProcByName(const std::string& exportName) override {
        std::lock_guard l(m_);
        // Modules are searched in load order, and the first one that exports the name wins.
        for (auto& m : modules_)
            if (void* p = winsys::GetExport(m.handle, exportName.c_str())) return p;
        return nullptr;
    }

    void Shutdown();

private:
    void SetError(std::string text) {
        std::lock_guard l(m_);
        lastError_ = std::move(text);
    }
    // Replaces (or with nullptr removes) the instance under key; the old
    // instance's announced caches are cleared before it is released.
    void Put(const std::string& key, const std::string& iid, svc::IInterface* service) {
        // Declared outside the locked block so that the reference is dropped after this lock is
        // released, and a service's destructor does not run under it.
        svc::Ref<svc::IInterface> old;
        {
            std::lock_guard l(m_);
            auto it = services_.find(key);
            if (it != services_.end()) {
                // Registering the same pointer again changes nothing. Going on would clear caches
                // that point at an instance which stays registered.
                if (it->second.get() == service) return;
                old = std::move(it->second);
                services_.erase(it);
            }
            if (service) services_[key] = svc::Ref<svc::IInterface>(service);
            if (old) ClearCachesOf(old.get(), iid);
        }
        old.reset();
    }
    // Caches hold the pointer of the interface they were filled with, or
    // the object's identity.
    void ClearCachesOf(svc::IInterface* service, const std::string& iid) {
        // One object can have a different address for each interface, hence the three comparisons
        // below. The caller must still hold a reference, because both queries run on the object.
        void* asIid = AsInterface(service, iid);
        void* id = Identity(service);
        for (void** c : caches_)
            if (*c && (*c == asIid || *c == id || *c == service)) *c = nullptr;
    }
    bool LoadOne(const std::string& subAppFolder, const std::string& name, std::string& error);
    void StopModules(size_t from);

    // Recursive because Initialize holds it while a module's start routine runs. That routine
    // already has the factory and may call RegisterService or another method on the same thread,
    // which would deadlock on a plain mutex.
    std::recursive_mutex m_;
    svc::Ref<svc::ISharedValues> shared_;
    svc::Ref<svc::IListService> lists_;
    svc::Ref<svc::IDebugger> debugger_;
    std::string appCode_, lastError_;
    std::map<std::string, svc::Ref<svc::IInterface>> services_;
    std::vector<void**> caches_;
    std::vector<LoadedModule> modules_;
    // Shutdown sets it and nothing resets it; only a new factory object starts with false again.
    bool closing_ = false;
};

// The caller holds the mutex. On failure modules_ is unchanged and error has the reason.
bool ServiceFactory::LoadOne(const std::string& subAppFolder, const std::string& name, std::string& error) {
    std::string stored = winsys::Trim(name);
    std::string file = winsys::FindModuleFile(stored, subAppFolder);
    if (file.empty()) {
        error = "服务模块[" + stored + "]不存在。";
        return false;
    }
    // The resolved file is compared, not the configured name, so two spellings that lead to one
    // file load it once.
    for (auto& m : modules_)
        if (m.file == file) return true;   // already started by an earlier Initialize
    std::string loadError;
    LoadedModule m;
    m.name = stored;
    m.file = file;
    m.handle = winsys::LoadModule(file, &loadError);
    if (!m.handle) {
        error = "服务模块[" + stored + "]加载失败：" + loadError;
        return false;
    }
    m.getServiceClass = winsys::GetExportAs<proto::GetServiceClassFn>(m.handle, proto::kGetServiceClass);
    m.servicesInit = winsys::GetExportAs<proto::ServicesInitFn>(m.handle, proto::kServicesInit);
    m.servicesFinal = winsys::GetExportAs<proto::ServicesFinalFn>(m.handle, proto::kServicesFinal);
    m.setAppHandle = winsys::GetExportAs<proto::SetAppHandleFn>(m.handle, proto::kSetAppHandle);
    m.setServiceFactory = winsys::GetExportAs<proto::SetServiceFactoryFn>(m.handle, proto::kSetServiceFactory);
    // Picks the first absent export for the message. All five are required, because later code
    // calls them without a null check.
    const char* missing = !m.getServiceClass ? proto::kGetServiceClass
                          : !m.servicesInit   ? proto::kServicesInit
                          : !m.servicesFinal  ? proto::kServicesFinal
                          : !m.setAppHandle   ? proto::kSetAppHandle
                          : !m.setServiceFactory ? proto::kSetServiceFactory
                                                 : nullptr;
    if (missing) {
        error = "服务模块[" + stored + "]缺少导出函数" + missing + "，不是有效的服务模块。";
        winsys::FreeModule(m.handle);
        return false;
    }
    // The order the modules expect: application handle, factory, start.
    m.setAppHandle(g_appHandle);
    m.setServiceFactory(reinterpret_cast<intptr_t>(static_cast<svc::IServiceFactory*>(this)));
    // The path is looked up by the address of a function defined here. If the lookup gives
    // /opt/T.so, the module receives "SERVICEDLL=/opt/T.so;".
    std::string self = winsys::ModuleFileName(reinterpret_cast<const void*>(&AcquireFactory));
    std::string startText = "SERVICEDLL=" + self + ";";
    // Listed before its start routine runs, so that calls the module makes back into the factory
    // can already find it and StopModules will also stop it.
    modules_.push_back(m);
    // An exception from the start routine is only logged: the module stays loaded and counts as
    // started.
    try {
        m.servicesInit(startText.c_str());
    } catch (const std::exception& e) {
        winsys::LogLineTo("Tollbury", winsys::LogLevel::Error, "[ServicesInit]" + stored + " " + e.what());
    } catch (...) {
        winsys::LogLineTo("Tollbury", winsys::LogLevel::Error, "[ServicesInit]" + stored);
    }
    return true;
}

bool ServiceFactory::Initialize(const std::string& subAppFolder, const std::string& configText, void*) {
    std::lock_guard l(m_);
    if (closing_) {
        lastError_ = "服务组件正在关闭，不能初始化。";
        return false;
    }
    lastError_.clear();
    // Marks where this call's modules begin. With two already loaded, first is 2, and a failure
    // stops only those from index 2 on.
    size_t first = modules_.size();
    for (const auto& raw : winsys::Split(configText, '\n')) {
        std::string line = winsys::Trim(raw);
        // Section headers are skipped like comments, so a key counts in whichever section it
        // stands.
        if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[') continue;
        // Only the first "=" splits: "Module=a=b" gives the value "a=b". A line without one is a
        // key with an empty value, so a bare "DebugOut" switches debugging off.
        size_t eq = line.find('=');
        std::string key = winsys::Trim(eq == std::string::npos ? line : line.substr(0, eq));
        std::string value = eq == std::string::npos ? std::string() : winsys::Trim(line.substr(eq + 1));
        if (winsys::SameText(key, "DebugOut")) {
            debugger_->SetDebugOn(value == "1");
        } else if (winsys::SameText(key, "Module")) {
            std::string error;
            if (!LoadOne(subAppFolder, value, error)) {
                // All or nothing: the modules this call started are stopped again.
                StopModules(first);
                // Stored after the rollback, so that an error set by calls made while modules stop
                // cannot replace the real cause.
                lastError_ = error;
                winsys::LogLineTo("Tollbury", winsys::LogLevel::Error, "[Initialize]" + error);
                return false;
            }
        }
    }
    return true;
}

bool ServiceFactory::CreateService(const std::string& name, const std::string& iid,
                                   svc::Ref<svc::IInterface>& out) {
    out = nullptr;
    const svc::ClassRef* cls = nullptr;
    std::string error;
    {
        std::lock_guard l(m_);
        if (closing_) {
            lastError_ = "服务组件已关闭。";
            return false;
        }
        // The first module that offers a class wins. Otherwise error keeps what the last module
        // wrote; if that is empty, the general "not registered" text is used.
        for (auto& m : modules_) {
            char buf[1024] = {0};
            cls = m.getServiceClass(name.c_str(), buf, sizeof buf);
            if (cls) break;
            error = buf;
        }
        // Without loaded modules the factory's own class list is searched directly, so services
        // can be created before any Initialize.
        if (modules_.empty()) cls = lists_->GetNamedClassList(svc::kServiceClassListNo)->Find(name);
        if (!cls) {
            lastError_ = error.empty() ? NotRegisteredText(name) : error;
            return false;
        }
    }
    try {
        // This method's lock is already released, so a slow constructor does not hold up other
        // users of the factory.
        auto inst = svc::Ref<svc::IInterface>::Attach(cls->CreateInstance());
        if (!inst) {
            SetError("服务[" + name + "]的类" + std::string(cls->ClassName()) + "不能创建实例。");
            return false;
        }
        // Checked before out is set, so the caller gets either an object that supports iid or
        // null. The new instance is not entered in services_.
        if (!AsInterface(inst.get(), iid)) {
            SetError("服务[" + name + "]的类" + std::string(cls->ClassName()) + "不支持接口" + iid + "。");
            return false;
        }
        out = inst;
        return true;
    } catch (const std::exception& e) {
        SetError("创建服务[" + name + "]失败：" + e.what());
        return false;
    }
}

// With five modules and from = 2, indexes 4, 3 and 2 are stopped in that order and then freed in
// the same order. All stop routines finish before the first library is freed, so one may still
// call into another.
void ServiceFactory::StopModules(size_t from) {
    for (size_t i = modules_.size(); i > from; --i) {
        // A stop routine that throws must not keep the remaining modules from being stopped.
        try {
            modules_[i - 1].servicesFinal();
        } catch (...) {
        }
    }
    // The entries leave modules_ before the libraries are freed, so no lookup can reach a function
    // pointer of an unloaded library.
    std::vector<LoadedModule> gone(modules_.begin() + static_cast<long>(from), modules_.end());
    modules_.resize(from);
    for (size_t i = gone.size(); i > 0; --i) winsys::FreeModule(gone[i - 1].handle);
}

void ServiceFactory::Shutdown() {
    std::map<std::string, svc::Ref<svc::IInterface>> services;
    {
        std::lock_guard l(m_);
        closing_ = true;
        // Swapped out under the lock and released without it, so a service's destructor can call
        // the factory from any thread and finds the map empty.
        services.swap(services_);
        for (void** c : caches_) *c = nullptr;
    }
    // Released while the modules that implement them are still loaded.
    services.clear();
    std::lock_guard l(m_);
    StopModules(0);
    // The addresses are just forgotten, not written to, since the variables may have been inside
    // the libraries unloaded a moment ago.
    caches_.clear();
}

std::mutex g_factoryMutex;
ServiceFactory* g_factory = nullptr;   // holds one reference while alive
bool g_shuttingDown = false;           // modules unloading: no new factory

}  // namespace

svc::Ref<svc::IServiceFactory> AcquireFactory() {
    std::lock_guard l(g_factoryMutex);
    if (g_shuttingDown) return {};
    if (!g_factory) {
        g_factory = new ServiceFactory();
        // An Object starts with a count of 0. Without this reference the first caller's Release
        // would delete the factory while g_factory still pointed at it.
        g_factory->AddRef();
    }
    return svc::Ref<svc::IServiceFactory>(g_factory);
}

void ReleaseFactory() {
    ServiceFactory* f = nullptr;
    {
        std::lock_guard l(g_factoryMutex);
        // Taking the pointer out under the lock lets only one of two concurrent calls do the
        // teardown; the other finds null and returns.
        f = std::exchange(g_factory, nullptr);
        if (f) g_shuttingDown = true;
    }
    if (!f) return;
    // Runs without g_factoryMutex, because a stopping module may call AcquireFactory, which locks
    // that non-recursive mutex.
    f->Shutdown();
    // A caller that still holds a reference keeps the object alive, but closing_ makes it refuse
    // Initialize and CreateService.
    f->Release();
    ClearProcessLists();
    std::lock_guard l(g_factoryMutex);
    g_shuttingDown = false;
}

void SetHostAppHandle(intptr_t handle) { g_appHandle = handle; }

}  // namespace tollbury
