// The module log: one line a call whatever the message's line breaks, one
// file a month, lines appended to a private file, and secrets masked.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/testkit/scratch.h"
#include "portal/modules/modlog/module_log.h"

namespace {

std::tm At(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    // Applies the offsets that the log code adds back: At(2026, 3, ...) stores 126 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return tm;
}

bool EndsWith(const std::string& s, const std::string& end) {
    // The size is compared first because the subtraction is unsigned and would wrap round for a
    // text shorter than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(ModuleLogTest, EveryKindOfLineBreakBecomesOneBlank) {
    EXPECT_EQ(keelhub::ModuleLogLine("a\r\nb\rc\nd", At(2026, 3, 4, 5, 6, 7)), "【2026-03-04 05:06:07】a b c d");
}

TEST(ModuleLogTest, TheLastSecondOfAYearAndTheFirstOfTheNextGoToTwoFiles) {
    const std::string december = keelhub::ModuleLogFileAt(At(2026, 12, 31, 23, 59, 59));
    const std::string january = keelhub::ModuleLogFileAt(At(2027, 1, 1, 0, 0, 0));
    EXPECT_TRUE(EndsWith(december, "_日志_202612.log")) << december;
    EXPECT_TRUE(EndsWith(january, "_日志_202701.log")) << january;
    // 11 is the length of "_202612.log". What is left, the folder, the module name and the fixed
    // part, must be equal for both months.
    EXPECT_EQ(december.substr(0, december.size() - 11), january.substr(0, january.size() - 11));
    // rfind with position 0 can only match at the start, so this is a test for the prefix.
    EXPECT_EQ(december.rfind(keelhub::GetCurModulePath() + "Log/", 0), 0u) << december;
}

TEST(ModuleLogTest, LinesAreAppendedToAPrivateFileInAFolderMadeForIt) {
    testkit::ScratchDir dir;
    // Neither "made" nor "here" exists in the scratch folder, so the first write has to create
    // both levels.
    const std::string file = dir.file("made/here/x.log");
    ASSERT_TRUE(keelhub::WriteModuleLog("first\nline", file));
    ASSERT_TRUE(keelhub::WriteModuleLog("second", file));
    const std::string text = testkit::ScratchDir::read(file);
    // The time in the stamp depends on the clock, so the search starts at its closing bracket.
    // Matching up to CR LF shows that each message fills its line to the end.
    const size_t one = text.find("】first line\r\n"), two = text.find("】second\r\n");
    ASSERT_NE(one, std::string::npos) << text;
    ASSERT_NE(two, std::string::npos) << text;
    EXPECT_LT(one, two);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permission bits alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Folders cannot be created under /proc, not even by root, so this path fails for whichever
    // user runs the test.
    EXPECT_FALSE(keelhub::WriteModuleLog("nowhere", "/proc/no-such-folder/x.log")) << "a failure answers, never throws";
}

TEST(ModuleLogTest, SecretsOfParameterTextsAndJsonAreMasked) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"CZY_DM=admin;PWD=s3cret;pageNo=1;", "CZY_DM=admin;PWD=***;pageNo=1;"},
        {"user=a;Password=x y z;", "user=a;Password=***;"},
        {"{\"nsrsbh\":\"123\",\"token\":\"abc\",\"SBMM\": \"9\"}", "{\"nsrsbh\":\"123\",\"token\":\"***\",\"SBMM\": \"***\"}"},
        {"plain text", "plain text"},
    };
    // The cases cover a value with blanks, masked whole up to the ';', a key that is secret only
    // by its ending (SBMM), an ordinary key beside secret ones, and a text without keys, which
    // comes back unchanged.
    for (const auto& c : cases) EXPECT_EQ(keelhub::MaskParamSecrets(c.in), c.out) << c.in;
}

}  // namespace
