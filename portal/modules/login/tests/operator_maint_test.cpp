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
    auto failing = std::make_shared<FailingLogOut>();
    std::string params = portal::SetFuncParamsValue("", "DBFileDir", dir_.str() + "/");
    failing->InitDB(params, "", "");
    TOperatorMgr mgr(failing);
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

}  // namespace
