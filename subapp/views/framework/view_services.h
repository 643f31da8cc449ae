// What the base forms, frames and skins read of the running sub-application
// through the global services: the run mode, the folders, the shared input
// method, the user-interface service. Each answer has a plain default when
// the service library is not running (a form built outside the
// sub-application still shows), so none of these raises.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/global_vars.h"

namespace viewfw {

// The run modes that change the look and the embedding.
inline constexpr const char* kRunModeTavrin2 = "Tavrin2";
inline constexpr const char* kRunModeTaxManagement = "97";

// The service library is loaded (the global services can be asked).
bool ServicesRunning();
// The platform's run mode; empty when it cannot be asked.
std::string RunMode();
bool IsTavrin2Mode();   // "Tavrin2", in any letter case
// The sub-application runs as the tax-management software (ISubAppInfo.GetSFNSGLRJ).
bool IsTaxManagementMode();
// The sub-application's images folder ("Image" in its folder) with a
// trailing separator; empty when unknown.
std::string ImagesPath();
// The global services' hub, or nothing (after a log line) when it cannot be had.
svc::Ref<svc::IGlobalVars> GlobalVarsOrNull();
svc::Ref<svc::IUIService> UIServiceOrNull();
svc::Ref<svc::IBaseFuncs> BaseFuncsOrNull();

}  // namespace viewfw
