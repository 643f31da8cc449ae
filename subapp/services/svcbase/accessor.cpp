// The accessor pattern: find the registered instance, else create it from
// the registered class and register it, then cache it without owning it and
// announce the cache so that the factory clears it when the service goes.
#include "subapp/services/svcbase/accessor.h"

#include <map>

namespace svcbase {
namespace detail {

void* ObtainService(const char* iid, void** cache, const std::string& failureText, bool withLastError) {
    auto factory = GetServiceFactory();
    if (!factory) throw ServiceError(failureText + (withLastError ? std::string("服务组件未加载。") : std::string()));
    svc::Ref<svc::IInterface> obj = factory->FindService(iid);
    if (!obj) {
        if (!factory->CreateService(svc::GuidKey(iid), iid, obj) || !obj)
            throw ServiceError(failureText + (withLastError ? factory->GetLastErrorMsg() : std::string()));
        factory->RegisterService(iid, obj.get());
    }
    void* asIid = nullptr;
    if (obj->QueryInterface(iid, &asIid) != svc::S_OK_ || !asIid)
        throw ServiceError(std::string("Interface not supported: ") + iid);
    // The cache keeps the interface pointer uncounted; the factory's
    // registration keeps the service alive.
    obj->Release();   // drops the query's reference through the IInterface pointer
    *cache = asIid;
    AnnounceCache(cache);
    return asIid;
}

}  // namespace detail

svc::Ref<svc::IInterface> CreateServiceObject(const std::string& iid) {
    auto factory = GetServiceFactory();
    if (!factory) return {};
    svc::Ref<svc::IInterface> out;
    if (!factory->CreateService(svc::GuidKey(iid), iid, out)) return {};
    return out;
}

namespace {
// Made on first use and never destroyed: the locator forgets the addresses
// when it unloads the service library, and at process exit it does so from
// its own static destructor, which runs after the destructors of statics
// made later than it (as this cache is).
std::map<std::string, void*>& ProcCache() {
    static auto* cache = new std::map<std::string, void*>();
    return *cache;
}
}  // namespace

void ForgetServiceProcs() { ProcCache().clear(); }

void* GetServiceProc(const char* exportName) {
    auto& cache = ProcCache();
    auto it = cache.find(exportName);
    if (it != cache.end()) return it->second;
    auto factory = GetServiceFactory();
    void* p = factory ? factory->GetProcByName(exportName) : nullptr;
    if (p) cache[exportName] = p;
    return p;
}

}  // namespace svcbase
