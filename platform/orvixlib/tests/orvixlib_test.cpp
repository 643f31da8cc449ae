// Tests of OrvixLib's function configuration, configuration getters,
// image-path lookup and log clean-up.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/orvixlib/orvix_image_path.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"

TEST(OrvixFuncNodes, LookupNormalisesTheCode) {
    orvix::ClearFuncNodes();
    orvix::RegisterFuncNode(" ab01 ", false);
    const orvix::TFuncNode* node = orvix::GetFuncConfigHash("AB01");
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->GetENABLE());
    orvix::RegisterFuncNode("AB01", true);
    EXPECT_TRUE(orvix::GetFuncConfigHash("ab01")->GetENABLE());
    EXPECT_FALSE(node->GetENABLE()) << "an earlier node stays valid after a reload";
    EXPECT_EQ(orvix::GetFuncConfigHash(""), nullptr);
    EXPECT_EQ(orvix::GetFuncConfigHash("zz"), nullptr);
    orvix::ClearFuncNodes();
    EXPECT_EQ(orvix::GetFuncConfigHash("ab01"), nullptr);
}

TEST(OrvixConfig, ReadsTheInstallationsFilesWithDefaults) {
    testkit::ScratchDir dir;
    winsys::SetInstallRoot(dir.str() + "/");
    EXPECT_EQ(orvix::GetSysConfigParam("SysCofig", "FrameDisplay", "Mirova"), "Mirova");
    dir.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nFrameDisplay=Own\n");
    dir.write("AppComs/Main/OrvixStatic.cfg", "[StaticInfo]\nAreacode=4403\n");
    EXPECT_EQ(orvix::GetSysConfigParam("SysCofig", "FrameDisplay", "Mirova"), "Own");
    EXPECT_EQ(orvix::GetOrvixStaticParam("areaCode"), "4403");
    EXPECT_EQ(orvix::GetAppPath(), dir.str() + "/");
    winsys::SetInstallRoot("");
}

TEST(OrvixState, RealFrameCodeFollowsTheFrameCodeUnlessSet) {
    orvix::SetFrameAppCode("A02");
    EXPECT_EQ(orvix::GetRealFrameCode(), "A02");
    orvix::SetRealFrameCode("A03");
    EXPECT_EQ(orvix::GetRealFrameCode(), "A03");
    orvix::SetRealFrameCode("");
    orvix::SetFrameAppCode("A01");
}

// A picture or page a setting names: under a folder, or as written in the
// disk's spelling when it is there; any other text (an address) unchanged.
TEST(OrvixImagePath, FindsTheFileInTheDisksSpellingAndLeavesAddressesAlone) {
    testkit::ScratchDir dir;
    dir.write("Skins/Logo.png", "png");
    const std::string disk = dir.str() + "/Skins/Logo.png";
    struct Case {
        std::string folder, file, expected;
    } cases[] = {
        {"", "", ""},
        {dir.str(), "", ""},
        {dir.str(), "skins\\LOGO.png", disk},
        {dir.str() + "/", "Skins/Logo.png", disk},
        {dir.str(), "Skins/none.png", dir.str() + "/Skins/none.png"},
        {"", dir.str() + "\\skins\\logo.PNG", disk},
        {"", "http://example.org//a/B.html?x=1", "http://example.org//a/B.html?x=1"},
        {"", "corvane://app/Index.html", "corvane://app/Index.html"},
        {"", dir.str() + "\\Skins\\none.png", dir.str() + "\\Skins\\none.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orvix::GetExistsFullImagePath(c.folder, c.file), c.expected) << c.folder << " | " << c.file;
}

namespace {

// Sets a file's last write to days ago.
void WrittenDaysAgo(const std::string& file, int days) {
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * days));
}

}  // namespace

// The old log files of the installation's log folders go; recent ones,
// files that are not logs, files deeper than a log folder, log folders
// deeper than the modules' and anything reached through a link stay.
TEST(OrvixHistoryLog, OnlyOldLogFilesOfTheInstallationsLogFoldersGo) {
    testkit::ScratchDir dir;
    testkit::ScratchDir outside;
    winsys::SetInstallRoot(dir.str() + "/install/");
    winsys::SetLogFolder("");
    const int old = orvix::kHistoryLogKeepDays + 10, recent = orvix::kHistoryLogKeepDays - 10;
    const struct {
        const char* file;
        int days;
        bool removed;
    } cases[] = {
        {"install/Log/Harrowport_202301.log", old, true},
        {"install/Log/Corvane_202301.LOG", old, true},
        {"install/Log/Corvane_209901.log", recent, false},
        {"install/Log/Log_admin_20230101.txt", old, false},  // an export the clerk saved
        {"install/Log/sub/Deep_202301.log", old, false},
        {"install/Modules/Log/Keelhub_日志_202301.log", old, true},
        {"install/DKDJ/GSCORE/Log/Gscore_日志_202301.log", old, true},
        {"install/DKDJ/GSCORE/x/Log/Deeper_202301.log", old, false},
        {"install/DKDJ/Logs/NetworkInteraction_202301.log", old, false},
        {"install/Harrowport_4711.log", old, false},
        {"install/Data/old.log", old, false},
    };
    for (const auto& c : cases) WrittenDaysAgo(dir.write(c.file, "line\n"), c.days);
    // A linked log file, and a module folder whose Log folder is a link to
    // somewhere else: neither the link nor what it points at goes.
    const std::string target = outside.write("Elsewhere_202301.log", "line\n");
    WrittenDaysAgo(target, old);
    std::filesystem::create_symlink(target, dir.file("install/Log/Linked_202301.log"));
    std::filesystem::create_directories(dir.file("install/CloudBackup"));
    std::filesystem::create_directory_symlink(outside.str(), dir.file("install/CloudBackup/Log"));

    EXPECT_EQ(orvix::ClearHistoryLog(), 4);
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir.file(c.file)), !c.removed) << c.file;
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("install/Log/Linked_202301.log")));
    EXPECT_EQ(orvix::ClearHistoryLog(), 0) << "nothing old is left";

    // The portal's log folder set elsewhere is cleared too.
    winsys::SetLogFolder(outside.str());
    EXPECT_EQ(orvix::ClearHistoryLog(), 1);
    EXPECT_FALSE(std::filesystem::exists(target));
    winsys::SetLogFolder("");
    winsys::SetInstallRoot("");
}
