#include <gtest/gtest.h>

#include <cstdlib>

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
