// Shared by the view-model tests: a scratch installation root and
// enciphered view-model files written into it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/cfg_file.h"

namespace vmtest {

// The installation folder the build laid out, with a trailing slash.
inline std::string LaidOutInstallation() {
    std::string d = testkit::DistDir();
    if (d.empty()) d = winsys::ExeDir() + "../dist/";
    return winsys::IncludeTrailingSlash(d);
}

// Writes text enciphered as a configuration file under key.
inline std::string WriteEnciphered(const testkit::ScratchDir& dir, const std::string& name, const std::string& text,
                                   const std::string& key = "QmtrUV73HARBOR") {
    std::string path = dir.file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string reason;
    EXPECT_TRUE(ciphers::FileEncrypt(path, text, reason, key)) << reason;
    return path;
}

// A scratch installation root for the files the module library reads (its
// settings and the view-model files), restored afterwards.
class ScratchInstallation {
public:
    ScratchInstallation() {
        oldRoot_ = winsys::InstallRoot();
        std::filesystem::create_directories(dir_.path() / "AppComs" / "Main");
        winsys::SetInstallRoot(root());
    }
    ~ScratchInstallation() { winsys::SetInstallRoot(oldRoot_); }
    const testkit::ScratchDir& dir() const { return dir_; }
    std::string root() const { return winsys::IncludeTrailingSlash(dir_.str()); }

private:
    testkit::ScratchDir dir_;
    std::string oldRoot_;
};

}  // namespace vmtest
