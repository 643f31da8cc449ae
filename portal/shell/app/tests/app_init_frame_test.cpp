// The start-up sequence in-process with recorded services on a scratch
// installation: every service called once in the order of the steps, the
// login text carried from step to step, and a failing or missing service
// stopping the sequence with its message before anything later runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "portal/shell/app/app_init_frame.h"
#include "portal/shell/app/startup_steps.h"
#include "portal/shell/asyncjobs/async_exec_process.h"
#include "portal/shell/pubroutines/shell_config.h"

namespace fs = std::filesystem;

namespace {

// Puts the process-wide start-up frame under test with its services replaced by lambdas that write
// into the fixture. A test takes the frame's service table, lets Wire fill it, swaps single
// entries afterwards if it needs to, and then calls InitSystem. What happened is read back from
// calls_, shown_ and companyParams_, and from the exit status and last step that the program code
// keeps. The frame, exit status, message presenter and install root outlive a single test, so
// SetUp prepares them and TearDown puts them back.
class AppInitFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash is part of the value, because the paths below are built by plain
        // concatenation.
        root_ = scratch_.str() + "/install/";
        fs::create_directories(root_ + "AppComs/Main");
        fs::create_directories(scratch_.str() + "/runtime");
        // The replace option sets the mode to exactly the owner's rights, whatever the umask left
        // on the new folder.
        fs::permissions(scratch_.str() + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
        setenv("CORVANE_RUNTIME_DIR", (scratch_.str() + "/runtime").c_str(), 1);
        setenv("CORVANE_DRIVE_C", (scratch_.str() + "/drive_c").c_str(), 1);
        winsys::SetInstallRoot(root_);
        winsys::SetLogFolder(root_ + "Log");
        scratch_.write("install/AppComs/Main/SysConfig.ini", "[individuation]\ncheckServerTime=0\nShowLorimer=0\n");
        scratch_.write("install/AppComs/Main/OrvixCommon.ini", "[SysCofig]\nTimeSvcURL=http://127.0.0.1:9/\n");
        harrowport::SetShellArguments({"FrameCode=A01"});
        // Message boxes become entries in shown_, so a test can count them and no one has to
        // answer. The lambda holds this fixture's address, which is why TearDown must take it out
        // again.
        harrowport::SetInfoMsgBoxPresenter([this](const std::string& t) { shown_.push_back(t); });
        // Starts from a new frame and a cleared exit status, so that nothing an earlier test in
        // the same process left behind is mistaken for this test's result.
        harrowport::FreeAppInitFrame();
        harrowport::ResetProgramExitStatus();
    }
    void TearDown() override {
        // The start leaves jobs running beside it (the company record's sync
        // logs into the installation): they end before the scratch goes.
        harrowport::GetAsyncExecJobs().Finish();
        harrowport::GetBackgroundAsyncCalls().Finish();
        harrowport::FreeAppInitFrame();
        harrowport::ResetProgramExitStatus();
        // The recording presenter points into this fixture, and a message arriving after the
        // fixture is destroyed would write to freed memory.
        harrowport::SetInfoMsgBoxPresenter({});
        harrowport::SetShellArguments({});
        basalt::SetMicroPortalInfo(std::nullopt);
        winsys::SetInstallRoot("");
        unsetenv("CORVANE_RUNTIME_DIR");
        unsetenv("CORVANE_DRIVE_C");
    }

    // Every service records its name; the one named `failing` answers false
    // with `failText` ("E-<name>" when not given).
    void Wire(harrowport::TStartupServices& s, const std::string& failing,
              const std::optional<std::string>& failText = std::nullopt) {
        // The captures are copies because the services run long after Wire has returned and its
        // parameters are gone. An empty `failing` equals no service name, so every service
        // succeeds. An empty `failText` string still counts as given and yields a failure without
        // text, while nullopt yields, for example, "E-LoadLoginForm".
        auto ok = [this, failing, failText](const char* name, std::string& error) -> bool {
            calls_.push_back(name);
            if (failing != name) return true;
            error = failText ? *failText : std::string("E-") + name;
            return false;
        };
        s.LoadBaseAppContainerInfo = [=, this](std::string& e) {
            // The record is set before the outcome is decided. The sequence refuses to go on
            // without one, so a replacement for this service has to set it as well if later steps
            // are to run.
            basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P", "Mirova", "02"});
            return ok("LoadBaseAppContainerInfo", e);
        };
        s.LoadAppContainerInfo = [=, this](int, std::string& e) { return ok("LoadAppContainerInfo", e); };
        s.LoadSubAppInfo = [=, this](std::string& e) { return ok("LoadSubAppInfo", e); };
        // Services without a result are recorded directly and cannot be made to fail: naming one
        // of them as `failing` changes nothing.
        s.RegisterProductFiles = [this] { calls_.push_back("RegisterProductFiles"); };
        s.ModuleWebReLoadProc = [this](bool) { calls_.push_back("ModuleWebReLoadProc"); };
        s.LoadMainDBConnect = [=, this](std::string& e) { return ok("LoadMainDBConnect", e); };
        s.LoadMessagesProc = [=, this](std::string& e) { return ok("LoadMessagesProc", e); };
        s.CreateMainForm = [this] {
            calls_.push_back("CreateMainForm");
            // A zero window handle is enough here; the sequence carries on with it to the end.
            return winsys::HWND{0};
        };
        s.InitMainFrame = [=, this](bool first, std::string& e) {
            // Checks the argument in every test that gets this far: the start must announce itself
            // as the first initialisation.
            EXPECT_TRUE(first);
            return ok("InitMainFrame", e);
        };
        s.StartDefaultLoad = [this] { calls_.push_back("StartDefaultLoad"); };
        s.InitSubModelParameter = [=, this](std::string& e) { return ok("InitSubModelParameter", e); };
        s.UpdateOrvixData = [=, this](std::string& e) { return ok("UpdateOrvixData", e); };
        s.BuildLoginParams = [this] {
            calls_.push_back("BuildLoginParams");
            return std::string("pamCZY_DM=01;CanAutoLogin=1;pamPWD=;pamPwdCrypted=0;pamIgnorelogin=");
        };
        s.LoadLoginForm = [=, this](std::string& p, std::string& e) {
            // The leading semicolon closes the last pair of the text so far: "pamIgnorelogin="
            // becomes "pamIgnorelogin=;QYID=Q9;QYSBH=S9".
            p += ";QYID=Q9;QYSBH=S9";
            return ok("LoadLoginForm", e);
        };
        s.LoadInitProc = [=, this](std::string& r, const std::string&, std::string& e) {
            // The number comes wrapped as a key and value pair, so the sequence has to take REAL1
            // out of it before CompleteCompanyParams receives it as `real`.
            r = "RealNsrsbh=REAL1;";
            return ok("LoadInitProc", e);
        };
        s.InitGlobalUserInfo = [=, this](std::string& p, std::string& e) { return ok("InitGlobalUserInfo", e); };
        s.CompleteCompanyParams = [this](std::string& p, const std::string& real) {
            calls_.push_back("CompleteCompanyParams");
            p += ";pamQysbh=" + real + ";pamIsFirst=1";
        };
        s.FrameLoadSelectCompany = [=, this](std::string& p, std::string& e) { return ok("FrameLoadSelectCompany", e); };
        s.InitGlobalCompanyInfo = [=, this](std::string& p, std::string& e) {
            // Keeps the text as it stands on entry to this step, with everything the earlier steps
            // added.
            companyParams_ = p;
            return ok("InitGlobalCompanyInfo", e);
        };
        s.DoSyncHZPersonAccount = [this] { calls_.push_back("DoSyncHZPersonAccount"); };
        s.DoSecondDiffer = [this](const std::string&) {
            calls_.push_back("DoSecondDiffer");
            return true;
        };
        s.LoadDefaultAutoBakSetting = [this] { calls_.push_back("LoadDefaultAutoBakSetting"); };
    }

    testkit::ScratchDir scratch_;
    std::string root_;
    // Both lists only grow, so a test that runs the sequence more than once has to clear them
    // between runs.
    std::vector<std::string> calls_, shown_;
    std::string companyParams_;
};

// The order is that of the calls, which differs from the order of assignment in Wire. Whoever
// moves, adds or removes a step must change this list too.
const std::vector<std::string> kAllServices = {
    "LoadBaseAppContainerInfo", "LoadAppContainerInfo", "LoadSubAppInfo",        "InitSubModelParameter",
    "LoadMainDBConnect",        "LoadMessagesProc",     "UpdateOrvixData",       "CreateMainForm",
    "BuildLoginParams",         "LoadLoginForm",        "LoadInitProc",          "InitGlobalUserInfo",
    "CompleteCompanyParams",    "FrameLoadSelectCompany", "RegisterProductFiles", "InitGlobalCompanyInfo",
    "DoSyncHZPersonAccount",    "DoSecondDiffer",       "InitMainFrame",         "StartDefaultLoad",
    "ModuleWebReLoadProc",      "LoadDefaultAutoBakSetting"};

TEST_F(AppInitFrameTest, EveryStepRunsOnceInOrderAndTheLoginTextIsCarriedOn) {
    Wire(harrowport::GetAppInitFrame().Services(), "");
    // The message is guarded because a start can fail without showing a text, and shown_[0] would
    // then not exist.
    ASSERT_TRUE(harrowport::GetAppInitFrame().InitSystem()) << (shown_.empty() ? "" : shown_[0]);
    // Comparing whole vectors catches a repeated or missing call as well as a wrong order.
    EXPECT_EQ(calls_, kAllServices);
    EXPECT_TRUE(shown_.empty());
    // The login form's answer, the guide's taxpayer number and the occasion reach the company step.
    EXPECT_NE(companyParams_.find("QYID=Q9"), std::string::npos) << companyParams_;
    // Also proves the unwrapping: passing the guide's answer on whole would give
    // "pamQysbh=RealNsrsbh=REAL1;", which does not contain this text.
    EXPECT_NE(companyParams_.find("pamQysbh=REAL1"), std::string::npos) << companyParams_;
    // No fake service writes this pair, so it can only come from the sequence itself.
    EXPECT_NE(companyParams_.find("occasion=InitSystem"), std::string::npos) << companyParams_;
    // The comparison is exact, including the step number and the full-width colon at the end.
    EXPECT_EQ(harrowport::GetAppInitFrame().LastStep(), "36 GetOrvixAccountImp.SYNCData consume：");
}

TEST_F(AppInitFrameTest, AFailingStepShowsItsMessageAndNothingLaterRuns) {
    // Of the steps that stop with a message; UpdateOrvixData's result is not used.
    for (const std::string failing : {"LoadBaseAppContainerInfo", "InitSubModelParameter", "LoadLoginForm",
                                      "LoadInitProc", "FrameLoadSelectCompany", "InitGlobalCompanyInfo",
                                      "InitMainFrame", "UpdateOrvixData"}) {
        calls_.clear();
        shown_.clear();
        // Dropping the frame drops its service table too, so Wire must come after this and fill
        // the new one.
        harrowport::FreeAppInitFrame();
        Wire(harrowport::GetAppInitFrame().Services(), failing);
        const bool result = harrowport::GetAppInitFrame().InitSystem();
        if (failing == "UpdateOrvixData") {
            EXPECT_TRUE(result);
            EXPECT_TRUE(shown_.empty());
            continue;
        }
        EXPECT_FALSE(result) << failing;
        ASSERT_EQ(shown_.size(), 1u) << failing;
        EXPECT_EQ(shown_[0], "E-" + failing);
        EXPECT_EQ(harrowport::ProgramExitStatus(), harrowport::kRefusedExitStatus) << failing;
        // Without the reset, a refusal left by one round would satisfy the status check of the
        // next.
        harrowport::ResetProgramExitStatus();
        // Calling back() on an empty vector is undefined, so the test ends here if no service ran.
        ASSERT_FALSE(calls_.empty());
        EXPECT_EQ(calls_.back(), failing) << "a later service ran after " << failing;
    }
}

// A login form, guide or company choice the clerk cancels answers false
// without a text: the start ends quietly and is no refusal. A step without
// the clerk that fails without a text is refused all the same.
TEST_F(AppInitFrameTest, TheClerksCancelEndsQuietlyAndATextlessFailureIsStillRefused) {
    const struct {
        const char* failing;
        bool refused;
    } cases[] = {{"LoadLoginForm", false},        {"LoadInitProc", false},          {"FrameLoadSelectCompany", false},
                 {"LoadAppContainerInfo", true}, {"InitSubModelParameter", true}, {"LoadMainDBConnect", true},
                 {"InitGlobalCompanyInfo", true}, {"InitMainFrame", true}};
    for (const auto& c : cases) {
        calls_.clear();
        shown_.clear();
        harrowport::FreeAppInitFrame();
        // The explicit empty string matters: leaving the argument out would bring back the "E-"
        // text.
        Wire(harrowport::GetAppInitFrame().Services(), c.failing, std::string());
        EXPECT_FALSE(harrowport::GetAppInitFrame().InitSystem()) << c.failing;
        EXPECT_EQ(calls_.back(), c.failing) << "a later service ran after " << c.failing;
        if (c.refused) {
            EXPECT_EQ(harrowport::ProgramExitStatus(), harrowport::kRefusedExitStatus) << c.failing;
            ASSERT_EQ(shown_.size(), 1u) << c.failing;
            // The fake gave no text, so the wording is the sequence's own and has to name the
            // service that failed.
            EXPECT_NE(shown_[0].find(c.failing), std::string::npos) << shown_[0];
        } else {
            EXPECT_EQ(harrowport::ProgramExitStatus(), 0) << c.failing;
            // The streamed part is evaluated only when the check fails, and then shown_ has an
            // entry to print.
            EXPECT_TRUE(shown_.empty()) << c.failing << ": " << shown_[0];
        }
        harrowport::ResetProgramExitStatus();
    }
}

TEST_F(AppInitFrameTest, AMissingServiceStopsWithANotProvidedMessage) {
    auto& s = harrowport::GetAppInitFrame().Services();
    Wire(s, "");
    // Must follow Wire, which would otherwise fill the entry again.
    s.LoadLoginForm = nullptr;
    EXPECT_FALSE(harrowport::GetAppInitFrame().InitSystem());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find("LoadLoginForm未提供"), std::string::npos) << shown_[0];
    // The gap is noticed when its step is reached, not before the start: the services ahead of it
    // have already run.
    EXPECT_EQ(calls_.back(), "BuildLoginParams");
}

TEST_F(AppInitFrameTest, APortalWithoutItsMicroPortalRecordIsRefused) {
    auto& s = harrowport::GetAppInitFrame().Services();
    Wire(s, "");
    // Reports success but leaves no record, so the refusal can only come from the sequence's own
    // check of the record.
    s.LoadBaseAppContainerInfo = [this](std::string&) {
        calls_.push_back("LoadBaseAppContainerInfo");
        basalt::SetMicroPortalInfo(std::nullopt);
        return true;
    };
    EXPECT_FALSE(harrowport::GetAppInitFrame().InitSystem());
    EXPECT_EQ(harrowport::ProgramExitStatus(), harrowport::kRefusedExitStatus);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find("没有微门户信息"), std::string::npos) << shown_[0];
    EXPECT_EQ(calls_, std::vector<std::string>{"LoadBaseAppContainerInfo"});
}

TEST_F(AppInitFrameTest, ARequestedShutdownStopsAtTheNextStep) {
    auto& s = harrowport::GetAppInitFrame().Services();
    Wire(s, "");
    s.LoadSubAppInfo = [this](std::string&) {
        calls_.push_back("LoadSubAppInfo");
        harrowport::RequestShutdown("test");
        // Success is returned on purpose: the stop must come from the shutdown request and not
        // from a failed step.
        return true;
    };
    EXPECT_FALSE(harrowport::GetAppInitFrame().InitSystem());
    // TearDown does not clear the request, so it is done here. The check above is an EXPECT, which
    // lets this line run even when it fails.
    harrowport::ResetShutdownRequest();
    EXPECT_EQ(calls_.back(), "LoadSubAppInfo");
    // The last step stays at the one that asked for the shutdown, as the next one never begins.
    EXPECT_EQ(harrowport::GetAppInitFrame().LastStep(), "11 LoadSubAppInfo consume：");
}

}  // namespace
