// Stand-in of the maker's core framework that the shell loads at start-up:
// an in-process registry of services found by identifier, and the
// application context whose end is announced to the handlers registered
// with it. The event bus is one of its services.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "contracts/services/interface.h"

namespace harrowport {

class TCoreApplication {
public:
    // Registers a service under an identifier (compared without case).
    void RegisterService(const std::string& iid, const svc::Ref<svc::IInterface>& service);
    // The service registered under the identifier; empty when none.
    svc::Ref<svc::IInterface> FindService(const std::string& iid);
    // A handler called once when the application context ends.
    void AddContextEndHandler(std::function<void()> handler);
    // Calls the registered handlers (in registration order) and forgets them.
    void EndContext();

    // How often FindService was asked, and how many handlers wait: a seam
    // only tests need.
    int FindServiceCalls() const;
    int ContextEndHandlerCount() const;

private:
    mutable std::mutex m_;
    std::map<std::string, svc::Ref<svc::IInterface>> services_;
    std::vector<std::function<void()>> endHandlers_;
    int findCalls_ = 0;
};

// The core of the process; null until LoadCore and after UnloadCore.
TCoreApplication* CoreApplication();
// Creates the core with its event bus registered under IEventBus::kIID.
// Loading an already loaded core does nothing.
void LoadCore();
// Ends the application context and frees the core.
void UnloadCore();

}  // namespace harrowport
