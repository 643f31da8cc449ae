// The privilege manager's logins and the session: the password check and
// its kinds, the automatic login's one-time grant, the server-checked
// login, and the session kept across logins.
#include <gtest/gtest.h>

#include "login_test_env.h"
#include "platform/basalt/frame.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/login/session.h"

namespace {

using keelhub::TOperatorInfo;
using keelhub::TPrivilegeMgr;

class SessionTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        AddOperator("clerk", "s3cret", "BUSINESS", "Clerk");
    }
};

TEST_F(SessionTest, CheckLoginKindsFollowTheAccountAnswer) {
    std::string params = "account=gone;password=" + keelhub::AccountPasswordDigest("x") + ";";
    ASSERT_EQ(keelhub::GetOrvixAccountImp()->AddAccount(params), 0);
    params = "account=gone;";
    // The account is stored with the digest of "x" and then logged out. The case below gives that
    // same password, so its refusal comes from the account's state and not from a mismatch.
    ASSERT_EQ(keelhub::GetOrvixAccountImp()->LogOutAccount(params), 0);
    struct Case {
        std::string code, password;
        bool ok;
        uint8_t kind;
    } cases[] = {
        {"clerk", "s3cret", true, 2},
        {"clerk", "wrong", false, 0},
        {"gone", "x", false, 1},
        {"nobody", "x", false, 3},
    };
    TPrivilegeMgr mgr;
    for (const auto& c : cases) {
        TOperatorInfo record;
        keelhub::ClearRecord(record);
        record.base.account.Set(c.code);
        record.base.password.Set(keelhub::AccountPasswordDigest(c.password));
        record.person.name.Set("untouched");
        // 9 is none of the kinds in the table, so a check that forgets to set the kind is noticed.
        uint8_t kind = 9;
        EXPECT_EQ(mgr.CheckLogin(record, kind), c.ok) << c.code;
        // The kind says why a login was refused, so it is compared for refused rows alone: 0 for a
        // wrong password, 1 for a logged out account, 3 for an unknown one. A refusal must also
        // leave the caller's record as it was.
        if (!c.ok) {
            EXPECT_EQ(kind, c.kind) << c.code;
            EXPECT_EQ(record.person.name.Get(), "untouched");
        }
    }
}

TEST_F(SessionTest, PasswordLoginKeepsNoPlainPasswordAndFailsWithKindText) {
    TPrivilegeMgr mgr;
    TOperatorInfo record;
    std::string message;
    // The third argument tells whether the password is already a digest, and the fourth asks for
    // the automatic login. Here a plain password is given by hand.
    ASSERT_TRUE(mgr.Login("clerk", "s3cret", false, false, record, message));
    EXPECT_EQ(record.role.JS_DM.Get(), "BUSINESS");
    EXPECT_EQ(record.base.password.Get(), keelhub::AccountPasswordDigest("s3cret"));
    EXPECT_EQ(user_.FindParameter("ORG_Pwd"), nullptr);
    ASSERT_TRUE(mgr.SetGlobalUserInfo(record, false));
    // Every parameter is searched, whatever its name, so a plain password stored under a new key
    // would be found too.
    for (int i = 0; i < user_.getCount(); ++i)
        EXPECT_NE(user_.getStringParameter(user_.GetParamName(i), ""), "s3cret") << user_.GetParamName(i);

    // A digest given in upper case is the same digest.
    std::string upper = keelhub::AccountPasswordDigest("s3cret");
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(mgr.Login("clerk", upper, true, false, record, message));

    EXPECT_FALSE(mgr.Login("clerk", "wrong", false, false, record, message));
    std::string expected;
    // The expected text is fetched for kind 0, a wrong password, so the test fixes which kind is
    // reported and not the wording.
    keelhub::GetLoginErrorMsg(0, expected);
    EXPECT_EQ(message, expected);
}

TEST_F(SessionTest, AutomaticLoginNeedsAOneTimeGrantForTheLastOperator) {
    TPrivilegeMgr mgr;
    TOperatorInfo record;
    std::string message;
    // No grant: refused (no password check happens on this path).
    EXPECT_FALSE(mgr.Login("", "", false, true, record, message));
    EXPECT_FALSE(message.empty());
    // The last operator defaults to "admin"; a grant for another is refused.
    std::string other = keelhub::IssueAutoLoginGrant("clerk");
    EXPECT_FALSE(mgr.Login("", "", false, true, record, message, other));
    std::string grant = keelhub::IssueAutoLoginGrant("admin");
    // Account and password are both empty. The account in the record comes from the last operator,
    // and the grant takes the place of the password check.
    ASSERT_TRUE(mgr.Login("", "", false, true, record, message, grant)) << message;
    EXPECT_EQ(record.base.account.Get(), "admin");
    // Good once.
    EXPECT_FALSE(mgr.Login("", "", false, true, record, message, grant));
}

TEST_F(SessionTest, ServerCheckedLoginNeverBecomesTheSystemAccount) {
    // LoginMode=1 turns on the server-checked path, which the counted calls of the runner below
    // confirm.
    dir_.write("AppComs/Main/SysConfig.ini", "[individuation]\r\nLoginMode=1\r\n");
    int calls = 0;
    // The runner stands in for the server and answers success on each call. The refusal of "admin"
    // below therefore comes from the login's own rule and not from the server's answer.
    keelhub::SetOnlineLoginRunner([&](const std::string&, const std::string&) {
        ++calls;
        keelhub::TOnlineLoginResult r;
        r.code = 0;
        r.companyCount = 1;
        r.companyListJson = "[{\"nsrsbh\":\"91500000X\"}]";
        return r;
    });
    TPrivilegeMgr mgr;
    TOperatorInfo record;
    std::string message;
    frame_.setStringParameter("DLCS_User", "admin");
    EXPECT_FALSE(mgr.Login("", "", false, true, record, message, keelhub::IssueAutoLoginGrant("admin")));
    EXPECT_EQ(calls, 1);
    // The server had already been asked and had agreed, yet the refused record must not carry the
    // account name.
    EXPECT_TRUE(record.base.account.Empty());

    frame_.setStringParameter("DLCS_User", "clerk");
    // The grant is issued for "admin", the last operator, while the account of the record comes
    // from DLCS_User. Each attempt gets a new grant because one is good for a single use.
    ASSERT_TRUE(mgr.Login("", "", false, true, record, message, keelhub::IssueAutoLoginGrant("admin")));
    EXPECT_EQ(record.base.account.Get(), "clerk");
    EXPECT_EQ(frame_.getIntParameter("onLineLoinQyCount", 0), 1);

    // With a token in the main-frame data the server is not asked.
    frame_.setStringParameter("DLCS_Token", "t");
    ASSERT_TRUE(mgr.Login("", "", false, true, record, message, keelhub::IssueAutoLoginGrant("admin")));
    // The count stays at 2, one call for "admin" and one for "clerk". With the token set the login
    // takes its account from the last operator again, so "admin" is accepted here.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(record.base.account.Get(), "admin");
}

TEST_F(SessionTest, SecondInitKeepsTheSessionAndRebuildsItsTree) {
    Exec("INSERT INTO Orvix_QYKZXX(QYID, QYSBH, QYMC) VALUES(5, '915000005', 'Five')");
    // R1 is a stored role without any permission rows, so the session's tree starts with 0
    // companies and the additions below can be counted from there.
    Exec("INSERT INTO Orvix_ROLES(JS_DM, JS_MC) VALUES('R1','Custom')");
    AddOperator("custom", "pw", "R1");
    keelhub::TPrivilegeMgr mgr;
    ASSERT_TRUE(mgr.InitGlobalUserInfo("custom"));
    keelhub::TPSessionImpl* session = keelhub::CurrentSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetPermittedCompanyCount(), 0);
    std::string text;
    session->GetLastLoginText(text);
    // No login has been stamped for this operator yet, and the dash stands for the missing time.
    EXPECT_EQ(text, "——");
    // A company added through the session is stored and in the tree; adding
    // it again writes nothing.
    ASSERT_TRUE(session->AddCompany("5"));
    EXPECT_EQ(session->GetPermittedCompanyCount(), 1);
    EXPECT_FALSE(session->AddCompany("5"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "1");
    ASSERT_TRUE(session->RemoveCompany("5"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_PRMSMAP"), "0");

    ASSERT_TRUE(mgr.InitGlobalUserInfo("clerk"));
    // The session object must be the same one after a second login, so that pointers taken earlier
    // stay valid. Its tree does change, as the role code going from R1 to BUSINESS shows.
    EXPECT_EQ(keelhub::CurrentSession(), session);
    EXPECT_EQ(static_cast<keelhub::TRolePermissions*>(session->GetPermissions())->RoleCode, "BUSINESS");
    EXPECT_EQ(keelhub::GetCurrentUser().code, "clerk");
    // The stamp goes to the local row; the next login shows it.
    session->StampLastLogin();
    // IFNULL turns a missing stamp into 0, so any other value means that the time was written.
    EXPECT_NE(Scalar("SELECT IFNULL(ZHDLSJ, 0) FROM Orvix_CZYKZXX WHERE CZY_DM='clerk'"), "0");
    ASSERT_TRUE(mgr.InitGlobalUserInfo("clerk"));
    session->GetLastLoginText(text);
    // 16 bytes fit a date and time to the minute (10 + 1 + 5), while the dash text takes 6 in
    // UTF-8. Checking the length and the century keeps the test independent of the clock.
    EXPECT_EQ(text.size(), 16u) << text;
    EXPECT_EQ(text.substr(0, 2), "20");
}

// An operator whose optional row is missing (one added later by another
// way) gets it with the stamp, so the next login shows the time.
TEST_F(SessionTest, StampMakesTheMissingRowAndTheNextLoginShowsIt) {
    AddOperator("late", "pw", "BUSINESS");
    // Deleting the row makes sure that the login below runs without one, whatever AddOperator
    // stored.
    Exec("DELETE FROM Orvix_CZYKZXX WHERE CZY_DM='late'");
    keelhub::TPrivilegeMgr mgr;
    ASSERT_TRUE(mgr.InitGlobalUserInfo("late"));
    keelhub::TPSessionImpl* session = keelhub::CurrentSession();
    ASSERT_NE(session, nullptr);
    session->StampLastLogin();
    // The stamp has to insert the row here, since an update alone would match nothing and lose the
    // time.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_CZYKZXX WHERE CZY_DM='late'"), "1");
    EXPECT_EQ(Scalar("SELECT SFXZSJ FROM Orvix_CZYKZXX WHERE CZY_DM='late'"), "0");
    ASSERT_TRUE(mgr.InitGlobalUserInfo("late"));
    std::string text;
    session->GetLastLoginText(text);
    EXPECT_EQ(text.size(), 16u) << text;
    EXPECT_EQ(text.substr(0, 2), "20");
}

}  // namespace
