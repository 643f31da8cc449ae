// The program's two ends: whether it may start at all, the start-up and the
// message loop, the clean-up of a failed start and of the main window's
// close, and the one exit routine that always ends the process.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harrowport {

// True when the command line holds both "AutoRunWhenUpdated=0" and
// "PwdCrypted=1" (letter case ignored, anywhere): the program ends at once.
bool EndsAtOnce(const std::string& commandLine);

// The moment the program began (main's first statement), and the
// milliseconds since it: the start-up's total to the message loop.
void MarkProgramStart();
int64_t MsSinceProgramStart();

// What the program's GUI layer supplies.
struct TProgramHooks {
    // Runs the message loop until the main window closes.
    std::function<void()> runLoop;
    // Closes the host window of a failed start.
    std::function<void()> closeHostHandleForm;
};

// Runs the start-up, the loop and the shut-down; returns only where a test
// replaced the exit routine (its exit status then: ProgramExitStatus).
int RunHarrowport(const TProgramHooks& hooks);

// The close of a run without the main window: automatic backup of the
// local databases, the start-up programs of the close, database connections
// and temporary folders, in this order. Runs once; later calls do nothing,
// nor does a call after the main window's close claimed the jobs.
void RunMainFormCloseJobs();

// The main window's close runs the same jobs at its own places: it claims
// them first (so they are not run again; the process then ends with the
// exit code -1), then the backup, the start-up programs of the close, and
// last the databases and temporary folders.
void ClaimMainFormCloseJobs();
void RunCloseBackupJob();
void RunCloseStartPrograms();
void RunCloseDatabaseJobs();

// The clean-up of a failed start: splash, host window (unless the command
// line went to a running instance), temporary folder, device close call,
// connections, log; each logged with its "Harrowport." line.
void RunFailedStartCleanup(const TProgramHooks& hooks);

// The end of every run: releases the single-instance mutex, then the exit
// routine ends the process. Never raises.
void RunFinalBlock();

// The exit routine: by default privilege, waiting at most 5,000 ms for the
// own process to end and the kill by command; a refused start ends at once
// with its status (ProgramExitStatus). Tests replace it; the
// previous routine is returned.
using TProgramExitRoutine = std::function<void()>;
TProgramExitRoutine SetProgramExitRoutine(TProgramExitRoutine routine);

}  // namespace harrowport
