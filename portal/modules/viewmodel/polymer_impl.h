// What the module library's view-model exports do: read an enciphered
// view-model or start-up process file, load it into the module's single
// object of that kind and hand that object out. The routines may throw on a
// malformed file; the exports catch at the module boundary.
#pragma once
#include <string>

#include "contracts/portal/child_view_intf.h"
#include "contracts/portal/sys_process_intf.h"
#include "contracts/portal/view_model_intf.h"

namespace keelhub {

// The deciphered text of an enciphered configuration file under the
// configuration key (ConfigFileKey); false when the file is missing or
// unreadable, fails its check code or does not decipher.
bool ReadViewModelFile(const std::string& fileName, std::string& xml);

// Reads canLoad3rd from the parameter string: partner entries are loaded
// unless it is exactly "0". Always 0.
int InitVelquartParams(const std::string& params);
// The partner switch (False when the module library loads).
bool PartnerEntriesEnabled();

svc::Ref<portal::IChildViews> GetVelquartChildViews(const std::string& fileName);
svc::Ref<portal::INavigatorViewModel> GetVelquartNavbarView(const std::string& fileName);
svc::Ref<portal::INavigatorViewModel> GetOtherTaxView(const std::string& fileName);
svc::Ref<portal::IMenuBarViewModel> GetVelquartMenuBarView(const std::string& fileName);
// The menus file that the channel's entry in the channels read so far names,
// below folder; empty when no channel has that ID or the file is unreadable.
svc::Ref<portal::IMenusViewModel> GetVelquartMenusView(const std::string& folder, const std::string& channelId);
// The start-up process, read at most once successfully; empty when the file
// is missing, fails its check, is not XML or does not load (logged).
svc::Ref<portal::ISysProcess> GetSysProcess(const std::string& fileName);

}  // namespace keelhub
