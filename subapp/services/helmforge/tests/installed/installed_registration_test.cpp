// The installation's own road to the tax authority: a copy of the laid-out
// installation, its application records loaded as the portal's start loads
// them, the acceptance server named only in the copy's communication file,
// and a company registered through the services the copy's service library
// starts. The server sees the product code of the sub-application's record
// and the version of its SysConfig.ini.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/global_vars.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCurrent = "91310000TEST00007X";
constexpr const char* kNew = "91320000REG000002";

std::string Gbk(const std::string& utf8) { return winsys::Utf8ToGbk(utf8); }

class InstalledRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = winsys::IncludeTrailingSlash(dir_.str());
        const fs::path dist = svctest::LaidOutInstallation();
        for (const char* rel : {"ErrorMsg.erm", "AppComs", "DKDJ", "Dormath.so", "AppModules"})
            fs::copy(dist / rel, fs::path(root_) / rel, fs::copy_options::recursive);
        winsys::SetInstallRoot(root_);
        setenv("CORVANE_DRIVE_C", (root_ + "drive_c").c_str(), 1);
        orvix::SetFrameAppCode("A01");
        orvix::SetRealFrameCode("A01");
    }
    void TearDown() override {
        manager_.reset();
        ui_.reset();
        platform_.reset();
        if (auto f = svcbase::GetServiceFactory()) {
            f->UnregisterService(svc::IDKDJManager::kIID);
            f->UnregisterService(svc::IGlobalVars::kIID);
        }
        svcbase::UnloadTollbury();
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::SetCurSubAppCode("");
        harrowport::FreeAppContainer();
        harrowport::FreeAppFrameWork();
        unsetenv("CORVANE_DRIVE_C");
        winsys::SetInstallRoot("");
    }

    // What the administrator does where the installation is set up: the
    // acceptance server's address goes into the sub-application's
    // communication file.
    void ConfigureAcceptanceServer(const std::string& file) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(file.c_str())) << file;
        bool found = false;
        for (auto entry : doc.document_element().child("COMMUNICATIONS").children()) {
            if (std::string(entry.child_value("NAME")) != "GRSDSFSJSCOMMUNICATION") continue;
            auto server = entry.child("SERVERS").first_child();
            server.child("SERVERIP").text().set(server_.Host().c_str());
            server.child("PORT").text().set(server_.Port());
            server.child("SERVERACTION").text().set(server_.Path().c_str());
            found = true;
        }
        ASSERT_TRUE(found) << "the installation names no acceptance server entry";
        ASSERT_TRUE(doc.save_file(file.c_str()));
    }

    // The portal's start: application records, then the sub-application is
    // opened and starts its service library with its modules.
    void StartAsThePortalDoes() {
        std::string error;
        ASSERT_TRUE(harrowport::GetAppContainer().LoadBaseAppContainerInfo(error)) << error;
        basalt::SetCurSubAppCode("57");
        ASSERT_TRUE(svcbase::LoadTollbury(root_ + "DKDJ/Tollbury.so"));
        auto f = svcbase::GetServiceFactory();
        ASSERT_TRUE(f->Initialize(root_ + "DKDJ/",
                                  "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Helmforge.dll\n", nullptr))
            << f->GetLastErrorMsg();
        // The portal's company operations are not built yet: scripted, but
        // not the server's address, which must come from the installation.
        platform_ = std::make_unique<svctest::PlatformScript>();
        ui_ = std::make_unique<svctest::UIScript>();
        ASSERT_TRUE(*platform_);
        (*platform_)->SetPortalCompanies({"QYID=1001;QYSBH=" + std::string(kCurrent) + ";QYMC=测试"});
        (*platform_)->SetCurrentCompanyId("1001");

        auto hub = globalvars::GetGlobalVars();
        ASSERT_EQ(hub->Init("STARTTYPE=1;"), 0) << hub->GetErrorInfo()->GetErrorMsg();
        auto con = hub->GetDKDJConnection();
        std::string why;
        con->BeginTrans();
        bool ok = con->ExecScript(dkdj_schema::CreateScript(), &why);
        if (ok) con->Commit();
        else con->Rollback();
        ASSERT_TRUE(ok) << why;
        auto agent = hub->GetKjywrInfo();
        agent->SetKJYWRID(7);
        agent->SetKJYWRBM(kCurrent);
        agent->SetSWDJZH(kCurrent);
        agent->SetSBMS(1);

        auto obj = svc::Ref<svc::IInterface>();
        ASSERT_TRUE(f->CreateService(svc::GuidKey(svc::IDKDJManager::kIID), svc::IDKDJManager::kIID, obj));
        f->RegisterService(svc::IDKDJManager::kIID, obj.get());
        manager_ = svc::QueryIntf<svc::IDKDJManager>(obj);
        ASSERT_TRUE(manager_);
    }

    // The basic data package of the new company, zipped and enciphered with
    // the installation's data-file key as the server sends it.
    taxfake::ZipEntry BasicDataPackage() {
        std::string xml = Gbk(std::string("<?xml version=\"1.0\" encoding=\"GBK\"?><DATA><SB_KJYWRJBXX><BTXX/><ROW "
                                          "KJYWRBM=\"") + kNew + "\" NSRBM_NEW=\"" + kNew + "\" SWDJZH=\"" + kNew +
                              "\" KJYWRMC=\"江苏注册有限公司\" DJXH=\"10013200000000002\" /></SB_KJYWRJBXX></DATA>");
        std::string plain = dir_.file("plain.zip"), sealed = dir_.file("sealed.dat");
        std::ofstream(plain, std::ios::binary) << taxfake::MakeZip({{"jbxx.xml", xml}});
        auto gv = globalvars::GetGlobalVars();
        EXPECT_TRUE(gv->GetBaseFuncs()->EncryptDataFile(plain, sealed, 0, gv->GetDataFileKey()));
        return {"qyjbxx.zip", testkit::ScratchDir::read(sealed)};
    }

    testkit::ScratchDir dir_;
    std::string root_;
    taxfake::FakeTaxServer server_;
    std::unique_ptr<svctest::PlatformScript> platform_;
    std::unique_ptr<svctest::UIScript> ui_;
    svc::Ref<svc::IDKDJManager> manager_;
};

TEST_F(InstalledRegistration, ACompanyIsRegisteredThroughTheAcceptanceServerTheInstallationNames) {
    ConfigureAcceptanceServer(root_ + "DKDJ/AppComs/Net/Communication.ncc");
    StartAsThePortalDoes();
    if (HasFatalFailure()) return;

    taxfake::FormAnswer info;
    info.files = {BasicDataPackage()};
    server_.SetAnswer("6002", info);
    taxfake::FormAnswer rules;
    rules.files = {{"gxlb.xml", Gbk("<?xml version=\"1.0\" encoding=\"GBK\"?><DZSBB><QQGXLBXX><RECORD>"
                                    "<ROWS LXID=\"1001\" GXSJ=\"2024-03-01 10:00:00\" MD5BM=\"m1\" />"
                                    "</RECORD></QQGXLBXX></DZSBB>")},
                   {"r1001.xml", Gbk("<?xml version=\"1.0\" encoding=\"GBK\"?><GZWJ><HEAD><LxID>1001</LxID>"
                                     "<Wjsm>所得项目</Wjsm></HEAD><BODY>规则</BODY></GZWJ>")}};
    server_.SetAnswer("6021", rules);

    auto source = manager_->NewDKDJRegInfo();
    source->SetRegMode(0);
    source->SetAgentCode(kNew);
    source->SetAgentName("江苏注册有限公司");
    ASSERT_TRUE(manager_->RegisteCompany(source.get(), nullptr, svc::TRunType::rtRun))
        << manager_->GetLastError()->GetErrorMsg();
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT DJXH FROM KJYWRXXB WHERE KJYWRBM = ?", {std::string(kNew)}));
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->GetFields()->GetField(0)->AsString(), "10013200000000002");

    // The fields as the server received them: the product code of the
    // installation's record of the sub-application, the version its
    // SysConfig.ini ships, and plain requests that want their answer now.
    const basalt::SubAppInfo* record = basalt::GetpSubAppInfo("57");
    ASSERT_NE(record, nullptr) << "the installation ships the sub-application's record";
    ASSERT_FALSE(record->productCode.empty());
    const std::string version = winsys::IniFile(root_ + "DKDJ/SysConfig.ini").ReadString("SysConfig", "Version", "");
    ASSERT_FALSE(version.empty());
    auto forms = server_.FormRequests();
    std::vector<std::string> codes;
    for (const auto& r : forms) {
        codes.push_back(r.Field("ACTION_CODE"));
        EXPECT_EQ(r.Field("CPBM"), record->productCode) << r.Field("ACTION_CODE");
        EXPECT_EQ(r.Field("VERSION"), version) << r.Field("ACTION_CODE");
        EXPECT_EQ(r.Field("YBFK"), "N") << r.Field("ACTION_CODE");
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"6002", "6021"}));
    // The company information request speaks for the new company and its
    // file names the same version.
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms[0].Field("SENDER"), kNew);
    ASSERT_EQ(forms[0].entries.size(), 1u);
    EXPECT_NE(forms[0].entries[0].data.find("FILEVERSION=\"" + version + "\""), std::string::npos)
        << forms[0].entries[0].data;
}

TEST_F(InstalledRegistration, AnInstallationWhoseAcceptanceServerIsNotSetUpSendsNothing) {
    StartAsThePortalDoes();
    if (HasFatalFailure()) return;
    auto source = manager_->NewDKDJRegInfo();
    source->SetRegMode(0);
    source->SetAgentCode(kNew);
    source->SetAgentName("江苏注册有限公司");
    EXPECT_FALSE(manager_->RegisteCompany(source.get(), nullptr, svc::TRunType::rtRun));
    EXPECT_FALSE(manager_->GetLastError()->GetErrorMsg().empty());
    EXPECT_TRUE(server_.Requests().empty());
}

}  // namespace
