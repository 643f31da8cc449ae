// Path and text helpers of the core library host: macros, joining with
// climbing "..", absolute paths and the small text routines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/testkit/scratch.h"
#include "platform/winsys/keystore.h"
#include "portal/shell/eventbus/core_paths.h"

namespace {

TEST(CorePathsTest, CombinePathClimbsAndKeepsTheBaseSeparator) {
    struct Case {
        const char* base;
        const char* rel;
        const char* want;
    } cases[] = {
        {"C:\\A\\B", "..\\C\\d.dll", "C:\\A\\C\\d.dll"},
        {"C:\\A", "d.dll", "C:\\A\\d.dll"},
        {"C:\\A\\", "\\d.dll", "C:\\A\\d.dll"},
        {"/opt/app/bin", "../lib/x.so", "/opt/app/lib/x.so"},
        {"C:\\A\\B", "C:\\A\\B\\sub\\f", "C:\\A\\B\\sub\\f"},
        {"", "d.dll", ""},
        {"C:\\A", "  ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(harrowport::CombinePath(c.base, c.rel), c.want) << c.base << " + " << c.rel;
}

TEST(CorePathsTest, AbsolutePathsAndDelimiters) {
    EXPECT_TRUE(harrowport::IsAbsolutePath("C:\\x"));
    EXPECT_TRUE(harrowport::IsAbsolutePath("\\\\srv\\share"));
    EXPECT_TRUE(harrowport::IsAbsolutePath("/opt/x"));
    EXPECT_FALSE(harrowport::IsAbsolutePath("C:"));
    EXPECT_FALSE(harrowport::IsAbsolutePath("Data\\x"));
    EXPECT_EQ(harrowport::ParentFolder("C:\\A\\B\\\\"), "C:\\A");
    EXPECT_EQ(harrowport::FirstDelimiterPos("ab/c\\d"), 3u);
    EXPECT_EQ(harrowport::LastDelimiterPos("ab/c\\d"), 5u);
    EXPECT_EQ(harrowport::LastDelimiterPos("abc"), 0u);
}

TEST(CorePathsTest, TextRoutinesCutAndSplit) {
    EXPECT_EQ(harrowport::TrimControl("\t\r\n x y \x01"), "x y");
    EXPECT_EQ(harrowport::CopyText("abcdef", 0, 2), "ab");
    EXPECT_EQ(harrowport::CopyText("abcdef", 5, 10), "ef");
    EXPECT_EQ(harrowport::CopyText("abcdef", 7, 1), "");
    EXPECT_EQ(harrowport::SplitByChars("|a||b;c|", "|;"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CorePathsTest, MacroExpandsThroughEnvironmentThenShellFoldersThenKeyStore) {
    testkit::ScratchDir dir;
    setenv("CORVANE_REGISTRY_DIR", dir.str().c_str(), 1);
    unsetenv("CORE_PATHS_NOVAR");
    setenv("CORE_PATHS_VAR", "/env", 1);
    ASSERT_TRUE(winsys::keystore::WriteString(winsys::Hive::CurrentUser,
                                    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                    "Desktop", "/desk"));
    ASSERT_TRUE(winsys::keystore::WriteString(winsys::Hive::LocalMachine, "Software\\Maker", "Root", "/reg"));
    struct Case {
        const char* in;
        bool expanded;
        const char* out;
    } cases[] = {
        {"%CORE_PATHS_VAR|Desktop%\\Data", true, "/env\\Data"},
        {"%CORE_PATHS_NOVAR|Desktop%\\Data", true, "/desk\\Data"},
        {"%HKEY_LOCAL_MACHINE\\Software\\Maker@Root%/x", true, "/reg/x"},
        {"%CORE_PATHS_NOVAR%\\Data", false, "%CORE_PATHS_NOVAR%\\Data"},
        {"Data\\%x%", false, "Data\\%x%"},
    };
    for (const auto& c : cases) {
        std::string p = c.in;
        EXPECT_EQ(harrowport::ExpandPathMacro(p), c.expanded) << c.in;
        EXPECT_EQ(p, c.out) << c.in;
    }
    unsetenv("CORE_PATHS_VAR");
}

}  // namespace
