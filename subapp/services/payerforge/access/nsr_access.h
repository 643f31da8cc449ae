// The taxpayer services as other modules reach them: the taxpayer manager
// and the department manager of Payerforge, one cached instance per module.
#pragma once

#include "contracts/services/tax_bm_manager.h"
#include "contracts/services/tax_nsr_manager.h"

namespace nsraccess {

// The cached manager, created and registered through the service factory on
// first use; empty after a logged failure ("[TaxNsrManager]" /
// "[TaxBMManager]" followed by the failure text), and the next call tries
// again.
svc::Ref<svc::ITaxNsrManager> TaxNsrManager();
svc::Ref<svc::ITaxBMManager> TaxBMManager();

}  // namespace nsraccess
