// Whether the logged-in operator's role grants a function. The module
// library installs the rule when it loads (the role's permissions in the
// current company); before anyone logged in, and in a program without the
// module library, no role restricts anything and every function is allowed.
#pragma once
#include <functional>
#include <string>

namespace basalt {

void SetFunctionRightsRoutine(std::function<bool(const std::string& funcCode)> routine);
bool CheckFunctionCanUse(const std::string& funcCode);

}  // namespace basalt
