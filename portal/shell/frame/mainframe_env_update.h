// The main window's reports to the runtime's environment updater: the
// products and functions in use (opened when they become active, closed
// with their tab, before a re-login or company switch and at the end), the
// updater's start-up registration and the proxy it goes through. Nothing is
// reported when [SysCofig] NeedInstallerOrvixEnvUpdate is "0".
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace harrowport {

bool EnvUpdateEnabled();
// Opens (end false) or closes (end true) the record of a function code or
// view code ("application|view"); product true: of the application's
// product.
void TrackFuncUsage(const std::string& code, bool end, bool product);
// Function end for every open tab's code, last first.
void EndTabUsage(const std::vector<std::string>& tabCodes);
// Product end for every open product record, last first; the list empties.
void EndAllUsage();
// At close: the tabs', then the products' ends.
void EndUsageOnClose(const std::vector<std::string>& tabCodes);
// The re-login opens the base application's record anew.
void ResetBaseUsageFlag();
// The open product records ("qysbh=..;productcode=..;params=..;"); a seam
// for tests.
const std::vector<std::string>& OpenUsageRecords();
// The updater's session with the area code, its registration and proxy.
void InitEnvUpdate(const std::string& areaCode);
// The registration "<system drive>\\Corvane\\OrvixEnvUpdate\\OrvixService.cfg".
void WriteOrvixServiceStartUpOrvixEnvUpdate();
// The user configuration's [NetWork] proxy handed to the updater; a stored
// password "(*)..." is deciphered first. The log line masks the password.
void SetEnvUpdateProxy();
// Waits between end notices (ms), processing messages; a seam for tests,
// which replace it.
void SetEnvUpdatePause(std::function<void(int ms)> pause);

}  // namespace harrowport
