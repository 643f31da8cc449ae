// The module's service classes, registered under their interface GUIDs when
// the service library starts the module (and removed, last first, when it
// ends it). One line per class: add yours in the block below.
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {
namespace {
// --- registered service classes (one line each) ---
svcbase::ServiceUnit<svc::ITaxNsrManager, TTaxNsrManager> gTaxNsrManagerUnit;
// --- end of registered service classes ---
}  // namespace
}  // namespace payerforge
