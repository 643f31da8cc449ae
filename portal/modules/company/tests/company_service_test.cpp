// The company service: adding client companies (refusing a registered tax
// number, undoing a registration whose portal row failed), agencies and
// their administrator, users, the verification code and the company data
// operations by tax number.
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_service.h"
#include "portal/modules/company/tests/company_test_env.h"

namespace {

using companytest::CompanyEnv;

class CompanyServiceTest : public CompanyEnv {
protected:
    void SetUp() override {
        CompanyEnv::SetUp();
        service_ = keelhub::NewCompanyMgrService();
        void* user = nullptr;
        ASSERT_EQ(service_->QueryInterface(keelhub::ICompanyUserInterface::kIID, &user), 0);
        user_intf_ = static_cast<keelhub::ICompanyUserInterface*>(user);
    }
    void TearDown() override {
        user_intf_->Release();
        service_->Release();
        CompanyEnv::TearDown();
    }
    keelhub::ICompanyInterface* service_ = nullptr;
    keelhub::ICompanyUserInterface* user_intf_ = nullptr;
};

TEST_F(CompanyServiceTest, AgentCompanyNeedsAnAgentOrAUser) {
    std::string qyid, params;
    EXPECT_EQ(service_->AddAgentCompany("", "", "K001", "甲", qyid, params), -3);
    EXPECT_EQ(account_->Total(), 0);
}

TEST_F(CompanyServiceTest, RegisteredTaxNumberIsRefusedNotReplaced) {
    std::string first, params;
    ASSERT_EQ(user_intf_->AddCompany("K002", "O'Neil 商贸", first, params), 0) << params;
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {first}), "O'Neil 商贸");

    std::string agent = "nsrsbh=AG02;qymc=代理;";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::AddAgent(agent), 0);
    std::string second;
    params.clear();
    EXPECT_EQ(service_->AddAgentCompany(portal::GetFuncParamsValue(agent, "QyID"), "", "K002", "新名称", second, params),
              -7);
    EXPECT_EQ(second, "");
    EXPECT_NE(portal::GetFuncParamsValue(params, "ResultMsgStr").find("已存在"), std::string::npos);
    EXPECT_EQ(account_->Count("DelCompany") + account_->Count("ClearCompany"), 0);
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("K002", false), first);
    EXPECT_EQ(AccountCompanyName(first), "O'Neil 商贸");
}

TEST_F(CompanyServiceTest, FailedPortalRowUndoesTheRegistration) {
    Exec("CREATE TRIGGER refuse_company BEFORE INSERT ON Orvix_QYKZXX BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    std::string qyid, params;
    EXPECT_EQ(user_intf_->AddCompany("K003", "甲", qyid, params), -6);
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("K003", false), "");

    account_->refuse["AddCompany"] = 9;
    EXPECT_EQ(user_intf_->AddCompany("K004", "乙", qyid, params), -4);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "AddCompany 被拒绝");
}

TEST_F(CompanyServiceTest, AgencyWithItsAdministratorOrNothing) {
    basalt::SetAppVerTypeCode("100");
    std::string agencyID, params;
    ASSERT_EQ(service_->AddAgency("AG03", "O'Neil 代理", "地址", "13800000000", "", "管理员", params, agencyID), 0)
        << params;
    EXPECT_FALSE(agencyID.empty());
    EXPECT_EQ(user_.getStringParameter("MainID", ""), agencyID);
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {agencyID}), "O'Neil 代理");

    // The administrator cannot be registered: the agency is removed again.
    account_->refuse["AddUser"] = 4;
    std::string second;
    params.clear();
    EXPECT_EQ(service_->AddAgency("AG04", "乙代理", "", "13800000001", "", "", params, second), 4);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "AddUser 被拒绝");
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("AG04", true), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX WHERE QYSBH='AG04'"), "0");

    // And an agency already registered is refused.
    params.clear();
    EXPECT_EQ(service_->AddAgency("AG03", "另一代理", "", "13800000002", "", "", params, second), -1);
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("AG03", true), agencyID);
}

TEST_F(CompanyServiceTest, VerificationCodeAndSoftType) {
    std::string code, answer;
    int interval = 0;
    EXPECT_EQ(service_->GetMobileVerifyCode("", code, interval, answer), -1);
    EXPECT_EQ(service_->SetSoftType(1), -1);  // no static configuration file
    EXPECT_EQ(basalt::GetAppVerTypeCode(), "10");
    dir_.write("AppComs/Main/OrvixStatic.cfg", "[StaticInfo]\r\nareaCode=3302\r\n");
    EXPECT_EQ(service_->SetSoftType(1), 0);
    EXPECT_EQ(basalt::GetAppVerTypeCode(), "50");
    EXPECT_EQ(service_->SetSoftType(7), 0);
    EXPECT_EQ(basalt::GetAppVerTypeCode(), "");
}

TEST_F(CompanyServiceTest, ModifyingAUserInAnUnknownEditionCallsNothing) {
    basalt::SetAppVerTypeCode("30");
    std::string params;
    EXPECT_EQ(service_->ModifyBsyUser("u1", "13800000000", "", "甲", "", "", params), -2);
    EXPECT_EQ(account_->Total(), 0);
}

TEST_F(CompanyServiceTest, CompanyDataByTaxNumber) {
    std::string qyid, params;
    ASSERT_EQ(user_intf_->AddCompany("K005", "甲", qyid, params), 0) << params;
    keelhub::TCompanyGSInfo gs{};
    gs.NSRSBH.Set("K005");
    gs.NSRMC.Set("O'Neil 商贸");
    EXPECT_EQ(service_->UpdateCompanyGsInfo("K005", gs), 0);
    keelhub::TCompanyGSInfo back{};
    ASSERT_EQ(service_->GetCompanyGsInfo("K005", back), 0);
    EXPECT_EQ(back.NSRMC.Get(), "O'Neil 商贸");
    EXPECT_EQ(back.DJZCLX_DM.Get(), "0");
    EXPECT_EQ(service_->GetCompanyGsInfo("NOSUCH", back), -1);
    EXPECT_EQ(service_->GetCompanyGsInfo("", back), -1);

    std::string found = "stale";
    EXPECT_EQ(service_->GetCompanyIdByNsrsbh("NOSUCH", found), 0);
    EXPECT_EQ(found, "");
    EXPECT_EQ(service_->GetCompanyIdByNsrsbh("K005", found), 0);
    EXPECT_EQ(found, qyid);

    EXPECT_EQ(service_->DeleteCompanyInfo("K005"), 0);
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("K005", false), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYGSXX"), "0");
}

}  // namespace
