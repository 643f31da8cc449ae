// Creating a company that only another source holds: a unit in the
// single-company edition (with the tax person the login parameters name), an
// agent company under the tax person in the accounting edition (registered
// from the login parameters, or asked for through the guide).
#include "portal/modules/company/company_account.h"
#include "portal/modules/companysel/companysel_local_create.h"
#include "portal/modules/companysel/tests/companysel_test_env.h"

using namespace keelhub;

namespace {

struct LocalGuideCall {
    std::string params;
    int calls = 0;
};
LocalGuideCall g_localGuide;

class LocalCreateTest : public companyseltest::CompanySelEnv {
protected:
    void SetUp() override {
        CompanySelEnv::SetUp();
        g_localGuide = {};
    }
    static portal::GuideAnswer CancelGuide(intptr_t, std::string& params, std::string&) {
        ++g_localGuide.calls;
        g_localGuide.params = params;
        return portal::GuideAnswer::Cancelled;
    }
    // A fresh account store holds its administrator as the tax person; these
    // cases start without one.
    void RemoveSeededTaxPerson() {
        TTaxPersonInfo seeded;
        while (GetTaxPersonInfo("", "", seeded)) ASSERT_TRUE(DeleteAccountUser(seeded.userID, true));
    }
    std::string Count(const std::string& nsrsbh) {
        return Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX WHERE QYSBH=?", {nsrsbh});
    }
};

TEST_F(LocalCreateTest, UnitIsRegisteredStoredAndMadeTheMainCompany) {
    basalt::SetAppVerTypeCode("10");
    frame_.setStringParameter("DLCS_regmode", "3");
    frame_.setStringParameter("DLCS_RegMobile", "123");  // malformed: the placeholder is used
    frame_.setStringParameter("DLCS_RegBsyMC", "李四");
    std::string message;
    ASSERT_TRUE(CreateLocalUnit({"91310000MA1FL1", "上海甲公司", "13100000000", "021-1234"}, message)) << message;
    EXPECT_EQ(Count("91310000MA1FL1"), "1");
    const std::string qyid = Scalar("SELECT QYID FROM Orvix_QYKZXX WHERE QYSBH=?", {"91310000MA1FL1"});
    EXPECT_EQ(user_.getStringParameter("MainID", ""), qyid);
    TTaxPersonInfo person;
    ASSERT_TRUE(GetTaxPersonInfo(qyid, "", person));
    EXPECT_EQ(person.xm, "李四");
    EXPECT_EQ(person.mobile, "18888888888");
}

TEST_F(LocalCreateTest, UnitWithoutNumberCreatesNothing) {
    basalt::SetAppVerTypeCode("10");
    std::string message;
    EXPECT_FALSE(CreateLocalUnit({" ", "无税号", "", ""}, message));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX"), "0");
}

TEST_F(LocalCreateTest, AgentCompanyRegistersTheTaxPersonFromTheLoginParameters) {
    basalt::SetAppVerTypeCode("50");
    frame_.setStringParameter("DLCS_regmode", "2");  // no mobile: the placeholder is used
    RemoveSeededTaxPerson();
    std::string message;
    ASSERT_TRUE(CreateLocalAgentCompany({"91310000MA1FL2", "上海乙公司", "13100000000", ""}, message)) << message;
    EXPECT_EQ(Count("91310000MA1FL2"), "1");
    TTaxPersonInfo person;
    ASSERT_TRUE(GetTaxPersonInfo("", "", person));
    EXPECT_EQ(person.xm, "超级管理员");
    EXPECT_EQ(person.mobile, "18888888888");

    // The second company goes under the same person, who is not registered again.
    ASSERT_TRUE(CreateLocalAgentCompany({"91310000MA1FL3", "上海丙公司", "13100000000", ""}, message)) << message;
    EXPECT_EQ(Count("91310000MA1FL3"), "1");
    TTaxPersonInfo again;
    ASSERT_TRUE(GetTaxPersonInfo("", "", again));
    EXPECT_EQ(again.userID, person.userID);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(LocalCreateTest, AgentCompanyWithoutATaxPersonAsksTheGuideAndStopsWhenCancelled) {
    basalt::SetAppVerTypeCode("50");
    RemoveSeededTaxPerson();
    portal::SetShowGuideHook(&CancelGuide);
    std::string message;
    EXPECT_FALSE(CreateLocalAgentCompany({"91310000MA1FL4", "上海丁公司", "13100000000", ""}, message));
    EXPECT_EQ(g_localGuide.calls, 1);
    EXPECT_EQ(portal::GetFuncParamsValue(g_localGuide.params, "GuideType"), "2");
    EXPECT_EQ(portal::GetFuncParamsValue(g_localGuide.params, "GuideSync"), "1");
    EXPECT_EQ(Count("91310000MA1FL4"), "0");
}

}  // namespace
