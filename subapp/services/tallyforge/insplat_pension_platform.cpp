// The pension policies' exchanges with the insurance platform: J060 and
// J061 on the platform transport, with the month's pension credential.
#include "subapp/services/tallyforge/insplat_pension.h"

namespace tallyforge::insplat {

int UpLoadSYYLBXXX(const std::string&, std::string& message) {
    message = "税延养老保险上传未提供。";
    return -1;
}

}  // namespace tallyforge::insplat
