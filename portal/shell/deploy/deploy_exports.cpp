// The program's deployment export that modules and the main frame's
// navigation bind by name.
#include "contracts/export.h"
#include "portal/shell/deploy/deploy_deployment.h"

CORVANE_EXPORT bool NeedAppTobeInstalled(const char* appCode) {
    return harrowport::deploy::NeedAppTobeInstalled(corvane::ArgString(appCode));
}
