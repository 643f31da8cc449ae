// Shared by the start-up point and start-up program tests: a scratch
// installation root, the built module library, and a recording function
// runner.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace startprogs_test {

inline std::string LaidOutInstallation() {
    std::string d = testkit::DistDir();
    if (d.empty()) d = winsys::ExeDir() + "../dist/";
    return winsys::IncludeTrailingSlash(d);
}

// A scratch installation root, restored afterwards.
class ScratchRoot {
public:
    ScratchRoot() {
        old_ = winsys::InstallRoot();
        std::filesystem::create_directories(dir_.path() / "AppComs" / "Main");
        winsys::SetInstallRoot(root());
    }
    ~ScratchRoot() { winsys::SetInstallRoot(old_); }
    std::string root() const { return winsys::IncludeTrailingSlash(dir_.str()); }
    const testkit::ScratchDir& dir() const { return dir_; }

private:
    testkit::ScratchDir dir_;
    std::string old_;
};

// One call a custom point received.
struct SeenCall {
    std::string funcCode;
    std::string params;
};

}  // namespace startprogs_test
