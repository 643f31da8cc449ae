// The container's start-up loads on a scratch installation: the running
// frame's records reach Basalt with their folders and connections, and each
// broken or missing file stops the load with its numbered message.
#include <fstream>

#include "platform/basalt/config.h"
#include "platform/basalt/frame_version.h"
#include "platform/winsys/ini_file.h"
#include "portal/common/products.h"
#include "portal/shell/frame/container_exec.h"
#include "portal/shell/frame/tests/frame_fixture.h"

namespace {

using frametest::AppFile;
using harrowport::GetAppContainer;

class AppContainerTest : public frametest::FrameFixture {};

TEST_F(AppContainerTest, GoodInstallationRegistersTheRunningFramesRecords) {
    WriteGoodInstallation();
    dir_.write("Temp/left-over.tmp", "old");
    std::string error = "old";
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_TRUE(winsys::DirectoryExists(root_ + "Temp")) << "the temporary folder is there";
    EXPECT_FALSE(winsys::FileExists(root_ + "Temp/left-over.tmp")) << "and empty";

    const auto& cfgs = GetAppContainer().ContainerCfgs();
    ASSERT_EQ(cfgs.size(), 2u);
    EXPECT_TRUE(GetAppContainer().CurContainerCfg().IsCurrent);
    EXPECT_EQ(GetAppContainer().CurContainerCfg().BaseAppConfig, "Mirova.app");
    EXPECT_FALSE(cfgs[1].IsCurrent);

    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->appCode, "02");
    EXPECT_EQ(main->version, "3.1.0.9") << "the frame's version of application.app wins";
    EXPECT_EQ(main->rootPath, "AppComs\\Main\\");
    EXPECT_EQ(main->comConfigFile, "Net\\Comm.ncc");
    EXPECT_EQ(GetAppContainer().BaseAppCode(), "02");
    EXPECT_EQ(orvix::GetBaseAppProductCode(), "P02");

    // Another frame's base file and an application of another frame stay out.
    EXPECT_EQ(basalt::GetALLSubAppCodeList(), std::vector<std::string>{"VZ"});
    const basalt::SubAppInfo* vz = basalt::GetpSubAppInfo("vz");
    ASSERT_NE(vz, nullptr);
    EXPECT_EQ(vz->version, "1.2");
    EXPECT_EQ(vz->rootPath, "AppModules\\VADIZ\\");
    EXPECT_TRUE(vz->enabled);
    ASSERT_EQ(vz->modules.size(), 1u);
    EXPECT_EQ(vz->modules[0].fileName, "AppModules\\VADIZ\\Vz.dll");
    EXPECT_EQ(basalt::GetSubAppPath("VZ"), root_ + "AppModules/VADIZ/");
    EXPECT_EQ(basalt::GetSubAppPath("02"), root_ + "AppComs/Main/");

    ASSERT_NE(basalt::GetMicroPortalInfo(), nullptr);
    EXPECT_EQ(basalt::GetMicroPortalInfo()->appCode, "02");
    EXPECT_EQ(GetAppContainer().AppTitle(), "Mirova");
    EXPECT_EQ(basalt::GetMainFrameDataVO()->getStringParameter("DLCS_ALLAppCodeLst", ""), "02,VZ");
    EXPECT_EQ(basalt::GetMainFrameDataVO()->getStringParameter("DLCS_UpdateProduct", ""), "P02=3.1.0.5,OVZ=1.2")
        << "each record's own version, under the product code it upgrades by";

    // Steps 10 and 11: the connection files of the portal and of each record.
    ASSERT_TRUE(GetAppContainer().LoadAppContainerInfo("", error)) << error;
    ASSERT_TRUE(GetAppContainer().LoadSubAppInfo(error)) << error;
    std::vector<std::string> names, captions, kinds, paths;
    std::string message;
    ASSERT_TRUE(basalt::GetADOConNamePath("02", names, captions, kinds, paths, message)) << message;
    EXPECT_EQ(names, std::vector<std::string>{"MainAppCon"});
    EXPECT_EQ(kinds, std::vector<std::string>{"SQLITE3"});
    EXPECT_EQ(paths, std::vector<std::string>{root_ + "Data/MainApp.db"});
    ASSERT_TRUE(basalt::GetADOConNamePath("VZ", names, captions, kinds, paths, message)) << message;
    EXPECT_EQ(names, std::vector<std::string>{"VADIZMainCon"});
}

TEST_F(AppContainerTest, EachBrokenOrMissingFileStopsWithItsMessage) {
    auto writeRaw = [this](const std::string& name, const std::string& bytes) { dir_.write(name, bytes); };
    // A check code in the right place over a body that is not enciphered.
    const std::string unenciphered = "0123456789ABCDEF0123456789ABCDEFnot enciphered";
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"70017022", [&] { std::remove((root_ + "ErrorMsg.erm").c_str()); }},
        {"70017021", [&] { writeRaw("AppComs/Main/application.app", unenciphered); }},
        {"70017017", [&] { Enciphered("AppComs/Main/application.app", "plain <not xml"); }},
        {"70017023", [&] { std::remove((root_ + "AppComs/Main/application.app").c_str()); }},
        {"70017021", [&] { writeRaw("AppComs/Main/Mirova.app", "garbage"); }},
        {"70017017", [&] { Enciphered("AppComs/Main/Vadiz.app", "<SUBAPP><VERSION>1</VERSION></SUBAPP>"); }},
    };
    for (const auto& [code, spoil] : cases) {
        Reset();
        dir_.write("ErrorMsg.erm", frametest::kMessages);
        WriteGoodInstallation();
        spoil();
        std::string error;
        EXPECT_FALSE(GetAppContainer().LoadBaseAppContainerInfo(error)) << code;
        EXPECT_NE(error.find(code), std::string::npos) << code << ": " << error;
    }
}

TEST_F(AppContainerTest, MissingConnectionFileFailsItsStep) {
    WriteGoodInstallation();
    std::remove((root_ + "AppModules/VADIZ/DB/Vz.dbc").c_str());
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    EXPECT_TRUE(GetAppContainer().LoadAppContainerInfo("", error)) << error;
    EXPECT_FALSE(GetAppContainer().LoadSubAppInfo(error));
    EXPECT_NE(error.find("70017021"), std::string::npos) << error;
    EXPECT_NE(error.find("Vz.dbc"), std::string::npos) << error;

    Reset();
    WriteGoodInstallation();
    std::remove((root_ + "AppComs/Main/DB/MainDB.dbc").c_str());
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    EXPECT_FALSE(GetAppContainer().LoadAppContainerInfo("", error));
    EXPECT_NE(error.find("MainDB.dbc"), std::string::npos) << error;
}

TEST_F(AppContainerTest, SecondRecordOfACodeOrProductIsLoggedAndSkipped) {
    WriteGoodInstallation();
    Enciphered("AppComs/Main/Zdup.app", AppFile("VZ", "<SUBAPPNAME>第二</SUBAPPNAME><PRODUCTCODE>PX</PRODUCTCODE>"));
    Enciphered("AppComs/Main/Zpdt.app", AppFile("W1", "<SUBAPPNAME>第三</SUBAPPNAME><PRODUCTCODE>PVZ</PRODUCTCODE>"));
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    EXPECT_EQ(basalt::GetALLSubAppCodeList(), std::vector<std::string>{"VZ"});
    EXPECT_EQ(basalt::GetpSubAppInfo("VZ")->appName, "扣缴");
}

TEST_F(AppContainerTest, ProductRegistrationWritesThePortalsRunValues) {
    WriteGoodInstallation();
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    winsys::IniFile paths(portal::InstallPathFile());
    EXPECT_EQ(paths.ReadString("KVPX31", "RunPath", ""), root_);
    EXPECT_EQ(paths.ReadString("KVPX31", "isRunAtTavrin", ""), "0");
    EXPECT_EQ(paths.ReadString("P02", "Frame", ""), "1");
    winsys::IniFile env(root_ + "RunEnvironment.ini");
    EXPECT_EQ(env.ReadString("RunEnv", "MainMicroSubAppPath", ""), "AppComs\\Main\\");
    EXPECT_EQ(env.ReadString("RunEnv", "cpxllx", ""), "A01");
    EXPECT_EQ(env.ReadString("RunEnv", "gdsVer", ""), std::to_string(basalt::GetFrameInnerVer()));
    // The run time is written as "yyyy-mm-dd hh:mm:ss".
    const std::string runTime = paths.ReadString("KVPX31", "RunTime", "");
    ASSERT_EQ(runTime.size(), 19u) << runTime;
    EXPECT_EQ(runTime[4], '-');
    EXPECT_EQ(runTime[10], ' ');
    EXPECT_EQ(runTime[13], ':');
    EXPECT_EQ(GetAppContainer().GetSubAppInfo(GetAppContainer().BaseAppCode())->ExtVO->getStringParameter("innerver", ""),
              "V1.2.102");
}

// An application installed while the program runs comes in; another
// frame's base file, left out at the start, stays out then too.
TEST_F(AppContainerTest, ApplicationsAddedWhileRunningComeInWithoutAnotherFramesBaseFile) {
    WriteGoodInstallation();
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    ASSERT_TRUE(GetAppContainer().LoadAppContainerInfo("", error)) << error;
    ASSERT_TRUE(GetAppContainer().LoadSubAppInfo(error)) << error;
    ASSERT_EQ(GetAppContainer().GetSubAppInfo("03"), nullptr);
    Enciphered("AppComs/Main/Neo.app", AppFile("NE", "<SUBAPPNAME>新应用</SUBAPPNAME><PRODUCTCODE>PNE</PRODUCTCODE>"
                                                     "<ROOTPATH>AppModules\\NEO\\</ROOTPATH><ENABLE>1</ENABLE>"));
    std::vector<std::string> codes;
    ASSERT_TRUE(GetAppContainer().DynLoadSubAppInfo(codes, error)) << error;
    EXPECT_EQ(codes, std::vector<std::string>{"NE"});
    EXPECT_NE(GetAppContainer().GetSubAppInfo("NE"), nullptr);
    EXPECT_EQ(GetAppContainer().GetSubAppInfo("03"), nullptr) << "the other frame's portal is no application here";
    const std::string listed = basalt::GetMainFrameDataVO()->getStringParameter("DLCS_ALLAppCodeLst", "");
    EXPECT_NE(listed.find("NE"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("03"), std::string::npos) << listed;
}

// The maker's other programs find each product's file in the install-path
// file: the enabled application under its product code (in its own folder)
// and under the code it upgrades by, the frame, and the account component,
// which the program's own lookup then finds in the installation.
TEST_F(AppContainerTest, ProductRegistrationNamesEachProductsFileForTheOtherPrograms) {
    WriteGoodInstallation();
    dir_.write("Quorlin.dll", "");
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    winsys::IniFile paths(portal::InstallPathFile());
    const struct {
        const char* product;
        std::string folder;
        const char* file;
        const char* version;
    } cases[] = {{"PVZ", root_ + "AppModules/VADIZ/", "扣缴", "1.2"},
                 {"OVZ", root_, "扣缴", "1.2"},
                 {"P02", root_, "MirovaV3.1", "3.1.0.9"},
                 {"07390100010000", root_, "Quorlin.dll", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        EXPECT_EQ(paths.ReadString(c.product, "AppPath", ""), c.folder);
        EXPECT_EQ(paths.ReadString(c.product, "FileName", ""), c.file);
        EXPECT_EQ(paths.ReadString(c.product, "Version", ""), c.version);
    }
    EXPECT_EQ(portal::GetInstallPath("07390100010000", "none"), root_ + "Quorlin.dll");
}

// On the portable device the applications are not registered, but the frame,
// the account component and the run information are, which says it runs there.
TEST_F(AppContainerTest, OnThePortableDeviceTheFrameAndRunInformationAreStillRegistered) {
    WriteGoodInstallation();
    dir_.write("Quorlin.dll", "");
    basalt::SetTavrinGeneration(5);
    struct Back {
        ~Back() { basalt::SetTavrinGeneration(0); }
    } back;
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    winsys::IniFile paths(portal::InstallPathFile());
    EXPECT_EQ(paths.ReadString("PVZ", "FileName", ""), "");
    EXPECT_EQ(paths.ReadString("P02", "FileName", ""), "MirovaV3.1");
    EXPECT_EQ(paths.ReadString("07390100010000", "FileName", ""), "Quorlin.dll");
    EXPECT_EQ(paths.ReadString("KVPX31", "isRunAtTavrin", ""), "-1");
    EXPECT_EQ(paths.ReadString("KVPX31", "RunPath", ""), root_);
}

}  // namespace

namespace {

// The portal's records as the installation ships them.
const char* const kShippedPortalFiles[] = {"ErrorMsg.erm", "AppComs/Main/application.app", "AppComs/Main/Mirova.app",
                                           "AppComs/Main/DB/MainDB.dbc", "AppComs/Main/Funcs/MirovaFunc.fnc",
                                           "AppComs/Main/Funcs/MirovaMenu.mnu"};

TEST_F(AppContainerTest, ShippedInstallationLoadsAndOpensThePortalDatabase) {
    const std::string dist = testkit::DistDir();
    ASSERT_FALSE(dist.empty());
    for (const char* name : kShippedPortalFiles) {
        std::string bytes;
        ASSERT_TRUE(winsys::ReadFileBytes(dist + "/" + name, bytes)) << name;
        dir_.write(name, bytes);
    }
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    ASSERT_TRUE(GetAppContainer().LoadAppContainerInfo("", error)) << error;
    ASSERT_TRUE(GetAppContainer().LoadSubAppInfo(error)) << error;
    ASSERT_NE(basalt::GetMainFrameInfo(), nullptr);
    EXPECT_EQ(basalt::GetMainFrameInfo()->rootPath, "AppComs\\Main\\");
    ASSERT_NE(basalt::GetMicroPortalInfo(), nullptr) << "frame A01 needs a micro portal";
    ASSERT_TRUE(harrowport::GetAppFrameWork().LoadMainDBConnect(error)) << error;
    EXPECT_TRUE(winsys::FileExists(root_ + "Data/MainApp.db"));
    EXPECT_NE(basalt::GetDBConnection("MainAppCon", error), nullptr) << error;
}

}  // namespace

namespace {

TEST_F(AppContainerTest, ShippedPortalRecordShowsTheWelcomeViewThroughItsFunction) {
    const std::string dist = testkit::DistDir();
    for (const char* name : kShippedPortalFiles) {
        std::string bytes;
        ASSERT_TRUE(winsys::ReadFileBytes(dist + "/" + name, bytes)) << name;
        dir_.write(name, bytes);
    }
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
    ASSERT_TRUE(GetAppContainer().LoadAppContainerInfo("", error)) << error;
    const harrowport::TFuncConfig* welcome = GetAppContainer().GetFuncConfig(harrowport::kWelcomeFuncCode);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->ModuleCode, "01099");
    EXPECT_TRUE(welcome->FuncName.empty()) << "executing it only shows the view";
    const harrowport::TAppViewEntity* main = GetAppContainer().GetAppViewEntity(GetAppContainer().BaseAppCode());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->ViewModuleCode, "01099");
    const harrowport::TSubAppModuleInfo* module = GetAppContainer().GetSubAppMoudle("01099");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->DllPath, root_ + "Modules/Keelhub.dll") << "the module the record's MODULE entry names";
}

}  // namespace
