// The portal's event bus and the shell's export "EventBus" that hands it to
// every module of the process: fetched from the core once, kept, and let go
// when the core's application context ends.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "contracts/export.h"
#include "contracts/portal/event_bus.h"

namespace harrowport {

// Delivers published events by name to their subscribers; freed by its
// last release.
class TEventBus final : public portal::IEventBus {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override;
    void Publish(const std::string& params, const std::string& eventName, int32_t flag) override;
    int32_t Subscribe(const std::string& eventName, Handler handler) override;
    void Unsubscribe(int32_t id) override;

private:
    struct Subscription {
        int32_t id;
        std::string eventName;
        Handler handler;
    };
    std::atomic<int32_t> count_{0};
    std::mutex m_;
    std::vector<Subscription> subs_;
    int32_t nextId_ = 1;
};

// Carries the handler that lets the cached bus go when the core's
// application context ends; created on the first successful fetch.
class TApplicationContextEvents {
public:
    ~TApplicationContextEvents();
    void ReleaseEventBus();
};

// Forgets the cached bus and the context-events object, as the unit's end
// does. The program ends through its exit routine without it: a seam only
// tests need.
void FinalizeEventBusUnit();

}  // namespace harrowport

// *bus receives a counted reference to the bus, empty when the core is not
// loaded or offers no bus.
CORVANE_EXPORT void EventBus(portal::IEventBus** bus);
