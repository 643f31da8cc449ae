// Tests of the private runtime folder: created 0700 when missing, the
// session folder only when it is private, else a folder in the home, and a
// folder that others could use (wrong mode, other owner, a link, a file) is
// refused rather than used; another process's folder is read from its
// environment.
#include "platform/winsys/runtime_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>
#include <vector>

#include "platform/testkit/scratch.h"
#include "platform/winsys/process.h"
#include "platform/winsys/tests/child_process_util.h"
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
    // The session folder is the user's alone, as the session manager makes it.
    ASSERT_EQ(::chmod(scratch_.str().c_str(), 0700), 0);
    env_.Set("XDG_RUNTIME_DIR", scratch_.str());
    EXPECT_EQ(winsys::RuntimeFolder(), scratch_.file("corvane"));
    EXPECT_EQ(ModeOf(scratch_.file("corvane")), 0700u);
}

// Without the test variable: the session folder only when it is private,
// else a private folder in the home; never a shared folder such as /tmp,
// where another user could have made the folder first.
TEST_F(RuntimeDirTest, SessionFolderWhenPrivateElseTheHomeNeverASharedFolder) {
    env_.Clear("CORVANE_RUNTIME_DIR");
    struct Case {
        const char* what;
        const char* xdg;   // nullptr: unset; else a folder below the scratch folder
        mode_t xdgMode;
        bool xdgOtherOwner;
        bool usesXdg;      // else the home's ".corvane-run"
    };
    const Case cases[] = {
        {"no session folder", nullptr, 0, false, false},
        {"private session folder", "xdg-private", 0700, false, true},
        {"session folder others may write to", "xdg-open", 0777, false, false},
        {"session folder others may enter", "xdg-read", 0755, false, false},
        {"another user's session folder", "xdg-other", 0700, true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string home = scratch_.file("home" + std::to_string(n++));
        ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
        env_.Set("HOME", home);
        std::string xdg;
        if (c.xdg) {
            xdg = scratch_.file(c.xdg);
            ::mkdir(xdg.c_str(), 0700);
            ASSERT_EQ(::chmod(xdg.c_str(), c.xdgMode), 0);
            if (c.xdgOtherOwner && (::getuid() != 0 || ::chown(xdg.c_str(), 65534, 65534) != 0)) {
                std::cout << "not set up here: " << c.what << "\n";
                continue;
            }
            env_.Set("XDG_RUNTIME_DIR", xdg);
        } else {
            env_.Clear("XDG_RUNTIME_DIR");
        }
        const std::string expected = c.usesXdg ? xdg + "/corvane" : home + "/.corvane-run";
        EXPECT_EQ(winsys::RuntimeFolder(), expected) << c.what;
        EXPECT_EQ(ModeOf(expected), 0700u) << c.what;
    }
}

TEST_F(RuntimeDirTest, NoUsableFolderIsEmptyAndSaysWhy) {
    env_.Clear("CORVANE_RUNTIME_DIR");
    env_.Clear("XDG_RUNTIME_DIR");
    // A home that others may write to cannot hold a private folder safely.
    const std::string home = scratch_.file("shared-home");
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0777), 0);
    env_.Set("HOME", home);
    std::string why;
    EXPECT_EQ(winsys::RuntimeFolder(&why), "");
    EXPECT_NE(why.find(home), std::string::npos) << why;
    // A refused test folder is not replaced by another one.
    env_.Set("CORVANE_RUNTIME_DIR", home);
    EXPECT_EQ(winsys::RuntimeFolder(&why), "");
    EXPECT_NE(why.find(home), std::string::npos) << why;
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

// Another process's folder follows the environment it started with (with or
// without a trailing slash), a link is refused as for this process, and no
// folder is made on its behalf.
TEST_F(RuntimeDirTest, AnotherProcessSharesTheFolderOnlyWhenItsEnvironmentNamesIt) {
    const std::string mine = scratch_.file("rt-mine");
    const std::string other = scratch_.file("rt-other");
    ASSERT_EQ(::mkdir(other.c_str(), 0700), 0);
    env_.Set("CORVANE_RUNTIME_DIR", mine);
    ASSERT_EQ(winsys::RuntimeFolder(), mine);
    struct Case {
        const char* what;
        std::string folder;
        std::string seen;  // RuntimeFolderOf
        bool shared;
    };
    const Case cases[] = {
        {"the same folder", mine, mine, true},
        {"the same folder spelt with a trailing slash", mine + "/", mine, true},
        {"the same folder through a link", scratch_.file("rt-link"), "", false},
        {"another folder", other, other, false},
        {"a folder not made yet", scratch_.file("rt-missing"), "", false},
    };
    ASSERT_EQ(::symlink(mine.c_str(), scratch_.file("rt-link").c_str()), 0);
    for (const auto& c : cases) {
        env_.Set("CORVANE_RUNTIME_DIR", c.folder);
        winsys_test::ChildGuard child;
        child.pid = winsys::StartProcess("/bin/sleep", {"30"});
        env_.Set("CORVANE_RUNTIME_DIR", mine);
        ASSERT_GT(child.pid, 0) << c.what;
        // The child's environment can be read once its program runs.
        for (int i = 0; i < 500 && testkit::ScratchDir::read("/proc/" + std::to_string(child.pid) + "/environ").empty();
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(winsys::RuntimeFolderOf(child.pid), c.seen) << c.what;
        EXPECT_EQ(winsys::SharesRuntimeFolder(child.pid), c.shared) << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_.file("rt-missing")));
    EXPECT_EQ(winsys::RuntimeFolderOf(0), "");
}

}  // namespace
