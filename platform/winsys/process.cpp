// Processes over posix_spawn, waitpid/pidfd and /proc.
#include "platform/winsys/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

extern char** environ;

namespace winsys {

namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::string ReadSmallFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

bool ParseStat(ProcessId pid, ProcessEntry& e) {
    // "pid (comm) state ppid ..."; comm may hold blanks and parentheses.
    std::string stat = ReadSmallFile("/proc/" + std::to_string(pid) + "/stat");
    auto close = stat.rfind(')');
    auto open = stat.find('(');
    if (close == std::string::npos || open == std::string::npos || close + 4 > stat.size()) return false;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    rest >> state >> e.parentPid;
    e.pid = pid;
    std::string comm = stat.substr(open + 1, close - open - 1);
    // comm is cut to 15 characters; the program file name is whole.
    std::string exe = GetProcessFilePath(pid);
    if (!exe.empty()) {
        const std::string suffix = " (deleted)";
        if (exe.size() > suffix.size() && exe.compare(exe.size() - suffix.size(), suffix.size(), suffix) == 0)
            exe.resize(exe.size() - suffix.size());
        e.exeName = ExtractFileName(exe);
    } else {
        auto args = GetProcessArguments(pid);
        e.exeName = args.empty() ? comm : ExtractFileName(args.front());
    }
    return true;
}

}  // namespace

ProcessId CurrentProcessId() { return static_cast<ProcessId>(::getpid()); }

ProcessId StartProcess(const std::string& program, const std::vector<std::string>& args,
                       const std::string& workingFolder, std::string* error) {
    if (program.empty()) {
        SetError(error, "no program given");
        return -1;
    }
    std::vector<std::string> argvStore;
    argvStore.reserve(args.size() + 1);
    argvStore.push_back(program);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with default signal handling whatever this process set.
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    int rc = program.find('/') == std::string::npos
                 ? ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ)
                 : ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        SetError(error, "[" + std::to_string(rc) + "]" + std::strerror(rc) + ": " + program);
        return -1;
    }
    return pid;
}

WaitStatus WaitProcess(ProcessId pid, int timeoutMs, int* exitCode) {
    if (exitCode) *exitCode = -1;
    if (pid <= 0) return WaitStatus::Failed;
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    bool child = true;
    if (r == pid) {
        if (exitCode) *exitCode = ExitCodeOf(status);
        return WaitStatus::Exited;
    }
    if (r < 0) {
        if (errno != ECHILD) return WaitStatus::Failed;
        child = false;
    }
    int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        // Gone already (ESRCH) counts as ended.
        return errno == ESRCH ? WaitStatus::Exited : WaitStatus::Failed;
    }
    pollfd pfd{fd, POLLIN, 0};
    int pr;
    do {
        pr = ::poll(&pfd, 1, timeoutMs < 0 ? -1 : timeoutMs);
    } while (pr < 0 && errno == EINTR);
    ::close(fd);
    if (pr == 0) return WaitStatus::Timeout;
    if (pr < 0) return WaitStatus::Failed;
    if (child) {
        do {
            r = ::waitpid(pid, &status, 0);
        } while (r < 0 && errno == EINTR);
        if (r == pid && exitCode) *exitCode = ExitCodeOf(status);
    }
    return WaitStatus::Exited;
}

bool IsProcessAlive(ProcessId pid) {
    if (pid <= 0) return false;
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    // A zombie child has ended; only its status is left.
    std::string stat = ReadSmallFile("/proc/" + std::to_string(pid) + "/stat");
    auto close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z') return false;
    return true;
}

uint64_t ProcessStartTicks(ProcessId pid) {
    if (pid <= 0) return 0;
    // "pid (comm) state ppid ..."; the start is the 22nd field, the 20th
    // after the closing parenthesis of comm (which may hold blanks).
    const std::string stat = ReadSmallFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z') return 0;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    for (int i = 0; i < 20 && (rest >> field); ++i) {
    }
    if (!rest) return 0;
    char* end = nullptr;
    const unsigned long long ticks = std::strtoull(field.c_str(), &end, 10);
    return end && *end == '\0' ? static_cast<uint64_t>(ticks) : 0;
}

bool KillProcess(ProcessId pid) {
    if (pid <= 0) return false;
    if (::kill(pid, SIGKILL) == 0) return true;
    return errno == ESRCH;
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

int64_t MillisLeft(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::max<int64_t>(0, left.count());
}

}  // namespace

LimitedRun RunLimitedProcess(const std::string& program, const std::vector<std::string>& args,
                             const ProcessLimits& limits, const std::function<bool(std::string_view)>& onOutput) {
    LimitedRun run;
    std::vector<std::string> argvStore{program};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        run.error = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Everything the child needs is made before fork: between fork and exec
    // a child of a threaded process may only make plain system calls.
    rlimit memory{limits.memoryBytes, limits.memoryBytes};
    rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds)};
    rlimit noCore{0, 0};
    const bool limitMemory = limits.memoryBytes > 0 && !kAddressSanitizer;
    pid_t pid = ::fork();
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
        if (devNull < 0 || ::dup2(devNull, 0) < 0 || ::dup2(out[1], 1) < 0) ::_exit(127);
        if (limitMemory && ::setrlimit(RLIMIT_AS, &memory) != 0) ::_exit(127);
        if (limits.cpuSeconds > 0 && ::setrlimit(RLIMIT_CPU, &cpu) != 0) ::_exit(127);
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::close_range(3, ~0u, 0);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int forkErrno = errno;
    ::close(out[1]);
    if (devNull >= 0) ::close(devNull);
    if (pid < 0) {
        ::close(out[0]);
        run.error = std::string("fork: ") + std::strerror(forkErrno);
        return run;
    }
    run.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.wallMs);
    char buf[1 << 16];
    for (;;) {
        pollfd pfd{out[0], POLLIN, 0};
        int pr = ::poll(&pfd, 1, limits.wallMs < 0 ? -1 : static_cast<int>(MillisLeft(deadline)));
        if (pr < 0 && errno == EINTR) continue;
        if (pr == 0) {
            run.timedOut = true;
            break;
        }
        if (pr < 0) {
            run.error = std::string("poll: ") + std::strerror(errno);
            run.stopped = true;
            break;
        }
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;   // end of output (or a read error: the child is ended below)
        if (!onOutput(std::string_view(buf, static_cast<size_t>(n)))) {
            run.stopped = true;
            break;
        }
    }
    if (!run.timedOut && !run.stopped) {
        ::close(out[0]);
        int left = limits.wallMs < 0 ? -1 : static_cast<int>(MillisLeft(deadline));
        if (WaitProcess(pid, left, &run.exitCode) == WaitStatus::Exited) return run;
        run.timedOut = true;
        KillProcess(pid);
        WaitProcess(pid, -1, &run.exitCode);
        return run;
    }
    // Killed while its output is still open, so a child ended by the parent
    // always ends by the kill, never by a broken pipe first.
    KillProcess(pid);
    WaitProcess(pid, -1, &run.exitCode);
    ::close(out[0]);
    return run;
}

std::vector<ProcessEntry> ListProcesses() {
    std::vector<ProcessEntry> out;
    DIR* d = ::opendir("/proc");
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        int64_t n = 0;
        if (!TryStrToInt64(e->d_name, n) || n <= 0) continue;
        ProcessEntry entry;
        if (ParseStat(static_cast<ProcessId>(n), entry)) out.push_back(std::move(entry));
    }
    ::closedir(d);
    return out;
}

bool SameExeName(std::string_view actual, std::string_view asked) {
    if (SameText(actual, asked)) return true;
    if (asked.size() > 4 && SameText(asked.substr(asked.size() - 4), ".exe"))
        return SameText(actual, asked.substr(0, asked.size() - 4));
    return false;
}

std::vector<ProcessEntry> FindProcessesByName(std::string_view exeName) {
    std::vector<ProcessEntry> out;
    for (auto& e : ListProcesses()) {
        if (SameExeName(e.exeName, exeName)) out.push_back(std::move(e));
    }
    return out;
}

std::string GetProcessFilePath(ProcessId pid) {
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    char buf[4096];
    ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::vector<std::string> GetProcessArguments(ProcessId pid) {
    std::string raw = ReadSmallFile("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> args;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        args.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

std::string JoinCommandLine(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) {
        if (!out.empty()) out += ' ';
        bool quote = a.empty() || a.find_first_of(" \t\"") != std::string::npos;
        // Quotes inside an argument cannot be kept by the splitting rules;
        // they are dropped rather than turned into a split.
        if (quote) out += '"' + ReplaceAll(a, "\"", "") + '"';
        else out += a;
    }
    return out;
}

std::string GetProcessCmdLine(ProcessId pid) { return JoinCommandLine(GetProcessArguments(pid)); }

std::vector<std::string> SplitCommandLine(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    auto blank = [&](size_t k) { return static_cast<unsigned char>(s[k]) <= ' '; };
    for (;;) {
        for (;;) {
            while (i < s.size() && blank(i)) ++i;
            if (i + 1 < s.size() && s[i] == '"' && s[i + 1] == '"') i += 2;
            else break;
        }
        if (i >= s.size()) break;
        std::string arg;
        while (i < s.size() && !blank(i)) {
            if (s[i] == '"') {
                ++i;
                while (i < s.size() && s[i] != '"') arg.push_back(s[i++]);
                if (i < s.size()) ++i;
            } else {
                arg.push_back(s[i++]);
            }
        }
        out.push_back(std::move(arg));
    }
    return out;
}

namespace {

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

// Whatever the shell's "open" starts runs on its own: nobody waits on it, so
// a thread of its own reaps it when it ends. The wait names the child by a
// process descriptor taken while the child cannot yet have been reaped, so
// it never takes the status of another child that got the same number
// later, and other children of this process are left to whoever waits on
// them.
ProcessId ReapedWhenEnded(ProcessId pid) {
    if (pid <= 0) return pid;
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return pid;
    std::thread([fd] {
        siginfo_t info{};
        while (::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(fd), &info, WEXITED) != 0 && errno == EINTR) {
        }
        ::close(fd);
    }).detach();
    return pid;
}

}  // namespace

ProcessId ShellExecute(std::string_view verb, std::string_view file, std::string_view parameters,
                       std::string_view folder, std::string* error) {
    if (!verb.empty() && !SameText(verb, "open")) {
        SetError(error, "unsupported verb: " + std::string(verb));
        return -1;
    }
    if (file.empty()) {
        SetError(error, "nothing to open");
        return -1;
    }
    const std::string dir = folder.empty() ? std::string() : ToNativePath(folder);
    const bool isUrl = file.find("://") != std::string_view::npos || StartsText("mailto:", file);
    if (!isUrl) {
        std::string path = ToNativePath(file);
        struct stat st{};
        bool exists = ::stat(path.c_str(), &st) == 0;
        if (exists && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0) {
            return ReapedWhenEnded(StartProcess(path, SplitCommandLine(parameters), dir, error));
        }
        // A bare program name given without a folder is looked up on PATH.
        if (!exists && file.find_first_of("/\\") == std::string_view::npos) {
            return ReapedWhenEnded(StartProcess(std::string(file), SplitCommandLine(parameters), dir, error));
        }
        if (!exists) {
            SetError(error, "file not found: " + path);
            return -1;
        }
        return ReapedWhenEnded(StartProcess("xdg-open", {path}, dir, error));
    }
    return ReapedWhenEnded(StartProcess("xdg-open", {std::string(file)}, dir, error));
}

}  // namespace winsys
