// Logging the operator into an outside application (the exports
// Login3rdPartSysEx and Login3rdPartSys) and starting an outside program
// (RunExternalExe).
//
// Built here: the web logins (the site's key and "loginStr", or the
// portal's own browser with the configured address and script), the
// credentials handed to a sub-application's user configuration, and the
// desktop login: a program already logged in is brought forward and told so,
// a running one is brought forward, one not running is started, then the
// login library of the installation or the login script on the program's
// windows (excute_logon_step.h) logs the user in.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/deskwin/desktop.h"
#include "portal/modules/outsideapp/trd_config.h"

namespace keelhub {

struct TOutsideLoginHooks {
    // Opens an address in the default browser.
    std::function<bool(const std::string& url, std::string& error)> openUrl;
    // Asks for the outside user (the credential prompt); false when cancelled.
    std::function<bool(TUserLoginparms& user, const T3rdPartConfig& config)> promptUser;
    // Certificate authorities for the site request instead of the system's
    // (a seam for tests; empty in the program).
    std::string caFile;
    // The desktop of the other programs' windows (the X display); each
    // caller opens its own connection.
    std::function<std::unique_ptr<deskwin::Desktop>(std::string& error)> openDesktop;
};
// The hooks in use; the program keeps the defaults (system browser, the
// credential prompt form), tests replace them.
TOutsideLoginHooks& OutsideLoginHooks();

// The parameter text in, the answer out (ResultMsgStr, visittype, webmode,
// appcaption, url, script, continue). True when the login was done.
bool Login3rdPartSysExText(std::string& params);
bool Login3rdPartSysText(std::string& params);
// ExePath (%OrvixPath% = the installation folder), CmdLine, WaitForSingle.
// Only a program of the installation folder or one an outside
// application's configuration names is started; false otherwise.
bool RunExternalExeText(const std::string& params, std::string* error = nullptr);

// The message a program already logged in is sent when the login brings
// its window forward.
inline constexpr uint32_t kLoggedInMessage = 5120;

// The address the web login opens: the entry address with "loginStr=" and
// the DES text of the user under the site's key, two lowercase hex digits a
// byte.
std::string WebLoginAddress(const std::string& entry, const std::string& userCode, const std::string& password,
                            const std::string& secretKey);

}  // namespace keelhub
