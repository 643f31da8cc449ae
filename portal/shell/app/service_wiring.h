// Connects the start-up controller's steps to the container, the main-frame
// framework and the module-library bridge of this program.
#pragma once

namespace harrowport {

// Fills the controller's services (GetAppInitFrame().Services()) and the
// main window's close.
void WireStartupServices();
// Closes the host window of a failed start.
void CloseHostWindow();

}  // namespace harrowport
