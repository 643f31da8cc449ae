// The dispatch's company side by default: the current company from Basalt,
// the industry change through the company manager of the module library,
// the registration records through its company service, and the event bus.
#pragma once
#include "portal/shell/nav/nav_dispatch.h"

namespace harrowport {

NavCompanyHooks DefaultNavCompanyHooks();

}  // namespace harrowport
