// Connects the cloud checks of the shell to the cloud windows: the opening
// and password dialogs, the settings page of message 2323, and what the
// windows read of the company and the remembered account.
#pragma once

namespace harrowport {

// Called once the GUI is installed.
void WireCloudDialogs();

}  // namespace harrowport
