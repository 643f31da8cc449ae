// The portal's companies as the sub-applications' platform manager hands
// them on: the company rows of the portal database, one parameter text each;
// the portal's tax clerks, kept by the module library's company service; and
// the company caption a sub-application gives the main window.
#pragma once
#include <string>
#include <vector>

namespace harrowport {

// The rows of the portal's company table on the connection "MainAppCon",
// oldest first, each "QYID=..;QYSBH=..;QYMC=..;XZQHDM=..;SSSWJG=..;SHXYDM=..;";
// false with the reason when the table cannot be read.
bool ReadPortalCompanies(std::vector<std::string>& companies, std::string& message);

// Installs the reader, the tax clerks, the company caption and the portal's
// state flag into Basalt, where the sub-applications' platform manager finds
// them.
void WirePortalSide();
// The main window reached its home page for the first time: the flag goes
// on until the container has shown a sub-application's view.
void PortalHomeShown();

}  // namespace harrowport
