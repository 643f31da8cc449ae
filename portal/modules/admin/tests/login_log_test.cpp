// A login as the log viewer sees it: with the portal's log table wired, a
// login that succeeds leaves one operation-log line under the operator's
// code, found by the viewer's operator filter; a refused login leaves none,
// and no line holds the operator's name or password.
#include <gtest/gtest.h>

#include "platform/basalt/log_sink.h"
#include "platform/basalt/runtime.h"
#include "portal/common/param_list.h"
#include "portal/modules/admin/log_store.h"
#include "portal/modules/login/login_runner.h"
#include "portal/modules/login/tests/login_test_env.h"

namespace {

constexpr char kPassword[] = "Obrien#2026";

class LoginLogTest : public logintest::LoginEnv {
protected:
    void SetUp() override {
        LoginEnv::SetUp();
        AddOperator("obrien", kPassword, "BUSINESS", "O'Brien");
        // A refused password opens the form, which the user cancels.
        keelhub::SetLoginFormOpener([](keelhub::TOperatorInfo&, bool) { return false; });
        basalt::SetTextMessagePresenter([](const std::string&, int) { return 1; });
        keelhub::InstallPortalLogTable();
    }
    void TearDown() override {
        basalt::SetLogSink(nullptr);
        keelhub::SetLoginFormOpener(nullptr);
        basalt::SetTextMessagePresenter(nullptr);
        LoginEnv::TearDown();
    }
    bool LogIn(const std::string& password) {
        std::string answer;
        return keelhub::LoadLoginFormText("pamCZY_DM=obrien;CanAutoLogin=1;pamPWD=" + password +
                                              ";pamPwdCrypted=0;pamIgnorelogin=",
                                          answer);
    }
};

TEST_F(LoginLogTest, ALoginLeavesOneOperationLineUnderTheOperatorsCodeThatTheOperatorFilterFinds) {
    ASSERT_TRUE(LogIn(kPassword));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_LOG"), "1");
    EXPECT_EQ(Scalar("SELECT CZY || '|' || LOGTYPE || '|' || LOGLEVEL || '|' || MESSAGE FROM Orvix_LOG"),
              "obrien|1|6|登录系统。");

    keelhub::TLoginfoList found;
    std::string error;
    keelhub::TLogCondition c = keelhub::DayRange(2000, 1, 1, 2100, 12, 31);
    c.operatorCode = "obrien";
    ASSERT_TRUE(keelhub::LoadLogs(c, found, error)) << error;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].czy, "obrien");
    EXPECT_EQ(found[0].type, "操作日志");
    EXPECT_EQ(found[0].level, "一般");
    EXPECT_EQ(found[0].message, "登录系统。");
}

TEST_F(LoginLogTest, ARefusedLoginLeavesNoLineAndNoLineHoldsTheNameOrThePassword) {
    EXPECT_FALSE(LogIn("wrong#2026"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_LOG"), "0");
    ASSERT_TRUE(LogIn(kPassword));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_LOG WHERE MESSAGE LIKE ? OR MESSAGE LIKE ? OR CZY LIKE ?",
                     {std::string("%O'Brien%"), std::string("%") + kPassword + "%", std::string("%O'Brien%")}),
              "0");
}

}  // namespace
