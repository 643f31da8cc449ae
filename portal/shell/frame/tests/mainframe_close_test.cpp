// The close sequence's own steps: the company's close-time reminder opens
// once (in the helper's browser or the classroom program) and is then
// cleared, the safe-exit signal reaches a program that waits for it before
// the databases close, and on the portable device the certificates are backed
// up through the device library with the main window.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/named_event.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/frame/tests/frame_fixture.h"
#include "portal/shell/upkeep/close_jobs.h"

namespace {

using harrowport::Tfrm_MainFrame;

constexpr char kCloseNsrsbh[] = "91110108MA01TEST9X";
constexpr char kReminder[] = "https://help.example.invalid/jdqtx/remind.html";

class MainFrameCloseTest : public frametest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        IsolateMainWindow();
        harrowport::SetCloseJobsEnv({});
        basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", kCloseNsrsbh);
    }
    void TearDown() override {
        frame_.reset();
        harrowport::SetMainFrameRequests({});
        harrowport::SetCloseJobsEnv({});
        harrowport::SetMainCloseEnabled(true);
        basalt::SetTavrinGeneration(0);
        ::unsetenv("CORVANE_RUNTIME_DIR");
        FrameFixture::TearDown();
    }
    // A window whose first load ended, closed as the user closes it.
    Tfrm_MainFrame& CloseOne(harrowport::TMainFrameHooks hooks = {}) {
        frame_ = std::make_unique<Tfrm_MainFrame>(std::move(hooks));
        harrowport::SetMainCloseEnabled(true);
        EXPECT_TRUE(frame_->CloseMainFrame(false));
        return *frame_;
    }
    std::string Reminder() { return basalt::GetCommonUserConfigParam("JDQTXWhenCloseURL", kCloseNsrsbh, ""); }
    std::unique_ptr<Tfrm_MainFrame> frame_;
};

TEST_F(MainFrameCloseTest, TheCompanysReminderOpensOnceInTheHelperBrowserAndIsThenCleared) {
    struct Case {
        const char* config;
        bool browser;
        bool shown;
        bool kept;
    } cases[] = {
        {"[individuation]\nShowJDQTXWhenClose=1\n", true, true, false},
        {"[individuation]\nShowJDQTXWhenClose=0\n", true, false, true},
        {"", true, false, true},
        // Without the program's browser the reminder waits for the next close.
        {"[individuation]\nShowJDQTXWhenClose=1\n", false, false, true},
    };
    for (const auto& c : cases) {
        dir_.write("AppComs/Main/SysConfig.ini", c.config);
        ASSERT_TRUE(basalt::SetCommonUserConfigParam("JDQTXWhenCloseURL", kCloseNsrsbh, kReminder));
        std::vector<std::string> shown;
        harrowport::TMainFrameRequests r;
        if (c.browser)
            r.multiProcBrowser = [&](const std::string& url, const std::string& display) {
                shown.push_back(url + "|" + display);
                return true;
            };
        harrowport::SetMainFrameRequests(r);
        CloseOne();
        if (c.shown) {
            ASSERT_EQ(shown.size(), 1u) << c.config;
            EXPECT_EQ(shown[0], std::string(kReminder) +
                                    "|Title=;HideNativate=1;OpenMode=3;HideHeadBar=0;HideWebBoarder=1;"
                                    "HidePageControl=1;HideToolBar=1;group=JDQTX");
        } else {
            EXPECT_TRUE(shown.empty()) << c.config;
        }
        EXPECT_EQ(Reminder(), c.kept ? kReminder : "") << c.config;
        // Once shown it is not shown again.
        if (c.shown) {
            shown.clear();
            CloseOne();
            EXPECT_TRUE(shown.empty()) << c.config;
        }
    }
}

TEST_F(MainFrameCloseTest, WithoutTheClientButtonTheReminderGoesToTheClassroomProgram) {
    dir_.write("AppComs/Main/SysConfig.ini", "[individuation]\nShowJDQTXWhenClose=1\nShowClientBtnInDQTX=0\n");
    ASSERT_TRUE(basalt::SetCommonUserConfigParam("JDQTXWhenCloseURL", kCloseNsrsbh, kReminder));
    const std::string seen = dir_.file("tutorvale-args.txt");
    const std::string program =
        dir_.write("Tutorvale", "#!/bin/sh\nprintf '%s' \"$1\" > '" + seen + ".part' && mv '" + seen + ".part' '" + seen +
                                    "'\n");
    ASSERT_EQ(::chmod(program.c_str(), 0700), 0);
    int browsed = 0;
    harrowport::TMainFrameRequests r;
    r.multiProcBrowser = [&](const std::string&, const std::string&) { return ++browsed > 0; };
    harrowport::SetMainFrameRequests(r);
    CloseOne();
    for (int i = 0; i < 200 && !std::filesystem::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const std::string args = testkit::ScratchDir::read(seen);
    EXPECT_EQ(browsed, 0);
    for (const std::string part : {std::string("act=6;"), std::string("Title=#blank;"), std::string("framecode=A01;"),
                                   std::string("LearnURL=") + kReminder + ";", std::string("ICO=#blank"),
                                   std::string("CorvaneClassRoomMutex=96E2FA7F-236D-43AE-B3D0-41F836BB95C8_")})
        EXPECT_NE(args.find(part), std::string::npos) << part << " in " << args;
    EXPECT_EQ(Reminder(), "");
}

TEST_F(MainFrameCloseTest, TheSafeExitSignalReachesAWaitingProgramBeforeTheDatabasesClose) {
    // A program of the maker waits for the signal.
    auto waiting = winsys::NamedEvent::Create(harrowport::kSafeExitEventName, false);
    ASSERT_TRUE(waiting);
    std::vector<std::string> synced;
    harrowport::TCloseJobsEnv env;
    env.syncCompanyToQoxCommon = [&](const std::string& params) { synced.push_back(params); };
    harrowport::SetCloseJobsEnv(env);
    bool setBeforeDatabases = false;
    harrowport::TMainFrameHooks hooks;
    hooks.onClose = [&] { setBeforeDatabases = waiting->IsSet(); };
    EXPECT_FALSE(waiting->IsSet());
    CloseOne(hooks);
    EXPECT_TRUE(waiting->IsSet());
    EXPECT_TRUE(setBeforeDatabases);
    EXPECT_EQ(synced, std::vector<std::string>{"RecordLoginNsr=0"});
}

// The program's close jobs run at their places: the single-instance lock
// goes once the close is granted, the backup at close and the start-up
// programs of the close (a restore among them) before the safe-exit signal,
// the databases after it; the log lines mark the steps in order.
TEST_F(MainFrameCloseTest, TheBackupAndTheCloseProgramsRunBeforeTheSafeExitSignalAndTheDatabasesAfter) {
    auto waiting = winsys::NamedEvent::Create(harrowport::kSafeExitEventName, false);
    ASSERT_TRUE(waiting);
    std::vector<std::string> jobs;
    auto job = [&](const char* name) {
        return [&jobs, &waiting, name] { jobs.push_back(std::string(name) + (waiting->IsSet() ? " after" : " before")); };
    };
    harrowport::TMainFrameHooks hooks;
    hooks.releaseInstance = job("instance");
    hooks.backupOnClose = job("backup");
    hooks.closeStartPrograms = job("programs");
    hooks.onClose = job("databases");
    CloseOne(hooks);
    EXPECT_EQ(jobs, (std::vector<std::string>{"instance before", "backup before", "programs before", "databases after"}));
    const std::string log = LogText();
    size_t at = 0;
    for (const char* line : {"FormCloseQuery 0", "FormCloseQuery 1", "FormCloseQuery 1.1 ", "FormCloseQuery 1.1 ",
                             "FormCloseQuery 2", "FormCloseQuery 6", "FormCloseQuery 7", "FormCloseQuery 9",
                             "FormCloseQuery 10", "FormCloseQuery 10.1", "FormCloseQuery 11", "FormCloseQuery 13",
                             "FormCloseQuery 14", "FormCloseQuery 15", "FormCloseQuery 16", "FormCloseQuery 18"}) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after position " << at << "\n" << log;
        at = found + std::string(line).size();
    }
}

// A close the clerk declines changes nothing: no job runs and the window
// stays; asked again and granted, it closes.
TEST_F(MainFrameCloseTest, ADeclinedCloseRunsNoJobAndTheWindowStays) {
    bool allow = false;
    int asked = 0;
    std::vector<std::string> jobs;
    harrowport::TMainFrameHooks hooks;
    hooks.closeQuery = [&] { return ++asked, allow; };
    hooks.releaseInstance = [&] { jobs.push_back("instance"); };
    hooks.backupOnClose = [&] { jobs.push_back("backup"); };
    hooks.onClose = [&] { jobs.push_back("databases"); };
    frame_ = std::make_unique<Tfrm_MainFrame>(std::move(hooks));
    harrowport::SetMainCloseEnabled(true);
    EXPECT_FALSE(frame_->CloseMainFrame(false));
    EXPECT_FALSE(frame_->IsClosed());
    EXPECT_TRUE(jobs.empty());
    allow = true;
    EXPECT_TRUE(frame_->CloseMainFrame(false));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(jobs, (std::vector<std::string>{"instance", "backup", "databases"}));
}

TEST_F(MainFrameCloseTest, OnThePortableDeviceTheCloseBacksTheCertificatesUpWithTheMainWindow) {
    std::vector<uint64_t> windows;
    harrowport::TCloseJobsEnv env;
    env.tavrinAppCABack = [&](uint64_t window, char* buffer, size_t size) {
        windows.push_back(window);
        const std::string answer = "ResultMsgStr=证书已备份;";
        EXPECT_GE(size, 5120u);
        std::snprintf(buffer, size, "%s", answer.c_str());
        return 0;
    };
    harrowport::SetCloseJobsEnv(env);
    // Not on the device: nothing is backed up.
    CloseOne();
    EXPECT_TRUE(windows.empty());
    EXPECT_NE(LogText().find("未运行TavrinAppCABack"), std::string::npos);

    basalt::SetTavrinGeneration(5);
    Tfrm_MainFrame& f = CloseOne();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0], static_cast<uint64_t>(f.Handle()));
    EXPECT_NE(LogText().find("TavrinAppCABack ret=ResultMsgStr=证书已备份;"), std::string::npos) << LogText();
}

}  // namespace
