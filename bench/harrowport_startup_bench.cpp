// bench-libs: harrowport_instance winsys
// The portal program's start as the clerk sees it: from the program's exec
// to its login form on the screen. Each iteration starts the built program
// (build/dist/Harrowport) once from a scratch copy of the installation
// folder, with the module library the installation ships, reads the login
// form's "Tfrm_Login.OnScreen [monotonic N ms]" (the system's monotonic
// clock once the form's first paint has gone out) from its log, and ends
// the program, which waits at the form. The time starts on the same clock
// just before the program is forked and executed. With DISPLAY set the
// program shows on that X server (check_benches.sh runs it so on a virtual
// one), else offscreen. The counters are the medians of the slowest
// numbered start-up steps before the form as their step-time lines give
// them; the whole step table goes to stderr.
// Aim: the median start to the login form on screen under 0.2 s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "platform/winsys/shared_memory.h"
#include "portal/shell/instance/orvix_share_memory.h"
#include "portal/shell/instance/share_mem_stream.h"

namespace {

namespace fs = std::filesystem;

constexpr double kAimMs = 200.0;
// A start that has not shown its form by then is a failure, not a figure.
constexpr double kGiveUpMs = 60000.0;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

double MonotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

using benchtiming::Median;

// One run's measures read from the program's log.
struct RunMeasure {
    double loginMs = -1;
    std::vector<std::pair<std::string, double>> steps;
};

// A scratch installation laid out once, and the program run from it.
class StartupBenchInstall {
public:
    StartupBenchInstall() {
        const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        const fs::path dist = build / "dist";
        if (!fs::exists(dist / "Harrowport") || !fs::exists(dist / "Modules/Keelhub.so")) {
            error_ = "build the program first (bash scripts/build.sh)";
            return;
        }
        std::string tmpl = (fs::temp_directory_path() / "harrowport-startup-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            error_ = "no scratch folder";
            return;
        }
        scratch_ = tmpl;
        root_ = scratch_ / "install";
        fs::create_directories(root_);
        for (const auto& e : fs::directory_iterator(dist)) {
            const std::string name = e.path().filename().string();
            if (name == "DKDJ" || name == "AppModules" || name == "Log" || name == "Data") continue;
            fs::copy(e.path(), root_ / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
        // The start reads the communication and function files that the
        // withholding sub-application's record names, though not its modules.
        fs::create_directories(root_ / "DKDJ");
        for (const char* part : {"AppComs", "Funcs"}) {
            std::error_code ec;
            fs::copy(dist / "DKDJ" / part, root_ / "DKDJ" / part, fs::copy_options::recursive, ec);
            if (ec) error_ = "the installation has no DKDJ/" + std::string(part) + ": " + ec.message();
        }
        for (const char* d : {"Log", "Data"}) fs::create_directories(root_ / d);
        for (const char* d : {"home", "drive_c", "drive_d", "registry"}) fs::create_directories(scratch_ / d);
        fs::create_directories(Runtime());
        fs::permissions(Runtime(), fs::perms::owner_all, fs::perm_options::replace);
        // No server on the internet is asked for the time: the configured
        // one and the portal's proxy (for the public one) are a port nobody
        // serves.
        std::ofstream(root_ / "AppComs/Main/OrvixCommon.ini") << "[SysCofig]\nTimeSvcURL=http://127.0.0.1:9/\n";
        fs::create_directories(scratch_ / "drive_c/Corvane/common");
        std::ofstream(scratch_ / "drive_c/Corvane/common/proxy.ini")
            << "[PortalNetWork]\nProxyEnable=1\nProxyMode=0\nProxyServer=127.0.0.1\nProxyPort=9\n";
        std::ofstream(root_ / "AppComs/Main/SysConfig.ini") << "[individuation]\ncheckServerTime=0\n";
    }
    ~StartupBenchInstall() {
        std::error_code ec;
        if (!scratch_.empty()) {
            // The instances' shared block outlives them; this one is the
            // scratch installation's own (one per runtime folder).
            const char* before = std::getenv("CORVANE_RUNTIME_DIR");
            const std::string kept = before ? before : "";
            ::setenv("CORVANE_RUNTIME_DIR", Runtime().c_str(), 1);
            ::shm_unlink(
                winsys::SharedMemory::ObjectName(harrowport::ShareMemBlockName(harrowport::kOrvixShareMapName)).c_str());
            if (before) ::setenv("CORVANE_RUNTIME_DIR", kept.c_str(), 1);
            else ::unsetenv("CORVANE_RUNTIME_DIR");
            fs::remove_all(scratch_, ec);
        }
    }
    const std::string& Error() const { return error_; }

    // Runs the program until its login form is on the screen, ends it and
    // reads its log.
    RunMeasure Run() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root_ / "Log", ec)) fs::remove_all(e.path(), ec);
        const std::string s = scratch_.string();
        std::vector<std::string> env = {
            "PATH=/usr/bin:/bin",
            "HOME=" + s + "/home",
            "CORVANE_DRIVE_C=" + s + "/drive_c",
            "CORVANE_DRIVE_D=" + s + "/drive_d",
            "CORVANE_RUNTIME_DIR=" + Runtime(),
            "CORVANE_REGISTRY_DIR=" + s + "/registry",
        };
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            env.push_back("QT_QPA_PLATFORM=xcb");
            env.push_back(std::string("DISPLAY=") + display);
            if (const char* auth = std::getenv("XAUTHORITY")) env.push_back(std::string("XAUTHORITY=") + auth);
        } else {
            env.push_back("QT_QPA_PLATFORM=offscreen");
        }
        std::vector<std::string> argv = {(root_ / "Harrowport").string(), "FrameCode=A01"};
        std::vector<char*> a, e;
        for (auto& x : argv) a.push_back(x.data());
        for (auto& x : env) e.push_back(x.data());
        a.push_back(nullptr);
        e.push_back(nullptr);
        const std::string folder = root_.string();
        const double started = MonotonicMs();
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            ::execve(a[0], a.data(), e.data());
            ::_exit(127);
        }
        RunMeasure m;
        if (pid < 0) return m;
        // The form waits for the clerk: the program is ended once the log
        // says it showed (or it ended by itself).
        static const std::regex shown(R"(Tfrm_Login\.OnScreen \[monotonic ([0-9.]+) ms\])");
        std::string text;
        int status = 0;
        bool ended = false;
        for (;;) {
            ::usleep(5000);
            if (::waitpid(pid, &status, WNOHANG) == pid) ended = true;
            text = LogText();
            std::smatch found;
            if (std::regex_search(text, found, shown)) {
                m.loginMs = std::stod(found[1].str()) - started;
                break;
            }
            if (ended || MonotonicMs() - started > kGiveUpMs) break;
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        // "<date> <time> [Debug] 2.1 CheckAppIsRun consume：12ms"
        static const std::regex step(R"(\] (\d+(?:\.\d+)? [^\n]*?[：)])(\d+)ms\n)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), step); it != std::sregex_iterator(); ++it)
            m.steps.push_back({(*it)[1].str(), std::stod((*it)[2].str())});
        return m;
    }

private:
    std::string Runtime() const { return (scratch_ / "runtime").string(); }
    std::string LogText() const {
        std::string text;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root_ / "Log", ec))
            if (e.path().filename().string().rfind("Debug_", 0) == 0) text += ReadAll(e.path());
        return text;
    }

    fs::path scratch_, root_;
    std::string error_;
};

void BM_StartToLoginFormOnScreen(benchmark::State& state) {
    StartupBenchInstall install;
    if (!install.Error().empty()) {
        state.SkipWithError(install.Error().c_str());
        return;
    }
    // Warm-up: the installation's databases and keys are made here, as at a
    // clerk's first start; the figures are of the starts after it.
    if (install.Run().loginMs < 0) {
        state.SkipWithError("the program never showed its login form");
        return;
    }
    std::vector<double> logins;
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> perStep;
    for (auto _ : state) {
        const RunMeasure m = install.Run();
        if (m.loginMs < 0) {
            state.SkipWithError("the program never showed its login form");
            return;
        }
        state.SetIterationTime(m.loginMs / 1000.0);
        logins.push_back(m.loginMs);
        for (const auto& [name, ms] : m.steps) {
            if (!perStep.count(name)) order.push_back(name);
            perStep[name].push_back(ms);
        }
    }
    std::vector<std::pair<double, std::string>> slowest;
    std::fprintf(stderr, "%-58s %8s\n", "step before the form (median)", "ms");
    for (const std::string& name : order) {
        const double median = Median(perStep[name]);
        std::fprintf(stderr, "%-58s %8.1f\n", name.c_str(), median);
        slowest.push_back({median, name});
    }
    std::sort(slowest.rbegin(), slowest.rend());
    for (size_t i = 0; i < slowest.size() && i < 3; ++i)
        state.counters["step " + slowest[i].second] = slowest[i].first;
    const double login = Median(logins);
    state.counters["login_median_ms"] = login;
    std::fprintf(stderr, "exec to the login form on screen (%s): median %.1f ms of %zu runs (aim: under %.0f ms)\n",
                 std::getenv("DISPLAY") && *std::getenv("DISPLAY") ? "X" : "offscreen", login, logins.size(), kAimMs);
    if (login >= kAimMs) state.SkipWithError("the median start to the login form on screen is 0.2 s or more");
}
BENCHMARK(BM_StartToLoginFormOnScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
