// IKjywrInfo: the record of one withholding agent (company). Its columns are
// published properties read by name (KJYWRID, KJYWRBM, BMBH, SBMS,
// ZGSWJG …).
#pragma once

#include "contracts/services/business_object.h"
#include "contracts/services/error_info.h"

namespace svc {

class IKjywrInfo : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{95A8C451-12D2-479B-B6A8-9ADED215A301}";
    // Loads the current withholding agent; 0 success.
    virtual int Init() = 0;
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
};

}  // namespace svc
