// The container's records beyond the start-up loads: external applications
// of .trd files, main view entities, the banner class registry and the
// default application.
#include <optional>

#include "platform/basalt/frame.h"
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
    // The module library's login was reached (it finds no configuration).
    EXPECT_EQ(LogText().find("[70017037]"), std::string::npos);
    EXPECT_TRUE(keys_.empty());
}

// The limit is a whole number: a fraction counts as no number (8), a count
// below 1 loads no external application.
TEST_F(ContainerRecordsTest, ExternalApplicationLimitIsAWholeNumber) {
    const struct {
        const char* limit;
        size_t loaded;
    } cases[] = {{"3", 3}, {"2.5", 8}, {"1e1", 8}, {"0", 0}, {"-2", 0}, {"12", 9}};
    WriteContainerInstallation();
    for (int i = 1; i <= 9; ++i) WriteTrd("Ext" + std::to_string(i) + ".trd", "T" + std::to_string(i));
    LoadContainer();
    for (const auto& c : cases) {
        winsys::IniFile(root_ + "AppComs/Main/SysConfig.ini")
            .WriteString("SysCofig", "MaxSupport3rdAppCount", c.limit);
        std::string error;
        EXPECT_TRUE(GetAppContainer().Load3rdAppCfgFiles(error)) << c.limit << " " << error;
        EXPECT_EQ(GetAppContainer().ThirdAppInfos().size(), c.loaded) << c.limit;
    }
}

// An application's place is its AppIndex when that is a whole number; any
// other value places it with the applications that have none, after those
// that have one.
TEST_F(ContainerRecordsTest, ApplicationOrderTakesOnlyAWholeNumberAsTheIndex) {
    WriteContainerInstallation();
    for (const auto& [code, index] : {std::pair{"W1", "2.5"}, {"W2", "7"}, {"W3", "x"}}) {
        Enciphered(std::string("AppComs/Main/") + code + ".app",
                   frametest::AppFile(code, std::string("<PRODUCTCODE>P") + code + "</PRODUCTCODE><ROOTPATH>" + code +
                                                "</ROOTPATH>"));
        dir_.write(std::string(code) + "/SysConfig.ini", std::string("[individuation]\nAppIndex=") + index + "\n");
    }
    LoadContainer();
    std::string order;
    for (const auto& app : GetAppContainer().SubAppInfos()) order += app->SubAppCode + " ";
    EXPECT_EQ(order, "02 W2 VZ W1 W3 ") << "the portal first, then the whole index, then file-name order";
}

// The base application's user folder holds the applications a clerk installed
// for himself: its .app and .trd files were never read.
TEST_F(ContainerRecordsTest, ApplicationsInTheBaseApplicationsUserFolderLoadAfterTheInstallations) {
    WriteContainerInstallation();
    // The base application lies in AppComs/Main; its user folder is UserData there.
    const std::string inUser = "AppComs/Main/UserData/AppComs/Main/";
    WriteTrd("Ext1.trd", "T1");
    dir_.write(inUser + "Mine.trd", "<?xml version=\"1.0\"?><TRD><SUBAPPCODE>TU</SUBAPPCODE><SUBAPPNAME>外部TU"
                                   "</SUBAPPNAME><ROOTPATH>Ext\\TU</ROOTPATH></TRD>");
    Enciphered(inUser + "Mine.app",
               frametest::AppFile("U1", "<PRODUCTCODE>PU1</PRODUCTCODE><VIEW>U1V</VIEW><ROOTPATH>U1</ROOTPATH>"));
    LoadContainer();
    EXPECT_EQ(GetAppContainer().BaseUserAppFolder(), root_ + inUser);
    EXPECT_NE(GetAppContainer().Get3rdAppInfo("T1"), nullptr);
    EXPECT_NE(GetAppContainer().Get3rdAppInfo("TU"), nullptr);
    EXPECT_NE(GetAppContainer().GetAppViewEntity("U1"), nullptr) << LogText();
    EXPECT_NE(LogText().find("TAppContainer.LoadAppBaseCfgFiles sProductList.const_DataVO_UpdateProducts:"),
              std::string::npos);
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

TEST_F(ContainerRecordsTest, CanLoad3rdLeftEmptyInTheMicroPortalFallsBackToTheGlobalConfiguration) {
    WriteContainerInstallation();
    LoadContainer();
    winsys::ForceDirectories(root_ + "AppComs/Main");
    GetAppContainer().SetMicroPortal("VZ");
    winsys::IniFile(root_ + "AppComs/Main/SysConfig.ini").WriteString("individuation", "canLoad3rd", "1");
    winsys::ForceDirectories(root_ + "AppModules/VADIZ");
    winsys::IniFile(basalt::GetSubAppSysConfigFile("VZ")).WriteString("individuation", "canLoad3rd", "");
    EXPECT_EQ(harrowport::GetCanLoad3rd(), "1") << "an empty value is no value";
}

TEST_F(ContainerRecordsTest, BannerFileComesFromTheMicroPortalThenTheDefaultOneThenThePosturePortal) {
    WriteContainerInstallation();
    LoadContainer();
    // Both name a file; "02" comes first in table order.
    GetAppContainer().GetAppViewEntity("02")->NavbarConfig = "Nav02.xml";
    GetAppContainer().GetAppViewEntity("VZ")->NavbarConfig = "NavVZ.xml";
    const basalt::MicroPortalInfo portal{"P02", "门户", "02"}, vadiz{"PVZ", "扣缴", "VZ"};
    const std::optional<basalt::MicroPortalInfo> none;
    const struct {
        const char* what;
        std::optional<basalt::MicroPortalInfo> micro, byDefault, posture;
        const char* supplier;
    } cases[] = {
        {"the micro portal before the default one", portal, vadiz, vadiz, "02"},
        {"no micro portal: the default one", none, vadiz, portal, "VZ"},
        {"neither: the portal of posture 1", none, none, vadiz, "VZ"},
        {"none of them: the first in table order", none, none, none, "02"},
    };
    for (const auto& c : cases) {
        basalt::SetMicroPortalInfo(c.micro);
        basalt::SetDefaultMicroPortalInfo(c.byDefault);
        basalt::SetPortalInfoByRTPosture(1, c.posture);
        std::string app, file;
        ASSERT_TRUE(harrowport::ChooseNavbarFile(false, app, file)) << c.what;
        EXPECT_EQ(app, c.supplier) << c.what;
        EXPECT_EQ(file, basalt::GetSubAppPath(c.supplier) + (app == "02" ? "Nav02.xml" : "NavVZ.xml")) << c.what;
    }
    // A default portal whose main view names no banner file is passed over.
    GetAppContainer().GetAppViewEntity("VZ")->NavbarConfig.clear();
    GetAppContainer().GetAppViewEntity("VZ")->MenuBarConfig = "MenuVZ.xml";
    basalt::SetMicroPortalInfo(std::nullopt);
    basalt::SetDefaultMicroPortalInfo(vadiz);
    std::string app, file;
    ASSERT_TRUE(harrowport::ChooseNavbarFile(false, app, file));
    EXPECT_EQ(app, "02");
    ASSERT_TRUE(harrowport::ChooseNavbarFile(true, app, file));
    EXPECT_EQ(app, "VZ") << "the menu bar file is looked for the same way";
}

TEST_F(ContainerRecordsTest, LoadTakesTheDefaultPortalFromTheConfigurationAndThePosturePortalFromTheRecords) {
    const struct {
        const char* defaultApp;
        const char* expectedDefault;
    } cases[] = {
        {" VZ ", "VZ"},
        {"", "02"},      // the micro portal the records declare
        {"NOPE", "02"},  // a code no application has
    };
    for (const auto& c : cases) {
        Reset();
        WriteContainerInstallation();
        winsys::ForceDirectories(root_ + "AppComs/Main");
        winsys::IniFile(root_ + "AppComs/Main/SysConfig.ini").WriteString("MircoPortal", "DefaultApp", c.defaultApp);
        LoadContainer();
        ASSERT_NE(basalt::GetDefaultMicroPortalInfo(), nullptr) << c.defaultApp;
        EXPECT_EQ(basalt::GetDefaultMicroPortalInfo()->appCode, c.expectedDefault) << c.defaultApp;
        ASSERT_NE(basalt::GetPortalInfoByRTPosture(1), nullptr) << c.defaultApp;
        EXPECT_EQ(basalt::GetPortalInfoByRTPosture(1)->appCode, "02") << c.defaultApp;
        EXPECT_EQ(basalt::GetPortalInfoByRTPosture(1)->productCode, "P02") << c.defaultApp;
        ASSERT_NE(basalt::GetMicroPortalInfo(), nullptr);
        EXPECT_EQ(basalt::GetMicroPortalInfo()->appCode, "02") << c.defaultApp;
    }
}

TEST_F(ContainerRecordsTest, NavigationPortalIsTheFirstPortalWithAViewToShow) {
    WriteContainerInstallation();
    LoadContainer();
    const basalt::MicroPortalInfo vadiz{"PVZ", "扣缴", "VZ"};
    ASSERT_NE(harrowport::GetNavigationPortalInfo(), nullptr);
    EXPECT_EQ(harrowport::GetNavigationPortalInfo()->SubAppCode, "02") << "the micro portal shows its view module";
    basalt::SetMicroPortalInfo(std::nullopt);
    basalt::SetDefaultMicroPortalInfo(vadiz);
    ASSERT_NE(harrowport::GetNavigationPortalInfo(), nullptr);
    EXPECT_EQ(harrowport::GetNavigationPortalInfo()->SubAppCode, "VZ") << "no micro portal: the default one";
    EXPECT_EQ(harrowport::DefaultLoadingAppCode(), "VZ") << "and the main window loads it";
    basalt::SetDefaultMicroPortalInfo(std::nullopt);
    basalt::SetPortalInfoByRTPosture(1, std::nullopt);
    EXPECT_EQ(harrowport::GetNavigationPortalInfo(), nullptr) << "no portal at all";
    EXPECT_EQ(harrowport::DefaultLoadingAppCode(), GetAppContainer().GetDefaultSubAppCode());
    basalt::SetPortalInfoByRTPosture(1, basalt::MicroPortalInfo{"PXX", "无", "XX"});
    EXPECT_EQ(harrowport::GetNavigationPortalInfo(), nullptr) << "a portal the container does not hold";
}

}  // namespace
