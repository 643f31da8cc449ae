// IAppManager: how the sub-application's entry module drives the start, the
// main view and the release of the sub-application through its manager.
#pragma once
#include "contracts/services/business_object.h"

namespace svc {

class IErrorInfo;

class IAppManager : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{A027BC1A-098B-4C80-AD9E-6E4A89B67E79}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // 0 on success; the base implementations do nothing and answer 0.
    virtual int InitSubApp() = 0;
    virtual int ShowFrmView() = 0;
    virtual int FreeDLLProc() = 0;
    virtual bool GetFlag() = 0;
    virtual void SetFlag(bool value) = 0;
};

}  // namespace svc
