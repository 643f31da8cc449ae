// Services of the hosting side that no service module implements; the
// library registers their classes in the process-wide class list when the
// factory starts, so modules reach them by GUID like any other service.
#pragma once
#include "contracts/services/named_class_list.h"

namespace tollbury {

void RegisterHostServices(svc::INamedClassList& serviceClasses);

}  // namespace tollbury
