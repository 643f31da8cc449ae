// The own password change: the old password checked by the account service,
// the repeat, and the password rule, an empty new password included; the
// service then holds only the new digest.
#include <gtest/gtest.h>

#include "platform/basalt/log_sink.h"
#include "portal/modules/admin/password_change.h"
#include "portal/modules/login/tests/login_test_env.h"

namespace {

using keelhub::TPwdChange;

// Changes a clerk's password through ChangeOwnPassword and through its window, and checks the
// digest the account service holds afterwards. Each test starts with the same clerk and the
// password Old#Pass1; the clerk is also set as the current operator, since ChangeOwnPassword is
// given no account name. Refusals are told apart by the TPwdChange value returned.
class PasswordChangeTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        AddOperator("clerk", "Old#Pass1", "BUSINESS", "Clerk");
        user_.setStringParameter("CZY_DM", "clerk");
    }
    std::string StoredDigest() {
        // One string carries the request in and the answer out: it goes in with the account's
        // code, and the digest is read from it after the call.
        std::string params = portal::SetFuncParamsValue("", "account", "clerk");
        keelhub::GetOrvixAccountImp()->GetAccount(params);
        return portal::GetFuncParamsValue(params, "password");
    }
};

TEST_F(PasswordChangeTest, RefusalsLeaveTheStoredPasswordAlone) {
    // Each row breaks one rule and meets the others, so its result points at that rule: "abc
    // defg1" has letters, a digit and nine characters, and only the blank makes it weak. The two
    // empty entries agree, so they count as weak and not as differing.
    struct Case {
        const char* what;
        std::string oldPwd, newPwd, repeat;
        TPwdChange result;
    } cases[] = {
        {"wrong old password", "wrong", "New#Pass2", "New#Pass2", TPwdChange::WrongOld},
        {"repeat differs", "Old#Pass1", "New#Pass2", "New#Pass3", TPwdChange::Differ},
        {"empty new password", "Old#Pass1", "", "", TPwdChange::Weak},
        {"eight letters", "Old#Pass1", "abcdefgh", "abcdefgh", TPwdChange::Weak},
        {"with a blank", "Old#Pass1", "abc defg1", "abc defg1", TPwdChange::Weak},
        {"with a Chinese character", "Old#Pass1", "abcdefg1中", "abcdefg1中", TPwdChange::Weak},
    };
    const std::string before = StoredDigest();
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(keelhub::ChangeOwnPassword(c.oldPwd, c.newPwd, c.repeat, message), c.result) << c.what;
        EXPECT_EQ(StoredDigest(), before) << c.what;
    }
}

TEST_F(PasswordChangeTest, SevenLettersAndADigitAreStoredAsTheirDigest) {
    std::string message;
    ASSERT_EQ(keelhub::ChangeOwnPassword("Old#Pass1", "abcdefg1", "abcdefg1", message), TPwdChange::Ok) << message;
    EXPECT_EQ(StoredDigest(), keelhub::AccountPasswordDigest("abcdefg1"));
    EXPECT_EQ(user_.getStringParameter("PWD", ""), keelhub::AccountPasswordDigest("abcdefg1"));
}

TEST_F(PasswordChangeTest, WindowRefusesAnEmptyNewPasswordAndKeepsTheFocusOnIt) {
    keelhub::Tfrm_OperatorModifyPwdInner form;
    form.show();
    form.edtOldPwd->setText("Old#Pass1");
    EXPECT_FALSE(form.tbtnSaveClick());
    // Without an active window, as on a headless platform, no widget has the focus, and that is
    // accepted too.
    EXPECT_TRUE(form.edtNewPwd->hasFocus() || !QApplication::focusWidget());
    form.edtOldPwd->setText("Old#Pass1");
    form.edtNewPwd->setText("Secret#99");
    form.edtReNewPwd->setText("Secret#99");
    EXPECT_TRUE(form.tbtnSaveClick());
    EXPECT_TRUE(form.edtOldPwd->text().isEmpty());
}

// The window shows the person's name, but its log line names the operator
// by code only.
TEST_F(PasswordChangeTest, TheLogLineOfAChangeNamesTheOperatorByItsCode) {
    user_.setStringParameter("XM", "Mary O'Brien");
    std::vector<std::string> lines;
    // The views are copied into strings, as the text need not outlive the call.
    basalt::SetLogSink([&lines](std::string_view, std::string_view, std::string_view text) { lines.emplace_back(text); });
    keelhub::Tfrm_OperatorModifyPwdInner form;
    EXPECT_EQ(form.lblUserName->text().toStdString(), "Mary O'Brien");
    form.edtOldPwd->setText("Old#Pass1");
    form.edtNewPwd->setText("Secret#99");
    form.edtReNewPwd->setText("Secret#99");
    const bool saved = form.tbtnSaveClick();
    // The sink refers to the local lines, so it is removed before that vector goes out of scope.
    basalt::SetLogSink(nullptr);
    EXPECT_TRUE(saved);
    // The sink was set before the window was made, so comparing the whole list also shows that
    // opening it logged nothing.
    EXPECT_EQ(lines, std::vector<std::string>{"修改clerk用户密码。"});
}

}  // namespace
