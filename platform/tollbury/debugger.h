// The log sink of the service library: lines go to the installation's
// monthly "Tollbury" log; debug lines only while debug output is on.
#pragma once
#include "contracts/services/debugger.h"

namespace tollbury {

svc::Ref<svc::IDebugger> NewDebugger();

}  // namespace tollbury
