// The browser settings a start writes and reads, without the engine: the
// emulation values in the key store, the browser version menu entries ask
// for, the shared browser folder and the program folder's "Temp".
#pragma once
#include <string>

namespace harrowport::web {

// The emulation value for an engine version text ("9.11.9600" -> 9000;
// 8000 when missing or not a number).
int EmulationValueForVersion(const std::string& versionText);
// Writes the emulation values into the key store as the start-up does (they
// have no effect on the engine used here). True when any value was written.
bool SetupBrowserEmulation(const std::string& programFileName);
// The major version from "Version Vector" "IE"; 0 when the key cannot be had.
int GetIEMajorVersion();
// "Corvane/CommonFiles/Ceflib/Browser/" on the Windows drive.
std::string GetSharedBrowserFolder();
// Creates the program folder's "Temp" folder.
bool CreateShellTempFolder();

}  // namespace harrowport::web
