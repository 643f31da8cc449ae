// The shell's process routines: ending processes (its own at shut-down,
// others on request), finding processes by program path and command line,
// listing them by program name, bringing a window to the front, and
// starting a program and waiting for it while window messages run.
#pragma once
#include <string>
#include <vector>

#include "platform/winsys/process.h"
#include "platform/winsys/window.h"

namespace harrowport {

using winsys::ProcessId;

// Enables a named privilege for the process. There are no token privileges
// here: the privilege the shut-down asks for ("SeDebugPrivilege", ending
// processes of the same user) is always held, and an unknown name is false.
bool AdjustProcessPrivilege(ProcessId pid, const std::string& privilegeName);
// Ends the process; true when it was ended or cannot be found (taken as
// already gone). The shell's own process ends through the program's exit routine.
bool TerminateProcessById(ProcessId pid);
// Ends the process and waits up to timeoutMs for it; 0 when it ended, else
// the system error code of the failed wait (ETIMEDOUT on time-out).
int WaitForKillProcess(ProcessId pid, int timeoutMs);
// Last resort at shut-down: sends the process SIGKILL when it is one of
// this user's processes (owner of /proc/<pid>); another user's process, or
// an id of 1 or less, is refused with a log line. Not waited for; always 1.
int KillProcessByCmd(ProcessId pid);
// Restores a minimised window and makes it the foreground window; true when
// it is in front at the end.
bool ForceForegroundWindow(winsys::HWND hwnd);

// The command line of a process; empty on any failure.
void GetProcessCmdLine(ProcessId pid, std::string& cmdLine);
// The program file of a process; empty on failure.
void GetProcessFilePath(ProcessId pid, std::string& path);

// The default when the list holds no non-empty text; otherwise true when any
// non-empty entry occurs in the text.
bool ContainsAnyOf(const std::string& text, const std::vector<std::string>& list, bool def);
// The first process running this program file (name and full path equal,
// ignoring case), with this parent (0: any), whose command line holds one of
// the include texts (none given: any) and none of the exclude texts.
bool FindProcessByPath(const std::string& path, ProcessId& pid, ProcessId parentPid,
                       const std::vector<std::string>& includes, const std::vector<std::string>& excludes);
bool FindChildProcess(const std::string& path, ProcessId& pid, const std::string& include, ProcessId parentPid,
                      const std::string& exclude);
// Empties the list and adds "<pid>=<command line>" for every other process
// whose program file name equals exeName (ignoring case) and whose id is not
// in the skip list; true when a line was added.
bool ListProcessesByName(const std::string& exeName, std::vector<std::string>& list,
                         const std::vector<std::string>* skipList = nullptr);
// "ProcessFilePath=<program>;" followed by every further argument and ";".
void BuildProcessFileParams(const std::string& commandLine, std::string& text);
// "[<error code>]<system message>" of the last system error.
void GetLastErrorText(std::string& text);
// Starts the program in its own folder with the parameters and waits for it,
// letting window messages run every 100 ms; its exit code, or -1 with the
// error text. A command line longer than 10,239 characters is refused.
int WinExecAndWait32(const std::string& path, const std::string& parameters, std::string& errorText,
                     int showState);

// Longest command line WinExecAndWait32 starts.
constexpr size_t kMaxCommandLine = 10239;

}  // namespace harrowport
