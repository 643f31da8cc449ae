// Verification codes by text message: the component hands each code to the
// configured gateway and checks the code a user types against the last one
// sent to that number.
#pragma once
#include <string>

namespace quorlin {

// The gateway is a folder ([SmsGateway] Outbox of the installation's
// AppComs/Main/SysConfig.ini) that takes one private file per message; none
// configured, or one that cannot take the message, counts as down
// (kSmsGatewayUnavailable). Answers YZMValue and YZMYHQ (resend interval).
int SendMobileCode(std::string& params);
// "mobile", "mobileYzm": 0 when it is the number's last code, unexpired; a
// code serves once.
int CheckMobileCode(std::string& params);

}  // namespace quorlin
