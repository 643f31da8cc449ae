// The network managers as the running program reaches them: the hub of a
// copy of the installation, started through the service library, posts to
// the acceptance server and JSON service the portal names, over verified
// TLS, with the installation's own Action.ini.
#include <gtest/gtest.h>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/service_factory.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace {

// Runs the real service library from a copied installation that both tests share, so services
// registered by one test are still there for the next. The first test drives the hub's form and
// JSON managers against a local TLS server. The second hands an open connection to the portal and
// starts another hub on it, which is why it unregisters the hub service in between and again at
// the end.
class InstalledNetwork : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new testkit::ScratchDir();
        root_ = svctest::CopyInstallationForGlobalServices(scratch_->path());
        svctest::StartGlobalServicesFrom(root_);
    }
    static void TearDownTestSuite() {
        // The services stop before the folder is deleted, because they were started from files
        // inside it.
        svctest::StopGlobalServices();
        delete scratch_;
        scratch_ = nullptr;
    }
    static inline testkit::ScratchDir* scratch_ = nullptr;
    static inline std::string root_;
};

TEST_F(InstalledNetwork, TheHubsManagersPostWhereThePortalSaysOverVerifiedTls) {
    taxfake::FakeTaxServer server(true);
    svctest::PlatformScript portal;
    ASSERT_TRUE(portal);
    // The answer joins host, path, port and a last number with bars. Path and port come from the
    // running server, so the answer has to be set before the hub looks up where to post.
    portal->SetAnswer("GetAcceptServerAddress:57",
                      "HTTPS://127.0.0.1|" + server.Path() + "|" + std::to_string(server.Port()) + "|5");
    auto hub = globalvars::GetGlobalVars();
    ASSERT_EQ(hub->Init("STARTTYPE=1;"), 0) << hub->GetErrorInfo()->GetErrorMsg();
    // The form client and the JSON client are separate objects, so each needs the test server's CA
    // file before its first post; otherwise the certificate check would refuse the connection.
    hub->GetHttpClient()->SetCAFile(server.CAFile());
    hub->GetHttpClientJson()->SetCAFile(server.CAFile());

    // The company services go through the second declaration manager.
    auto m = hub->GetNetManagerEx();
    ASSERT_TRUE(m);
    auto info = m->NewNetInfo("6021");
    ASSERT_TRUE(info);
    auto item = info->GetRequestFiles()->NewItem();
    item->SetFileName("r.xml");
    item->SetFilePath(scratch_->write("r.xml", "<DZSBB/>"));
    info->GetRequestFiles()->Add(item.get());
    EXPECT_EQ(m->HttpPost(info.get()), 0) << m->GetLastError()->GetErrorMsg();
    auto forms = server.FormRequests();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].Field("ACTION_CODE"), "6021");
    EXPECT_EQ(forms[0].Field("IS_CRYPT"), "0");
    // rfind with position 0 can match only at the start, so this is a prefix test: 0 when the
    // header begins with the text, npos otherwise.
    EXPECT_EQ(forms[0].Header("X-Client-Info").rfind("TaxId=", 0), 0u);
    EXPECT_EQ(forms[0].Header("X-Client-Info"), "TaxId=06\r\nVersion=");
    ASSERT_EQ(forms[0].entries.size(), 1u);
    EXPECT_EQ(forms[0].entries[0].name, "r.xml");

    auto json = hub->GetNetManagerJson();
    ASSERT_EQ(json->Init(""), 0) << json->GetLastError()->GetErrorMsg();
    auto j = json->NewNetInfo("J034");
    j->SetRequestText(R"({"nsrsbh":"91310000X","djxh":"","hqkzxx":"Y"})");
    EXPECT_EQ(json->HttpPost(j.get()), 0) << json->GetLastError()->GetErrorMsg();
    EXPECT_EQ(server.JsonRequests("/dkdj/service/J034").size(), 1u);
}

TEST_F(InstalledNetwork, ThePortalsStartStartsEveryNetworkManager) {
    // The portal's side: the sub-application's database open and handed over
    // under its connection name, as the portal does before a start.
    auto own = globalvars::GetGlobalVars();
    ASSERT_EQ(own->Init("STARTTYPE=1;"), 0) << own->GetErrorInfo()->GetErrorMsg();
    auto connection = own->GetDKDJConnection();
    auto portal = svc::QueryIntf<tollbury::IHostConnections>(own->GetPlatformManager());
    ASSERT_TRUE(portal);
    portal->SetConnection("VADIZMainCon", connection.get());
    // Without this the next GetGlobalVars could hand back the hub already started above. The local
    // reference own keeps that first hub, and so its connection, in use meanwhile.
    svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID);

    auto hub = globalvars::GetGlobalVars();
    EXPECT_EQ(hub->Init(""), 0) << hub->GetErrorInfo()->GetErrorMsg();
    EXPECT_EQ(hub->GetStartType(), "0");
    EXPECT_TRUE(hub->GetInited());
    // Compares addresses, not settings: the hub must use the very connection handed over, not open
    // a second one to the same database.
    EXPECT_EQ(hub->GetDKDJConnection().get(), connection.get());
    EXPECT_TRUE(hub->GetNetManagerSxfw());
    // Takes the connection back from the portal while the local reference still holds it, so no
    // entry outlives this test.
    portal->SetConnection("VADIZMainCon", nullptr);
    svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID);
}

}  // namespace
