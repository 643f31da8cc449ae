// The accessor of the risk-push service whose notices the main view opens at
// start: an outside service found by its GUID through the service factory.
// No module of this system registers it, so the accessor logs and answers
// none until a host provides one.
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace pierdeck {

class IFXTSManager : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{59811225-CA24-432F-8098-B2E7E327EF9E}";
    // The number of risk notices of the company and the page that shows them.
    virtual int GetNoticeCount(const std::string& companyCode) = 0;
    virtual std::string GetNoticeUrl(const std::string& companyCode) = 0;
};

// The cached manager; empty after the log line "[FXTSManager]" + why.
svc::Ref<IFXTSManager> GetFXTSManager();

}  // namespace pierdeck
