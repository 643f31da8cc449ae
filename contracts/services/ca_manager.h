// ICAManager: the CA certificate manager of the sub-application.
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svc {

class ICAManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{0996DAD6-FDDE-42CF-9050-CBCB42F31148}";
    // The certificate type code ("0006" …).
    virtual std::string GetCertType() = 0;
};

}  // namespace svc
