// Shared set-up of the web area's tests: the engine's flags for a run as root
// on the offscreen platform (test environment only), a recording function
// runner, and a scratch web folder.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/basalt/frame.h"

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
};

// Installs a function runner that records every call; removed on destruction.
class RecordingRunner {
public:
    RecordingRunner() {
        basalt::FunctionRunner r;
        r.execute = [this](void*, const std::string& code, char* buf, size_t size) {
            ran.push_back({code, buf ? std::string(buf) : std::string(), size});
            return true;
        };
        r.executeEx = [this](const std::string&, const std::string& code, char* buf, size_t size) {
            ran.push_back({code, buf ? std::string(buf) : std::string(), size});
            return 0;
        };
        basalt::SetFunctionRunner(r);
    }
    ~RecordingRunner() { basalt::SetFunctionRunner({}); }
    std::vector<RanFunction> ran;
};

}  // namespace webtest
