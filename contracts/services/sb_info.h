// ISBInfo: the declaration period service (income month SDYF, withholding
// month KJYF, current month DQYF, income year SDNF, flag CBBZ), published as
// properties of those names.
#pragma once

#include "contracts/services/base_global_var.h"

namespace svc {

class ISBInfo : public virtual IBaseGlobalVar {
public:
    static constexpr const char* kIID = "{B88D78E5-4778-4F46-A6F5-DC1F1CDA4FAC}";
};

}  // namespace svc
