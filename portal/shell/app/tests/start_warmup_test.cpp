// The start's warm-up beside the application object: the image plug-ins of
// the folder it is given are in the process once it is done, and a folder
// with nothing loadable, or none at all, leaves the start as it was.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testkit/scratch.h"
#include "portal/shell/app/start_warmup.h"

namespace {

namespace fs = std::filesystem;

// True when the file is mapped into this process (asked without loading it).
bool Mapped(const std::string& file) {
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

// One of Qt's own image plug-ins, copied under a name of the scratch folder's
// so that no earlier picture of this process has loaded it already.
std::string CopyOfAnImagePlugin(const testkit::ScratchDir& dir, const std::string& name) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(harrowport::QtImagePluginFolder(), ec)) {
        if (e.path().extension() != ".so") continue;
        const fs::path to = dir.path() / name;
        fs::copy_file(e.path(), to, ec);
        if (!ec) return to.string();
    }
    return {};
}

TEST(StartWarmupTest, TheFoldersImagePluginsAreInTheProcessOnceItIsDoneAndNothingElseIs) {
    testkit::ScratchDir dir;
    const std::string plugin = CopyOfAnImagePlugin(dir, "libwarm_copy.so");
    if (plugin.empty()) GTEST_SKIP() << "no image plug-in in " << harrowport::QtImagePluginFolder();
    // A file that only looks like a library, and one that is not named as one.
    const std::string broken = dir.write("libbroken.so", "not a library");
    const std::string other = CopyOfAnImagePlugin(dir, "libwarm_copy.so.txt");
    ASSERT_FALSE(Mapped(plugin));

    harrowport::TStartWarmup warmup(dir.str());
    warmup.WaitFonts();
    warmup.Wait();

    EXPECT_TRUE(Mapped(plugin));
    EXPECT_FALSE(Mapped(broken));
    if (!other.empty()) {
        EXPECT_FALSE(Mapped(other));
    }
}

TEST(StartWarmupTest, AMissingOrEmptyFolderMapsNothingAndTheStartGoesOn) {
    testkit::ScratchDir dir;
    // A plug-in beside the folder it is given is not the folder's.
    const std::string beside = CopyOfAnImagePlugin(dir, "libwarm_beside.so");
    const fs::path empty = dir.path() / "empty";
    fs::create_directories(empty);
    for (const std::string& folder : {dir.file("no such folder"), std::string(), empty.string()}) {
        SCOPED_TRACE(folder);
        harrowport::TStartWarmup warmup(folder);
        warmup.WaitFonts();
        warmup.Wait();
        if (!beside.empty()) {
            EXPECT_FALSE(Mapped(beside));
        }
    }
}

// Leaving the scope waits for the thread: no thread of the start outlives it.
TEST(StartWarmupTest, LeavingItsScopeWaitsForItsWork) {
    testkit::ScratchDir dir;
    const std::string plugin = CopyOfAnImagePlugin(dir, "libwarm_scope.so");
    if (plugin.empty()) GTEST_SKIP() << "no image plug-in in " << harrowport::QtImagePluginFolder();
    { harrowport::TStartWarmup warmup(dir.str()); }
    EXPECT_TRUE(Mapped(plugin));
}

}  // namespace
