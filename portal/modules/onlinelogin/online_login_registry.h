// The variant class of each login type, made by number.
#pragma once
#include <cstdint>

#include "portal/modules/onlinelogin/online_login.h"

namespace keelhub {

// A new instance of the type's class; empty for a number with no class.
svc::Ref<IOnlineLogin> NewOnlineLogin(uint8_t loginType);

}  // namespace keelhub
