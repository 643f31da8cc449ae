// The taxpayer services' accessors (see nsr_access.h).
#include "subapp/services/payerforge/access/nsr_access.h"

#include "subapp/services/svcbase/accessor.h"

namespace nsraccess {

namespace {
// Uncounted caches; the factory clears them when it frees the managers.
svc::ITaxNsrManager* gTaxNsrManagerCache = nullptr;
svc::ITaxBMManager* gTaxBMManagerCache = nullptr;
// Both accessors carry the same text: the department manager is part of the
// taxpayer management.
constexpr const char* kNsrAccessFailure = "创建纳税人管理接口失败！";
}  // namespace

svc::Ref<svc::ITaxNsrManager> TaxNsrManager() {
    return svcbase::GetService(gTaxNsrManagerCache, kNsrAccessFailure, svcbase::AccessorFailure::Log,
                               "[TaxNsrManager]");
}

svc::Ref<svc::ITaxBMManager> TaxBMManager() {
    return svcbase::GetService(gTaxBMManagerCache, kNsrAccessFailure, svcbase::AccessorFailure::Log,
                               "[TaxBMManager]");
}

}  // namespace nsraccess
