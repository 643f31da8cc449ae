// bench-libs: winsys
// The portal program's start to its message loop. Each iteration starts the
// built program (build/dist/Harrowport) once, offscreen, from a scratch copy
// of the installation folder with the recording module library in place of
// Keelhub (its start-up and view-model calls forwarded to the real one), and
// takes the program's own measure: "Harrowport.MessageLoop begin [N ms]"
// from main's first statement. The counters are the medians of the slowest
// numbered steps as their step-time lines give them, and the start to the
// main frame with its home tab; the whole step table goes to stderr.
// Aim: the median start to the message loop under 0.2 s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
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

namespace {

namespace fs = std::filesystem;

constexpr double kAimMs = 200.0;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using benchtiming::Median;

// One run's measures read from the program's log.
struct RunMeasure {
    double loopMs = -1, homeMs = -1;
    std::vector<std::pair<std::string, double>> steps;
};

// A scratch installation laid out once, and the program run from it.
class StartupBenchInstall {
public:
    StartupBenchInstall() {
        const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        const fs::path dist = build / "dist";
        const fs::path recorder = build / "tests-bin/keelhub_recorder/KeelhubRecorder.so";
        if (!fs::exists(dist / "Harrowport") || !fs::exists(recorder)) {
            error_ = "build the program and its tests first (bash scripts/build.sh)";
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
        fs::create_directories(scratch_ / "runtime");
        fs::permissions(scratch_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        fs::rename(root_ / "Modules/Keelhub.so", root_ / "Modules/KeelhubReal.so");
        fs::copy_file(recorder, root_ / "Modules/Keelhub.so");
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
        if (!scratch_.empty()) fs::remove_all(scratch_, ec);
    }
    const std::string& Error() const { return error_; }

    // Runs the program once to its end (it closes itself 100 ms after its
    // loop begins) and reads its log.
    RunMeasure Run() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root_ / "Log", ec)) fs::remove_all(e.path(), ec);
        const std::string s = scratch_.string();
        std::vector<std::string> env = {
            "PATH=/usr/bin:/bin",
            "QT_QPA_PLATFORM=offscreen",
            "HOME=" + s + "/home",
            "CORVANE_DRIVE_C=" + s + "/drive_c",
            "CORVANE_DRIVE_D=" + s + "/drive_d",
            "CORVANE_RUNTIME_DIR=" + s + "/runtime",
            "CORVANE_REGISTRY_DIR=" + s + "/registry",
            "CORVANE_KEELHUB_RECORD=" + s + "/record.txt",
            "CORVANE_KEELHUB_FORWARD=" + (root_ / "Modules/KeelhubReal.so").string(),
            "CORVANE_TEST_CLOSE_MS=100",
        };
        std::vector<std::string> argv = {(root_ / "Harrowport").string(), "FrameCode=A01"};
        std::vector<char*> a, e;
        for (auto& x : argv) a.push_back(x.data());
        for (auto& x : env) e.push_back(x.data());
        a.push_back(nullptr);
        e.push_back(nullptr);
        const std::string folder = root_.string();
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
        int status = 0;
        if (pid > 0) ::waitpid(pid, &status, 0);
        return Measure();
    }

private:
    RunMeasure Measure() const {
        std::string text;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root_ / "Log", ec))
            if (e.path().filename().string().rfind("Debug_", 0) == 0) text += ReadAll(e.path());
        RunMeasure m;
        // "<date> <time> [Debug] 2.1 CheckAppIsRun consume：12ms"
        static const std::regex step(R"(\] (\d+(?:\.\d+)? [^\n]*?[：)])(\d+)ms\n)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), step); it != std::sregex_iterator(); ++it)
            m.steps.push_back({(*it)[1].str(), std::stod((*it)[2].str())});
        std::smatch found;
        if (std::regex_search(text, found, std::regex(R"(Harrowport\.MessageLoop begin \[(\d+)ms\])")))
            m.loopMs = std::stod(found[1].str());
        if (std::regex_search(text, found, std::regex(R"(Harrowport\.MainFrameHomeShown \[(\d+)ms\])")))
            m.homeMs = std::stod(found[1].str());
        return m;
    }

    fs::path scratch_, root_;
    std::string error_;
};

void BM_StartToMessageLoop(benchmark::State& state) {
    StartupBenchInstall install;
    if (!install.Error().empty()) {
        state.SkipWithError(install.Error().c_str());
        return;
    }
    install.Run();  // warm-up: the portal database is created here
    std::vector<double> loops, homes;
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> perStep;
    for (auto _ : state) {
        const RunMeasure m = install.Run();
        if (m.loopMs < 0) {
            state.SkipWithError("the program never reached its message loop");
            return;
        }
        state.SetIterationTime(m.loopMs / 1000.0);
        loops.push_back(m.loopMs);
        if (m.homeMs >= 0) homes.push_back(m.homeMs);
        for (const auto& [name, ms] : m.steps) {
            if (!perStep.count(name)) order.push_back(name);
            perStep[name].push_back(ms);
        }
    }
    std::vector<std::pair<double, std::string>> slowest;
    std::fprintf(stderr, "%-58s %8s\n", "step (median)", "ms");
    for (const std::string& name : order) {
        const double median = Median(perStep[name]);
        std::fprintf(stderr, "%-58s %8.1f\n", name.c_str(), median);
        slowest.push_back({median, name});
    }
    std::sort(slowest.rbegin(), slowest.rend());
    for (size_t i = 0; i < slowest.size() && i < 3; ++i)
        state.counters["step " + slowest[i].second] = slowest[i].first;
    const double loop = Median(loops);
    state.counters["loop_median_ms"] = loop;
    if (!homes.empty()) state.counters["home_median_ms"] = Median(homes);
    std::fprintf(stderr, "start to message loop: median %.1f ms of %zu runs (aim: under %.0f ms)\n", loop,
                 loops.size(), kAimMs);
    if (loop >= kAimMs) state.SkipWithError("the median start to the message loop is 0.2 s or more");
}
BENCHMARK(BM_StartToMessageLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
