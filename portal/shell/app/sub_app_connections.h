// The portal's side of a sub-application's database: the connections the
// container opened on entering the sub-application, handed to its service
// library's platform manager, which answers them to the sub-application's
// services (they never open the portal's databases themselves).
#pragma once
#include <string>

#include "contracts/services/service_factory.h"

namespace harrowport {

// Hands the service library the connections of the sub-application with
// that code (its record's database configuration); true when every one was
// handed over (also when it has none).
bool HandSubAppConnections(svc::IServiceFactory* factory, const std::string& appCode);
// Has the service library's committed saves of that sub-application become
// the cloud backup's modification records; false when the library offers
// no hand-over.
bool HandTableChangeSink(svc::IServiceFactory* factory, const std::string& appCode);

}  // namespace harrowport
