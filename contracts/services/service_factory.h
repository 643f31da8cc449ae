// IServiceFactory: the process-wide service factory of the service library.
// Services are named by interface GUID text: one registered instance per
// GUID, created from the class that a service module registered under it.
#pragma once
#include <string>

#include "contracts/services/debugger.h"
#include "contracts/services/interface.h"
#include "contracts/services/list_service.h"
#include "contracts/services/shared_values.h"

namespace svc {

class IServiceFactory : public virtual IInterface {
public:
    static constexpr const char* kIID = "{B822F3A3-8EEF-4176-A790-35A9112982E5}";

    virtual Ref<ISharedValues> GetSharedValues() = 0;
    virtual Ref<IListService> GetListService() = 0;
    virtual Ref<IDebugger> GetDebugger() = 0;
    virtual std::string GetAppCode() = 0;
    virtual void SetAppCode(const std::string& code) = 0;

    // Loads and starts the service modules that the configuration text names
    // (see contracts/services/README.md), relative to subAppFolder. False
    // with the reason in GetLastErrorMsg when a module cannot be used.
    virtual bool Initialize(const std::string& subAppFolder, const std::string& configText,
                            void* reserved) = 0;
    virtual std::string GetLastErrorMsg() = 0;

    // The registered instance of the interface (its IInterface; query it for
    // iid), or an empty reference. Every IInterface reference passed to and
    // from the factory is a true IInterface pointer, never another
    // interface's pointer cast to it.
    virtual Ref<IInterface> FindService(const std::string& iid) = 0;
    // From now on FindService answers this instance; a different instance
    // registered before under the GUID is freed (its caches cleared).
    virtual void RegisterService(const std::string& iid, IInterface* service) = 0;
    virtual void RegisterAppService(const std::string& iid, const std::string& appCode,
                                    IInterface* service) = 0;
    virtual Ref<IInterface> FindAppService(const std::string& iid, const std::string& appCode) = 0;
    // Frees the registered instance and clears the caches announced for it.
    virtual void UnregisterService(const std::string& iid) = 0;

    // A module's cache variable of a service (a raw, uncounted interface
    // pointer). The factory sets it to nullptr when it frees the service the
    // variable points to; a module removes its addresses before it unloads.
    virtual void AddServiceRef(void** cacheAddress) = 0;
    virtual bool HasServiceRef(void** cacheAddress) = 0;
    virtual void RemoveServiceRef(void** cacheAddress) = 0;

    // A new instance of the class registered under `name` (a GUID text) in
    // the service class list, checked to support the interface `iid`; out is
    // the object's IInterface (QueryInterface it for iid). False, with the reason
    // in GetLastErrorMsg, when no class is registered or it lacks the
    // interface.
    virtual bool CreateService(const std::string& name, const std::string& iid,
                               Ref<IInterface>& out) = 0;

    // An export of a loaded service module (first module that has it), or
    // nullptr.
    virtual void* GetProcByName(const std::string& exportName) = 0;
};

// Convenience: the registered service as interface T, empty when absent.
template <class T>
Ref<T> FindServiceAs(IServiceFactory* f) {
    if (!f) return {};
    return QueryIntf<T>(f->FindService(T::kIID));
}

}  // namespace svc
