// The hosting side's operations that the manager services reach beyond the
// global-variables hub's objects: the portal's window state, the password
// transform, and messages to the user.
#pragma once
#include <string>

namespace helmforge {

// Whether the portal's tax-management home page is open; false when the
// portal does not say.
bool IsNSGLHomeOpen();
// The platform's stored form of an operator password; raises
// std::runtime_error when the platform gives none.
std::string PlatformPasswordTransform(const std::string& password);
// MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(const std::string& bytes);
// Shows a message through the user-interface service (logged when there is none).
void ShowUIMessage(const std::string& text);

}  // namespace helmforge
