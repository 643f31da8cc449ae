// Tests of the private runtime folder: created 0700 when missing, and a
// folder that others could use (wrong mode, other owner, a link, a file) is
// refused rather than used.
#include "platform/winsys/runtime_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <vector>

#include "platform/testkit/scratch.h"
#include "platform/winsys/tests/env_guard.h"

namespace {

class RuntimeDirTest : public ::testing::Test {
protected:
    static mode_t ModeOf(const std::string& p) {
        struct stat st{};
        ::lstat(p.c_str(), &st);
        return st.st_mode & 07777;
    }
    testkit::ScratchDir scratch_;
    winsys_test::EnvGuard env_;
};

TEST_F(RuntimeDirTest, MissingFolderIsCreatedPrivate) {
    const std::string dir = scratch_.file("rt");
    env_.Set("CORVANE_RUNTIME_DIR", dir);
    EXPECT_EQ(winsys::RuntimeFolder(), dir);
    EXPECT_EQ(ModeOf(dir), 0700u);
    // Asked again, the same folder is accepted.
    EXPECT_EQ(winsys::RuntimeFolder(), dir);
}

TEST_F(RuntimeDirTest, PerUserFolderBelowTheSessionRuntimeFolder) {
    env_.Clear("CORVANE_RUNTIME_DIR");
    env_.Set("XDG_RUNTIME_DIR", scratch_.str());
    EXPECT_EQ(winsys::RuntimeFolder(), scratch_.file("corvane"));
    EXPECT_EQ(ModeOf(scratch_.file("corvane")), 0700u);
}

TEST_F(RuntimeDirTest, FoldersOthersCouldUseAreRefused) {
    const std::string good = scratch_.file("good");
    ASSERT_EQ(::mkdir(good.c_str(), 0700), 0);
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> make;  // false: cannot be set up here
    };
    const Case cases[] = {
        {"group-readable", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0 && ::chmod(p.c_str(), 0750) == 0; }},
        {"others may enter", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0 && ::chmod(p.c_str(), 0755) == 0; }},
        {"others may write", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0 && ::chmod(p.c_str(), 0777) == 0; }},
        {"a link to a private folder", [&](const std::string& p) { return ::symlink(good.c_str(), p.c_str()) == 0; }},
        {"a file", [](const std::string& p) { return static_cast<bool>(std::ofstream(p) << "x"); }},
        {"another user's folder", [](const std::string& p) {
             // Only the superuser can give a folder away.
             return ::getuid() == 0 && ::mkdir(p.c_str(), 0700) == 0 && ::chown(p.c_str(), 65534, 65534) == 0;
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string p = scratch_.file("case" + std::to_string(n++));
        if (!c.make(p)) {
            std::cout << "not set up here: " << c.what << "\n";
            continue;
        }
        env_.Set("CORVANE_RUNTIME_DIR", p);
        EXPECT_EQ(winsys::RuntimeFolder(), "") << c.what;
    }
}

}  // namespace
