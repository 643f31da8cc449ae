// The login runner behind LoadLoginForm: a right password answers the
// operator and its role, a wrong one writes nothing to the user data and
// opens the form, the ignore-login flag and the hidden login never replace
// the password, an operator handed over by the other frame code's portal
// needs its grant, and the remembered login is used only when both boxes
// were ticked.
#include <gtest/gtest.h>

#include "login_test_env.h"
#include "platform/basalt/config.h"
#include "platform/basalt/runtime.h"
#include "portal/common/param_list.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/login/login_runner.h"
#include "portal/modules/login/login_state.h"

namespace {

using keelhub::TOperatorInfo;

// Logins are judged by two traces: the operator left in user_ and the openings recorded in
// formCalls_. The installed form opener returns false, so a Load that succeeds did so without help
// from the form.
class LoginRunnerTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        AddOperator("clerk", "s3cret", "BUSINESS", "Clerk");
        // Both passwords travel as digests in one semicolon-separated list. The hidden login test
        // later signs in as admin with the new password in plain text, so the two places must stay
        // in step.
        std::string params = "account=admin;OldPassword=" + keelhub::AccountPasswordDigest("") +
                             ";NewPassword=" + keelhub::AccountPasswordDigest("Adm1n!") + ";";
        ASSERT_EQ(keelhub::GetOrvixAccountImp()->ChangeAccountPassword(params), 0) << params;
        keelhub::SetLoginFormOpener([this](TOperatorInfo&, bool formAuto) {
            formCalls_.push_back(formAuto);
            return false;  // the user cancels
        });
        // A fixed answer of 1 stands in for the message box, so a failed login can run to its end
        // with nobody there to press a button.
        basalt::SetTextMessagePresenter([](const std::string&, int) { return 1; });
    }
    void TearDown() override {
        // The opener captures this fixture. It is cleared before the fixture is destroyed, since a
        // later login would otherwise call into a dead object.
        keelhub::SetLoginFormOpener(nullptr);
        basalt::SetTextMessagePresenter(nullptr);
        LoginEnv::TearDown();
    }
    bool Load(const std::string& params, std::string& answer) { return keelhub::LoadLoginFormText(params, answer); }
    void SysConfig(const std::string& text) { dir_.write("AppComs/Main/SysConfig.ini", text); }

    // One entry per opening, holding the formAuto argument, so a test can check how often the form
    // opened as well as how.
    std::vector<bool> formCalls_;
};

TEST_F(LoginRunnerTest, RightPasswordAnswersTheOperatorAndItsRoleWithoutTheForm) {
    std::string answer;
    ASSERT_TRUE(Load("pamCZY_DM=clerk;CanAutoLogin=1;pamPWD=s3cret;pamPwdCrypted=0;pamIgnorelogin=", answer));
    EXPECT_EQ(portal::GetParamListValue(answer, "CZY_DM"), "clerk");
    EXPECT_EQ(portal::GetParamListValue(answer, "CZY_LB"), "BUSINESS");
    EXPECT_EQ(user_.getStringParameter("CZY_DM", ""), "clerk");
    EXPECT_TRUE(formCalls_.empty());
}

TEST_F(LoginRunnerTest, WrongPasswordWritesNothingAndOpensTheFormWhichCanCancel) {
    TOperatorInfo record;
    std::string message;
    EXPECT_FALSE(keelhub::RunLogin("clerk", "wrong", false, false, false, record, message));
    // The expected text is fetched as message kind 0 instead of being spelled out, so a change of
    // wording does not break the test.
    std::string kind0;
    keelhub::GetLoginErrorMsg(0, kind0);
    EXPECT_EQ(message, kind0);
    // A null result is stricter than an empty value: the failed login must not have created the
    // parameter at all.
    EXPECT_EQ(user_.FindParameter("CZY_DM"), nullptr);

    std::string answer;
    EXPECT_FALSE(Load("pamCZY_DM=clerk;CanAutoLogin=1;pamPWD=wrong", answer));
    // Comparing the whole vector demands exactly one opening with formAuto true; a second opening
    // would give two entries and fail.
    EXPECT_EQ(formCalls_, std::vector<bool>{true});
    EXPECT_EQ(user_.FindParameter("CZY_DM"), nullptr);
    EXPECT_EQ(portal::GetParamListValue(answer, "CZY_DM"), "");
}

TEST_F(LoginRunnerTest, IgnoreLoginFlagNeedsAGrantElseThePasswordDecides) {
    // Clerk is also made the previous operator, so the first row shows that this and the flag
    // together still do not replace a password.
    keelhub::SetPrevOperatorID("clerk");
    struct Case {
        std::string password;
        bool withGrant;
        bool ok;
    } cases[] = {{"", false, false}, {"wrong", false, false}, {"s3cret", false, true}, {"", true, true}};
    for (const Case& c : cases) {
        // The third row logs clerk in. Without this removal the last row would find that leftover
        // and pass its second check even if its own login had written nothing.
        user_.delParameter("CZY_DM");
        std::string params = "pamCZY_DM=clerk;pamPWD=" + c.password + ";pamIgnorelogin=1";
        if (c.withGrant) params += ";pamAutoLoginGrant=" + keelhub::IssueAutoLoginGrant("clerk");
        std::string answer;
        EXPECT_EQ(Load(params, answer), c.ok) << c.password << c.withGrant;
        EXPECT_EQ(user_.getStringParameter("CZY_DM", ""), c.ok ? "clerk" : "") << c.password << c.withGrant;
    }
    // A grant is good once.
    const std::string grant = keelhub::IssueAutoLoginGrant("clerk");
    std::string answer;
    EXPECT_TRUE(Load("pamCZY_DM=clerk;pamIgnorelogin=1;pamAutoLoginGrant=" + grant, answer));
    user_.delParameter("CZY_DM");
    EXPECT_FALSE(Load("pamCZY_DM=clerk;pamIgnorelogin=1;pamAutoLoginGrant=" + grant, answer));
}

// The other frame code's portal hands its operator over: that operator is
// logged in without a password, without the form, only with a grant issued
// for it; anything else falls back to the password and the form.
TEST_F(LoginRunnerTest, HandedOverOperatorIsLoggedInOnlyWithItsGrant) {
    // The previous operator differs from the one handed over, so a login as clerk cannot be
    // explained by this setting.
    keelhub::SetPrevOperatorID("admin");
    struct Case {
        const char* name;
        std::string code;     // the operator handed over
        std::string grantFor; // empty: no grant
        bool flag;            // pamOtherFrameLogin=1
        bool ok;
    } cases[] = {
        {"grant for the operator", "clerk", "clerk", true, true},
        {"no grant", "clerk", "", true, false},
        {"grant for another operator", "clerk", "admin", true, false},
        {"grant without the hand-over", "clerk", "clerk", false, false},
        {"operator that does not exist", "nobody", "nobody", true, false},
    };
    // The first row is the one that succeeds, and the others break one condition of it. With code
    // clerk and a grant for admin the login fails, so a grant is bound to its operator; nobody has
    // a matching grant and the flag but no account, so a grant does not make up for that.
    for (const Case& c : cases) {
        user_.delParameter("CZY_DM");
        formCalls_.clear();
        // The password is empty and pamIgnorelogin has no value, which leaves the flag and the
        // grant as the things that can let a row through.
        std::string params = "pamCZY_DM=" + c.code + ";CanAutoLogin=1;pamPWD=;pamPwdCrypted=1;pamIgnorelogin=";
        if (c.flag) params += ";pamOtherFrameLogin=1";
        if (!c.grantFor.empty()) params += ";pamAutoLoginGrant=" + keelhub::IssueAutoLoginGrant(c.grantFor);
        std::string answer;
        EXPECT_EQ(Load(params, answer), c.ok) << c.name;
        EXPECT_EQ(user_.getStringParameter("CZY_DM", ""), c.ok ? c.code : "") << c.name;
        EXPECT_EQ(portal::GetParamListValue(answer, "CZY_DM"), c.ok ? c.code : "") << c.name;
        EXPECT_EQ(formCalls_.empty(), c.ok) << c.name << ": the form opens when the hand-over fails";
    }
}

TEST_F(LoginRunnerTest, HiddenLoginTakesTheFirstSystemAccountOnlyWithItsPassword) {
    SysConfig("[SysCofig]\nHideLoginForm=1\n");
    std::string answer;
    EXPECT_FALSE(Load("pamCZY_DM=;pamPWD=", answer));
    EXPECT_EQ(user_.FindParameter("CZY_DM"), nullptr);
    // This is clerk's password. Its refusal shows that the password is checked against the account
    // the hidden login picks, not against whichever operator it happens to fit.
    EXPECT_FALSE(Load("pamCZY_DM=;pamPWD=s3cret", answer));
    ASSERT_TRUE(Load("pamCZY_DM=;pamPWD=Adm1n!", answer));
    EXPECT_EQ(portal::GetParamListValue(answer, "CZY_DM"), "admin");
    // The check covers all three calls, so the two refused logins must not have opened the form
    // either.
    EXPECT_TRUE(formCalls_.empty());
}

TEST_F(LoginRunnerTest, RememberedLoginIsUsedOnlyWithBothBoxesTicked) {
    // The skin file is looked up as AppComs/Skins/SysSkin.ini below the sub-application's own
    // folder. That folder is AppComs/Main/ here, hence AppComs twice in the path.
    dir_.write("AppComs/Main/AppComs/Skins/SysSkin.ini", "[loginview]\nShowAutoLogin=1\n");
    basalt::SubAppInfo main;
    main.appCode = "02";
    basalt::RegisterSubAppInfo(std::move(main));
    basalt::SetSubAppPath("02", dir_.str() + "/AppComs/Main/");
    struct Case {
        bool remember, automatic, silent;
    } cases[] = {{true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        formCalls_.clear();
        user_.delParameter("CZY_DM");
        // Saving again in the second row must also take back the automatic tick of the first. The
        // password is then still remembered, yet the form opens.
        keelhub::SaveRememberedLogin(c.remember, c.automatic, true, "clerk", "s3cret", false);
        std::string answer;
        EXPECT_EQ(Load("pamCZY_DM=;CanAutoLogin=1;pamPWD=", answer), c.silent) << c.automatic;
        EXPECT_EQ(formCalls_.empty(), c.silent) << c.automatic;
    }
}

TEST_F(LoginRunnerTest, InitGlobalUserInfoNeedsAnOperatorCode) {
    EXPECT_FALSE(keelhub::InitGlobalUserInfoText("CZY_DM=;"));
    EXPECT_EQ(user_.FindParameter("CZY_DM"), nullptr);
    EXPECT_TRUE(keelhub::InitGlobalUserInfoText("CZY_DM=clerk;CZY_MAINID="));
    EXPECT_EQ(user_.getStringParameter("CZY_DM", ""), "clerk");
    // TPSession was not among the parameters passed in, so its presence shows that a successful
    // call adds it itself.
    EXPECT_NE(user_.FindParameter("TPSession"), nullptr);
}

}  // namespace
