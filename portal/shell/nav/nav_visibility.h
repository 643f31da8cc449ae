// Visibility rules of the portal's menu entries: function codes that must be
// on or off, product types, a function that answers the question and the
// editions that may see the entry, read from an entry's execution parameters.
#pragma once
#include <functional>
#include <string>

#include "contracts/portal/view_model_intf.h"

namespace harrowport {

// What the rules ask of the sub-application container. Unset routines are
// treated as "not provided": nothing needs installing, and a function run
// fails (the entry is hidden) with a logged "未提供" line.
struct NavContainerHooks {
    // True when the sub-application of this code still has to be installed.
    std::function<bool(const std::string& appCode)> needAppTobeInstalled;
    // Runs a function code; 0 on success with the answer written back into
    // params (TAppContainer.ExecuteDiffAppsFunc without init and show).
    std::function<int(const std::string& appCode, const std::string& funcCode, std::string& params)>
        executeDiffAppsFunc;
};
void SetNavContainerHooks(NavContainerHooks hooks);
// The installed routines; a seam only tests need, to put the program's
// routines back after a case.
const NavContainerHooks& GetNavContainerHooks();

// Edition word of the current edition: "100" agency, "50" mul, "10" normal,
// empty for any other edition.
std::string EditionWord();
// True for an empty text, else when the edition's word occurs in the text
// taken in lower case (an edition without a word never matches).
bool EditionMatches(const std::string& text);
// "ProductType" of the micro portal's record; empty when none.
std::string MicroPortalProductType();

// The banner's rule: an application still to be installed keeps the entry
// reachable, AlwaysDisplay keeps the action's own Visible, else the common
// rules run starting from the action's Visible. The action is not changed.
bool CheckActionVisible(portal::IAction* action);
// The same rules starting from the given visibility instead of the action's.
bool CheckActionVisibleFrom(portal::IAction* action, bool visible);
// The menu trees' rule: the common rules starting from visible, no overrides.
bool CheckExecPropVisible(portal::IExecPropModel* model);

}  // namespace harrowport
