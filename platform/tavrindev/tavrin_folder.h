// The folder that plays the portable device in the device stand-ins: its
// place, its static information and its taxpayer list file.
#pragma once
#include <string>

namespace tavrindev {

// CORVANE_TAVRIN_DIR, else [Tavrin] DeviceFolder of the installation's
// AppComs/Main/SysConfig.ini; with '/', or empty when none is configured or
// the folder has no Tavrin/ sub-folder.
std::string DeviceFolder();
// A value of Tavrin/TavrinStatic.cfg [TavrinInfo].
std::string StaticInfo(const std::string& key, const std::string& def);
// Tavrin/Taxpayers.json of the device.
std::string TaxpayerFile();
// Writes a parameter string reply into a buffer of the agreed size; false
// (and an empty buffer) when it does not fit.
bool PutReply(void* buffer, size_t size, const std::string& text);

}  // namespace tavrindev
