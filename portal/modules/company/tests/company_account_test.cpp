// Company routines over the account service and the portal rows: deleting
// companies, the industry change, the tax-number history and its account
// synchronisation, the tax clerk, automatic registration and text checks.
#include "platform/orvixlib/orvix_gather.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_data.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/tests/company_test_env.h"
#include "portal/schema/orvix_params.h"

namespace {

using companytest::CompanyEnv;

class CompanyAccountTest : public CompanyEnv {};

TEST_F(CompanyAccountTest, DeletingRemovesRowsOnlyWhenTheAccountServiceAgreed) {
    const std::string qyid = AddCompany("91330200MA2AC0001X", "O'Neil 商贸");
    Exec("INSERT INTO Orvix_QYGSXX(QYID, NSRSBH) VALUES(?, '91330200MA2AC0001X')", {qyid});
    Exec("INSERT INTO Orvix_QYDSXX(QYID, KJYWRBM) VALUES(?, 'K')", {qyid});

    account_->refuse["DelCompany"] = 3;
    EXPECT_FALSE(keelhub::DeleteCompany(qyid, false, false, false));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYGSXX WHERE QYID=?", {qyid}), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "1");

    account_->refuse.clear();
    EXPECT_TRUE(keelhub::DeleteCompany(qyid, false, false, false));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYGSXX WHERE QYID=?", {qyid}), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYDSXX WHERE QYID=?", {qyid}), "0");
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("91330200MA2AC0001X", false), "");
    EXPECT_FALSE(keelhub::DeleteCompany("", true, true, true));
}

TEST_F(CompanyAccountTest, DeletingOnTheDeviceStopsWhenTheUnbindingFails) {
    const std::string qyid = AddCompany("91330200MA2AC0002X", "设备企业");
    orvix::SetTavrinGeneration(4);
    keelhub::TCompanyDeviceHooks hooks;
    int modes = -1;
    hooks.syncBinding = [&](const std::string&, int mode, std::string& error) {
        modes = mode;
        error = "服务端异常";
        return false;
    };
    keelhub::SetCompanyDeviceHooks(hooks);
    EXPECT_FALSE(keelhub::DeleteCompany(qyid, true, false, false));
    EXPECT_EQ(modes, 1);
    EXPECT_EQ(account_->Count("ClearCompany"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "1");
    // With the go-on flag the deletion proceeds.
    EXPECT_TRUE(keelhub::DeleteCompany(qyid, true, false, true));
    orvix::SetTavrinGeneration(0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "0");
}

TEST_F(CompanyAccountTest, IndustryChangeAnswersFailureForACompanyWithoutARow) {
    EXPECT_EQ(keelhub::ChangeHYxx("4242", "5191", "批发"), -1);
    const std::string qyid = AddCompany("91330200MA2AC0003X", "壬");
    EXPECT_EQ(keelhub::ChangeHYxx(qyid, "5191", "O'Neil 批发"), 0);
    EXPECT_EQ(Scalar("SELECT HYDM || '|' || HYMC FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "5191|O'Neil 批发");
}

TEST_F(CompanyAccountTest, OldTaxNumberComesFromTheChangeHistory) {
    const std::string qyid = AddCompany("91330200MA2AC0004X", "癸");
    struct Case {
        const char* bz;
        const char* old;
    };
    const Case cases[] = {
        {"20260101QYHZ:A->B", "A"},
        {"20260101QYHZ:110->220->330", "220"},
        {"20260101QYHZ", ""},  // 12 characters
        {"20260101QYHZ:", ""},  // 13 characters
        {"", ""},
    };
    for (const Case& c : cases) {
        Exec("UPDATE Orvix_QYKZXX SET BZ=? WHERE QYID=?", {std::string(c.bz), qyid});
        EXPECT_EQ(keelhub::GetOldNsrsbhOfCompany(qyid), c.old) << c.bz;
    }
    Exec("UPDATE Orvix_QYKZXX SET BZ='20260101QYHZ:OLD1->91330200MA2AC0004X' WHERE QYID=?", {qyid});
    EXPECT_EQ(keelhub::GetHZOldNsrsbh("91330200MA2AC0004X"), "OLD1");
    EXPECT_EQ(keelhub::FindNsrsbhByOldNsrsbh("old1"), "91330200MA2AC0004X");
    EXPECT_EQ(keelhub::GetHZOldNsrsbh("UNKNOWN"), "");
}

TEST_F(CompanyAccountTest, TaxNumberSyncRunsOnceAndOnlyInTheSingleCompanyEdition) {
    basalt::SetAppVerTypeCode("50");
    std::string params;
    EXPECT_EQ(keelhub::SyncHZPersonAccount(params), -2);
    EXPECT_EQ(account_->Total(), 0);
    basalt::SetAppVerTypeCode("10");

    const std::string qyid = AddCompany("91330200MA2AC0005X", "子");
    Exec("UPDATE Orvix_QYKZXX SET BZ='20260101QYHZ:OLD5->91330200MA2AC0005X' WHERE QYID=?", {qyid});
    company_.setStringParameter("QYID", qyid);
    company_.setStringParameter("QYSBH", "91330200MA2AC0005X");
    // The company's tax clerk, the person of the enabled "admin" account.
    std::string clerk = "mobile=13800000000;xm=办税员;personType=1;account=admin;qyid=" + qyid + ";";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::AddUser(clerk), 0) << clerk;
    std::string link = "account=admin;accountName=办税员;userID=" + portal::GetFuncParamsValue(clerk, "userID") + ";";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::ChangeAccountInfo(link), 0) << link;

    params = "keep=1;";
    EXPECT_EQ(keelhub::SyncHZPersonAccount(params), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "同步换证信息成功.");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "keep"), "1");
    EXPECT_EQ(portal_schema::OrvixParamsGet("HZ_SYNC", "91330200MA2AC0005X", "0"), "1");

    account_->calls.clear();
    params.clear();
    EXPECT_EQ(keelhub::SyncHZPersonAccount(params), 0);
    EXPECT_NE(portal::GetFuncParamsValue(params, "ResultMsgStr").find("已同步"), std::string::npos);
    EXPECT_EQ(account_->Count("ChangeUserInfo"), 0);
}

TEST_F(CompanyAccountTest, TaxClerkIsAddedByEditionAndReused) {
    basalt::SetAppVerTypeCode("100");
    std::string userID = "x";
    EXPECT_TRUE(keelhub::doAddTaxPerson("13800000000", "", userID, false, ""));
    EXPECT_EQ(userID, "");
    EXPECT_EQ(account_->Count("AddUser") + account_->Count("AddAccounting"), 0);

    basalt::SetAppVerTypeCode("10");
    const std::string qyid = AddCompany("91330200MA2AC0006X", "丑");
    ASSERT_TRUE(keelhub::doAddTaxPerson("13800000001", qyid, userID, false, ""));
    EXPECT_FALSE(userID.empty());
    EXPECT_EQ(user_.getStringParameter("XM", ""), "管理员");
    ASSERT_EQ(account_->Count("AddUser"), 1);
    std::string request;
    for (const auto& r : account_->requests)
        if (r.rfind("AddUser:", 0) == 0) request = r;
    for (const char* part : {"mobile=13800000001;", "account=admin;", "personType=1", "xm=管理员;"})
        EXPECT_NE(request.find(part), std::string::npos) << part << " in " << request;
    // With the reuse flag an existing tax person (one without a company, of
    // the enabled account) is taken and nothing is added.
    std::string person = "mobile=13800000009;xm=老办税员;account=admin;qyid=;";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::AddUser(person), 0) << person;
    const std::string personID = portal::GetFuncParamsValue(person, "userID");
    std::string link = "account=admin;accountName=老办税员;userID=" + personID + ";";
    ASSERT_EQ(account_->TOrvixAccountInterfaceImp::ChangeAccountInfo(link), 0) << link;
    std::string again;
    ASSERT_TRUE(keelhub::doAddTaxPerson("13800000002", qyid, again, true, "另一人"));
    EXPECT_EQ(again, personID);
    EXPECT_EQ(account_->Count("AddUser"), 1);
}

TEST_F(CompanyAccountTest, AutomaticRegistrationReplacesAnInvalidTaxOffice) {
    frame_.setStringParameter("DLCS_Qysbh", "91330200MA2AC0007X");
    frame_.setStringParameter("DLCS_RegNsrmc", "寅");
    struct Case {
        const char* given;
        const char* used;
    };
    const Case cases[] = {
        {"1330200000", "13302000000"},   // 10 digits
        {"93302000000", "13302000000"},  // neither 1 nor 2 first
        {"", "13302000000"},
        {"23302110000", "23302110000"},
    };
    for (const Case& c : cases) {
        frame_.setStringParameter("DLCS_RegSwjgdm", c.given);
        keelhub::TAutoRegCompany company;
        ASSERT_TRUE(keelhub::ReadAutoRegCompany(company));
        EXPECT_EQ(company.nsrsbh, "91330200MA2AC0007X");
        EXPECT_EQ(company.swjgdm, c.used) << c.given;
    }
    EXPECT_EQ(keelhub::GetDlcsRegMobile(), "18888888888");
}

TEST_F(CompanyAccountTest, IcCardListReplacesTheLineOfTheSameSerial) {
    const std::string list = "ICSERIALE=X1;ICBH=1;ICLX=a;KPJH=0;\r\nICSERIALE=ab12;ICBH=2;ICLX=b;KPJH=0;\r\n"
                             "ICSERIALE=Z9;ICBH=3;ICLX=c;KPJH=0;\r\n";
    EXPECT_EQ(keelhub::AddICCardInfo(list, " 7 ", "d", "1", " AB12 "),
              "ICSERIALE=X1;ICBH=1;ICLX=a;KPJH=0;\r\nICSERIALE=AB12;ICBH=7;ICLX=d;KPJH=1;\r\n"
              "ICSERIALE=Z9;ICBH=3;ICLX=c;KPJH=0;\r\n");
    EXPECT_EQ(keelhub::AddICCardInfo("", "1", "2", "3", "S"), "ICSERIALE=S;ICBH=1;ICLX=2;KPJH=3;\r\n");
}

TEST_F(CompanyAccountTest, TextChecks) {
    struct Case {
        bool (*check)(const std::string&);
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {keelhub::IsValidMobile, "13800000000", true},
        {keelhub::IsValidMobile, "138000000001", false},
        {keelhub::IsValidMobile, "1380000000a", false},
        {keelhub::IsValidPhoneNumber, "(0574)8888-1234", true},
        {keelhub::IsValidPhoneNumber, "", true},
        {keelhub::IsValidPhoneNumber, "0574 8888", false},
        {keelhub::IsValidEmail, "", true},
        {keelhub::IsValidEmail, "ab@c.cn", true},
        {keelhub::IsValidEmail, "@c.cn", false},
        {keelhub::IsValidEmail, "ab@.cn", false},
        {keelhub::IsValidEmail, "ab@cn.", false},
        {keelhub::IsSixCharsOrEmpty, "", true},
        {keelhub::IsSixCharsOrEmpty, "315000", true},
        {keelhub::IsSixCharsOrEmpty, "31500", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(c.text), c.ok) << c.text;
}

TEST_F(CompanyAccountTest, StaticAreaCodeIsFourCharacters) {
    struct Case {
        const char* stored;
        const char* code;
    };
    const Case cases[] = {{"33", "3300"}, {"233", "3300"}, {"3302", "3302"}, {"33021", ""}, {" 4403 ", "4403"}};
    for (const Case& c : cases) {
        dir_.write("AppComs/Main/OrvixStatic.cfg", std::string("[StaticInfo]\r\nareaCode=") + c.stored + "\r\n");
        EXPECT_EQ(keelhub::GetStaticAreaCode(), c.code) << c.stored;
    }
}

TEST_F(CompanyAccountTest, CompanyTaxOfficeFallsBackToVersionRegionAndZeros) {
    company_.setStringParameter("XZQHDM", "3302");
    EXPECT_EQ(keelhub::DoGetCompSWJGDM(""), "13302000000");
    company_.setStringParameter("ZONECODE", "13302990000");
    EXPECT_EQ(keelhub::DoGetCompSWJGDM(""), "13302990000");
    const std::string qyid = AddCompany("91330200MA2AC0008X", "卯", "330201", "13302110000");
    EXPECT_EQ(keelhub::DoGetCompSWJGDM(qyid), "13302110000");
}

}  // namespace
