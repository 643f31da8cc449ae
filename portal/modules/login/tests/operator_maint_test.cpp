// Operator maintenance across the account store and the portal database:
// adding with a role, the person's edition rules, password change, and the
// all-or-nothing deletion.
#include <gtest/gtest.h>

#include "login_test_env.h"
#include "portal/modules/company/orvix_account_imp.h"
#include "portal/modules/login/operator_info.h"

namespace {

using keelhub::TOperatorInfo;
using keelhub::TOperatorMgr;

// The account service with one operation made to fail.
class FailingLogOut : public keelhub::TOrvixAccountInterfaceImp {
public:
    int LogOutAccount(std::string& params) override {
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", "注销失败");
        return 44;
    }
};

// The account service whose registration fails.
class FailingAddAccount : public keelhub::TOrvixAccountInterfaceImp {
public:
    int AddAccount(std::string& params) override {
        params = portal::SetFuncParamsValue(params, "ResultMsgStr", "账户库只读");
        return 44;
    }
};

class OperatorMaintTest : public logintest::LoginEnv {
protected:
    TOperatorInfo NewRecord(const std::string& code, const std::string& role) {
        TOperatorInfo record;
        keelhub::ClearRecord(record);
        record.base.account.Set(code);
        record.base.password.Set(keelhub::AccountPasswordDigest("pw"));
        record.base.accountName.Set("Name of " + code);
        record.person.name.Set("Person of " + code);
        record.role.JS_DM.Set(role);
        return record;
    }
    bool AccountEnabled(const std::string& code) { return TOperatorMgr().IsAccountEnabled(code); }
    // The portal's commit of a deletion of the code's local row fails: a
    // deferred reference to the row is checked only at the commit.
    void FailPortalCommitOfDeletion(const std::string& code) {
        Exec("CREATE TABLE keeps_ext(code TEXT REFERENCES Orvix_CZYKZXX(CZY_DM) DEFERRABLE INITIALLY DEFERRED)");
        Exec("INSERT INTO keeps_ext VALUES(?)", {code});
    }
    template <class Service>
    std::shared_ptr<Service> OpenedService() {
        auto service = std::make_shared<Service>();
        std::string params = portal::SetFuncParamsValue("", "DBFileDir", dir_.str() + "/");
        service->InitDB(params, "", "");
        return service;
    }
};

TEST_F(OperatorMaintTest, AddOperatorWritesBothStoresAndReadsBack) {
    Exec("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES('R1','Role''s one')");
    TOperatorMgr mgr;
    TOperatorInfo record = NewRecord("O'Brien", "R1");
    std::string message;
    ASSERT_TRUE(mgr.AddOperator(record, message)) << message;
    EXPECT_FALSE(record.base.userID.Empty());
    TOperatorInfo read;
    ASSERT_TRUE(mgr.GetOperatorInfo("O'Brien", read));
    EXPECT_EQ(read.person.name.Get(), "Person of O'Brien");
    EXPECT_EQ(read.role.JS_MC.Get(), "Role's one");
    EXPECT_EQ(read.base.userID.Get(), record.base.userID.Get());
    // Saving a changed role updates the one row.
    record.role.JS_DM.Set("AUDITOR");
    ASSERT_TRUE(mgr.SaveOperator(record, {}, false, message)) << message;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYROLE WHERE CZY_DM=?", {std::string("O'Brien")}), "1");
    EXPECT_EQ(Scalar("SELECT JS_DM FROM Orvix_CZYROLE WHERE CZY_DM=?", {std::string("O'Brien")}), "AUDITOR");
}

// The account service keeps what an update does not send, so saving the
// operator sends the whole person: a cleared ID card is cleared, a new
// mobile number stored.
TEST_F(OperatorMaintTest, SaveOperatorStoresTheWholePersonClearedFieldsIncluded) {
    TOperatorMgr mgr;
    TOperatorInfo record = NewRecord("clerk", "BUSINESS");
    record.person.IDCard.Set("110101199003070011");
    record.person.mobile.Set("13800000001");
    record.person.address.Set("南京");
    std::string message;
    ASSERT_TRUE(mgr.AddOperator(record, message)) << message;
    record.person.IDCard.Set("");
    record.person.mobile.Set("13900000002");
    ASSERT_TRUE(mgr.SaveOperator(record, {}, false, message)) << message;
    TOperatorInfo read;
    ASSERT_TRUE(mgr.GetOperatorInfo("clerk", read));
    EXPECT_EQ(read.person.IDCard.Get(), "");
    EXPECT_EQ(read.person.mobile.Get(), "13900000002");
    EXPECT_EQ(read.person.address.Get(), "南京");
    EXPECT_EQ(read.person.name.Get(), "Person of clerk");
}

// Codes and names that the record would not keep as given: raw GBK bytes
// (not UTF-8 text), a code longer than the record holds, one that a
// parameter string or start parameter would take apart. None is added, in
// either store.
TEST_F(OperatorMaintTest, AddOperatorRefusesCodesAndNamesThatCannotBeStoredAsGiven) {
    const std::string gbkName = "\xD5\xC5\xC8\xFD";  // a name in GBK bytes
    struct Case {
        const char* what;
        std::string code, accountName, personName;
    } cases[] = {
        {"code of GBK bytes", gbkName, "Name", "Person"},
        {"code of 300 characters", std::string(300, 'c'), "Name", "Person"},
        {"code of a parameter text", "a;password=" + keelhub::AccountPasswordDigest("x") + ";", "Name", "Person"},
        {"code of blanks", "   ", "Name", "Person"},
        {"operator name in GBK bytes", "clerk1", gbkName, "Person"},
        {"person name in GBK bytes", "clerk2", "Name", gbkName},
        {"name GBK cannot hold", "clerk3", "Name", "王\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TOperatorInfo record = NewRecord(c.code, "BUSINESS");
        record.base.accountName.Set(c.accountName);
        record.person.name.Set(c.personName);
        TOperatorMgr mgr;
        std::string message;
        EXPECT_FALSE(mgr.AddOperator(record, message));
        EXPECT_FALSE(portal::GetFuncParamsValue(message, "ResultMsgStr").empty());
        const std::string stored = record.base.account.Get();
        EXPECT_FALSE(AccountEnabled(stored));
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYROLE WHERE CZY_DM=?", {stored}), "0");
    }
}

TEST_F(OperatorMaintTest, AddOperatorCutsLongNamesBetweenCharacters) {
    std::string longName;
    for (int i = 0; i < 60; ++i) longName += "张";
    TOperatorInfo record = NewRecord("clerk", "BUSINESS");
    record.base.accountName.Set(longName);
    record.person.name.Set("a" + longName);
    TOperatorMgr mgr;
    std::string message;
    ASSERT_TRUE(mgr.AddOperator(record, message)) << message;
    TOperatorInfo read;
    ASSERT_TRUE(mgr.GetOperatorInfo("clerk", read));
    // 100 bytes hold 50 characters; 50 bytes hold "a" and 24 (a 25th would
    // need its second byte past the field).
    EXPECT_EQ(read.base.accountName.Get(), longName.substr(0, 50 * 3));
    EXPECT_EQ(read.person.name.Get(), "a" + longName.substr(0, 24 * 3));
}

TEST_F(OperatorMaintTest, AddOperatorTakesTheAccountBackWhenThePortalRowCannotBeWritten) {
    Exec("CREATE TRIGGER no_role_insert BEFORE INSERT ON Orvix_CZYROLE BEGIN SELECT RAISE(ABORT, 'locked'); END");
    TOperatorMgr mgr;
    TOperatorInfo record = NewRecord("clerk", "BUSINESS");
    std::string message;
    EXPECT_FALSE(mgr.AddOperator(record, message));
    EXPECT_FALSE(portal::GetFuncParamsValue(message, "ResultMsgStr").empty());
    EXPECT_FALSE(AccountEnabled("clerk"));
    std::string check;
    EXPECT_NE(keelhub::GetOrvixAccountImp()->CheckUser("clerk", keelhub::AccountPasswordDigest("pw"), check), 0);
}

TEST_F(OperatorMaintTest, PersonOfAnUnknownEditionIsNotWritten) {
    basalt::SetAppVerTypeCode("19");
    TOperatorMgr mgr;
    TOperatorInfo record = NewRecord("clerk", "BUSINESS");
    std::string message;
    EXPECT_FALSE(mgr.AddPerson("clerk", record.person, message));
    EXPECT_TRUE(record.person.userID.Empty());
    EXPECT_FALSE(mgr.UpdateAccount(NewRecord("", "BUSINESS"), message));
}

TEST_F(OperatorMaintTest, ChangePasswordNeedsTheOldDigestAndCanRename) {
    AddOperator("clerk", "old", "BUSINESS");
    TOperatorMgr mgr;
    std::string text;
    EXPECT_FALSE(mgr.ChangePassword("clerk", {}, keelhub::AccountPasswordDigest("wrong"),
                                    keelhub::AccountPasswordDigest("new"), text));
    EXPECT_FALSE(text.empty());
    ASSERT_TRUE(mgr.ChangePassword("clerk", "clerk2", keelhub::AccountPasswordDigest("old"),
                                   keelhub::AccountPasswordDigest("new"), text))
        << text;
    std::string params;
    EXPECT_EQ(keelhub::GetOrvixAccountImp()->CheckUser("clerk2", keelhub::AccountPasswordDigest("new"), params), 0);
}

TEST_F(OperatorMaintTest, DeleteRemovesBothStores) {
    TOperatorMgr mgr;
    TOperatorInfo record = NewRecord("O'Brien", "BUSINESS");
    std::string message;
    ASSERT_TRUE(mgr.AddOperator(record, message)) << message;
    Exec("INSERT INTO Orvix_CZYKZXX(CZY_DM) VALUES(?)", {std::string("O'Brien")});
    ASSERT_TRUE(mgr.DelOperator("O'Brien", record.base.userID.Get(), message)) << message;
    EXPECT_FALSE(AccountEnabled("O'Brien"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYROLE"), "1");  // admin's only
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYKZXX WHERE CZY_DM=?", {std::string("O'Brien")}), "0");
    // A deregistered account cannot be deleted again.
    EXPECT_FALSE(mgr.DelOperator("O'Brien", {}, message));
}

TEST_F(OperatorMaintTest, DeleteFailingInTheAccountStoreKeepsThePortalRows) {
    AddOperator("clerk", "pw", "BUSINESS");
    TOperatorMgr mgr(OpenedService<FailingLogOut>());
    std::string message;
    EXPECT_FALSE(mgr.DelOperator("clerk", {}, message));
    EXPECT_EQ(portal::GetFuncParamsValue(message, "ResultMsgStr"), "注销失败");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYROLE WHERE CZY_DM='clerk'"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYKZXX WHERE CZY_DM='clerk'"), "1");
    EXPECT_TRUE(AccountEnabled("clerk"));
}

TEST_F(OperatorMaintTest, DeleteFailingInThePortalKeepsTheAccount) {
    AddOperator("clerk", "pw", "BUSINESS");
    // The local-row table cannot be written: its delete fails.
    Exec("CREATE TRIGGER no_ext_delete BEFORE DELETE ON Orvix_CZYKZXX BEGIN SELECT RAISE(ABORT, 'locked'); END");
    TOperatorMgr mgr;
    std::string message;
    EXPECT_FALSE(mgr.DelOperator("clerk", {}, message));
    EXPECT_TRUE(AccountEnabled("clerk"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYROLE WHERE CZY_DM='clerk'"), "1");
}

// The portal cannot keep a deletion after the account was deregistered:
// the account is registered again and the operator stays as it was.
TEST_F(OperatorMaintTest, DeleteFailingAtThePortalCommitRegistersTheAccountAgain) {
    AddOperator("clerk", "pw", "BUSINESS");
    FailPortalCommitOfDeletion("clerk");
    TOperatorMgr mgr;
    std::string message;
    EXPECT_FALSE(mgr.DelOperator("clerk", {}, message));
    const std::string text = portal::GetFuncParamsValue(message, "ResultMsgStr");
    EXPECT_NE(text.find("账户已恢复"), std::string::npos) << text;
    EXPECT_TRUE(AccountEnabled("clerk"));
    std::string check;
    EXPECT_EQ(keelhub::GetOrvixAccountImp()->CheckUser("clerk", keelhub::AccountPasswordDigest("pw"), check), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYROLE WHERE CZY_DM='clerk'"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYKZXX WHERE CZY_DM='clerk'"), "1");
}

// ... and when registering it again fails too, the message says so.
TEST_F(OperatorMaintTest, DeleteWhoseAccountCannotBeRegisteredAgainSaysSo) {
    AddOperator("clerk", "pw", "BUSINESS");
    FailPortalCommitOfDeletion("clerk");
    TOperatorMgr mgr(OpenedService<FailingAddAccount>());
    std::string message;
    EXPECT_FALSE(mgr.DelOperator("clerk", {}, message));
    const std::string text = portal::GetFuncParamsValue(message, "ResultMsgStr");
    EXPECT_NE(text.find("恢复也失败"), std::string::npos) << text;
    EXPECT_NE(text.find("账户库只读"), std::string::npos) << text;
    EXPECT_FALSE(AccountEnabled("clerk"));
}

}  // namespace
