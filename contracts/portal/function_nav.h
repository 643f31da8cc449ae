// IFunctionNavInterface: the shell's function guide, an overlay that walks
// the user through the steps of a guide file on a target window. The shell
// hands it out through its export "GetFunNavigation"; modules only use it.
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace portal {

class IFunctionNavInterface : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{0E900BF8-1F69-4AAD-A2D6-9266960DAC42}";
    // True while a guide runs on this overlay.
    virtual bool IsRunning() = 0;
    // Attaches the overlay to a window (a QWidget*), which it then follows.
    virtual void SetTarget(void* control) = 0;
    // Loads the faces and steps of a guide file; false with GetLastError.
    virtual bool parseConfig(const std::string& folder, const std::string& fileName) = 0;
    // Allows showing, attaches to the window and shows the first step.
    virtual void StartOn(void* control) = 0;
    virtual std::string GetLastError() = 0;

protected:
    ~IFunctionNavInterface() = default;
};

}  // namespace portal
