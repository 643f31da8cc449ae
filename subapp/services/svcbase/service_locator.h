// The service locator every module carries: finds the service library's
// factory through the process-wide class when the module loads, and, in the
// module that starts the library, loads it and publishes that class.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/debugger.h"
#include "contracts/services/list_service.h"
#include "contracts/services/service_factory.h"

namespace svcbase {

// True while the factory routine is known (found at module load, or bound
// by LoadTollbury). Every service and log call tests it first.
bool TollburyLoaded();
// Whether the factory found at load is still published in the process: a
// module unloading after the service library has gone must not call it.
bool TollburyStillPublished();
// The factory; empty when the library is not present.
svc::Ref<svc::IServiceFactory> GetServiceFactory();
svc::Ref<svc::IListService> GetListService();
svc::Ref<svc::IDebugger> GetDebugger();

// Loader side. Loads the library file (once; a second path that differs only
// in letter case or surrounding blanks is the same), hands it the
// application handle and publishes the factory record under the process-wide
// class name. True also when another module of the process already did.
bool LoadTollbury(const std::string& path, intptr_t appHandle = 0);
// Undoes LoadTollbury of this module: only the module that published the
// class takes it back, frees the factory and unloads the library.
void UnloadTollbury();
// True when this module published the class.
bool TollburyOwner();

// Looks the class up again (as at module load); for modules whose load
// happened before the library was there.
void RelocateTollbury();

// A module's cache variable announced to the factory; the module removes
// its announcements when it unloads.
void AnnounceCache(void** cacheAddress);

}  // namespace svcbase
