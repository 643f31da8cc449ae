// The device's package store as the shell reaches it: the guard library of
// the portable device loaded by the shell itself (the module library has no
// export for it), bound to the deployment's device hooks.
#pragma once
#include <functional>
#include <string>

#include "portal/shell/deploy/deploy_deployment.h"

namespace harrowport::deploy {

// The guard library for the package store: the device folder's Tavrin/
// (CORVANE_TAVRIN_DIR, else [Tavrin] DeviceFolder of the system
// configuration), else the installation's Modules/Tavrin/; empty when
// neither holds it. No other folder is searched.
std::string LocateTavrinStoreLibrary(const std::string& deviceFolder, const std::string& programFolder);
// The device folder as the device stand-ins see it, with "/"; empty when
// none is configured.
std::string ConfiguredTavrinDeviceFolder();

// An export of the guard library by name, for the shell's other device calls
// (the close's CA backup and repair tool): the library is found as above (or
// is the file given) when first asked, loaded once and held by the answer;
// null when the library or the export is missing.
using TTavrinGuardLookup = std::function<void*(const char* name)>;
TTavrinGuardLookup MakeTavrinGuardLookup(const std::string& library = {});

// Sets the device hooks of env that are still unset to the guard library's
// TavrinExistApp / TavrinAddApp (library = that file; empty: located as
// above, when first needed). A library that cannot be loaded offers no
// package and takes none, with a log line.
void InstallTavrinStore(TDeployEnv& env, const std::string& library = {});

}  // namespace harrowport::deploy
