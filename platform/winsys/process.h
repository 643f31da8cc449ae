// Processes in place of the Windows process calls: start a program with
// arguments and a working folder, wait with a time-out, end it, list running
// processes (/proc), and the shell's "open" of programs, documents and URLs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace winsys {

using ProcessId = int;

ProcessId CurrentProcessId();

// Starts a program (a path, or a bare name looked up on PATH) with its
// arguments (without the program itself) in the given folder (empty: the
// current one). No descriptors beyond stdin/stdout/stderr are passed on.
// The process id, or -1 with the reason in *error.
ProcessId StartProcess(const std::string& program, const std::vector<std::string>& args,
                       const std::string& workingFolder = {}, std::string* error = nullptr);

enum class WaitStatus { Exited, Timeout, Failed };

// Waits for a process to end; timeoutMs < 0 waits without limit. For a child
// of this process the exit code is its status (128 + signal when a signal
// ended it) and the child is reaped; for another process it is -1.
WaitStatus WaitProcess(ProcessId pid, int timeoutMs, int* exitCode = nullptr);
// True while the process exists (a reaped child no longer does).
bool IsProcessAlive(ProcessId pid);
// When the process started, in clock ticks since the system booted; 0 when
// it does not run (a zombie has ended). Process ids are reused: an id with
// its start names one run of a program.
uint64_t ProcessStartTicks(ProcessId pid);
// Sends SIGKILL. True when the signal was sent or the process is already gone.
bool KillProcess(ProcessId pid);

// Limits of a child that handles outside input. Zero (or a negative time)
// leaves that limit off.
struct ProcessLimits {
    uint64_t memoryBytes = 0;   // address space; not applied in AddressSanitizer builds,
                                // whose shadow memory needs far more of it
    int cpuSeconds = 0;         // processor time, then SIGKILL
    int wallMs = -1;            // time until the parent ends it
};

struct LimitedRun {
    bool started = false;
    bool timedOut = false;   // the wall time ran out and the child was ended
    bool stopped = false;    // the output handler asked to stop and the child was ended
    int exitCode = -1;       // as WaitProcess gives it (128 + signal)
    std::string error;       // why it did not start
};

// Runs a program under the limits with stdin from /dev/null and no core
// dump, handing its standard output piece by piece to `onOutput` (returning
// false ends the child); stderr is this process's. Returns once the child
// has ended and been reaped.
LimitedRun RunLimitedProcess(const std::string& program, const std::vector<std::string>& args,
                             const ProcessLimits& limits, const std::function<bool(std::string_view)>& onOutput);

struct ProcessEntry {
    ProcessId pid = 0;
    ProcessId parentPid = 0;
    std::string exeName;  // program file name without folder
};

// A snapshot of the running processes that /proc shows this user.
std::vector<ProcessEntry> ListProcesses();
// Processes whose program file name equals `exeName`, ignoring case; a name
// given with the Windows ".exe" ending also matches the name without it.
std::vector<ProcessEntry> FindProcessesByName(std::string_view exeName);
bool SameExeName(std::string_view actual, std::string_view asked);

// Full path of the program a process runs; empty when it cannot be read.
std::string GetProcessFilePath(ProcessId pid);
// The arguments of a process, program first; empty when they cannot be read.
std::vector<std::string> GetProcessArguments(ProcessId pid);
// The arguments joined into one command line; an argument with blanks or
// quotes is put in double quotes.
std::string GetProcessCmdLine(ProcessId pid);
std::string JoinCommandLine(const std::vector<std::string>& args);
// Splits a command line by the Windows program-argument rules the system
// relies on: characters up to and including the blank separate arguments,
// text in double quotes keeps its blanks, and the quotes are removed.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The shell's "open" (empty verb = "open"; other verbs are refused): a
// program file runs directly with `parameters` split into arguments; a
// document, folder or URL goes to xdg-open as its single argument. Stored
// Windows paths are mapped. The started process id, or -1 with *error. The
// started process is reaped by itself when it ends; its caller need not wait.
ProcessId ShellExecute(std::string_view verb, std::string_view file, std::string_view parameters,
                       std::string_view folder, std::string* error = nullptr);

}  // namespace winsys
