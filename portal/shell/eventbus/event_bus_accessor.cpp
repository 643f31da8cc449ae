// The event-bus accessor (see event_bus_accessor.h).
#include "portal/shell/eventbus/event_bus_accessor.h"

#include <mutex>

#include "platform/winsys/module.h"

namespace harrowport {

namespace {

std::mutex g_accessorLock;
svc::Ref<portal::IEventBus> g_accessorBus;

}  // namespace

svc::Ref<portal::IEventBus> GetEventBus() {
    std::lock_guard<std::mutex> lock(g_accessorLock);
    if (g_accessorBus) return g_accessorBus;
    auto fetch = winsys::GetExportAs<portal::EventBusFn>(winsys::ProgramModule(), "EventBus");
    if (!fetch) return {};
    portal::IEventBus* bus = nullptr;
    fetch(&bus);
    if (bus) g_accessorBus = svc::Ref<portal::IEventBus>::Attach(bus);
    return g_accessorBus;
}

void ReleaseEventBusAccessor() {
    std::lock_guard<std::mutex> lock(g_accessorLock);
    g_accessorBus.reset();
}

}  // namespace harrowport
