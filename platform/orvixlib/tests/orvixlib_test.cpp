// Tests of OrvixLib's function configuration, configuration getters and
// image-path lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/orvixlib/orvix_image_path.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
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
