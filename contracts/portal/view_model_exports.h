// The module library's view-model exports as the shell binds them by name.
// An out argument is emptied first and then receives a counted reference
// that the caller owns; paths are zero-terminated UTF-8. No exception
// crosses these exports: a file that cannot be read, deciphered or parsed
// gives an empty reference.
#pragma once

#include "contracts/portal/child_view_intf.h"
#include "contracts/portal/sys_process_intf.h"
#include "contracts/portal/view_model_intf.h"

namespace portal {

// params: address of a variable holding the address of a parameter string;
// reads canLoad3rd. Always 0.
using InitVelquartParamsFn = int (*)(char** params);
using GetVelquartChildViewsFn = void (*)(IChildViews** out, const char* fileName);
using GetVelquartNavbarViewFn = void (*)(INavigatorViewModel** out, const char* fileName);
using GetOtherTaxViewFn = void (*)(INavigatorViewModel** out, const char* fileName);
using GetVelquartMenuBarViewFn = void (*)(IMenuBarViewModel** out, const char* fileName);
using GetVelquartMenusViewFn = void (*)(IMenusViewModel** out, const char* folder, const char* channelId);
using GetSysProcessFn = void (*)(ISysProcess** out, const char* fileName);

inline constexpr const char* kInitVelquartParams = "InitVelquartParams";
inline constexpr const char* kGetVelquartChildViews = "GetVelquartChildViews";
inline constexpr const char* kGetVelquartNavbarView = "GetVelquartNavbarView";
inline constexpr const char* kGetOtherTaxView = "GetOtherTaxView";
inline constexpr const char* kGetVelquartMenuBarView = "GetVelquartMenuBarView";
inline constexpr const char* kGetVelquartMenusView = "GetVelquartMenusView";
inline constexpr const char* kGetSysProcess = "GetSysProcess";

}  // namespace portal
