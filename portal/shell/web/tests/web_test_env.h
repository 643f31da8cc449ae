// Shared set-up of the web area's tests: the engine's flags for a run as root
// on the offscreen platform (test environment only), a recording function
// runner, a scratch web folder, and a scratch installation for the helper
// browser program.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"

namespace webtest {

// The engine reads these when it starts; they are set only for the tests.
inline const bool kEngineFlagsSet = [] {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    return true;
}();

struct RanFunction {
    std::string funcCode;
    std::string params;
    size_t bufferSize = 0;
    std::string appCode;  // ExecuteFuncS's application
    const char* routine = "";
};

// Installs a function runner that records every call; removed on destruction.
class RecordingRunner {
public:
    RecordingRunner() {
        basalt::FunctionRunner r;
        r.execute = [this](void*, const std::string& code, char* buf, size_t size) {
            ran.push_back({code, buf ? std::string(buf) : std::string(), size, "", "ExecuteFunc"});
            return true;
        };
        r.executeEx = [this](const std::string&, const std::string& code, char* buf, size_t size) {
            ran.push_back({code, buf ? std::string(buf) : std::string(), size, "", "ExecuteFuncEx"});
            return 0;
        };
        r.executeS = [this](const std::string& app, const std::string& code, char* buf, size_t size) {
            ran.push_back({code, buf ? std::string(buf) : std::string(), size, app, "ExecuteFuncS"});
            return 0;
        };
        basalt::SetFunctionRunner(r);
    }
    ~RecordingRunner() { basalt::SetFunctionRunner({}); }
    std::vector<RanFunction> ran;
};

// A copy of the build's installation for the helper browser program, made
// the installation root while it lives: the program is copied (it takes its
// folder, and so its log folder, from its own file) and the libraries beside
// it are linked. Nothing a test runs writes into the build's folder.
class HelperInstallation {
public:
    HelperInstallation() : oldRoot_(winsys::InstallRoot()) {
        namespace fs = std::filesystem;
        const std::string dist = testkit::DistDir();
        if (dist.empty() || !fs::exists(dist + "/Glimmerby")) return;
        root_ = dir_.str() + "/install/";
        fs::create_directories(root_ + "Log");
        for (const auto& e : fs::directory_iterator(dist)) {
            const std::string name = e.path().filename().string();
            if (name == "Glimmerby" || name == "AppComs")
                fs::copy(e.path(), root_ + name, fs::copy_options::recursive);
            else if (e.is_regular_file() && name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0)
                fs::create_symlink(e.path(), root_ + name);
        }
        winsys::SetInstallRoot(root_);
    }
    ~HelperInstallation() { winsys::SetInstallRoot(oldRoot_); }
    HelperInstallation(const HelperInstallation&) = delete;
    HelperInstallation& operator=(const HelperInstallation&) = delete;

    // Empty when the build has no helper program.
    const std::string& Root() const { return root_; }

private:
    testkit::ScratchDir dir_;
    std::string oldRoot_, root_;
};

// The files below the build's installation folder's Log folder, which no
// test may add to.
inline std::vector<std::string> DistLogFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(testkit::DistDir() + "/Log", ec))
        names.push_back(e.path().string());
    return names;
}

}  // namespace webtest
