// The user-interface service with Qt dialogs: message boxes, questions, a
// wait window and progress dialogs. A program with a display registers it
// over the service library's widget-less stand-in.
#pragma once
#include "contracts/services/service_factory.h"
#include "contracts/services/ui_service.h"

namespace hostui {

// A new service instance. A seam for tests only: the program reaches the
// service through the factory that RegisterQtUIService fills.
svc::Ref<svc::IUIService> NewQtUIService();
// Puts the Qt service in the process-wide class list under IUIService's
// GUID, in place of whatever was registered; false without a factory.
bool RegisterQtUIService(svc::IServiceFactory* factory);

}  // namespace hostui
