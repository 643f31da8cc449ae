// The shell's navigation dispatch as a module page uses it for the entries
// of a view model it draws itself (the other-tax-software page): whether an
// entry is shown, and running a clicked entry as the banner runs its own.
// Both are exports of the running program, bound by name.
#pragma once

#include "contracts/portal/view_model_intf.h"

namespace portal {

// False for a null entry or one the dispatch hides.
using NavActionShownFn = bool (*)(IAction* action);
// Runs the entry's execution properties with `params` ("name=value;" items)
// set over its own parameters; false when the entry could not be run.
using NavRunActionFn = bool (*)(IAction* action, const char* params);

inline constexpr const char* kNavActionShown = "NavActionShown";
inline constexpr const char* kNavRunAction = "NavRunAction";

}  // namespace portal
