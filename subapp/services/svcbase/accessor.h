// Service accessors: each module reaches a service by interface GUID through
// the process-wide factory and keeps it in a cache variable that does not own
// it; the factory clears the variable when it frees the service.
#pragma once
#include <stdexcept>
#include <string>

#include "contracts/services/service_factory.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace svcbase {

// How an accessor fails: raise its text, raise its text followed by the
// factory's last error, or log "tag + message" and give nothing.
enum class AccessorFailure { Raise, RaiseWithLastError, Log };

// Error raised by an accessor that could not obtain its service.
class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Fills the cache with the service's interface pointer of iid (uncounted).
void* ObtainService(const char* iid, void** cache, const std::string& failureText, bool withLastError);
}

// The cached service of interface T. cache is the module's variable (a raw,
// uncounted pointer); the first call finds the registered instance or
// creates, registers and announces it.
template <class T>
svc::Ref<T> GetService(T*& cache, const std::string& failureText, AccessorFailure failure = AccessorFailure::Raise,
                       const std::string& logTag = {}) {
    if (cache) return svc::Ref<T>(cache);
    try {
        void* p = detail::ObtainService(T::kIID, reinterpret_cast<void**>(&cache), failureText,
                                        failure == AccessorFailure::RaiseWithLastError);
        return svc::Ref<T>(static_cast<T*>(p));
    } catch (const std::exception& e) {
        if (failure != AccessorFailure::Log) throw;
        LogMessage(logTag + e.what());
        return {};
    }
}

// A new object of a class registered under its GUID (column lists, paging,
// import and export descriptions); empty when the factory cannot make it.
svc::Ref<svc::IInterface> CreateServiceObject(const std::string& iid);
template <class T>
svc::Ref<T> CreateServiceObject() {
    return svc::QueryIntf<T>(CreateServiceObject(T::kIID));
}

// Address of an export of a loaded service module, looked up once per name
// and module ("NewErrorInfo", "NewPrintInfo").
void* GetServiceProc(const char* exportName);
// Forgets the export addresses (the library unloaded its modules).
void ForgetServiceProcs();

}  // namespace svcbase
