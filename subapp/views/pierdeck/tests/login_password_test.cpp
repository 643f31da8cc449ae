// The login password's saves through the operator manager on the test
// database: the checks in their order, and a switch-off that saves both the
// empty password and the flag or neither.
#include <gtest/gtest.h>

#include "subapp/views/pierdeck/settings/login_password.h"
#include "subapp/views/pierdeck/shell_bindings.h"
#include "subapp/views/pierdeck/tests/entry_fixture.h"

namespace {

using namespace pierdeck::settings;

class LoginPassword : public pierdecktest::EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        StartServices();
        czy = pierdeck::GetCZYManager();
        ASSERT_TRUE(czy);
    }
    void Exec(const std::string& sql) {
        auto cmd = globalvars::GetDKDJConnection()->NewCommand();
        ASSERT_TRUE(cmd->ExecSQL(sql, {})) << sql;
    }
    // The reference goes before the library that made it is unloaded.
    void TearDown() override {
        czy = {};
        EntryFixture::TearDown();
    }
    svc::Ref<svc::ICZYManager> czy;
};

TEST_F(LoginPassword, FirstPasswordThenItsChecksInOrder) {
    LoginPwdSave r = SaveLoginPassword(czy.get(), false, "", "", "", "请输入登录密码：");
    EXPECT_EQ(r.message, "请输入登录密码。");
    EXPECT_EQ(r.focus, LoginPwdFocus::New);
    r = SaveLoginPassword(czy.get(), false, "", "abc#1234", "abc#1235", "请输入登录密码：");
    EXPECT_EQ(r.message, "两次输入的密码不一致。");
    r = SaveLoginPassword(czy.get(), false, "", "abcdefgh", "abcdefgh", "请输入登录密码：");
    EXPECT_EQ(r.message, "密码8-20位，由字母、数字和符号中的至少两种组成。");
    // No password is stored yet: the "equal to the old one" check passes.
    r = SaveLoginPassword(czy.get(), false, "", "abc#1234", "abc#1234", "请输入登录密码：");
    EXPECT_TRUE(r.saved) << r.message;
    EXPECT_EQ(r.message, "保存密码成功。");
    EXPECT_TRUE(czy->GetSFQY());

    struct Case {
        const char *old, *pwd;
        const char* message;
        LoginPwdFocus focus;
    } cases[] = {
        {"", "new#12345", "请输入原密码。", LoginPwdFocus::Old},
        {"abc#1234", "abc#1234", "新密码不能等于原密码。", LoginPwdFocus::New},
        {"bad#1234", "new#12345", "原密码错误。", LoginPwdFocus::Old},
        {"abc#1234", "new#12345", "修改密码成功。", LoginPwdFocus::None},
    };
    for (const auto& c : cases) {
        r = SaveLoginPassword(czy.get(), true, c.old, c.pwd, c.pwd, "请输入新密码：");
        EXPECT_EQ(r.message, c.message) << c.old << "/" << c.pwd;
        EXPECT_EQ(r.focus, c.focus) << c.old << "/" << c.pwd;
    }
    EXPECT_EQ(czy->CheckPassword("new#12345"), 0);
}

TEST_F(LoginPassword, SwitchingOffSavesBothOrNeither) {
    ASSERT_TRUE(SaveLoginPassword(czy.get(), false, "", "abc#1234", "abc#1234", "请输入登录密码：").saved);
    // The flag's save fails: the confirmed password and the check stay.
    Exec("CREATE TRIGGER refuse_flag BEFORE UPDATE OF SFQY ON CZYXXB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    std::string message;
    EXPECT_FALSE(SwitchOffLoginPassword(czy.get(), "abc#1234", message));
    EXPECT_EQ(message, "保存设置失败。");
    EXPECT_TRUE(czy->GetSFQY());
    EXPECT_EQ(czy->CheckPassword("abc#1234"), 0) << "the password is not left empty";
    EXPECT_NE(czy->CheckPassword(""), 0);

    Exec("DROP TRIGGER refuse_flag");
    EXPECT_TRUE(SwitchOffLoginPassword(czy.get(), "abc#1234", message)) << message;
    EXPECT_FALSE(czy->GetSFQY());
    EXPECT_EQ(czy->CheckPassword(""), 0);
}

}  // namespace
