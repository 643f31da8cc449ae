// The regional CA password's remember switch.
#include "subapp/views/rosterdeck/ca_password.h"

#include "subapp/services/globevault/access/global_vars_access.h"

namespace rosterdeck {

std::string CARememberKey() {
    auto agent = globalvars::GetKjywrInfo();
    return "SHCARember" + std::to_string(agent ? agent->GetKJYWRID() : 0);
}

void WriteCARememberFlag(bool remember) {
    globalvars::GetUserConfig()->WriteUserValue("SysConfig", CARememberKey(), remember ? "1" : "0");
}

}  // namespace rosterdeck
