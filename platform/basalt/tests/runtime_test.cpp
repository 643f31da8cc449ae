// Basalt's runtime services: current user and company records from the
// value bags, static parameters, and the message and splash hooks.
#include <gtest/gtest.h>

#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"

namespace {

// Gives the runtime its data and hooks and reads the outcome through its public calls: records
// from value bags, a parameter from an ini file, texts through presenter and splash hooks. All of
// these are process-wide and partly refer to locals, so each test resets them before it ends.
TEST(BasaltRuntime, CurrentRecordsComeFromTheBags) {
    portal::TDataVO user, company;
    // The bags are installed empty and filled afterwards, so the getters have to read them when
    // called.
    basalt::SetUserInfoVO(&user);
    basalt::SetCompanyInfoVO(&company);
    user.setStringParameter("CZY_DM", "clerk");
    user.setStringParameter("PWD", "digest");
    user.setStringParameter("MAINID", "M1");
    company.setStringParameter("NSRSBH", "915000001");
    EXPECT_EQ(basalt::GetCurUserInfo().userName, "clerk");
    EXPECT_EQ(basalt::GetCurUserInfo().password, "digest");
    EXPECT_EQ(basalt::GetCurCompanyInfo().taxNumber, "915000001");
    // The main company comes from the user's bag, not the company's.
    EXPECT_EQ(basalt::GetCurMainCompany(), "M1");
    basalt::SetUserInfoVO(nullptr);
    basalt::SetCompanyInfoVO(nullptr);
}

TEST(BasaltRuntime, StaticParameterHasItsDefault) {
    testkit::ScratchDir dir;
    const std::string old = winsys::InstallRoot();
    winsys::SetInstallRoot(dir.str() + "/");
    EXPECT_EQ(basalt::GetOrvixStaticParam("Areacode", "x"), "x");
    dir.write("AppComs/Main/SysConfig.ini", "[StaticParam]\r\nAreacode=5000\r\n");
    // The earlier read found no file and gave the default; that answer must not stick once the
    // file exists.
    EXPECT_EQ(basalt::GetOrvixStaticParam("Areacode", "x"), "5000");
    winsys::SetInstallRoot(old);
}

TEST(BasaltRuntime, MessageBoxWithoutPresenterGivesTheSafeAnswer) {
    basalt::SetTextMessagePresenter(nullptr);
    EXPECT_EQ(basalt::InfoMsgBox("text", 4), 7);  // Yes/No: No
    std::string shown;
    basalt::SetTextMessagePresenter([&](const std::string& text, int) {
        shown = text;
        return 6;
    });
    EXPECT_EQ(basalt::InfoMsgBox("hello", 4), 6);
    EXPECT_EQ(shown, "hello");
    basalt::SetTextMessagePresenter(nullptr);
    int closes = 0;
    basalt::SetSplashHooks({[&](const std::string& t) { shown = t; }, [&] { ++closes; }});
    basalt::SplashStatus("wait");
    basalt::CloseSplash();
    EXPECT_EQ(shown, "wait");
    EXPECT_EQ(closes, 1);
    basalt::SetSplashHooks({});
}

}  // namespace
