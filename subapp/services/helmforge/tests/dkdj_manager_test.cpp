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

TEST_F(DKDJManager, OperationsOfLaterWorkFailWithTheUnexpectedErrorAndAText) {
    auto m = Manager();
    std::string text;
    struct Case {
        const char* name;
        std::function<bool()> call;   // true when the call answered failure
    } cases[] = {
        {"SetSDYF", [&] { return m->SetSDYF("202001", "", nullptr, "") == -1; }},
        {"DelDeclareDatas", [&] { return m->DelDeclareDatas(nullptr, 0, nullptr) == -1; }},
        {"InitDKDJBusinessInfo", [&] { return m->InitDKDJBusinessInfo(0, nullptr) == -1; }},
        {"ChangeSDYF", [&] { return m->ChangeSDYF("202001", "") == -1; }},
        {"BuildToDoListJson", [&] { m->BuildToDoListJson(); return true; }},
        {"GetZQXX", [&] { m->GetZQXX(0, "202001", text); return text.empty(); }},
        {"CanShowTavrinShade", [&] { return !m->CanShowTavrinShade(true); }},
        {"SetTavrinFuncParams", [&] { m->SetTavrinFuncParams(text); return true; }},
        {"ExecuteGSFuWuZhongXin", [&] { m->ExecuteGSFuWuZhongXin(true); return true; }},
    };
    for (auto& c : cases) {
        m->GetLastError()->Clear();
        EXPECT_TRUE(c.call()) << c.name;
        EXPECT_EQ(m->GetLastError()->GetErrorCode(), svc::err::kUnexpected) << c.name;
        EXPECT_NE(m->GetLastError()->GetErrorMsg().find("未提供"), std::string::npos) << c.name;
    }
}

}  // namespace
