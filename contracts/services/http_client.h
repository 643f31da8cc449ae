// IHttpClient: an HTTP client. Provided by the hosting side; each
// calling part declares the operations it needs.
#pragma once

#include "contracts/services/interface.h"

namespace svc {

class IHttpClient : public virtual IInterface {
public:
    static constexpr const char* kIID = "{B090CDDC-4970-4487-9A80-11BCEC534A97}";
};

}  // namespace svc
