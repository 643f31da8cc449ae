// The shell's process routines over the Windows layer's processes (/proc,
// signals) and window registry.
#include "portal/shell/startup/process_routines.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process_exit.h"
#include "platform/winsys/text.h"

namespace harrowport {

bool AdjustProcessPrivilege(ProcessId pid, const std::string& privilegeName) {
    if (pid <= 0) return false;
    return winsys::SameText(privilegeName, "SeDebugPrivilege");
}

bool TerminateProcessById(ProcessId pid) {
    if (pid == winsys::CurrentProcessId()) {
        winsys::TerminateOwnProcess(0);
        return true;
    }
    return winsys::KillProcess(pid);
}

int WaitForKillProcess(ProcessId pid, int timeoutMs) {
    if (pid <= 0) return EINVAL;
    if (pid == winsys::CurrentProcessId()) {
        // Ends the shell here; returns only where a test replaced the exit routine.
        winsys::TerminateOwnProcess(0);
        return 0;
    }
    if (!TerminateProcessById(pid)) return errno ? errno : EPERM;
    switch (winsys::WaitProcess(pid, timeoutMs)) {
        case winsys::WaitStatus::Exited: return 0;
        case winsys::WaitStatus::Timeout: return ETIMEDOUT;
        case winsys::WaitStatus::Failed: break;
    }
    return errno ? errno : ECHILD;
}

int KillProcessByCmd(ProcessId pid) {
    // Signalled directly: no program found through PATH runs in our name,
    // and nothing is left behind to reap. Only a process of this user is
    // ended; a process id of 1 or less would name init or a whole group.
    struct stat st{};
    if (pid <= 1 || ::stat(("/proc/" + std::to_string(pid)).c_str(), &st) != 0) {
        winsys::LogFailure("Harrowport", "KillProcessByCmd", "no such process: " + std::to_string(pid));
        return 1;
    }
    if (st.st_uid != ::getuid()) {
        winsys::LogFailure("Harrowport", "KillProcessByCmd",
                           "refused: process " + std::to_string(pid) + " belongs to another user");
        return 1;
    }
    if (::kill(pid, SIGKILL) != 0 && errno != ESRCH)
        winsys::LogFailure("Harrowport", "KillProcessByCmd",
                           "cannot end process " + std::to_string(pid) + ": " + std::strerror(errno));
    return 1;
}

bool ForceForegroundWindow(winsys::HWND hwnd) { return winsys::ForceForegroundWindow(hwnd); }

void GetProcessCmdLine(ProcessId pid, std::string& cmdLine) { cmdLine = winsys::GetProcessCmdLine(pid); }

void GetProcessFilePath(ProcessId pid, std::string& path) { path = winsys::GetProcessFilePath(pid); }

bool ContainsAnyOf(const std::string& text, const std::vector<std::string>& list, bool def) {
    bool any = false;
    for (const auto& item : list) {
        if (item.empty()) continue;
        any = true;
        if (text.find(item) != std::string::npos) return true;
    }
    return any ? false : def;
}

bool FindProcessByPath(const std::string& path, ProcessId& pid, ProcessId parentPid,
                       const std::vector<std::string>& includes, const std::vector<std::string>& excludes) {
    const std::string native = winsys::ToNativePath(path);
    const std::string fileName = winsys::ExtractFileName(path);
    for (const auto& e : winsys::ListProcesses()) {
        if (!winsys::SameExeName(e.exeName, fileName)) continue;
        const std::string exe = winsys::GetProcessFilePath(e.pid);
        if (!winsys::SameText(exe, native) && !winsys::SameText(exe, path)) continue;
        if (parentPid != 0 && e.parentPid != parentPid) continue;
        const std::string cmd = winsys::GetProcessCmdLine(e.pid);
        if (!ContainsAnyOf(cmd, includes, true)) continue;
        if (ContainsAnyOf(cmd, excludes, false)) continue;
        pid = e.pid;
        return true;
    }
    return false;
}

bool FindChildProcess(const std::string& path, ProcessId& pid, const std::string& include, ProcessId parentPid,
                      const std::string& exclude) {
    return FindProcessByPath(path, pid, parentPid, {include}, {exclude});
}

bool ListProcessesByName(const std::string& exeName, std::vector<std::string>& list,
                         const std::vector<std::string>* skipList) {
    list.clear();
    const ProcessId self = winsys::CurrentProcessId();
    for (const auto& e : winsys::FindProcessesByName(exeName)) {
        if (e.pid == self) continue;
        const std::string id = std::to_string(e.pid);
        if (skipList && std::find(skipList->begin(), skipList->end(), id) != skipList->end()) continue;
        list.push_back(id + "=" + winsys::GetProcessCmdLine(e.pid));
    }
    return !list.empty();
}

void BuildProcessFileParams(const std::string& commandLine, std::string& text) {
    text.clear();
    const auto args = winsys::SplitCommandLine(commandLine);
    for (size_t i = 0; i < args.size(); ++i) text += (i == 0 ? "ProcessFilePath=" : "") + args[i] + ";";
}

void GetLastErrorText(std::string& text) {
    const int code = errno;
    text = "[" + std::to_string(code) + "]" + std::strerror(code);
}

int WinExecAndWait32(const std::string& path, const std::string& parameters, std::string& errorText,
                     int showState) {
    try {
        const std::string commandLine = parameters.empty() ? path : path + " " + parameters;
        if (commandLine.size() > kMaxCommandLine) {
            errno = E2BIG;
            GetLastErrorText(errorText);
            return -1;
        }
        const std::string program = winsys::ToNativePath(path);
        std::string startError;
        ProcessId pid = winsys::StartProcess(program, winsys::SplitCommandLine(parameters),
                                             winsys::ExtractFileDir(program), &startError);
        if (pid <= 0) {
            errorText = startError;
            return -1;
        }
        winsys::PumpMessages();
        int exitCode = -1;
        while (winsys::WaitProcess(pid, 100, &exitCode) == winsys::WaitStatus::Timeout) winsys::PumpMessages();
        return exitCode;
    } catch (const std::exception& e) {
        errorText = std::string("WinExecAndWait32 ERR:") + e.what();
        return -1;
    }
}

}  // namespace harrowport
