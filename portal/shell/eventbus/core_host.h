// Stand-in of the maker's core framework that the shell loads at start-up:
// an in-process registry of services found by identifier, and the
// application context whose end is announced to the handlers registered
// with it, and its configuration. The event bus is one of its services.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "contracts/services/interface.h"

namespace harrowport {

// The core's configuration: the settings its application file lists, one
// element each below the root with a "name" and a "value" attribute.
class TCoreConfiguration {
public:
    // Reads the file, relative to the core's folder unless absolute; earlier
    // settings are dropped first. A missing file leaves no settings; a file
    // that is not well-formed XML throws std::runtime_error naming it.
    void LoadFromFile(const std::string& fileName);
    // A setting's value (names compared without case); def when absent.
    std::string Value(const std::string& name, const std::string& def = {}) const;
    // The file read last ("" when it was missing or none was read); a seam
    // only tests need.
    std::string LoadedFile() const;
    void SetFolder(const std::string& folder);

private:
    mutable std::mutex m_;
    std::string folder_, loaded_;
    std::map<std::string, std::string> values_;
};

class TCoreApplication {
public:
    // The configuration object of the application.
    TCoreConfiguration& Configuration() { return configuration_; }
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
    TCoreConfiguration configuration_;
};

// The core of the process; null until LoadCore and after UnloadCore.
TCoreApplication* CoreApplication();
// Creates the core with its event bus registered under IEventBus::kIID.
// Loading an already loaded core does nothing.
void LoadCore();
// Ends the application context and frees the core.
void UnloadCore();

}  // namespace harrowport
