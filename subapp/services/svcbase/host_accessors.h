// Accessors of the hosting side's services that every module may use.
#pragma once
#include "contracts/services/rdcj_manager.h"

namespace svcbase {

// The hot-spot collector; nullptr (after the log line "[RDCJManager]" and
// the failure text) when it cannot be had.
svc::Ref<svc::IRDCJManager> GetRDCJManager();

}  // namespace svcbase
