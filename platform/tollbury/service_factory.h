// The process-wide service factory of the library: registered service
// instances by GUID, creation from the modules' registered classes, the
// cache variables announced by modules, and the loaded service modules.
#pragma once
#include <cstdint>

#include "contracts/services/service_factory.h"

namespace tollbury {

// The factory, created on first use (one reference for the caller).
svc::Ref<svc::IServiceFactory> AcquireFactory();
// Stops and unloads the service modules, frees every service and clears
// every announced cache; the next AcquireFactory starts afresh.
void ReleaseFactory();
// Application window handle handed to each module before it starts.
void SetHostAppHandle(intptr_t handle);

}  // namespace tollbury
