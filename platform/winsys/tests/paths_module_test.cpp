// Stored paths, atomic writes, module loading, logging and the exit routine.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process_exit.h"

using namespace winsys;

TEST(Paths, StoredPathsMatchLetterCaseOnDisk) {
    testkit::ScratchDir dir;
    dir.write("AppComs/Main/UserConfig.ini", "x");
    std::string stored = dir.str() + "\\appcoms\\MAIN\\userconfig.INI";
    EXPECT_EQ(ToNativePath(stored), dir.str() + "/AppComs/Main/UserConfig.ini");
    EXPECT_TRUE(FileExists(stored));
    EXPECT_EQ(ToNativePath(dir.str() + "\\AppComs\\New\\x.ini"), dir.str() + "/AppComs/New/x.ini");
}

TEST(Paths, DriveLettersMapToDriveRoots) {
    testkit::ScratchDir dir;
    setenv("CORVANE_DRIVE_C", dir.str().c_str(), 1);
    EXPECT_EQ(ToNativePath("C:\\Corvane\\common\\proxy.ini"), dir.str() + "/Corvane/common/proxy.ini");
    EXPECT_EQ(ToNativePath("\\Corvane\\common\\proxy.ini"), dir.str() + "/Corvane/common/proxy.ini");
    unsetenv("CORVANE_DRIVE_C");
}

TEST(Paths, InsideCheckRefusesEscapes) {
    testkit::ScratchDir dir;
    dir.write("in/a.txt", "x");
    EXPECT_TRUE(IsPathInside(dir.str() + "/in", "a.txt"));
    EXPECT_TRUE(IsPathInside(dir.str() + "/in", dir.str() + "/in/sub/b.txt"));
    EXPECT_FALSE(IsPathInside(dir.str() + "/in", "../a.txt"));
    EXPECT_FALSE(IsPathInside(dir.str() + "/in", "/etc/passwd"));
}

TEST(Paths, AtomicWriteReplacesTheFileAndKeepsItsPermissions) {
    testkit::ScratchDir dir;
    auto modeOf = [](const std::string& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    };
    const std::string secret = dir.write("secret.ini", "old");
    ::chmod(secret.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomic(secret, std::string("new\0bytes", 9)));
    EXPECT_EQ(testkit::ScratchDir::read(secret), std::string("new\0bytes", 9));
    EXPECT_EQ(modeOf(secret), 0600u) << "a private file stays private";
    const std::string shared = dir.write("shared.ini", "old");
    ::chmod(shared.c_str(), 0644);
    ASSERT_TRUE(WriteFileAtomic(shared, ""));
    EXPECT_EQ(testkit::ScratchDir::read(shared), "");
    EXPECT_EQ(modeOf(shared), 0644u);
    // A new file; no temporary file is left beside any of them.
    ASSERT_TRUE(WriteFileAtomic(dir.file("fresh.ini"), "x"));
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("fresh.ini")), "x");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 3);
    // A folder that does not exist: false, nothing made.
    EXPECT_FALSE(WriteFileAtomic(dir.file("missing/x.ini"), "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(Module, MissingFileAndExportAreClearErrors) {
    std::string err;
    EXPECT_EQ(LoadModule("NoSuchModule.dll", &err), nullptr);
    EXPECT_NE(err.find("NoSuchModule.dll"), std::string::npos);
    ModuleHandle self = ProgramModule();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetExport(self, "NoSuchExport_123"), nullptr);
}

TEST(Log, MonthlyFileWithMethodLines) {
    testkit::ScratchDir dir;
    SetLogFolder(dir.str());
    SetLogName("UnitTest");
    { MethodLog m("TFoo", "Bar"); m.Fail("boom"); }
    std::string text = testkit::ScratchDir::read(LogFilePath("UnitTest"));
    EXPECT_NE(text.find("Enter TFoo.Bar"), std::string::npos);
    EXPECT_NE(text.find("[TFoo.Bar]boom"), std::string::npos);
    EXPECT_NE(text.find("Leave TFoo.Bar"), std::string::npos);
    SetLogFolder("");
}

TEST(ProcessExit, HookReplacesTermination) {
    int seen = -1;
    auto old = SetExitHook([&](int c) { seen = c; });
    TerminateOwnProcess(3);
    EXPECT_EQ(seen, 3);
    SetExitHook(old);
}
