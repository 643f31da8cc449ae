// IPortalUIFuncs: what the portal tells the sub-application's managers about
// its own windows. A host service: the portal's side provides it; until
// then the callers treat the window as closed.
#pragma once

#include "contracts/services/interface.h"

namespace svc {

class IPortalUIFuncs : public virtual IInterface {
public:
    static constexpr const char* kIID = "{6E2B9D41-7C35-4A8F-B1D6-2F904E7A3C58}";
    // Whether the portal's tax-management home page is open.
    virtual bool IsNSGLHomeOpen() = 0;
};

}  // namespace svc
