#include "platform/cloudstore/cloud_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"

using namespace cloudstore;
namespace fs = std::filesystem;
using std::chrono::days;

class CloudLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = winsys::LogFolder();
        winsys::SetLogFolder(dir_.str() + "/Log/");
        fs::create_directories(dir_.str() + "/Log");
    }
    void TearDown() override { winsys::SetLogFolder(saved_); }
    testkit::ScratchDir dir_;
    std::string saved_;
};

TEST(CloudLogFormat, PercentCodesTakeTheArgumentsInOrder) {
    EXPECT_EQ(FormatLogMessage("%s=%d (100%%)", {"n", 5}), "n=5 (100%)");
    for (auto [fmt, n] : std::initializer_list<std::pair<const char*, int>>{{"%s %s", 1}, {"%d", 0}, {"%x", 1}, {"50%", 0}})
        EXPECT_THROW(FormatLogMessage(fmt, std::vector<LogArg>(static_cast<size_t>(n), LogArg("a"))), std::invalid_argument)
            << fmt;
    EXPECT_THROW(FormatLogMessage("%d", {"text"}), std::invalid_argument);
}

TEST_F(CloudLogTest, EntriesAppendToTodaysFileInGbkWithTheTimeOfDay) {
    CloudLogFmt("上传[%s]第%d次", "a.pck", 2);
    CloudLogText("second");
    std::string file;
    for (const auto& e : fs::directory_iterator(dir_.str() + "/Log")) file = e.path().string();
    ASSERT_NE(file.find("CouldLog_["), std::string::npos);
    std::string text = winsys::GbkToUtf8(testkit::ScratchDir::read(file));
    auto lines = winsys::Split(text, '\n', false);
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_EQ(lines[0].size(), std::string("12:00:00.000: ").size() + std::string("上传[a.pck]第2次\r").size());
    EXPECT_EQ(lines[0].substr(12), ": 上传[a.pck]第2次\r");
    EXPECT_EQ(lines[1].substr(12), ": second\r");
}

TEST_F(CloudLogTest, APlainTextWithPercentSignsIsWrittenAsItStands) {
    EXPECT_NO_THROW(CloudLog("上传失败：进度100% %s %d"));
    std::string file;
    for (const auto& e : fs::directory_iterator(dir_.str() + "/Log")) file = e.path().string();
    const std::string text = winsys::GbkToUtf8(testkit::ScratchDir::read(file));
    EXPECT_NE(text.find(": 上传失败：进度100% %s %d\r\n"), std::string::npos) << text;
}

TEST_F(CloudLogTest, FilesOf93To200DaysAgoAreRemoved) {
    const auto today = std::chrono::sys_days(std::chrono::year(2026) / 12 / 16);
    EXPECT_EQ(CloudLogFile(today), dir_.str() + "/Log/CouldLog_[2026-12-16].log");
    for (int age : {0, 92, 93, 150, 200, 201}) dir_.write("Log/" + fs::path(CloudLogFile(today - days(age))).filename().string(), "x");
    PurgeOldCloudLogs(today);
    for (auto [age, kept] : std::initializer_list<std::pair<int, bool>>{{0, true}, {92, true}, {93, false}, {150, false}, {200, false}, {201, true}})
        EXPECT_EQ(fs::exists(CloudLogFile(today - days(age))), kept) << age;
}

TEST_F(CloudLogTest, WithoutTheLogFolderTheEntryIsLostQuietly) {
    winsys::SetLogFolder(dir_.str() + "/NoLog/");
    EXPECT_NO_THROW(CloudLogText("lost"));
    EXPECT_FALSE(fs::exists(dir_.str() + "/NoLog"));
}
