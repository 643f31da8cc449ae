// The login password page's saves against the operator manager: setting or
// changing the password that the sub-application asks for at entry, and
// switching the check off once the current password was confirmed.
#pragma once
#include <string>

#include "contracts/services/czy_manager.h"

namespace pierdeck::settings {

enum class LoginPwdFocus { None, Old, New };

struct LoginPwdSave {
    std::string message;             // shown to the user
    LoginPwdFocus focus = LoginPwdFocus::None;
    bool passwordStored = false;     // the new password was written
    bool saved = false;              // and the check is on
};

// The page's save, in its order of checks. oldShown: the change layout (the
// old password row is shown); newCaption: the caption of the new password's
// row, whose wording the empty-input message borrows.
LoginPwdSave SaveLoginPassword(svc::ICZYManager* czy, bool oldShown, const std::string& oldPwd,
                               const std::string& newPwd, const std::string& confirm, const std::string& newCaption);

// Switches the check off with the password the user just confirmed: the
// empty password and the flag are saved together or, when the second save
// fails, the confirmed password and the flag are put back, so the check is
// never left on over an empty password. False with the message to show.
bool SwitchOffLoginPassword(svc::ICZYManager* czy, const std::string& confirmedPwd, std::string& message);

}  // namespace pierdeck::settings
