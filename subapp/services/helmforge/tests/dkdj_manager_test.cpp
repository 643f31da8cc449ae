// The withholding-system manager reached by GUID: its factory objects, its
// start and stop, and the operations this build does not carry.
#include "subapp/services/helmforge/tests/dkdj_fixture.h"

namespace {

using dkdjtest::DKDJInstallation;
using DKDJManager = DKDJInstallation;

TEST_F(DKDJManager, IsReachedByGuidAndIsAnApplicationManager) {
    auto m = Manager();
    ASSERT_TRUE(m);
    EXPECT_TRUE(svc::QueryIntf<svc::IAppManager>(m));
    EXPECT_TRUE(m->GetFlag());
}

TEST_F(DKDJManager, FactoryObjectsAreNewAndIndependent) {
    auto m = Manager();
    auto a = m->NewSecurityInfo(), b = m->NewSecurityInfo();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    a->SetCAPassword("123456");
    EXPECT_EQ(a->GetCAPassword(), "123456");
    EXPECT_EQ(b->GetCAPassword(), "");
    auto s = m->NewSwitchInfo();
    s->SetTicket("T-1");
    s->SetNsrsbh("N-1");
    EXPECT_EQ(s->GetTicket(), "T-1");
    EXPECT_EQ(s->GetNsrsbh(), "N-1");
    EXPECT_NE(m->NewRevenueInfos().get(), m->NewRevenueInfos().get());
    EXPECT_TRUE(m->NewDKDJRegInfo()->GetRegRevenueInfos());
}

}  // namespace

namespace {

using dkdjtest::DKDJInstallation;
using DKDJLifeCycle = DKDJInstallation;

TEST_F(DKDJLifeCycle, StartsOnceUntilReleasedAndThenStartsAgain) {
    auto m = Manager();
    auto hub = globalvars::GetGlobalVars();
    std::string first = "STARTTYPE=2;", second = "STARTTYPE=3;";
    ASSERT_EQ(m->InitSubApp(first, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(hub->GetStartType(), "2");
    EXPECT_EQ(m->InitSubApp(second, nullptr), 0);
    EXPECT_EQ(hub->GetStartType(), "2");   // nothing was done the second time
    EXPECT_EQ(m->FreeDLLProc(), 0);
    EXPECT_EQ(m->InitSubApp(second, nullptr), 0);
    EXPECT_EQ(hub->GetStartType(), "3");
    // The base's entry without arguments is the same start.
    EXPECT_EQ(m->InitSubApp(), 0);
    EXPECT_EQ(m->ShowFrmView(0, nullptr), 0);
    EXPECT_EQ(m->ShowFrmView(), 0);
}

TEST_F(DKDJLifeCycle, BaseInformationStartPassesTheHubsFailureOn) {
    auto m = Manager();
    std::string ok = "STARTTYPE=2;";
    EXPECT_EQ(m->InitDKDJBaseInfo(ok, nullptr), 0);
    // Inside the portal the hub takes the portal's connection; there is
    // none here, so the hub refuses and its text reaches the caller.
    std::string portal = "STARTTYPE=0;";
    EXPECT_EQ(m->InitDKDJBaseInfo(portal, nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kDKDJConnect);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), svc::err::kDKDJConnectText);
    EXPECT_EQ(m->InitSubApp(portal, nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kDKDJConnect);
}

TEST_F(DKDJLifeCycle, BrisavelAdapterTakesThePortalsCompanyAsTheCurrentAgent) {
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC) VALUES(12, '91310000ABC', 'x')");
    auto portal = PlatformScript();
    portal->SetScripted(true);
    auto agent = globalvars::GetKjywrInfo();
    auto m = Manager();
    struct Case {
        const char* portalCode;
        int expectedOut;
        int expectedId;
    } cases[] = {{"91310000NONE", -5, 7}, {"91310000abc", 12, 12}};
    for (auto& c : cases) {
        agent->SetKJYWRID(7);
        portal->SetAnswer("GetCurrentCompanyCode", c.portalCode);
        int out = -5;
        EXPECT_EQ(m->InitBrisavelAdpter(out), 0) << c.portalCode;
        EXPECT_EQ(out, c.expectedOut) << c.portalCode;
        EXPECT_EQ(agent->GetKJYWRID(), c.expectedId) << c.portalCode;
        EXPECT_EQ(agent->GetSWDJZH(), c.portalCode);
    }
}

TEST_F(DKDJLifeCycle, PageSizeIsTheUsersOwnElseTheInstallations) {
    auto m = Manager();
    auto app = globalvars::GetSubAppInfo();
    app->WriteUserConfig("SysConfig", "PageSize", "0");
    EXPECT_EQ(m->GetPageSize(), 1000);
    app->WriteSysConfigFile("SysConfig", "PageSize", "500");
    EXPECT_EQ(m->GetPageSize(), 500);
    m->SetPageSize(300);
    EXPECT_EQ(app->ReadUserConfig("SysConfig", "PageSize", ""), "300");
    EXPECT_EQ(m->GetPageSize(), 300);
    m->SetPageSize(0);
    EXPECT_EQ(m->GetPageSize(), 500);
    app->WriteSysConfigFile("SysConfig", "PageSize", "1000");
}

TEST_F(DKDJLifeCycle, MultipleSubApplicationsCountOnlyTheRelevantOnes) {
    auto portal = PlatformScript();
    portal->SetScripted(true);
    auto m = Manager();
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, DJZCLX, YXBZ) VALUES(20, 'A', '42', 1)");
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, DJZCLX, YXBZ) VALUES(21, 'B', '421', 0)");
    struct Case {
        const char* codes;
        const char* extraAgentType;   // economic type of one more valid agent, or nullptr
        bool multiple;
    } cases[] = {
        {"57", nullptr, false},
        {"57,08", nullptr, true},
        {"57,07400100010000,03350100030000,01015800010000,07620100010000,22190100010000", nullptr, false},
        {"57,01015300010000", nullptr, false},   // 42 is not 421, and the 421 agent is not valid
        {"57,01015300010000", "413", true},
    };
    for (auto& c : cases) {
        Exec("DELETE FROM KJYWRXXB WHERE KJYWRID=22");
        if (c.extraAgentType)
            Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, DJZCLX, YXBZ) VALUES(22, 'C', ?, 1)",
                 {std::string(c.extraAgentType)});
        portal->SetAnswer("GetSubAppCodes", c.codes);
        EXPECT_EQ(m->IsMultSubApp(), c.multiple) << c.codes;
    }
}

TEST_F(DKDJLifeCycle, PlatformModeIsThePortals) {
    auto portal = PlatformScript();
    portal->SetScripted(true);
    for (int mode : {0, 1, 2}) {
        portal->SetAnswer("GetPlatformMode", std::to_string(mode));
        EXPECT_EQ(Manager()->GetPlatformMode(), mode);
    }
}

}  // namespace
