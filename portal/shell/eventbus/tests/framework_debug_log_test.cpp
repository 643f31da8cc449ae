// The framework debug log: only with the switch DEBUG, one file per process
// beside the module, first line with the command line and its secrets
// masked, a closing line at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testkit/scratch.h"
#include "platform/winsys/process.h"
#include "portal/shell/eventbus/framework_debug_log.h"

namespace {

// Checks the framework debug log against a scratch folder: the switch is taken from the argument
// list, and the file is judged by what lies on disk. The log is process-wide state, so a test that
// initializes it closes it again before it looks at the folder or reads the text. The masking
// function is also tried alone, with a table of inputs and expected outputs.
TEST(FrameworkDebugLogTest, WithoutTheDebugSwitchNoFileIsCreated) {
    testkit::ScratchDir dir;
    // Near misses of the switch: no leading sign, a letter too many, two dashes, and an ordinary
    // parameter.
    for (const char* arg : {"DEBUG", "-DEBUGX", "--DEBUG", "FrameCode=A01"}) {
        harrowport::InitFrameworkDebugLog({"P", arg}, dir.file("P"));
        harrowport::FrameworkDebugLog("line");
        harrowport::CloseFrameworkDebugLog();
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << arg;
    }
}

TEST(FrameworkDebugLogTest, FirstLineNamesTheProcessWithSecretsMaskedAndTheFileIsPrivate) {
    testkit::ScratchDir dir;
    // The switch is given with a slash and in lower case, so both forms are covered. The last
    // argument has a blank inside its value, which must be masked to its end.
    harrowport::InitFrameworkDebugLog({"P", "/debug", "CZY_DM=admin;PWD=s3cret;Token=t0k", "Password=a bc"},
                                      dir.file("P"));
    ASSERT_TRUE(harrowport::FrameworkDebugLogEnabled());
    harrowport::FrameworkDebugLog("hello");
    harrowport::FrameworkDebugLog("");
    harrowport::CloseFrameworkDebugLog();
    std::string file = dir.file("P_" + std::to_string(winsys::CurrentProcessId()) + ".log");
    ASSERT_TRUE(std::filesystem::exists(file));
    // The comparison is exact: a single extra group or other bit fails it.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::string text = testkit::ScratchDir::read(file);
    EXPECT_NE(text.find("Process begin;Name: P; handle: " + std::to_string(winsys::CurrentProcessId())),
              std::string::npos);
    EXPECT_NE(text.find("CZY_DM=admin;PWD=***;Token=***"), std::string::npos) << text;
    EXPECT_NE(text.find("Password=***"), std::string::npos);
    // "bc" is looked for alone because a mask that stopped at the blank would hide "a" and leave
    // "bc" readable.
    for (const char* secret : {"s3cret", "t0k", "a bc", "bc"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    EXPECT_NE(text.find("]  hello\r\n"), std::string::npos);
    EXPECT_NE(text.find("<<================================================>>\r\n"), std::string::npos);
    // Three lines: begin, hello, end (the empty text writes nothing).
    size_t lines = 0;
    // Each step moves past the two characters of the line end just found, so every line end counts
    // once.
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++lines;
    EXPECT_EQ(lines, 3u);
}

TEST(FrameworkDebugLogTest, MaskLeavesOtherKeysAlone) {
    // A key is masked by how it ends: DBPWD and JET_OLEDB_PASSWORD are covered, while PWDHINT and
    // TokenType merely begin with such a word and stay readable. In the plain text "x pwd=abc y"
    // the value ends at the blank, so y survives.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Harrowport FrameCode=A01", "Harrowport FrameCode=A01"},
        {"x pwd=abc y", "x pwd=*** y"},
        {"DBPWD=1;PWD=2", "DBPWD=***;PWD=***"},
        {"JET_OLEDB_PASSWORD=x;FrameCode=A01", "JET_OLEDB_PASSWORD=***;FrameCode=A01"},
        {"PWDHINT=x;TokenType=y", "PWDHINT=x;TokenType=y"},
    };
    for (const auto& c : cases) EXPECT_EQ(harrowport::MaskCommandLineSecrets(c.in), c.out) << c.in;
}

}  // namespace
