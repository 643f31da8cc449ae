// IBusinFuncs: the block-table functions of the global services.
#pragma once

#include "contracts/services/interface.h"

namespace svc {

class IBusinFuncs : public virtual IInterface {
public:
    static constexpr const char* kIID = "{6C103552-7B0B-4634-A83D-9F1003905F2B}";
};

}  // namespace svc
