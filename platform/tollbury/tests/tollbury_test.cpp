// Tests of the service library through its exports, as its loader and the
// service modules use it: module loading by the protocol, the factory's
// registry and caches, lists, shared values and the process-wide classes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/tollbury/global_class.h"
#include "platform/winsys/module.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/dormath/dormath.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/rdcj_manager.h"
#include "contracts/services/service_factory.h"
#include "contracts/services/service_protocol.h"

// The probe module's interface; of external linkage, so that the compiler
// cannot assume that nothing implements it.
namespace probe {
inline constexpr const char* kEchoIID = "{7E3A1C55-0B2D-4F6E-9A81-C4D2E6F80B19}";
class IProbeEcho : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = kEchoIID;
    virtual std::string Echo(const std::string& text) = 0;
};
}  // namespace probe

namespace {

using probe::IProbeEcho;
using probe::kEchoIID;

// The installation folder: the environment's, else the one of this build.
std::string Dist() {
    const char* d = std::getenv("CORVANE_DIST");
    return d && *d ? d : TOLLBURY_DIST_DIR;
}

class TollburyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        lib_ = winsys::LoadModule(Dist() + "/DKDJ/Tollbury.so", &err);
        ASSERT_NE(lib_, nullptr) << err;
        factoryFn_ = winsys::GetExportAs<svc::protocol::ServiceFactoryFn>(lib_, "ServiceFactory");
        freeFn_ = winsys::GetExportAs<svc::protocol::FreeServiceFactoryFn>(lib_, "FreeServiceFactory");
        ASSERT_TRUE(factoryFn_ && freeFn_);
        factoryFn_(factory_.put());
        ASSERT_TRUE(factory_);
    }
    void TearDown() override {
        factory_.reset();
        if (freeFn_) freeFn_();
        if (lib_) winsys::FreeModule(lib_);
    }
    bool Init(const std::string& config) {
        return factory_->Initialize(TOLLBURY_FIXTURE_DIR, config, nullptr);
    }

    winsys::ModuleHandle lib_ = nullptr;
    svc::protocol::ServiceFactoryFn factoryFn_ = nullptr;
    svc::protocol::FreeServiceFactoryFn freeFn_ = nullptr;
    svc::Ref<svc::IServiceFactory> factory_;
};

TEST_F(TollburyTest, LoadsModuleAndCreatesItsRegisteredService) {
    auto setHandle = winsys::GetExportAs<svc::protocol::SetAppHandleFn>(lib_, "SetAppHandle_50F165E61988");
    ASSERT_TRUE(setHandle);
    setHandle(4242);
    ASSERT_TRUE(Init("[Services]\nModule=ProbeGood.dll\n")) << factory_->GetLastErrorMsg();

    svc::Ref<svc::IInterface> obj;
    ASSERT_TRUE(factory_->CreateService(kEchoIID, kEchoIID, obj)) << factory_->GetLastErrorMsg();
    auto echo = svc::QueryIntf<IProbeEcho>(obj);
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->Echo("x"), "echo:x:4242");   // the module got the host's handle first

    auto startText = reinterpret_cast<const char* (*)()>(factory_->GetProcByName("ProbeStartText"));
    ASSERT_TRUE(startText);
    std::string text = startText();
    EXPECT_EQ(text.rfind("SERVICEDLL=", 0), 0u);
    EXPECT_NE(text.find("Tollbury.so;"), std::string::npos);
}

TEST_F(TollburyTest, UnknownGuidIsRefusedWithTheRegistryText) {
    // Stored names may differ from the file in letter case.
    ASSERT_TRUE(Init("Module=probegood.DLL")) << factory_->GetLastErrorMsg();
    svc::Ref<svc::IInterface> obj;
    const std::string unknown = "{11111111-2222-3333-4444-555555555555}";
    EXPECT_FALSE(factory_->CreateService(unknown, unknown, obj));
    EXPECT_FALSE(obj);
    EXPECT_EQ(factory_->GetLastErrorMsg(), unknown + "服务不存在或尚未注册！");
}

TEST_F(TollburyTest, BadModulesAreRefusedAndNothingStaysStarted) {
    struct Case { const char* config; const char* expected; };
    const Case cases[] = {
        {"Module=Nowhere.dll", "服务模块[Nowhere.dll]不存在。"},
        {"Module=ProbeNoFinal.dll", "缺少导出函数ServicesFinal_50F165E61988"},
        // A good module before a bad one is stopped again: all or nothing.
        {"Module=ProbeGood.dll\nModule=Nowhere.dll", "Nowhere.dll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        EXPECT_FALSE(Init(c.config));
        EXPECT_NE(factory_->GetLastErrorMsg().find(c.expected), std::string::npos) << factory_->GetLastErrorMsg();
        svc::Ref<svc::IInterface> obj;
        EXPECT_FALSE(factory_->CreateService(kEchoIID, kEchoIID, obj));
        EXPECT_EQ(factory_->GetListService()->GetNamedClassList(389)->IndexOf(kEchoIID), -1);
    }
}

TEST_F(TollburyTest, AFileThatIsNoModuleIsRefused) {
    testkit::ScratchDir dir;
    dir.write("Broken.so", "this is not a shared library");
    EXPECT_FALSE(factory_->Initialize(dir.str(), "Module=Broken.dll", nullptr));
    EXPECT_NE(factory_->GetLastErrorMsg().find("服务模块[Broken.dll]加载失败"), std::string::npos)
        << factory_->GetLastErrorMsg();
    EXPECT_FALSE(factory_->Initialize(dir.str(), "Module=", nullptr));
    EXPECT_EQ(factory_->GetLastErrorMsg(), "服务模块[]不存在。");
}

TEST_F(TollburyTest, FreeingAServiceClearsTheCachesAnnouncedForIt) {
    ASSERT_TRUE(Init("Module=ProbeGood.dll"));
    svc::Ref<svc::IInterface> obj;
    ASSERT_TRUE(factory_->CreateService(kEchoIID, kEchoIID, obj));
    factory_->RegisterService(kEchoIID, obj.get());

    // A module's cache: the interface pointer, not counted.
    static IProbeEcho* cache = nullptr;
    cache = svc::QueryIntf<IProbeEcho>(factory_->FindService(kEchoIID)).get();
    ASSERT_NE(cache, nullptr);
    auto addr = reinterpret_cast<void**>(&cache);
    EXPECT_FALSE(factory_->HasServiceRef(addr));
    factory_->AddServiceRef(addr);
    EXPECT_TRUE(factory_->HasServiceRef(addr));

    // Registering the same instance again keeps the cache.
    factory_->RegisterService(svc::GuidKey(kEchoIID), obj.get());
    EXPECT_NE(cache, nullptr);
    // Lower-case GUID text names the same service.
    std::string lower = kEchoIID;
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(factory_->FindService(lower));

    factory_->UnregisterService(kEchoIID);
    EXPECT_EQ(cache, nullptr);
    EXPECT_FALSE(factory_->FindService(kEchoIID));
    factory_->RemoveServiceRef(addr);
    EXPECT_FALSE(factory_->HasServiceRef(addr));
}

TEST_F(TollburyTest, ShutdownStopsModulesAndClearsEveryCache) {
    ASSERT_TRUE(Init("Module=ProbeGood.dll"));
    svc::Ref<svc::IInterface> obj;
    ASSERT_TRUE(factory_->CreateService(kEchoIID, kEchoIID, obj));
    factory_->RegisterService(kEchoIID, obj.get());
    static void* cache = nullptr;
    cache = obj.get();
    factory_->AddServiceRef(&cache);
    obj.reset();
    factory_.reset();
    freeFn_();
    EXPECT_EQ(cache, nullptr);
    // A fresh factory starts empty.
    factoryFn_(factory_.put());
    ASSERT_TRUE(factory_);
    EXPECT_FALSE(factory_->FindService(kEchoIID));
    EXPECT_EQ(factory_->GetListService()->GetNamedClassList(389)->IndexOf(kEchoIID), -1);
}

TEST_F(TollburyTest, HostServicesAreCreatedByGuidWithoutAnyModule) {
    svc::Ref<svc::IInterface> obj;
    ASSERT_TRUE(factory_->CreateService(svc::IRDCJManager::kIID, svc::IRDCJManager::kIID, obj))
        << factory_->GetLastErrorMsg();
    auto rdcj = svc::QueryIntf<svc::IRDCJManager>(obj);
    ASSERT_TRUE(rdcj);
    rdcj->Record("initBusinessConsume", "125", 0);
}

TEST_F(TollburyTest, ListServiceSharesNumberedListsAndMakesPrivateOnes) {
    auto ls = factory_->GetListService();
    auto a = ls->GetNamedClassList(389);
    auto b = factory_->GetListService()->GetNamedClassList(389);
    EXPECT_EQ(a.get(), b.get());
    auto priv = ls->NewNamedClassList(389);
    EXPECT_NE(priv.get(), a.get());

    EXPECT_EQ(priv->Add("0101", nullptr), 0);
    EXPECT_EQ(priv->IndexOf("0101"), 0);
    EXPECT_EQ(priv->IndexOf("0102"), -1);
    EXPECT_EQ(priv->ClassAt(5), nullptr);
    priv->Delete(7);   // out of range: ignored
    EXPECT_EQ(priv->Count(), 1);

    auto nv = ls->NewNamedValueList();
    nv->Add("Code", "1");
    nv->Add("code", "2");
    EXPECT_EQ(nv->Count(), 1);
    EXPECT_EQ(nv->ValueCount("CODE"), 2);
    EXPECT_EQ(nv->Value("Code", 1), "2");
    EXPECT_EQ(nv->Value("Code", 2), "");

    auto sl = ls->NewStringList();
    sl->Add("甲");
    EXPECT_EQ(sl->IndexOf("甲"), 0);
    EXPECT_EQ(sl->Get(3), "");
}

TEST_F(TollburyTest, SharedValuesAreOneListForTheProcess) {
    auto v = factory_->GetSharedValues();
    v->SetValue("System_Logined", "91330100X");
    EXPECT_EQ(factory_->GetSharedValues()->Value("system_logined"), "91330100X");
    v->Add("PreKjywrID", "3");
    EXPECT_EQ(v->IndexOfName("PREKJYWRID"), 1);
    v->Remove("PreKjywrID");
    EXPECT_EQ(v->IndexOfName("PreKjywrID"), -1);
    v->Delete(99);
    EXPECT_EQ(v->Count(), 1);
}

TEST_F(TollburyTest, GlobalClassIsFoundOnlyWhileRegistered) {
    auto reg = winsys::GetExportAs<tollbury::RegisterClassFn>(lib_, tollbury::kRegisterClassExport);
    auto unreg = winsys::GetExportAs<tollbury::UnregisterClassFn>(lib_, tollbury::kUnregisterClassExport);
    ASSERT_TRUE(reg && unreg);
    static svc::protocol::FactoryRecord record{factoryFn_, freeFn_};
    const char* name = svc::protocol::kTollburyClassName;
    EXPECT_EQ(tollbury::FindGlobalClass(name), nullptr);
    EXPECT_EQ(reg(name, &record), 1);
    EXPECT_EQ(reg(name, &record), 0);   // taken
    EXPECT_EQ(tollbury::FindGlobalClass("_COM.CORVANE.SERVCIE.TOLLBURYCLASS"), &record);
    EXPECT_EQ(unreg(name), 1);
    EXPECT_EQ(tollbury::FindGlobalClass(name), nullptr);
    EXPECT_EQ(reg("", &record), 0);
}

TEST_F(TollburyTest, PlatformManagerAnswersFromThePortalsProcessData) {
    testkit::ScratchDir dir;
    basalt::SetSubAppPath("VADIZ", dir.str() + "/");
    basalt::SetCurSubAppCode("VADIZ");
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91330100MA2XXXXX1");
    basalt::GetCompanyInfoVO()->setStringParameter("XZQHDM", "3301");
    basalt::GetUserInfoVO()->setStringParameter("CZY_MC", "管理员");

    svc::Ref<svc::IInterface> obj;
    ASSERT_TRUE(factory_->CreateService(svc::IPlatformManager::kIID, svc::IPlatformManager::kIID, obj));
    auto pm = svc::QueryIntf<svc::IPlatformManager>(obj);
    ASSERT_TRUE(pm);
    EXPECT_EQ(pm->GetCurSubAppCode(), "VADIZ");
    EXPECT_EQ(pm->GetSubAppCodes(), std::vector<std::string>{"VADIZ"});
    EXPECT_EQ(pm->GetCurCompany(), "91330100MA2XXXXX1");
    EXPECT_EQ(pm->GetCurrentCompanyCode(), "91330100MA2XXXXX1");
    EXPECT_EQ(pm->GetCurrentXZQHDM(), "3301");
    EXPECT_NE(pm->GetCurrentCompanyVO().find("QYSBH=91330100MA2XXXXX1;"), std::string::npos);
    EXPECT_EQ(pm->GetRegionCode(), "3301");
    EXPECT_EQ(pm->GetUserName(), "管理员");
    EXPECT_TRUE(pm->GetSubAppEnable("VADIZ"));
    EXPECT_FALSE(pm->GetSubAppEnable(""));
    EXPECT_EQ(pm->GetSubAppSysConfigFile("VADIZ"), dir.str() + "/SysConfig.ini");
    EXPECT_EQ(pm->GetSubAppUserConfigFile("VADIZ"), dir.str() + "/UserData/UserConfig.ini");
    EXPECT_EQ(pm->GetAppPath().back(), '/');

    // The portal hands its open connection over; the sub-application gets it by name.
    EXPECT_FALSE(pm->GetConnection("VADIZMainCon"));
    auto conn = svc::WrapDBMechanism(dormath::NewMechanism("VADIZMainCon", dir.file("v.db"), "", true));
    auto host = svc::QueryIntf<tollbury::IHostConnections>(pm);
    ASSERT_TRUE(host);
    host->SetConnection("VADIZMainCon", conn.get());
    EXPECT_EQ(pm->GetConnection("vadizmaincon").get(), conn.get());
    host->SetConnection("VADIZMainCon", nullptr);
    EXPECT_FALSE(pm->GetConnection("VADIZMainCon"));
    basalt::SetCurSubAppCode("");
}

// The portal keeps each sub-application's servers in the communication file
// its record names; the acceptance server is the entry
// GRSDSFSJSCOMMUNICATION there.
TEST_F(TollburyTest, PlatformManagerTakesTheAcceptanceServerFromTheSubApplicationsCommunicationFile) {
    testkit::ScratchDir dir;
    basalt::SetSubAppPath("57", dir.str() + "/DKDJ/");
    svc::Ref<svc::IInterface> obj;
    ASSERT_TRUE(factory_->CreateService(svc::IPlatformManager::kIID, svc::IPlatformManager::kIID, obj));
    auto pm = svc::QueryIntf<svc::IPlatformManager>(obj);
    ASSERT_TRUE(pm);
    auto entry = [](const std::string& name, const std::string& server, const std::string& timeout) {
        return "<COMMUNICATION><NAME>" + name + "</NAME><SERVERS>" + server + "</SERVERS><TIMEOUT>" + timeout +
               "</TIMEOUT></COMMUNICATION>";
    };
    auto file = [](const std::string& entries) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CONFIG><COMMUNICATIONS>" + entries +
               "</COMMUNICATIONS></CONFIG>";
    };
    const std::string server =
        "<SERVER><SERVERIP>https://sb.example.test</SERVERIP><PORT>8443</PORT><SERVERACTION>sbservice</SERVERACTION>"
        "</SERVER><SERVER><SERVERIP>http://spare.example.test</SERVERIP><PORT>80</PORT></SERVER>";
    struct Case {
        const char* what;
        std::string comConfig;  // the record's COMCONFIG; "-" registers no record
        std::string text;       // the file; empty writes none
        bool found;
        std::string host, path;
        int port, timeout;
    } cases[] = {
        {"the entry's first server", "AppComs\\Net\\Communication.ncc",
         file(entry("AUTHCOMMUNICATION", "<SERVER><SERVERIP>http://other</SERVERIP><PORT>1</PORT></SERVER>", "5") +
              entry("GRSDSFSJSCOMMUNICATION", server, "30")),
         true, "https://sb.example.test", "sbservice", 8443, 30},
        {"the later of two entries", "AppComs\\Net\\Communication.ncc",
         file(entry("GRSDSFSJSCOMMUNICATION", server, "30") +
              entry("grsdsfsjscommunication", "<SERVER><SERVERIP>http://new.test</SERVERIP><PORT>81</PORT></SERVER>", "9")),
         true, "http://new.test", "", 81, 9},
        {"no such entry", "AppComs\\Net\\Communication.ncc", file(entry("AUTHCOMMUNICATION", server, "5")), false},
        {"an address not filled in", "AppComs\\Net\\Communication.ncc",
         file(entry("GRSDSFSJSCOMMUNICATION", "<SERVER><SERVERIP></SERVERIP><PORT></PORT></SERVER>", "60")), false},
        {"no server", "AppComs\\Net\\Communication.ncc", file(entry("GRSDSFSJSCOMMUNICATION", "", "60")), false},
        {"not XML", "AppComs\\Net\\Communication.ncc", "<COMMUNICATIONS", false},
        {"no file", "AppComs\\Net\\Missing.ncc", "", false},
        {"a record without a file", "", file(entry("GRSDSFSJSCOMMUNICATION", server, "30")), false},
        {"no record", "-", file(entry("GRSDSFSJSCOMMUNICATION", server, "30")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        basalt::ClearSubAppInfos();
        if (c.comConfig != "-") {
            basalt::SubAppInfo record;
            record.appCode = "57";
            record.comConfigFile = c.comConfig;
            basalt::RegisterSubAppInfo(std::move(record));
        }
        std::filesystem::remove_all(dir.file("DKDJ"));
        if (!c.text.empty()) dir.write("DKDJ/AppComs/Net/Communication.ncc", c.text);
        std::string host = "x", path = "x";
        int port = -1, timeout = -1;
        ASSERT_EQ(pm->GetAcceptServerAddress("57", host, path, port, timeout), c.found);
        if (!c.found) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(timeout, c.timeout);
    }
    basalt::ClearSubAppInfos();
}

// What the network settings page saves goes into the user's copy of the
// communication file (the portal's user folder + the sub-application's root
// folder + its file name); the next question for the acceptance server reads
// that copy, and an installation without one keeps its own file in force.
TEST_F(TollburyTest, TheAcceptanceServerSavedInTheUsersCopyIsTheOneInForceAtOnce) {
    testkit::ScratchDir dir;
    basalt::SubAppInfo main;
    main.appCode = "02";
    basalt::SetSubAppPath("02", dir.str() + "/AppComs/Main/");
    basalt::SetMainFrameInfo(std::move(main));
    basalt::SetSubAppPath("57", dir.str() + "/DKDJ/");
    basalt::ClearSubAppInfos();
    basalt::SubAppInfo record;
    record.appCode = "57";
    record.rootPath = "DKDJ\\";
    record.comConfigFile = "AppComs\\Net\\Communication.ncc";
    basalt::RegisterSubAppInfo(std::move(record));
    svc::Ref<svc::IInterface> obj;
    ASSERT_TRUE(factory_->CreateService(svc::IPlatformManager::kIID, svc::IPlatformManager::kIID, obj));
    auto pm = svc::QueryIntf<svc::IPlatformManager>(obj);
    ASSERT_TRUE(pm);
    auto file = [](const std::string& ip, const std::string& port) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><COMMUNICATIONCONFIG><COMMUNICATIONS><COMMUNICATION>"
               "<NAME>GRSDSFSJSCOMMUNICATION</NAME><SERVERS><SERVER><SERVERIP>" + ip + "</SERVERIP><PORT>" + port +
               "</PORT><SERVERACTION>sbservice</SERVERACTION></SERVER></SERVERS><TIMEOUT>60</TIMEOUT>"
               "</COMMUNICATION></COMMUNICATIONS></COMMUNICATIONCONFIG>";
    };
    std::string host, path;
    int port = 0, timeout = 0;
    // As shipped: no address yet, and no copy.
    dir.write("DKDJ/AppComs/Net/Communication.ncc", file("", ""));
    EXPECT_FALSE(pm->GetAcceptServerAddress("57", host, path, port, timeout));
    // An installation that was given its address in its own file keeps it.
    dir.write("DKDJ/AppComs/Net/Communication.ncc", file("https://old.example.test", "443"));
    ASSERT_TRUE(pm->GetAcceptServerAddress("57", host, path, port, timeout));
    EXPECT_EQ(host, "https://old.example.test");
    // The page saved a new address: the very next question answers it.
    dir.write("AppComs/Main/UserData/DKDJ/AppComs/Net/Communication.ncc", file("http://127.0.0.1", "18080"));
    ASSERT_TRUE(pm->GetAcceptServerAddress("57", host, path, port, timeout));
    EXPECT_EQ(host, "http://127.0.0.1");
    EXPECT_EQ(port, 18080);
    EXPECT_EQ(path, "sbservice");
    EXPECT_EQ(timeout, 60);
    basalt::ClearSubAppInfos();
    basalt::SetMainFrameInfo(std::nullopt);
}

}  // namespace
