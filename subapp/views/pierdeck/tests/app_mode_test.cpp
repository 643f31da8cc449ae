// The application mode's launcher: found on either desktop, written as a
// .desktop file in the configured folder, removed from both, and a folder
// that cannot be written refused with its reason and the mode not stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "subapp/views/pierdeck/settings/app_mode.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

using namespace pierdeck::settings;
namespace fs = std::filesystem;

// Runs the application mode's rules and its save against scratch desktop folders. SetUp stores the
// paths of a common and a user folder in the user configuration but creates neither, so each test
// decides what exists before the call. The tests then save a mode or plant a launcher by hand, and
// compare the files on disk with the stored value, which reads "1" for single and "2" for
// multi-company.
class AppMode : public pierdecktest::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        StartServices();
        common = dir.file("common");
        user = dir.file("user");
        auto cfg = globalvars::GetUserConfig();
        cfg->WriteUserValue("SysConfig", "CommonDesktopFolder", common);
        cfg->WriteUserValue("SysConfig", "DesktopFolder", user);
    }
    std::string Stored() { return globalvars::GetUserConfig()->ReadUserValue("SysConfig", "AppMode", ""); }
    std::string common, user;
};

TEST(AppModeRules, StartingModeByTheStoredValueElseByTheLauncher) {
    EXPECT_FALSE(StartsMultiCompany("1", true));
    EXPECT_TRUE(StartsMultiCompany("2", false));
    // Only the empty text falls through to the launcher; "x", which is neither mode, starts
    // multi-company even without one.
    EXPECT_TRUE(StartsMultiCompany("x", false));
    EXPECT_TRUE(StartsMultiCompany("", true));
    EXPECT_FALSE(StartsMultiCompany("", false));
}

TEST_F(AppMode, ALauncherOnlyOnTheUsersDesktopCounts) {
    EXPECT_FALSE(LauncherExists(ConfiguredDesktopFolders()));
    // The stream below does not create missing folders, so the user's desktop has to exist first.
    fs::create_directories(user);
    std::ofstream(fs::path(user) / kLauncherName) << "[Desktop Entry]\n";
    EXPECT_TRUE(LauncherExists(ConfiguredDesktopFolders()));
}

TEST_F(AppMode, MultiCompanyWritesTheLauncherAndSingleRemovesItFromBoth) {
    std::string message;
    ASSERT_TRUE(SaveAppMode(true, "/opt/corvane", message)) << message;
    EXPECT_EQ(Stored(), "2");
    const fs::path launcher = fs::path(common) / kLauncherName;
    ASSERT_TRUE(fs::exists(launcher));
    std::ifstream in(launcher);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The quotes keep a program path with spaces together as one argument.
    EXPECT_NE(text.find("Exec=\"/opt/corvane/Ledgerdock_SH\""), std::string::npos) << text;
    EXPECT_NE(text.find("Name=Quellmark"), std::string::npos);

    // The save above wrote to the common folder; this second launcher makes the single mode clear
    // both desktops.
    fs::create_directories(user);
    std::ofstream(fs::path(user) / kLauncherName) << "[Desktop Entry]\n";
    ASSERT_TRUE(SaveAppMode(false, "/opt/corvane", message)) << message;
    EXPECT_EQ(Stored(), "1");
    EXPECT_FALSE(LauncherExists(ConfiguredDesktopFolders()));
}

TEST_F(AppMode, AnUnwritableDesktopIsReportedAndTheModeIsNotStored) {
    // A file where the folder should be: nothing can be written into it.
    std::ofstream(common) << "not a folder";
    std::string message;
    EXPECT_FALSE(SaveAppMode(true, "/opt/corvane", message));
    EXPECT_NE(message.find("桌面快捷方式生成失败"), std::string::npos) << message;
    // Empty is the read's default here, so a mode stored before the failed write would show as
    // "2".
    EXPECT_EQ(Stored(), "");
}

}  // namespace
