// The forced password change after login and the password window's "其他"
// page: a weak typed password makes the operator set a new one (three
// attempts), a strong one or none lets the login go on; the page stores
// the remembered login with the password typed at this login.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/ini_file.h"
#include "portal/common/param_list.h"
#include "portal/modules/admin/forced_password.h"
#include "portal/modules/admin/password_change.h"
#include "portal/modules/login/login_runner.h"
#include "portal/modules/login/login_state.h"
#include "portal/modules/login/tests/login_test_env.h"

namespace {

// Logs an operator in with a weak password and follows what comes of it: the check that demands a
// new one, the dialog that stores it and the page that remembers the login. The password typed at
// login is shared state kept apart from the user data. The check judges it and the remembered
// login is made from it, so a login has to come before either. The fixture records plain and
// numbered messages instead of showing them.
class ForcedPasswordTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        AddOperator("clerk", "abcdefgh", "BUSINESS", "Clerk");
        basalt::SubAppInfo main;
        main.appCode = "02";
        basalt::RegisterSubAppInfo(std::move(main));
        // The skin file that later tests write lies below this path: AppComs/Main/ followed by
        // AppComs/Skins/SysSkin.ini.
        basalt::SetSubAppPath("02", dir_.str() + "/AppComs/Main/");
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            said_.push_back(text);
            return 1;
        });
        basalt::MessagePresenter boxes;
        boxes.inforMsg = [this](int msgNo, const std::string&, const std::string&, int) {
            numbered_.push_back(msgNo);
            return 1;
        };
        // The owner is what TearDown names when it takes this presenter back.
        boxes.owner = this;
        basalt::SetMessagePresenter(boxes);
    }
    void TearDown() override {
        // The check and the typed password are held outside the fixture; left in place they would
        // reach into the next test's login.
        keelhub::SetForcedPasswordCheck(nullptr);
        keelhub::KeepTypedLoginPassword({});
        basalt::TakeBackMessagePresenter(this);
        basalt::SetTextMessagePresenter(nullptr);
        LoginEnv::TearDown();
    }
    // Logs clerk in with the typed password, as the login does.
    void LoggedInWith(const std::string& typed) {
        // Login proves the password and fills the record, then SetGlobalUserInfo publishes the
        // record as the current user. A failing ASSERT leaves this helper only, and the calling
        // test runs on.
        keelhub::TPrivilegeMgr mgr;
        keelhub::TOperatorInfo record;
        std::string message;
        ASSERT_TRUE(mgr.Login("clerk", typed, false, false, record, message)) << message;
        ASSERT_TRUE(mgr.SetGlobalUserInfo(record, false));
    }
    std::string StoredDigest() {
        // One string carries question and answer: it goes in with the account and comes back with
        // the password's digest.
        std::string params = portal::SetFuncParamsValue("", "account", "clerk");
        keelhub::GetOrvixAccountImp()->GetAccount(params);
        return portal::GetFuncParamsValue(params, "password");
    }
    std::vector<std::string> said_;
    std::vector<int> numbered_;
};

// The callback stands in for one showing of the dialog. It counts from 1, so succeedsAt 0 never
// matches and the check gives up after three attempts, while 2 matches at the second and no third
// is asked for.
TEST_F(ForcedPasswordTest, OnlyAWeakTypedPasswordAsksAndThreeFailuresEndTheLogin) {
    struct Case {
        const char* what;
        bool typed;            // logged in with a typed password
        int succeedsAt;        // attempt that stores a new one (0: none)
        bool goesOn;
        int attempts;
    } cases[] = {
        {"remembered digest", false, 0, true, 0},
        {"weak, three cancels", true, 0, false, 3},
        {"weak, second attempt", true, 2, true, 2},
    };
    for (const Case& c : cases) {
        if (c.typed) {
            LoggedInWith("abcdefgh");
        } else {
            // Here the login gets the digest, with the flag that says so, and no text was typed
            // that could be judged. The weak abcdefgh therefore passes without a question. The
            // case runs first, before any typed login of this test.
            keelhub::TPrivilegeMgr mgr;
            keelhub::TOperatorInfo record;
            std::string message;
            ASSERT_TRUE(mgr.Login("clerk", keelhub::AccountPasswordDigest("abcdefgh"), true, false, record, message));
        }
        int attempts = 0;
        const bool goesOn = keelhub::DoCheckPwdRun([&] { return ++attempts == c.succeedsAt; });
        EXPECT_EQ(goesOn, c.goesOn) << c.what;
        EXPECT_EQ(attempts, c.attempts) << c.what;
    }
}

// The new password differs from the weak one in its last character only: abcdefgh becomes
// abcdefg1, and the digit beside the letters is enough for the rule.
TEST_F(ForcedPasswordTest, AStrongTypedPasswordGoesOnWithoutAsking) {
    std::string params = portal::SetFuncParamsValue("", "account", "clerk");
    // The account takes digests for both the old and the new password, and 0 means the change was
    // stored.
    params = portal::SetFuncParamsValue(params, "OldPassword", keelhub::AccountPasswordDigest("abcdefgh"));
    params = portal::SetFuncParamsValue(params, "NewPassword", keelhub::AccountPasswordDigest("abcdefg1"));
    ASSERT_EQ(keelhub::GetOrvixAccountImp()->ChangeAccountPassword(params), 0) << params;
    LoggedInWith("abcdefg1");
    int attempts = 0;
    // The comma expression counts the call and answers false, so an unwanted question would show
    // both in the result and in the counter.
    EXPECT_TRUE(keelhub::DoCheckPwdRun([&] { return ++attempts, false; }));
    EXPECT_EQ(attempts, 0);
    // The typed password is nowhere in the user data.
    EXPECT_EQ(user_.FindParameter("ORG_Pwd"), nullptr);
}

// One dialog sees three saves: a weak new password, a wrong old one, and finally a pair that is
// accepted.
TEST_F(ForcedPasswordTest, TheDialogStoresOnlyANewPasswordThatPassesTheRule) {
    LoggedInWith("abcdefgh");
    keelhub::Tfrm_ModifyPwd dialog;
    EXPECT_EQ(dialog.lblUserID->text(), "clerk");
    dialog.edtOldPwd->setText("abcdefgh");
    // The old password is right and both new entries agree, so only the strength rule can refuse
    // this save.
    dialog.edtNewPwd->setText("12345678");
    dialog.edtReNewPwd->setText("12345678");
    EXPECT_FALSE(dialog.sBtnSaveClick());
    EXPECT_EQ(said_.back(), "密码强度校验不通过，请检查！");
    // The refusal empties the new password, which is why the next save fills the fields again.
    EXPECT_TRUE(dialog.edtNewPwd->text().isEmpty());
    EXPECT_EQ(StoredDigest(), keelhub::AccountPasswordDigest("abcdefgh"));
    // Now the new password is strong and only the old one is wrong; this refusal arrives as a
    // numbered message, not as text.
    dialog.edtOldPwd->setText("wrong");
    dialog.edtNewPwd->setText("Strong#12");
    dialog.edtReNewPwd->setText("Strong#12");
    EXPECT_FALSE(dialog.sBtnSaveClick());
    EXPECT_EQ(numbered_.back(), 104028);
    dialog.edtOldPwd->setText("abcdefgh");
    dialog.edtNewPwd->setText("Strong#12");
    dialog.edtReNewPwd->setText("Strong#12");
    ASSERT_TRUE(dialog.sBtnSaveClick());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(numbered_.back(), 104030);
    // Three places must agree after the change: the account and PWD hold the digest, the typed
    // password the text itself. With the old text left there, the other page would remember a
    // password that no longer logs in.
    EXPECT_EQ(StoredDigest(), keelhub::AccountPasswordDigest("Strong#12"));
    EXPECT_EQ(user_.getStringParameter("PWD", ""), keelhub::AccountPasswordDigest("Strong#12"));
    EXPECT_EQ(keelhub::TypedLoginPassword(), "Strong#12");
}

TEST_F(ForcedPasswordTest, TheLoginEndsWhenTheForcedChangeFails) {
    // The login runs the installed check by itself. The password given below is right, so the
    // refusal can come only from the check's false answer.
    keelhub::SetForcedPasswordCheck([] { return keelhub::DoCheckPwdRun([] { return false; }); });
    std::string params = portal::SetParamListValue("", "pamCZY_DM", "clerk");
    params = portal::SetParamListValue(params, "pamPWD", "abcdefgh");
    std::string answer;
    EXPECT_FALSE(keelhub::LoadLoginFormText(params, answer));
    EXPECT_NE(answer.find("修改密码均未成功"), std::string::npos) << answer;
}

TEST_F(ForcedPasswordTest, OtherPageStoresTheRememberedLoginWithThePasswordTypedAtLogin) {
    // Both switches are on, which lets the other page show; the next test sets both to 0 and finds
    // it hidden.
    dir_.write("AppComs/Main/AppComs/Skins/SysSkin.ini", "[loginview]\nShowRememberLogin=1\nShowAutoLogin=1\n");
    LoggedInWith("abcdefgh");
    keelhub::Tfrm_OperatorModifyPwdInner form;
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.pgcMain->isTabVisible(form.pgcMain->indexOf(form.tbOther)));
    EXPECT_EQ(form.pgcMain->currentWidget(), form.tbPwd);
    // An automatic login needs the remembered password, so ticking it ticks the other box too. The
    // last lines of the test check the opposite direction.
    form.chkAutoLogin->setChecked(true);
    EXPECT_TRUE(form.chkRemember->isChecked());
    form.pgcMain->setCurrentWidget(form.tbOther);
    ASSERT_TRUE(form.tbtnSaveClick());
    EXPECT_EQ(said_.back(), "保存信息成功");
    const winsys::IniFile ini(keelhub::LoginUserConfigFile());
    EXPECT_EQ(ini.ReadString("LoginInfo", "Remember", ""), "1");
    EXPECT_EQ(ini.ReadString("LoginInfo", "AutoLogin", ""), "1");
    EXPECT_EQ(ini.ReadString("LoginInfo", "Code", ""), "clerk");
    // The file holds the enciphered text of the password typed at login, not the account's digest.
    // The comparison needs the enciphering to give equal results for equal input.
    EXPECT_EQ(ini.ReadString("LoginInfo", "Pwd", ""), keelhub::EncipherRememberedPassword("abcdefgh"));
    // Unticking "记住密码" unticks the automatic login too.
    form.chkRemember->setChecked(false);
    EXPECT_FALSE(form.chkAutoLogin->isChecked());
}

// No login comes first, as the tabs depend on the skin's switches. The second check makes sure
// that the password page is not hidden along with the other.
TEST_F(ForcedPasswordTest, WithoutTheLoginViewSwitchesOnlyThePasswordPageShows) {
    dir_.write("AppComs/Main/AppComs/Skins/SysSkin.ini", "[loginview]\nShowRememberLogin=0\nShowAutoLogin=0\n");
    keelhub::Tfrm_OperatorModifyPwdInner form;
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(form.pgcMain->isTabVisible(form.pgcMain->indexOf(form.tbOther)));
    EXPECT_TRUE(form.pgcMain->isTabVisible(form.pgcMain->indexOf(form.tbPwd)));
}

}  // namespace
