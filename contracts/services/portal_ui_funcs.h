// IPortalUIFuncs: the portal's menu, online-help and agent-switch operations
// that the sub-application's managers call. A host service: the portal's
// side provides it; until then the callers fail with a message.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/interface.h"

namespace svc {

class IPortalUIFuncs : public virtual IInterface {
public:
    static constexpr const char* kIID = "{6E2B9D41-7C35-4A8F-B1D6-2F904E7A3C58}";
    // Function codes of the running sub-application's menus.
    virtual std::vector<std::string> GetSubAppMenus() = 0;
    // Shows (state 1) or hides (state 0) the menus of the comma text.
    virtual void SetMenusState(const std::string& commaText, int state) = 0;
    // Tells the portal that the withholding agent of the sub-application changed.
    virtual void SwitchKjywr(int kjywrid, const std::string& subAppCode) = 0;
    // Hands an entry to the portal's online help display; false when it
    // could not be shown. message may be changed by the display.
    virtual bool ShowOnlineHelps(const std::string& value, std::string& message) = 0;
    // Folder of the classroom program, with a trailing separator.
    virtual std::string GetTutorvalePath() = 0;
    // The parameter string with the page address added under "bstInnerURL".
    virtual std::string AddInnerURL(const std::string& params, const std::string& url) = 0;
    // Whether the portal's tax-management home page is open.
    virtual bool IsNSGLHomeOpen() = 0;
};

}  // namespace svc
