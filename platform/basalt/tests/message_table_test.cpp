// Basalt's message table: the file format, the filling of placeholders, and
// the texts the installation ships as Basalt's message service answers them.
#include "platform/basalt/message_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"

namespace fs = std::filesystem;

namespace {

// Loads small table files, fills placeholders, and asks GetMsgA for texts from a copied
// installation. The first two tests use the table and the filling function directly; the rest go
// through the install root, which has to point at the copy before a text is asked for. Several
// parameters travel in one string, joined by this separator. It is held as a string so that +
// joins it to literals.
const std::string kSep(1, basalt::kMessageParamSeparator);

TEST(MessageTable, ReadsNumberedLinesAndSkipsTheRest) {
    testkit::ScratchDir dir;
    // The sample mixes a byte order mark, both kinds of line ending, comments and malformed lines;
    // none of them may make the load fail.
    const std::string file = dir.write("t.erm",
                                       "\xEF\xBB\xBF; comment\r\n"
                                       "# another comment\n"
                                       "100=first\r\n"
                                       "  101 = second line\\nthird  \r\n"
                                       "102=\n"
                                       "103=a=b\n"
                                       "x104=bad number\n"
                                       "no equals sign\n"
                                       "100=later wins\n"
                                       "105=back\\\\slash\n"
                                       "-1=negative\n");
    basalt::TMessageTable t;
    std::string error;
    ASSERT_TRUE(t.LoadFromFile(file, error)) << error;
    // 100, 101, 102, 103 and 105 remain. The repeated 100 counts once, and its later line wins.
    EXPECT_EQ(t.Count(), 5u);
    EXPECT_EQ(t.Text(100), "later wins");
    // Blanks around the number and at the end of the line go, the one after the equals sign stays,
    // and the written \n becomes a line break.
    EXPECT_EQ(t.Text(101), " second line\nthird");
    // An empty text is an entry of its own, unlike a missing number, which gives nullopt.
    EXPECT_EQ(t.Text(102), "");
    // Only the first equals sign separates number and text.
    EXPECT_EQ(t.Text(103), "a=b");
    EXPECT_EQ(t.Text(105), "back\\slash");
    EXPECT_EQ(t.Text(104), std::nullopt);
    EXPECT_EQ(t.Text(-1), std::nullopt);

    EXPECT_FALSE(t.LoadFromFile(dir.file("missing.erm"), error));
    EXPECT_NE(error.find("missing.erm"), std::string::npos);
    // These bytes are not valid UTF-8, and the whole file is refused rather than loaded with
    // broken texts.
    dir.write("gbk.erm", "100=\xC4\xE3\xBA\xC3\n");
    EXPECT_FALSE(t.LoadFromFile(dir.file("gbk.erm"), error));
}

TEST(MessageTable, ParametersFillThePlaceholdersInOrder) {
    struct Case { const char* text; std::string params; const char* filled; };
    // Parameters are used up from left to right. In the fourth case the separators at both ends
    // make three parameters, empty, b and empty, giving "|b|". A doubled percent sign gives one
    // and uses no parameter; %d and a lone percent sign at the end are copied as they stand.
    const Case cases[] = {
        {"[%s]没有找到[%s]", "70017001" + kSep + "/opt/x.so", "[70017001]没有找到[/opt/x.so]"},
        {"[%s]%s", "70017002", "[70017002]"},                         // missing parameter stays empty
        {"no placeholder", "a" + kSep + "b", "no placeholder"},       // extra parameters dropped
        {"%s|%s|%s", kSep + "b" + kSep, "|b|"},                       // empty parameters keep their place
        {"100%% %s", "done", "100% done"},
        {"%d %", "x", "%d %"},
        {"", "x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(basalt::FillMessageParams(c.text, c.params), c.filled) << c.text;
}

// The installation's table as the build lays it out, from a copy of the
// installation folder.
class InstalledMessages : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing folder is
        // reported once and not as many wrong texts.
        ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
        const fs::path dist = testkit::DistDir();
        // A directory is visited before its contents, so it already exists in the copy when its
        // files follow. Shared libraries are left out, as no text comes from them.
        for (auto it = fs::recursive_directory_iterator(dist); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path rel = fs::relative(it->path(), dist);
            if (it->is_directory()) {
                fs::create_directories(copy_.path() / rel);
            } else if (it->path().extension() != ".so") {
                fs::copy_file(it->path(), copy_.path() / rel, fs::copy_options::overwrite_existing);
            }
        }
        winsys::SetInstallRoot(copy_.str());
    }
    // The root is process-wide and has to be released before copy_ is destroyed, or later tests
    // would look into a folder that belongs to this one.
    void TearDown() override { winsys::SetInstallRoot(""); }
    testkit::ScratchDir copy_;
};

TEST_F(InstalledMessages, KnownNumbersGiveTheirTextsWithParameters) {
    // Checked first so that a missing table shows up as such and not as a row of fallback texts.
    ASSERT_TRUE(fs::exists(copy_.path() / basalt::kMessageTableFile));
    EXPECT_EQ(basalt::GetMsgA(101007, "", "70017023", 0), "[70017023]没有找到子系统的信息记录！");
    EXPECT_EQ(basalt::GetMsgA(101008, "A01", "70017001" + kSep + "/opt/m/Keelhub.so", 0),
              "[70017001]没有找到模块文件[/opt/m/Keelhub.so]！");
    // Each placeholder takes its own parameter, so A1 is passed twice for the two places where it
    // appears.
    EXPECT_EQ(basalt::GetMsgA(101027, "", "70017018" + kSep + "系统编码" + kSep + "扣缴" + kSep + "A1" + kSep + "新扣缴" +
                                             kSep + "A1", 0),
              "[70017018]系统编码重复：已有[扣缴 A1]，新的[新扣缴 A1]！");
    EXPECT_EQ(basalt::GetMsgA(104013, "A1", "op9", 4), "确定要删除操作员[op9]吗？");
    EXPECT_EQ(basalt::GetMsgA(101001, "", "", 4), "确定要退出系统吗？");
    // A number the table does not hold still shows what was asked.
    EXPECT_EQ(basalt::GetMsgA(999999, "", "a" + kSep + "b", 0), "[999999]a, b");
    // Number 0 is a text given whole: no "[0]" stands before it.
    EXPECT_EQ(basalt::GetMsgA(0, "", "当前操作员没有可切换的其他企业！", 0), "当前操作员没有可切换的其他企业！");
}

// Every number the system asks the message service for has a text.
TEST_F(InstalledMessages, EveryNumberInUseHasAText) {
    // A number newly used with the message service belongs in this list as well as in the table,
    // or its missing text goes unnoticed here.
    const int numbers[] = {101000, 101001, 101002, 101004, 101007, 101008, 101009, 101010, 101011, 101024, 101025,
                           101026, 101027, 101028, 101029, 101036, 101038, 101039, 101040, 101042, 101043, 104001, 104002,
                           104003, 104005, 104007, 104008, 104010, 104011, 104012, 104013, 104014, 104015, 104016,
                           104017, 104018, 104019, 104022, 104024, 104026, 104028, 104029, 104030, 106003, 106004,
                           106005, 106007, 106008, 106009, 106010, 106013, 106015, 106016, 106017, 106018, 106019,
                           106020, 106021, 106022, 106023, 106024, 109001, 109002, 109003, 109005, 109006, 109013,
                           109016, 110002, 110003, 110005, 110008, 110009, 110011, 110013, 110014};
    for (int n : numbers) {
        const std::string text = basalt::GetMsgA(n, "", "", 0);
        // A missing number answers with itself in brackets, such as "[104017]", so a text starting
        // that way counts as absent. Table texts that begin with a bracketed placeholder do not
        // trip this: without parameters the brackets are empty.
        EXPECT_NE(text.rfind("[" + std::to_string(n) + "]", 0), 0u) << n << " has no text";
        EXPECT_FALSE(text.empty()) << n;
    }
}

// The table is read from the installation folder in use: another folder
// without the file gives the plain numbered text again.
TEST_F(InstalledMessages, TableFollowsTheInstallationFolder) {
    EXPECT_EQ(basalt::GetMsgA(104017, "", "", 0), "操作员代码不能为空！");
    testkit::ScratchDir empty;
    // The text has just been read from the first folder, so this shows that a loaded table is not
    // kept once the root changes.
    winsys::SetInstallRoot(empty.str());
    EXPECT_EQ(basalt::GetMsgA(104017, "", "", 0), "[104017]");
    // Going back must bring the texts back too; it also takes the root off the local folder before
    // that is destroyed.
    winsys::SetInstallRoot(copy_.str());
    EXPECT_EQ(basalt::GetMsgA(104017, "", "", 0), "操作员代码不能为空！");
}

}  // namespace
