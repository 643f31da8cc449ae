// The portal's application-wide event bus: modules publish named events with
// a parameter string and subscribers receive them by name. The shell hands it
// out through its export "EventBus" (EventBusFn), found by name in the
// running program.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "contracts/services/interface.h"

namespace portal {

class IEventBus : public virtual svc::IInterface {
public:
    // The identifier the bus is registered under in the core's services.
    static constexpr const char* kIID = "{57DD61E0-ABD4-434D-815D-9637D479E9D5}";
    using Handler = std::function<void(const std::string& eventName, const std::string& params)>;
    // Delivers the event to every subscriber of eventName (names compared
    // ignoring case), in the order they subscribed. flag is passed as 0.
    virtual void Publish(const std::string& params, const std::string& eventName, int32_t flag) = 0;
    // A subscription id (> 0), or 0 when the handler is empty.
    virtual int32_t Subscribe(const std::string& eventName, Handler handler) = 0;
    virtual void Unsubscribe(int32_t id) = 0;

protected:
    ~IEventBus() = default;
};

// The shell's export "EventBus": *bus receives a counted reference (empty
// when the core is not loaded or offers no bus); the caller releases it.
using EventBusFn = void (*)(IEventBus** bus);

}  // namespace portal
