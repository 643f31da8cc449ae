// The hosting side's operations that the manager services reach beyond the
// global-variables hub: the portal's menu and help functions and the
// password transform. Each raises std::runtime_error with a clear text when
// the portal's side does not provide it.
#pragma once
#include <string>

#include "contracts/services/portal_ui_funcs.h"

namespace helmforge {

svc::Ref<svc::IPortalUIFuncs> GetPortalUIFuncs();
// The platform's stored form of an operator password.
std::string PlatformPasswordTransform(const std::string& password);
// MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(const std::string& bytes);

}  // namespace helmforge

namespace helmforge {

// Shows a message through the user-interface service; while the hosting
// side offers no message box, the text goes to the log.
void ShowUIMessage(const std::string& text);
// A published property of the declaration period service as text ("CBBZ",
// "SDYF", "KJYF"); raises when the service or the property is missing.
std::string SBInfoProp(const std::string& name);

}  // namespace helmforge
