// Tallyforge's accessors: one counted reference per service, obtained once
// under a lock (a second caller waits for the first and shares its
// instance), released when the service library stops the module.
#include "subapp/services/tallyforge/tallyforge_access.h"

#include <mutex>

#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace tallyforge {

namespace {

// Hands out the module's shared services, each looked up in the service factory on first request
// and then kept in one static set of references. The accessors go through TallyObtain, which does
// the lookup, creation and caching under this mutex. It is recursive so that a service whose
// creation calls another accessor on the same thread does not deadlock. ReleaseTallyforgeAccessors
// empties the set at module stop, and a later request would start the lookup again.
std::recursive_mutex& TallyAccessMutex() {
    static std::recursive_mutex m;
    return m;
}

struct TallyAccessCaches {
    svc::Ref<svc::ITaxService> taxService;
    svc::Ref<svc::ISYYLBXManager> syylbx;
    svc::Ref<svc::ICqwjrPzxxManager> cqwjrPzxx;
    svc::Ref<svc::ISYJKBXManager> syjkbx;
    svc::Ref<svc::IZBXSYJKBXManager> zbxSyjkbx;
    svc::Ref<svc::IZBXZDDKManager> zbxZddk;
    svc::Ref<svc::IZBXSYYLBXManager> zbxSyylbx;
    svc::Ref<svc::IJMXXManager> jmxx;
    svc::Ref<svc::IDataAccessService> dataAccess;
    svc::Ref<svc::ISHCAManager> shca;
};

// A function-local static, constructed at first use, so it does not depend on the order in which
// source files are initialised. Callers touch the slots under the mutex.
TallyAccessCaches& TallyCaches() {
    static TallyAccessCaches c;
    return c;
}

// The registered instance, or a new one made and registered, kept in cache.
template <class T>
svc::Ref<T> TallyObtain(svc::Ref<T>& cache, const std::string& failureText, bool withLastError) {
    // Held through lookup and creation, not just the cache test, so two threads cannot both create
    // the same service.
    std::lock_guard lock(TallyAccessMutex());
    if (cache) return cache;
    auto factory = svcbase::GetServiceFactory();
    if (!factory)
        throw svcbase::ServiceError(failureText + (withLastError ? std::string("服务组件未加载。") : std::string()));
    svc::Ref<svc::IInterface> obj = factory->FindService(T::kIID);
    // An instance already registered with the factory is preferred; one is created only when none
    // is found, and then registered so that later FindService calls can share it.
    if (!obj) {
        if (!factory->CreateService(svc::GuidKey(T::kIID), T::kIID, obj) || !obj)
            throw svcbase::ServiceError(failureText + (withLastError ? factory->GetLastErrorMsg() : std::string()));
        factory->RegisterService(T::kIID, obj.get());
    }
    auto typed = svc::QueryIntf<T>(obj);
    if (!typed) throw svcbase::ServiceError(std::string("Interface not supported: ") + T::kIID);
    // Stored only after the interface query succeeds, so a failed attempt leaves the slot empty
    // and the next call tries again.
    cache = typed;
    return cache;
}

// Released when the library stops the module, before it frees its services.
struct TallyAccessUnit {
    // Runs during static initialisation through the global object below, so the release is
    // registered without any explicit setup call.
    TallyAccessUnit() { svcbase::AddServiceFinalProc(&ReleaseTallyforgeAccessors); }
} gTallyAccessUnit;

}  // namespace

svc::Ref<svc::ITaxService> GetTaxService() {
    return TallyObtain(TallyCaches().taxService, "创建报表管理服务接口失败！", false);
}
svc::Ref<svc::ISYYLBXManager> GetSYYLBXManager() {
    return TallyObtain(TallyCaches().syylbx, "创建税延养老保险管理接口失败！", true);
}
svc::Ref<svc::ICqwjrPzxxManager> GetCqwjrPzxxManager() {
    return TallyObtain(TallyCaches().cqwjrPzxx, "创建重庆外籍人凭证信息管理接口失败！", true);
}
svc::Ref<svc::ISYJKBXManager> GetSYJKBXManager() {
    return TallyObtain(TallyCaches().syjkbx, "创建商业健康保险管理接口失败！", true);
}
svc::Ref<svc::IZBXSYJKBXManager> GetZBXSYJKBXManager() {
    return TallyObtain(TallyCaches().zbxSyjkbx, "创建中保信商业健康保险管理接口失败！", true);
}
svc::Ref<svc::IZBXZDDKManager> GetZBXZDDKManager() {
    return TallyObtain(TallyCaches().zbxZddk, "创建中保信自动抵扣管理接口失败！", true);
}
svc::Ref<svc::IZBXSYYLBXManager> GetZBXSYYLBXManager() {
    return TallyObtain(TallyCaches().zbxSyylbx, "创建中保信税延养老保险管理接口失败！", true);
}
// Unlike the accessors that let the exception through, this one logs the failure and returns an
// empty reference, so callers must test the result before using it.
svc::Ref<svc::IJMXXManager> GetJMXXManager() {
    try {
        return TallyObtain(TallyCaches().jmxx, "创建减免信息管理接口失败！", false);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[JMXXManager]") + e.what());
        return {};
    }
}

svc::Ref<svc::IDataAccessService> GetDataAccessService() {
    return TallyObtain(TallyCaches().dataAccess, "创建数据库访问接口失败！", false);
}
// Failure is logged and answered with an empty reference, as in GetJMXXManager; since nothing is
// cached then, each further call repeats the attempt.
svc::Ref<svc::ISHCAManager> GetSHCAManager() {
    try {
        return TallyObtain(TallyCaches().shca, "创建上海CA管理接口失败！", false);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[SHCAManager]") + e.what());
        return {};
    }
}

// These managers belong to the tax service and are not cached here: each call asks the service
// again. If the service cannot be obtained, its exception passes through to the caller.
svc::Ref<svc::ITaxItemManager> GetTaxZCGZXJManager() { return GetTaxService()->GetTaxZCGZXJManager(); }
svc::Ref<svc::ITaxItemManager> GetTaxWJRYGZXJManager() { return GetTaxService()->GetTaxWJRYGZXJManager(); }
svc::Ref<svc::ITaxItemManager> GetTaxQNYCXJJManager() { return GetTaxService()->GetTaxQNYCXJJManager(); }
svc::Ref<svc::ITaxItemManager> GetTaxNTYCXBCManager() { return GetTaxService()->GetTaxNTYCXBCManager(); }
svc::Ref<svc::ITaxItemManager> GetTaxQYNJManager() { return GetTaxService()->GetTaxQYNJManager(); }
svc::Ref<svc::ITaxItemManager> GetTaxTQTXYCXBTManager() { return GetTaxService()->GetTaxTQTXYCXBTManager(); }
svc::Ref<svc::ITaxItemManagers> GetTaxItemManagers() { return GetTaxService()->GetTaxItemManagerList(); }

void ReleaseTallyforgeAccessors() {
    // Declared outside the locked block on purpose of lifetime: the swap empties the caches under
    // the lock, and the old references are dropped only when the function ends, after the lock is
    // released. A service being destroyed thus never runs while this function holds the mutex.
    TallyAccessCaches old;
    {
        std::lock_guard lock(TallyAccessMutex());
        std::swap(old, TallyCaches());
    }
}

}  // namespace tallyforge
