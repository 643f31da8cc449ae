// Enciphered INI files: values written and read back through the
// enciphered format, damaged files kept, and no plain copies left behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/ini_cfg.h"

using namespace ciphers;
namespace fs = std::filesystem;

namespace {

// Moves the installation root into a scratch folder for the length of one test and puts the old
// root back afterwards. stored_ and the Temp folder that TempIsClean inspects both lie under that
// root, so a plain working copy left in Temp by the code under test shows up here.
class IniCfgTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str());
        stored_ = dir_.file("AppComs/Main/Secure.ini");
        winsys::ForceDirectories(dir_.file("AppComs/Main"));
    }
    void TearDown() override { winsys::SetInstallRoot(old_); }
    // Existence is asked first because fs::is_empty throws on a missing path. A Temp folder that
    // was never created counts as clean.
    bool TempIsClean() const {
        std::string temp = dir_.file("AppComs/Main/Temp");
        return !fs::exists(temp) || fs::is_empty(temp);
    }
    testkit::ScratchDir dir_;
    std::string old_, stored_;
};

}  // namespace

TEST_F(IniCfgTest, WritingIntoAMissingFileCreatesItEnciphered) {
    ASSERT_TRUE(WriteEncryptedIniValue(stored_, "Login", "User", "张三"));
    std::string text = testkit::ScratchDir::read(stored_);
    EXPECT_EQ(text.find("User"), std::string::npos);
    std::string plain, msg;
    ASSERT_EQ(LoadEncryptedCfgFile(stored_, plain, msg), 1);
    EXPECT_EQ(plain, "[Login]\r\nUser=\xD5\xC5\xC8\xFD\r\n");  // a GBK INI text inside
    std::vector<std::string> lines;
    // The section was written as "Login" and is asked for as "login", so section names match
    // without regard to case. The lines come back as UTF-8 although the file holds GBK.
    EXPECT_TRUE(ReadEncryptedIniSection(stored_, "login", &lines));
    EXPECT_EQ(lines, std::vector<std::string>{"User=张三"});
    EXPECT_TRUE(TempIsClean());
}

TEST_F(IniCfgTest, SecondSectionKeepsTheFirstAndSameNameReplaces) {
    ASSERT_TRUE(WriteEncryptedIniValue(stored_, "A", "x", "1"));
    ASSERT_TRUE(WriteEncryptedIniValue(stored_, "B", "y", "2"));
    // By now B follows A in the file, so this replaces a value in the middle: x must appear once,
    // as 3, and B must stay whole.
    ASSERT_TRUE(WriteEncryptedIniValue(stored_, "A", "x", "3"));
    std::vector<std::string> a, b;
    EXPECT_TRUE(ReadEncryptedIniSection(stored_, "A", &a));
    EXPECT_TRUE(ReadEncryptedIniSection(stored_, "B", &b));
    EXPECT_EQ(a, std::vector<std::string>{"x=3"});
    EXPECT_EQ(b, std::vector<std::string>{"y=2"});
    EXPECT_TRUE(TempIsClean());
}

TEST_F(IniCfgTest, MissingSectionOrFile) {
    ASSERT_TRUE(WriteEncryptedIniValue(stored_, "A", "x", "1"));
    // The stale entry shows the difference between two failures: a missing section empties the
    // list, while a missing file leaves it as the caller had it.
    std::vector<std::string> lines{"stale"};
    EXPECT_FALSE(ReadEncryptedIniSection(stored_, "Nope", &lines));
    EXPECT_TRUE(lines.empty());
    // With a null list the call only answers whether the section exists.
    EXPECT_TRUE(ReadEncryptedIniSection(stored_, "A", nullptr));
    lines = {"kept"};
    EXPECT_FALSE(ReadEncryptedIniSection(dir_.file("none.ini"), "A", &lines));
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

TEST_F(IniCfgTest, DamagedStoredFileIsNeitherReadNorOverwritten) {
    ASSERT_TRUE(WriteEncryptedIniValue(stored_, "A", "x", "1"));
    ASSERT_TRUE(WriteEncryptedIniValue(stored_, "A", "y", "2"));
    std::string text = testkit::ScratchDir::read(stored_);
    // XOR with a non-zero mask changes the byte whatever it was, so the damage is certain on every
    // run.
    text[40] = static_cast<char>(text[40] ^ 0x20);
    dir_.write("AppComs/Main/Secure.ini", text);
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadEncryptedIniSection(stored_, "A", &lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(WriteEncryptedIniValue(stored_, "A", "z", "3"));
    // Comparing with the damaged text proves that the refused write neither repaired nor replaced
    // the file.
    EXPECT_EQ(testkit::ScratchDir::read(stored_), text);
    EXPECT_TRUE(TempIsClean());
}

TEST_F(IniCfgTest, HelperRoutines) {
    EXPECT_TRUE(DeleteTempFile(dir_.file("never-was.tmp")));
    // WriteWholeFile makes the missing folders x and y itself, whereas WriteIniValue below fails
    // when its folder does not exist.
    WriteWholeFile(dir_.file("x/y/z.tmp"), "abc");
    EXPECT_EQ(testkit::ScratchDir::read(dir_.file("x/y/z.tmp")), "abc");
    EXPECT_TRUE(DeleteTempFile(dir_.file("x/y/z.tmp")));
    EXPECT_FALSE(fs::exists(dir_.file("x/y/z.tmp")));
    EXPECT_FALSE(WriteIniValue(dir_.file("no/such/folder/a.ini"), "S", "k", "v"));
}
