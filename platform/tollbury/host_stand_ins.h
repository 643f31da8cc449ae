// The host services' stand-ins that live in units of their own; the
// library's host-service registration calls these.
#pragma once
#include "contracts/services/named_class_list.h"

namespace tollbury {

void RegisterPlatformManager(svc::INamedClassList& serviceClasses);
void RegisterUIService(svc::INamedClassList& serviceClasses);

}  // namespace tollbury
