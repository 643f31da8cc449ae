// The window monitor's view of the Qt forms: the top-level widgets with
// their class names and whether they are modal, read on the GUI thread.
#pragma once

namespace harrowport {

// Installs the probe the window monitor polls from its own thread.
void InstallQtFormListProbe();

}  // namespace harrowport
