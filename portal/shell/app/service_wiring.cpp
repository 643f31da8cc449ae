// The program's wiring of the start-up steps.
#include "portal/shell/app/service_wiring.h"

#include "portal/shell/app/app_init_frame.h"

namespace harrowport {

void WireStartupServices() { (void)GetAppInitFrame().Services(); }

void CloseHostWindow() {}

}  // namespace harrowport
