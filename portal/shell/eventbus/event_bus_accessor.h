// The accessor through which the shell's own units reach the application
// event bus: the running program's export "EventBus", bound by name once
// found and the bus it hands out kept for the rest of the process.
#pragma once
#include "contracts/portal/event_bus.h"
#include "contracts/services/interface.h"

namespace harrowport {

// The bus; empty when the program offers no export "EventBus" or the export
// has no bus yet (the next call asks again).
svc::Ref<portal::IEventBus> GetEventBus();
// Forgets the kept bus. A seam for tests only: in the program the kept
// reference goes when the process ends.
void ReleaseEventBusAccessor();

}  // namespace harrowport
