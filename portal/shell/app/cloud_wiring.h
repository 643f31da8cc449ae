// Connects the cloud checks and runs of the shell to the cloud windows: the
// opening and password dialogs, the settings page of message 2323, the first
// backup's range, the first restore's question, the period selection, and
// what the windows read of the company and the remembered account.
#pragma once

namespace harrowport {

// Called once the GUI is installed.
void WireCloudDialogs();

}  // namespace harrowport
