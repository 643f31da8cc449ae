// IFunctionNavInterface: the shell's function guide, an overlay that walks
// the user through the steps of a guide file on a target window. The shell
// hands it out through its export "GetFunNavigation"; modules only use it.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/interface.h"

namespace portal {

class IFunctionNavInterface : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{0E900BF8-1F69-4AAD-A2D6-9266960DAC42}";
    virtual std::string GetLastError() = 0;
    // The ID of the loaded guide file (its history section).
    virtual std::string GetGuideID() = 0;
    // True while a guide runs on this overlay.
    virtual bool IsRunning() = 0;
    // Attaches the overlay to a window (a QWidget*), which it then follows.
    virtual void SetTarget(void* control) = 0;
    // Loads the faces and steps of a guide file; false with GetLastError.
    virtual bool parseConfig(const std::string& folder, const std::string& fileName) = 0;
    // Shows the first step on the target set before.
    virtual void Start() = 0;
    // Ends the guide and unloads its file.
    virtual void Stop() = 0;
    // Allows showing, attaches to the window and shows the first step.
    virtual void StartOn(void* control) = 0;
    virtual void NextStep() = 0;
    virtual void PriorStep() = 0;

protected:
    ~IFunctionNavInterface() = default;
};

// The extension whose steps the owner may filter by their "key=value;"
// parameters (the assistant's guides).
class IFunctionNavInterfaceEx : public virtual IFunctionNavInterface {
public:
    static constexpr const char* kIID = "{3D0BE0CE-B60B-4D65-9DD4-EAEBE52B03C2}";
    using AgentFilter = std::function<bool(const std::string& showParams)>;
    virtual void SetAgentFilter(AgentFilter filter) = 0;
    virtual AgentFilter GetAgentFilter() = 0;

protected:
    ~IFunctionNavInterfaceEx() = default;
};

}  // namespace portal
