// The self-contained routines the start-up sequence calls: the global set-up
// of its first step, the message filter, the network time start with its
// date check, the outside-program check, the connection rewrite on the
// portable device, the language check, the application icon and the proxy
// settings carried into the user configuration files.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "contracts/values/object.h"
#include "portal/shell/startprogs/startup_apps.h"

namespace harrowport {

// Whether the process may use a window message from lower-privileged
// processes. There is no message filter here (copy-data already reaches
// only this user's processes), so the call reports that it found none.
bool AllowWindowMessage(unsigned message, bool allow);

// On a device folder the device library finds, the runtime learns that
// the portal runs from the device (and of which generation).
void DetectTavrinDevice();
// Step 1: process id, program folder, debug switch, the first timed lines
// (the command line with its secrets masked), the start parameters as
// "DLCS_" values (LoadDLCSParams), the frame code (exactly "A01",
// "A02" or "A03", else false), the device, the user configuration file, the
// global parameters and the core host.
bool SystemInit_GlobalParam();
// The frame's process id stored by SystemInit_GlobalParam.
int FrameProcessId();

// "AppComs/Main/UserConfig_<real frame code>.ini" copied from its default
// file when missing (for A03 from UserConfig_A02.ini when that exists);
// never overwrites, swallows every error.
void EnsureUserConfigFile();

// Starts the deferred server-time query with the portal's proxy settings;
// each answer goes to OnServerTimeReceived.
void initNetTime();
// Records the time in the main-frame bag and, when the server date differs
// from the local date and "checkServerTime" is "1", refuses the run with the
// message (RefuseToRun) and asks the program to end through its normal
// shut-down.
void OnServerTimeReceived(const std::string& url, portal::TDateTime time);

// [individuation] Check3rdExeCall "1" and the program's folder (or the one
// above) holds the file named by 3rdExeName.
bool CheckOutsideExeCall();

// Rewrites the connection files of the codes (every sub-application and the
// base application when codes is null) under the portable device's user
// folder; only when the portal runs from the device.
void ChangeDBC(const std::vector<std::string>* codes, bool copyDatabases);
// Where ChangeDBC finds each sub-application's connection file name (the
// container's records; none until it installs them).
void SetChangeDbcRecords(std::function<std::vector<TStartupSubAppDb>()> source);

// The system's language is Chinese: the locale's language ("zh_CN.UTF-8" and
// the like) taken from LC_ALL, LC_MESSAGES or LANG.
bool IsChineseEnvironment();

// Sets the application icon from the first configured icon file that exists
// (custom skin, micro portal, individuation "appIco", system configuration).
// The program installs the sink that loads it; the chosen file is returned.
std::string DoChangeAppIcon();
void SetAppIconSink(std::function<void(const std::string& file)> sink);

// Copies [NetWork] of the common proxy file into the portal's two user
// configuration files, the password re-enciphered from the proxy file's AES
// form (key: the crypt settings' ProxyPasswordKey) into "(*)" + the
// scrambled form; an undecipherable password becomes empty. Without the
// common file, [NetWork] is erased from both.
void MigrateProxySettings();
// The two user configuration files MigrateProxySettings writes.
std::vector<std::string> ProxyMigrationTargets();

// What ends the program outside the step chain: the date check asks for the
// normal shut-down. The start-up sequence looks at it between steps; once the
// loop runs, the program's handler closes the main window.
bool ShutdownRequested();
void RequestShutdown(const std::string& reason);
void SetShutdownRequestHandler(std::function<void()> handler);
// A seam for tests: a run of the program asks for shut-down once and never
// takes the request back.
void ResetShutdownRequest();

// Shows an information box (and logs its text first); the program installs
// the box, otherwise the text is only logged.
void InfoMsgBox(const std::string& text);
void SetInfoMsgBoxPresenter(std::function<void(const std::string& text)> presenter);

// The program cannot start, or cannot run on: the reason goes to the
// terminal (stderr, one line with the program's name), then to the log and
// an information box, and the program ends with kRefusedExitStatus instead
// of 0. A start the clerk cancels, or hands to a running copy, is no refusal.
inline constexpr int kRefusedExitStatus = 1;
void RefuseToRun(const std::string& reason);
// The status the program ends with: 0, or kRefusedExitStatus after a refusal.
int ProgramExitStatus();
// A seam for tests: a run of the program is refused once and stays refused.
void ResetProgramExitStatus();
// Asks a yes/no question; 1 when confirmed. Without a presenter nobody can
// be asked and the answer is 0 (nothing is changed).
int ConfirmMsgBox(const std::string& text);
void SetConfirmMsgBoxPresenter(std::function<int(const std::string& text)> presenter);

}  // namespace harrowport
