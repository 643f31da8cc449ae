// The desktop login against another program's real window on a virtual X
// display: the login starts the program and its script types the outside
// user and password into the program's fields and clicks its login button;
// a program that shows it is logged in already gets the message instead.
// The password shows up in no log.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/runtime.h"
#include "platform/deskwin/tests/login_window.h"
#include "platform/testkit/scratch.h"
#include "platform/testkit/x_server.h"
#include "platform/winsys/xml_text.h"
#include "portal/modules/outsideapp/excute_logon_step.h"
#include "portal/modules/outsideapp/tests/scratch_portal.h"
#include "portal/modules/outsideapp/tests/search_log.h"
#include "portal/modules/outsideapp/trd_login.h"

namespace {

constexpr const char* kTypedPassword = "Pw'7#secret";

class DesktopLoginOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "no virtual display (Xvfb) could be started";
        ::setenv("DISPLAY", server_.Name().c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(outsidetest::OpenScratchPortal(dir_));
        basalt::SetTextMessagePresenter([](const std::string&, int) { return 1; });
        auto& hooks = keelhub::OutsideLoginHooks();
        saved_ = hooks;
        hooks.promptUser = [](keelhub::TUserLoginparms& user, const keelhub::T3rdPartConfig&) {
            user.A3RD_DM = "u01";
            user.A3RD_MC = "会计";
            user.A3RD_PWD = kTypedPassword;
            return true;
        };
    }
    void TearDown() override {
        keelhub::TExcuteLogonStep::StopAll();
        keelhub::OutsideLoginHooks() = saved_;
        basalt::SetTextMessagePresenter(nullptr);
        basalt::CloseAllDBConn();
    }
    static std::string Step(int n, int cmd, const char* childClass, int index, int inputType) {
        const std::string name = "step" + std::to_string(n);
        return "<" + name + " cmdidex=\"" + std::to_string(cmd) +
               "\"><wndcap winname=\"用户登录\" classname=\"LedgerLogin\"/><delay>100</delay><chwndclass>" +
               childClass + "</chwndclass><chwndclassindex>" + std::to_string(index) +
               "</chwndclassindex><chwnddepth>1</chwnddepth><inputType>" + std::to_string(inputType) +
               "</inputType></" + name + ">";
    }

    testkit::XServer server_;
    testkit::ScratchDir dir_;
    keelhub::TOutsideLoginHooks saved_;
};

TEST_F(DesktopLoginOnDisplay, TheScriptTypesTheUserAndPasswordIntoTheStartedProgramAndLogsIn) {
    const std::string state = dir_.file("window.state");
    // A program of its own name: the login takes one of the same name that
    // runs already (another test's) for this one.
    const std::string program = dir_.file("Soft/ledger" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_.file("Soft"));
    std::filesystem::copy_file(LOGIN_WINDOW_PROGRAM, program);
    outsidetest::WriteOutsideApp(
        dir_, "D7",
        "<visittype>10</visittype><absolutepath>1</absolutepath><entrypath>" + winsys::XmlEscaped(program) +
            "</entrypath><runparams>\"" + state +
            "\" 用户登录 LedgerLogin</runparams><BringToFront>1</BringToFront>",
        "<syslogin count=\"3\">" + Step(1, 1, "Edit", 1, 2) + Step(2, 3, "Edit", 2, 2) + Step(3, 10, "Button", 1, 0) +
            "</syslogin>");
    std::string params = portal::SetFuncParamsValue("", "AppCode", "D7");
    ASSERT_TRUE(keelhub::Login3rdPartSysText(params)) << portal::GetFuncParamsValue(params, "ResultMsgStr");
    // The login button closes the window once both fields are filled.
    ASSERT_TRUE(deskwintest::Await([&] { return deskwintest::ReadState(state)["clicked"] == "1"; }, 60000))
        << testkit::ScratchDir::read(state) << outsidetest::SearchLog();
    const auto shown = deskwintest::ReadState(state);
    EXPECT_EQ(shown.at("user"), "u01");
    EXPECT_EQ(shown.at("password"), kTypedPassword);
    EXPECT_EQ(shown.at("enter"), "") << "entry type 2 leaves out Return";
    ASSERT_TRUE(outsidetest::AwaitSearchLog("->结束执行"));
    const std::string log = outsidetest::SearchLog();
    EXPECT_NE(log.find("-> OK"), std::string::npos) << log;
    EXPECT_NE(log.find("找到:["), std::string::npos) << "the started program's own window";
    EXPECT_EQ(log.find("数据错误"), std::string::npos) << log;
    EXPECT_EQ(log.find(kTypedPassword), std::string::npos);
}

TEST_F(DesktopLoginOnDisplay, AProgramLoggedInAlreadyGetsTheMessageAndIsNotStartedAgain) {
    const std::string state = dir_.file("main.state");
    deskwintest::LoginWindow program(LOGIN_WINDOW_PROGRAM, state, "主界面", "LedgerMain");
    ASSERT_TRUE(program.AwaitValue("clicked", "0"));
    outsidetest::WriteOutsideApp(dir_, "D8",
                                 "<visittype>10</visittype><entrypath>/nonexistent/ledger.exe</entrypath>",
                                 "<tagwndlist count=\"1\"><w winname=\"主界面\" classname=\"LedgerMain\"/></tagwndlist>");
    std::unique_ptr<deskwin::Desktop> desktop = deskwin::OpenDesktop();
    ASSERT_TRUE(desktop);
    ASSERT_TRUE(deskwintest::Await([&] {
        const deskwin::WindowId w = deskwin::FindWindow(*desktop, "LedgerMain", "主界面");
        return w && desktop->IsVisible(w);
    }));
    std::string params = portal::SetFuncParamsValue("", "AppCode", "D8");
    EXPECT_FALSE(keelhub::Login3rdPartSysText(params));
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "") << "not started: no message";
    EXPECT_TRUE(program.AwaitValue("message", "5120,0,0")) << testkit::ScratchDir::read(state);
}

}  // namespace
