// The container's records beyond the start-up loads: external applications
// of .trd files, main view entities, the banner class registry and the
// default application.
#include "platform/winsys/ini_file.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_navbar.h"
#include "portal/shell/frame/tests/container_fixture.h"

namespace {

using harrowport::GetAppContainer;

class ContainerRecordsTest : public frametest::ContainerFixture {
protected:
    void WriteTrd(const std::string& file, const std::string& code, const std::string& extra = {}) {
        dir_.write("AppComs/Main/" + file, "<?xml version=\"1.0\"?><TRD><SUBAPPCODE>" + code +
                                               "</SUBAPPCODE><SUBAPPNAME>外部" + code +
                                               "</SUBAPPNAME><ROOTPATH>Ext\\" + code + "</ROOTPATH>" + extra + "</TRD>");
    }
};

TEST_F(ContainerRecordsTest, ExternalApplicationsLoadUpToTheLimitAndRunOnlyThroughTheirLogin) {
    WriteContainerInstallation();
    winsys::IniFile(root_ + "AppComs/Main/SysConfig.ini").WriteString("SysCofig", "MaxSupport3rdAppCount", "many");
    for (int i = 1; i <= 9; ++i)
        WriteTrd("Ext" + std::to_string(i) + ".trd", "T" + std::to_string(i),
                 "<BELONGCHILDVIEW>CV1</BELONGCHILDVIEW><DISPLAYINDEX>3</DISPLAYINDEX><ICON>i.png</ICON>");
    LoadContainer();
    ASSERT_EQ(GetAppContainer().ThirdAppInfos().size(), 8u) << "a count that is no number allows 8";
    const harrowport::TSubAppInfo* t1 = GetAppContainer().Get3rdAppInfo("T1");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->AppType, "900");
    EXPECT_EQ(t1->Placement, "BELONGCHILDVIEW=CV1;DISPLAYINDEX=3");
    EXPECT_EQ(t1->RootPath, "Ext\\T1\\");
    EXPECT_EQ(GetAppContainer().Get3rdAppInfo("T9"), nullptr);

    std::string params;
    EXPECT_EQ(GetAppContainer().ExecuteDiffAppsFunc("T1", "", false, true, params), -1);
    EXPECT_NE(LogText().find("[70017037]"), std::string::npos);
    EXPECT_TRUE(keys_.empty());
}

TEST_F(ContainerRecordsTest, ExternalApplicationWithATakenCodeStopsTheLoad) {
    WriteContainerInstallation();
    WriteTrd("Dup.trd", "VZ");
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    EXPECT_FALSE(GetAppContainer().LoadAppContainerInfo("", error));
    EXPECT_NE(error.find("70017018"), std::string::npos) << error;
}

TEST_F(ContainerRecordsTest, MainViewComesFromMainviewOrTheViewModule) {
    WriteContainerInstallation();
    Enciphered("AppComs/Main/Other.app",
               frametest::AppFile("W1", "<PRODUCTCODE>PW1</PRODUCTCODE><VIEW>W1V</VIEW><ROOTPATH>W1</ROOTPATH>"));
    LoadContainer();
    const harrowport::TAppViewEntity* w1 = GetAppContainer().GetAppViewEntity("W1");
    ASSERT_NE(w1, nullptr);
    EXPECT_EQ(w1->ViewModuleCode, "W1V");
    EXPECT_TRUE(w1->MenubarVisible);
    EXPECT_EQ(w1->DisplayType, 1);
    const harrowport::TAppViewEntity* vz = GetAppContainer().GetAppViewEntity("VZ");
    ASSERT_NE(vz, nullptr);
    EXPECT_EQ(vz->ViewModuleCode, "VZ01");
    EXPECT_FALSE(vz->MenubarVisible) << "MENUBARVISBLE defaults to false inside MAINVIEW";
}

TEST_F(ContainerRecordsTest, BannerClassesRegisterOnceAndAreFoundIgnoringCase) {
    auto& c = GetAppContainer();
    EXPECT_EQ(c.InnerRegisterBannerClass("TAppStandardBanner", [] { return static_cast<void*>(nullptr); }), 1);
    EXPECT_EQ(c.InnerRegisterBannerClass("TAppStandardBanner", [] { return static_cast<void*>(nullptr); }), 0);
    EXPECT_TRUE(static_cast<bool>(c.InnerGetBannerByType("tappstandardbanner")));
    EXPECT_FALSE(static_cast<bool>(c.InnerGetBannerByType("TOtherBanner")));
}

TEST_F(ContainerRecordsTest, DefaultApplicationIsTheMicroPortalElseAVisibleOne) {
    WriteContainerInstallation();
    LoadContainer();
    EXPECT_EQ(GetAppContainer().GetDefaultSubAppCode(), "02") << "the portal is the micro portal here";
    GetAppContainer().SetMicroPortal("ZZ");
    EXPECT_EQ(GetAppContainer().GetDefaultSubAppCode(), "VZ") << "enabled and visible, not the base";
}

}  // namespace

namespace {

TEST_F(ContainerRecordsTest, NavigationBarFileComesFromTheMicroPortalElseTheFirstApplicationNamingOne) {
    WriteContainerInstallation();
    LoadContainer();
    std::string app, file;
    EXPECT_FALSE(harrowport::ChooseNavbarFile(false, app, file)) << "no application names one";
    GetAppContainer().GetAppViewEntity("VZ")->NavbarConfig = "View\\Nav.xml";
    ASSERT_TRUE(harrowport::ChooseNavbarFile(false, app, file));
    EXPECT_EQ(app, "VZ");
    EXPECT_EQ(file, basalt::GetSubAppPath("VZ") + "View\\Nav.xml");
    GetAppContainer().GetAppViewEntity("02")->NavbarConfig = "Nav02.xml";
    ASSERT_TRUE(harrowport::ChooseNavbarFile(false, app, file));
    EXPECT_EQ(app, "02") << "the micro portal first";
    EXPECT_FALSE(harrowport::ChooseNavbarFile(true, app, file)) << "nobody names a menu bar file";
}

TEST_F(ContainerRecordsTest, CanLoad3rdComesFromTheMicroPortalsOwnConfigurationFirst) {
    WriteContainerInstallation();
    LoadContainer();
    winsys::ForceDirectories(root_ + "AppComs/Main");
    EXPECT_EQ(harrowport::GetCanLoad3rd(), "0");
    // The portal is the micro portal and its folder holds the global file
    // too: a second application as micro portal keeps them apart.
    GetAppContainer().SetMicroPortal("VZ");
    winsys::IniFile(root_ + "AppComs/Main/SysConfig.ini").WriteString("individuation", "canLoad3rd", "1");
    EXPECT_EQ(harrowport::GetCanLoad3rd(), "1");
    winsys::ForceDirectories(root_ + "AppModules/VADIZ");
    winsys::IniFile(basalt::GetSubAppSysConfigFile("VZ")).WriteString("individuation", "canLoad3rd", "0");
    EXPECT_EQ(harrowport::GetCanLoad3rd(), "0");
}

}  // namespace
