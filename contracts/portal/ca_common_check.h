// ICACommonCheck: the process's one CA common check, handed out by Keelhub's
// export CACommonCheck and kept in the main-frame bag under "_CACommonCheck".
// It decides whether a taxpayer must declare with a CA device, asks for the
// PIN, checks the device and signs data. Parameters are parameter strings
// (NeedCANoticeForce, ResetPwd, NeedInputPWD in; ResultMsgStr, isSignData out).
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace portal {

class ICACommonCheck : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{27B45DAA-CAEA-418F-8A2D-D5BB401667AB}";
    // True when CA applies to the taxpayer (the server's answer, then the
    // user's choice in the notice); false when the check is switched off.
    virtual bool CheckNsrCAState(const std::string& nsrsbh) = 0;
    // 0 passed or not needed, 1 the device check failed (ResultMsgStr),
    // -1 cancelled or no usable device under a forced notice.
    virtual int CAValidateLogin(const std::string& nsrsbh, std::string& funcParams) = 0;
    // 0 signed or not needed (isSignData tells which), -1 cancelled or failed.
    virtual int CASignData(const std::string& nsrsbh, std::string& data, std::string& signature,
                           std::string& certificate, std::string& funcParams) = 0;

protected:
    ~ICACommonCheck() = default;
};

// Export signatures, bound by name.
using CACommonCheckFn = bool (*)(ICACommonCheck** check);
using FreeCACommonCheckFn = void (*)();

}  // namespace portal
