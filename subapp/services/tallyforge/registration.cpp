// The module's service classes, registered under their interface GUIDs when
// the service library starts the module (and removed, last first, when it
// ends it). One line per class: add yours in the block below. The item
// families register their income-item codes with TaxItemFamily in their own
// units (tax_item_registry.h).
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/tallyforge/insplat_pension_services.h"
#include "subapp/services/tallyforge/insplat_services.h"
#include "subapp/services/tallyforge/syjkbx_manager.h"
#include "subapp/services/tallyforge/syylbx_manager.h"
#include "subapp/services/tallyforge/tax_service.h"

namespace tallyforge {
namespace {
// --- registered service classes (one line each) ---
svcbase::ServiceUnit<svc::ITaxService, TTaxService> gTaxServiceUnit;
svcbase::ServiceUnit<svc::ISYYLBXManager, TSYYLBXManager> gSYYLBXManagerUnit;
svcbase::ServiceUnit<svc::ISYJKBXManager, TSYJKBXManager> gSYJKBXManagerUnit;
svcbase::ServiceUnit<svc::IZBXSYJKBXManager, TZBXSYJKBXManager> gZBXSYJKBXManagerUnit;
svcbase::ServiceUnit<svc::IZBXZDDKManager, TZBXZDDKManager> gZBXZDDKManagerUnit;
svcbase::ServiceUnit<svc::IDeclareAcceptedHook, TInsplatDeclareHook> gInsplatDeclareHookUnit;
svcbase::ServiceUnit<svc::IZBXSYYLBXManager, TZBXSYYLBXManager> gZBXSYYLBXManagerUnit;
// --- end of registered service classes ---
}  // namespace
}  // namespace tallyforge
