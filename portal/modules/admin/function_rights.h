// What the logged-in operator's role lets it use: the rule the module
// library installs as Basalt's function rights (CheckFunctionCanUse), which
// the main window's menus and the container's execution ask.
#pragma once
#include <string>

namespace keelhub {

// True before anyone logged in, for a super administrator, and for a code
// no application declares as its function (the shell's own commands);
// otherwise only when the role's permissions grant the function in the
// current company.
bool OperatorMayUse(const std::string& funcCode);

}  // namespace keelhub
