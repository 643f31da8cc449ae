// The process-wide name=value list of the service factory.
#pragma once
#include "contracts/services/shared_values.h"

namespace tollbury {

svc::Ref<svc::ISharedValues> NewSharedValues();

}  // namespace tollbury
