// Start-up work that must not hold up the main thread, started as jobs on
// the asynchronous-call pool and kept by a collector that waits for them at
// program end; the maker's common company file those jobs keep; and the
// function-point switches the main window runs once after it shows.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "portal/shell/pubroutines/shell_env.h"

namespace harrowport {

// "<drive of the Windows folder>\Corvane\Common\QoxCompany.ini", shared by
// every installation on the machine.
std::string GetQoxCompanyFile();

// Writes the name=value lines (lines without a name are skipped) into the
// section under the portal's process-wide lock; creates the file's folder.
// False with the error text on failure.
bool writeQoxCompanyWithMutex(const std::string& file, const std::string& section,
                              const std::vector<std::string>& lines, std::string& error);
bool writeQoxCompanyValueWithMutex(const std::string& file, const std::string& section, const std::string& key,
                                   std::string& error, const std::string& value);

class TAsyncExecProcess {
public:
    // Records the program folder per frame, the company's login time and
    // run path, or (with "RecordLoginNsr=0", at the safe exit) the last
    // company. Logs its own failures; never raises.
    void DoSyncCompanyToQoxCommon(const std::string& params);
    // Starts the program folder's Bellscar.exe, when there is one.
    void LaunchEmergencyTool();
    // Runs the configured CA registration program ([CARegister] Program of
    // the portal's system configuration). The registration script of the
    // common files folder lies outside the installation: it is never run on
    // its own, only its refusal is logged.
    void DoCARegister();
};

// The single object, created on first use.
TAsyncExecProcess& GetAsyncExecProcess();
// The collector of the start-up jobs: Finish waits for them (program end).
BackgroundJobs& GetAsyncExecJobs();

// Each starts its job on the pool and returns at once. ClearHistoryLog's
// job (the runtime's clean-up of old log files) goes to the background
// collector.
void StartEmergencyTool();
void CARegister();
void ClearHistoryLog();
void SyncCurCompanyToQoxCommon();

// Function-point switches: each runs its function point when its
// individuation switch is "1"; a failing point is logged with its code and
// the answer's "ExecuteMsg".
void AppAutoSetCA();
void ForceResetTXMM();
void PhoneVerify();
// The application codes the switches read: the base application (default:
// the main frame's code) and the micro portal (default: its record's code).
void SetSwitchAppCodes(std::function<std::string()> baseAppCode, std::function<std::string()> microPortalAppCode);

}  // namespace harrowport
