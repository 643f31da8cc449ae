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

// Holds two interfaces of one service object: companies and agencies go through service_, users
// and plain companies through user_intf_.
class CompanyServiceTest : public CompanyEnv {
protected:
    void SetUp() override {
        // The environment comes up before the service is created, and TearDown undoes the two in
        // reverse order.
        CompanyEnv::SetUp();
        service_ = keelhub::NewCompanyMgrService();
        void* user = nullptr;
        // Asks the service for its user interface through an untyped out pointer. The cast below
        // is valid only after a result of 0, hence the ASSERT.
        ASSERT_EQ(service_->QueryInterface(keelhub::ICompanyUserInterface::kIID, &user), 0);
        user_intf_ = static_cast<keelhub::ICompanyUserInterface*>(user);
    }
    void TearDown() override {
        // Each interface pointer holds a reference of its own, so both are released, and before
        // the environment they work in goes away.
        user_intf_->Release();
        service_->Release();
        CompanyEnv::TearDown();
    }
    keelhub::ICompanyInterface* service_ = nullptr;
    keelhub::ICompanyUserInterface* user_intf_ = nullptr;
};

TEST_F(CompanyServiceTest, AgentCompanyNeedsAnAgentOrAUser) {
    std::string qyid, params;
    // With both the agent and the user empty the call returns -3, and the zero total below shows
    // that this is checked before the account service is called.
    EXPECT_EQ(service_->AddAgentCompany("", "", "K001", "甲", qyid, params), -3);
    EXPECT_EQ(account_->Total(), 0);
}

TEST_F(CompanyServiceTest, RegisteredTaxNumberIsRefusedNotReplaced) {
    std::string first, params;
    ASSERT_EQ(user_intf_->AddCompany("K002", "O'Neil 商贸", first, params), 0) << params;
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {first}), "O'Neil 商贸");

    std::string agent = "nsrsbh=AG02;qymc=代理;";
    // Registers the agent directly on the base class. The text is both input and output: the new
    // QyID is read from it below.
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::AddAgent(agent), 0);
    std::string second;
    // params is an in-out text, so it is emptied to make sure the message checked below comes from
    // the refused call.
    params.clear();
    EXPECT_EQ(service_->AddAgentCompany(portal::GetFuncParamsValue(agent, "QyID"), "", "K002", "新名称", second, params),
              -7);
    EXPECT_EQ(second, "");
    EXPECT_NE(portal::GetFuncParamsValue(params, "ResultMsgStr").find("已存在"), std::string::npos);
    // Neither way of removing a company may be used here: replacing the registered company would
    // lose its data.
    EXPECT_EQ(account_->Count("DelCompany") + account_->Count("ClearCompany"), 0);
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("K002", false), first);
    EXPECT_EQ(AccountCompanyName(first), "O'Neil 商贸");
}

TEST_F(CompanyServiceTest, FailedPortalRowUndoesTheRegistration) {
    Exec("CREATE TRIGGER refuse_company BEFORE INSERT ON Orvix_QYKZXX BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    std::string qyid, params;
    // -6 stands for a portal row that could not be written after the account service had accepted
    // the company; the lookup below shows that the company was taken back.
    EXPECT_EQ(user_intf_->AddCompany("K003", "甲", qyid, params), -6);
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("K003", false), "");

    account_->refuse["AddCompany"] = 9;
    // The account service refuses with 9, but the caller gets -4 and the service's message in
    // ResultMsgStr. The trigger is still in place, so -4 instead of -6 also shows that the row
    // insert is not reached.
    EXPECT_EQ(user_intf_->AddCompany("K004", "乙", qyid, params), -4);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "AddCompany 被拒绝");
}

TEST_F(CompanyServiceTest, AgencyWithItsAdministratorOrNothing) {
    basalt::SetAppVerTypeCode("100");
    std::string agencyID, params;
    ASSERT_EQ(service_->AddAgency("AG03", "O'Neil 代理", "地址", "13800000000", "", "管理员", params, agencyID), 0)
        << params;
    EXPECT_FALSE(agencyID.empty());
    // Adding an agency also makes it the main company of the logged-in user.
    EXPECT_EQ(user_.getStringParameter("MainID", ""), agencyID);
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {agencyID}), "O'Neil 代理");

    // The administrator cannot be registered: the agency is removed again.
    account_->refuse["AddUser"] = 4;
    std::string second;
    params.clear();
    // Here the account service's own code 4 is passed on, unlike AddCompany, which turns a refusal
    // into -4.
    EXPECT_EQ(service_->AddAgency("AG04", "乙代理", "", "13800000001", "", "", params, second), 4);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "AddUser 被拒绝");
    // The second argument is true when agencies are looked up and false for plain companies.
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("AG04", true), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX WHERE QYSBH='AG04'"), "0");

    // And an agency already registered is refused.
    params.clear();
    // AddUser is still set to fail with 4, so the result -1 shows that the existing agency is
    // noticed before the administrator is registered.
    EXPECT_EQ(service_->AddAgency("AG03", "另一代理", "", "13800000002", "", "", params, second), -1);
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("AG03", true), agencyID);
}

TEST_F(CompanyServiceTest, VerificationCodeAndSoftType) {
    std::string code, answer;
    int interval = 0;
    // An empty mobile number is refused with -1.
    EXPECT_EQ(service_->GetMobileVerifyCode("", code, interval, answer), -1);
    EXPECT_EQ(service_->SetSoftType(1), -1);  // no static configuration file
    // The failed call must leave the edition code as it was.
    EXPECT_EQ(basalt::GetAppVerTypeCode(), "10");
    dir_.write("AppComs/Main/OrvixStatic.cfg", "[StaticInfo]\r\nareaCode=3302\r\n");
    EXPECT_EQ(service_->SetSoftType(1), 0);
    // Soft type 1 maps to edition code 50.
    EXPECT_EQ(basalt::GetAppVerTypeCode(), "50");
    // An unmapped type such as 7 is still reported as success, but it clears the edition code, so
    // a result of 0 does not mean that an edition is set.
    EXPECT_EQ(service_->SetSoftType(7), 0);
    EXPECT_EQ(basalt::GetAppVerTypeCode(), "");
}

TEST_F(CompanyServiceTest, ModifyingAUserInAnUnknownEditionCallsNothing) {
    basalt::SetAppVerTypeCode("30");
    std::string params;
    // Edition 30 is refused with -2 before any account call is made, as the zero total below
    // confirms.
    EXPECT_EQ(service_->ModifyBsyUser("u1", "13800000000", "", "甲", "", "", params), -2);
    EXPECT_EQ(account_->Total(), 0);
}

// A company's tax clerk (the sub-applications' filer, which name the account
// "admin") is added and changed as a person of that company: the logged-in
// administrator keeps the account's name, its person and the greeting's name.
TEST_F(CompanyServiceTest, TaxClerkIsAPersonOfTheCompanyAndTheOperatorStaysHimself) {
    const std::string qyid = AddCompany("91330200MA2AC0008X", "甲");
    std::string admin = "account=admin;";
    // GetAccount takes the account name in the text and adds the account's fields to the same
    // text, from which the userID is read.
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::GetAccount(admin), 0) << admin;
    const std::string adminPerson = portal::GetFuncParamsValue(admin, "userID");
    user_.setStringParameter("USERID", adminPerson);
    user_.setStringParameter("XM", "超级管理员");
    user_.setStringParameter("CZY_MC", "超级管理员");
    // Run after each step to check the stored account and the user bag. A failing ASSERT in a
    // lambda leaves only the lambda, so the trace text tells which step went wrong.
    auto adminUnchanged = [&](const char* step) {
        SCOPED_TRACE(step);
        std::string read = "account=admin;";
        ASSERT_EQ(account_->TOrvixAccountInterfaceImp::GetAccount(read), 0);
        EXPECT_EQ(portal::GetFuncParamsValue(read, "accountName"), "超级管理员");
        EXPECT_EQ(portal::GetFuncParamsValue(read, "userID"), adminPerson);
        EXPECT_EQ(user_.getStringParameter("USERID", ""), adminPerson);
        EXPECT_EQ(user_.getStringParameter("XM", ""), "超级管理员");
        EXPECT_EQ(user_.getStringParameter("CZY_MC", ""), "超级管理员");
    };

    std::string params = "SyncType=2", clerk;
    // The account name "admin" is passed as the filer does, together with another person's name.
    // Taking it literally would rename the administrator's account.
    ASSERT_EQ(user_intf_->RegisterTaxPersonUser("13800138000", "", "张三", "admin", "", qyid, params, clerk), 0)
        << params;
    ASSERT_FALSE(clerk.empty());
    EXPECT_NE(clerk, adminPerson);
    adminUnchanged("added");
    std::string list, unused;
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::GetUserList(qyid, list, unused), 0);
    // The new person must be listed under the company whose id was passed.
    EXPECT_NE(list.find(clerk), std::string::npos) << list;
    std::string found, mobile, name, address;
    // All five arguments are outputs: without being given an id, the call must find the clerk that
    // was just added.
    ASSERT_EQ(user_intf_->GetTaxPersonInfo(found, mobile, name, address, unused), 0);
    EXPECT_EQ(found, clerk);
    EXPECT_EQ(name, "张三");

    // The clerk's ID card, entered elsewhere, survives the filer's update.
    std::string card = "userID=" + clerk + ";IDCard=110101199003070011;";
    // Written directly on the base class, with just the id and the card, so the service under test
    // knows nothing of this field.
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::ChangeUserInfo(card), 0) << card;
    params = "SyncType=2;VerifyMobile=2";
    ASSERT_EQ(user_intf_->ModifyUser(clerk, "13900139000", "", "李四", "admin", "北京", params), 0) << params;
    adminUnchanged("changed");
    std::string person = "userID=" + clerk + ";";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::GetUser(person), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(person, "xm"), "李四");
    EXPECT_EQ(portal::GetFuncParamsValue(person, "mobile"), "13900139000");
    EXPECT_EQ(portal::GetFuncParamsValue(person, "address"), "北京");
    // The card is not among ModifyUser's arguments, so it survives only if the update leaves
    // fields it was not given untouched.
    EXPECT_EQ(portal::GetFuncParamsValue(person, "IDCard"), "110101199003070011");
    EXPECT_EQ(portal::GetFuncParamsValue(person, "qyid"), qyid);
}

// A new tax clerk's contact address is written on his own record alone: he
// stays with the company he was added under, whatever the login's main
// company, and keeps his name, mobile and ID card; so does a later update
// of the filer.
TEST_F(CompanyServiceTest, AClerksAddressIsWrittenAloneAndHeStaysWithHisCompany) {
    const std::string qyid = AddCompany("91330200MA2AC0008X", "甲");
    const std::string mainCompany = AddCompany("91330200MA2AC0016Y", "乙");
    // The login's main company is deliberately not the clerk's company. An update that filled in
    // the company from the login would move him and fail the qyid checks.
    user_.setStringParameter("MAINID", mainCompany);
    std::string params = "SyncType=2", clerk;
    ASSERT_EQ(user_intf_->RegisterTaxPersonUser("13800138000", "", "张三", "admin", "", qyid, params, clerk), 0)
        << params;
    std::string card = "userID=" + clerk + ";IDCard=110101199003070011;";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::ChangeUserInfo(card), 0) << card;

    params = "SyncType=2";
    // Only the id and the address are passed; the name, mobile, card and company checked below
    // must come through from the stored record.
    ASSERT_EQ(user_intf_->ModifyUserAddress(clerk, "深圳市南山区科技园8号", params), 0) << params;
    std::string person = "userID=" + clerk + ";";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::GetUser(person), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(person, "address"), "深圳市南山区科技园8号");
    EXPECT_EQ(portal::GetFuncParamsValue(person, "qyid"), qyid) << "not moved to the main company";
    EXPECT_EQ(portal::GetFuncParamsValue(person, "xm"), "张三");
    EXPECT_EQ(portal::GetFuncParamsValue(person, "mobile"), "13800138000");
    EXPECT_EQ(portal::GetFuncParamsValue(person, "IDCard"), "110101199003070011");

    // The filer's later update (his mobile, name and address) keeps him
    // with his company too.
    params = "SyncType=2;VerifyMobile=2";
    ASSERT_EQ(user_intf_->ModifyUser(clerk, "13900139000", "", "李四", "admin", "北京", params), 0) << params;
    // Reset to the bare id, because the earlier GetUser filled the same text with the old values.
    person = "userID=" + clerk + ";";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::GetUser(person), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(person, "xm"), "李四");
    EXPECT_EQ(portal::GetFuncParamsValue(person, "address"), "北京");
    EXPECT_EQ(portal::GetFuncParamsValue(person, "qyid"), qyid) << "the update moved him to the main company";

    params.clear();
    // An unknown person must fail with a message and not pass as an update that changed nothing.
    EXPECT_NE(user_intf_->ModifyUserAddress("no-such-person", "北京", params), 0);
    EXPECT_FALSE(portal::GetFuncParamsValue(params, "ResultMsgStr").empty()) << params;
    params.clear();
    // An empty id has its own fixed result, -1.
    EXPECT_EQ(user_intf_->ModifyUserAddress("", "北京", params), -1);
}

// The portal's own change of its current tax clerk renames the account only
// when it is that person's own, and the greeting only for the operator.
TEST_F(CompanyServiceTest, ChangingTheCurrentTaxClerkRenamesOnlyItsOwnAccount) {
    std::string admin = "account=admin;";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::GetAccount(admin), 0) << admin;
    const std::string adminPerson = portal::GetFuncParamsValue(admin, "userID");
    user_.setStringParameter("USERID", adminPerson);
    user_.setStringParameter("CZY_MC", "超级管理员");
    // A second person who is not the one linked to the admin account.
    std::string other = "xm=赵六;mobile=13700000000;";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::AddUser(other), 0);
    std::string params;
    // Names the account "admin" but passes the other person's id. The two do not belong together,
    // so neither the account name nor the greeting may change.
    ASSERT_EQ(service_->ModifyBsyUser(portal::GetFuncParamsValue(other, "userID"), "13700000001", "", "赵七", "admin",
                                      "", params),
              0)
        << params;
    std::string read = "account=admin;";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::GetAccount(read), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(read, "accountName"), "超级管理员");
    EXPECT_EQ(user_.getStringParameter("CZY_MC", ""), "超级管理员");

    // Now the id is the account's own person and also the logged-in user, so both the account name
    // and CZY_MC take the new name.
    ASSERT_EQ(service_->ModifyBsyUser(adminPerson, "13800138000", "", "王五", "admin", "", params), 0) << params;
    read = "account=admin;";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::GetAccount(read), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(read, "accountName"), "王五");
    EXPECT_EQ(user_.getStringParameter("CZY_MC", ""), "王五");
}

TEST_F(CompanyServiceTest, CompanyDataByTaxNumber) {
    std::string qyid, params;
    ASSERT_EQ(user_intf_->AddCompany("K005", "甲", qyid, params), 0) << params;
    // Starts value-initialised, with two fields set, so the read-back below also shows what the
    // update fills in by itself.
    keelhub::TCompanyGSInfo gs{};
    gs.NSRSBH.Set("K005");
    gs.NSRMC.Set("O'Neil 商贸");
    EXPECT_EQ(service_->UpdateCompanyGsInfo("K005", gs), 0);
    keelhub::TCompanyGSInfo back{};
    ASSERT_EQ(service_->GetCompanyGsInfo("K005", back), 0);
    EXPECT_EQ(back.NSRMC.Get(), "O'Neil 商贸");
    // DJZCLX_DM was left empty above and comes back as 0, a default supplied on the way to the row
    // or back.
    EXPECT_EQ(back.DJZCLX_DM.Get(), "0");
    // An unknown tax number and an empty one give the same result, -1.
    EXPECT_EQ(service_->GetCompanyGsInfo("NOSUCH", back), -1);
    EXPECT_EQ(service_->GetCompanyGsInfo("", back), -1);

    // Seeded with a non-empty text to prove that the lookup clears its output when nothing is
    // found.
    std::string found = "stale";
    // Not finding a company is no error here: the result is 0 with an empty id, while
    // GetCompanyGsInfo returns -1 for the same number. Callers have to test the id, not the
    // result.
    EXPECT_EQ(service_->GetCompanyIdByNsrsbh("NOSUCH", found), 0);
    EXPECT_EQ(found, "");
    EXPECT_EQ(service_->GetCompanyIdByNsrsbh("K005", found), 0);
    EXPECT_EQ(found, qyid);

    // Deleting by tax number covers both stores: the company can no longer be looked up and its
    // national-tax row is gone too.
    EXPECT_EQ(service_->DeleteCompanyInfo("K005"), 0);
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("K005", false), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYGSXX"), "0");
}

}  // namespace
