// The key settings file: keys written into a file only the user may read,
// refusals where that cannot be had, and the random keys.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cctype>
#include <set>
#include <thread>
#include <vector>

#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/paths.h"

using namespace winsys;

namespace {

mode_t KeyModeOf(const std::string& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

class KeySettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = InstallRoot();
        SetInstallRoot(dir_.str() + "/");
        oldMask_ = ::umask(022);
    }
    void TearDown() override {
        ::umask(oldMask_);
        SetInstallRoot(oldRoot_);
    }
    testkit::ScratchDir dir_;
    std::string oldRoot_;
    mode_t oldMask_ = 022;
};

TEST_F(KeySettingsTest, KeyGoesIntoAPrivateFileInAPrivateFolder) {
    // An installation whose folder and settings file were laid out readable
    // by everyone, with a key of its own already set.
    const std::string file = dir_.write("AppComs/Main/Crypt.ini", "[Keys]\r\nConfigFileKey=Kept\r\n");
    ::chmod(file.c_str(), 0644);
    ::chmod(dir_.file("AppComs/Main").c_str(), 0755);
    ASSERT_TRUE(WriteKeySetting("AccountDBKey", "NewKey123"));
    EXPECT_EQ(KeyModeOf(file), 0600u);
    EXPECT_EQ(KeyModeOf(dir_.file("AppComs/Main")), 0700u);
    EXPECT_EQ(ReadKeySetting("AccountDBKey", "def"), "NewKey123");
    EXPECT_EQ(ReadKeySetting("ConfigFileKey", "def"), "Kept");
    EXPECT_EQ(ReadKeySetting("Missing", "def"), "def");
}

TEST_F(KeySettingsTest, NewInstallationGetsTheFileAndItsFoldersPrivate) {
    ASSERT_TRUE(WriteKeySetting("AccountDBKey", "k"));
    EXPECT_EQ(KeyModeOf(KeySettingsFile()), 0600u);
    EXPECT_EQ(KeyModeOf(dir_.file("AppComs")), 0700u);
    EXPECT_EQ(KeyModeOf(dir_.file("AppComs/Main")), 0700u);
}

TEST_F(KeySettingsTest, SettingsFileThatIsALinkIsRefused) {
    const std::string elsewhere = dir_.write("elsewhere.ini", "[Keys]\r\n");
    std::filesystem::create_directories(dir_.file("AppComs/Main"));
    std::filesystem::create_symlink(elsewhere, KeySettingsFile());
    EXPECT_FALSE(WriteKeySetting("AccountDBKey", "secret"));
    EXPECT_EQ(testkit::ScratchDir::read(elsewhere), "[Keys]\r\n");
}

// Two openers that each make a key for the same database keep one of them,
// and both go on with that one.
TEST_F(KeySettingsTest, KeepingAKeyAgreesWithAKeyKeptFirst) {
    std::vector<std::string> answers(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back([&answers, i] { answers[i] = KeepKeySetting("DKDJDBKey", "Candidate" + std::to_string(i)); });
    for (auto& t : threads) t.join();
    const std::string kept = ReadKeySetting("DKDJDBKey", "");
    ASSERT_FALSE(kept.empty());
    for (const auto& a : answers) EXPECT_EQ(a, kept);
    EXPECT_EQ(KeepKeySetting("DKDJDBKey", "Later"), kept);
    EXPECT_EQ(KeyModeOf(KeySettingsFile()), 0600u);
}

TEST(KeySettings, RandomKeysAreLettersAndDigitsAndDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::string key = NewRandomKey();
        ASSERT_EQ(key.size(), 32u);
        for (char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << key;
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
