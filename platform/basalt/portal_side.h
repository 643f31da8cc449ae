// What the portal answers the sub-applications' platform manager about
// itself: its registered companies, read through the routine the shell
// installs, and its state flag.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace basalt {

// The portal's companies, one parameter text each ("QYID=..;QYSBH=..;.."),
// through the reader the shell installs; false (logged with the reader's
// reason) without one or when they could not be read.
using PortalCompaniesReader = std::function<bool(std::vector<std::string>& companies, std::string& message)>;
void SetPortalCompaniesReader(PortalCompaniesReader reader);
bool GetPortalCompanies(std::vector<std::string>& companies);

// The portal's state flag: on while the program has not yet shown a
// sub-application's view since the clerk reached the main window, so that
// what a sub-application shows at its start (its start-up notice) shows once
// per start of the program. Off until the shell sets it.
void SetPortalStateFlag(bool on);
bool GetPortalStateFlag();

}  // namespace basalt
