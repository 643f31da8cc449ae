// The main window on the portable device: pulling the device out runs the
// close sequence before the program ends with -1 (with the notice unless
// silent), and the safe eject asks first and backs up only where it
// should.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <filesystem>
#include <thread>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/frame/tests/frame_fixture.h"

namespace {

using harrowport::Tfrm_MainFrame;

class MainFrameDeviceTest : public frametest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        IsolateMainWindow();
        orvix::SetTavrinGeneration(5);
        harrowport::TMainFrameRequests r;
        r.tavrinMonitor = [this](std::function<void(const std::string&)> onRemoved) {
            onRemoved_ = std::move(onRemoved);
            return 0;
        };
        r.tavrinPullOut = [this](std::string& params) {
            calls_.push_back("pullout " + params);
            return 0;
        };
        r.tavrinDataBackup = [this](std::string& params) {
            calls_.push_back("backup " + params);
            return -1;  // a failed backup does not stop the eject
        };
        harrowport::SetMainFrameRequests(std::move(r));
        harrowport::TMainFrameHooks hooks;
        hooks.onClose = [this] { calls_.push_back("close jobs"); };
        frame_ = std::make_unique<Tfrm_MainFrame>(std::move(hooks));
        frame_->TerminateProgram = [this](int code) { calls_.push_back("end " + std::to_string(code)); };
        frame_->Inform = [this](const std::string& text) { calls_.push_back("info " + text); };
    }
    void TearDown() override {
        frame_.reset();
        harrowport::SetMainFrameRequests({});
        orvix::SetTavrinGeneration(0);
        FrameFixture::TearDown();
    }
    void PullOut(const std::string& text) {
        ASSERT_TRUE(onRemoved_) << "the window watches the device";
        // The device library tells from a thread of its own.
        std::thread([this, text] { onRemoved_(text); }).join();
        QApplication::processEvents();
    }
    std::unique_ptr<Tfrm_MainFrame> frame_;
    std::function<void(const std::string&)> onRemoved_;
    std::vector<std::string> calls_;
};

TEST_F(MainFrameDeviceTest, PullingTheDeviceOutClosesProperlyBeforeTheEnd) {
    PullOut("");
    ASSERT_EQ(calls_.size(), 3u);
    EXPECT_EQ(calls_[0], "info 您的Tavrin已被拔出，程序即将关闭！");
    EXPECT_EQ(calls_[1], "close jobs");  // the close sequence ran: databases and companions
    EXPECT_EQ(calls_[2], "end -1");
}

TEST_F(MainFrameDeviceTest, SilentModeWithoutLauncherEndsWithoutAMessage) {
    basalt::GetMainFrameDataVO()->setStringParameter("DLCS_silence", "1");
    PullOut("设备自己的通知");
    EXPECT_EQ(calls_, (std::vector<std::string>{"close jobs", "end -1"}));
}

TEST_F(MainFrameDeviceTest, NoticeWithItsOwnTextShowsIt) {
    PullOut("设备自己的通知");
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_[0], "info 设备自己的通知");
}

// Shown on the device, the window marks in OrvixOut.ini that the program
// has not exited.
TEST_F(MainFrameDeviceTest, ShownOnTheDeviceTheWindowMarksThatTheProgramHasNotExited) {
    const std::string file = winsys::ToNativePath(orvix::GetAppPath() + "OrvixOut.ini");
    ASSERT_TRUE(winsys::IniFile(file).WriteString("Info", "OrvixExit", "1"));
    frame_->show();
    QApplication::processEvents();
    EXPECT_EQ(winsys::IniFile(file).ReadString("Info", "OrvixExit", ""), "0");
}

// The eject link shows on the device that offers ejection, unless the
// micro portal's skin, else the installation, switches it off.
TEST_F(MainFrameDeviceTest, TheEjectLinkShowsOnTheEjectingDeviceUnlessTheSkinSwitchesItOff) {
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"07390100020000", "Mirova", "02"});
    basalt::SetSubAppPath("02", root_ + "AppModules/02/");
    const struct {
        int generation;
        const char* system;  // [StatusBar] of the installation
        const char* skin;    // [StatusBar] of the micro portal's skin file, or none
        bool shown;
    } cases[] = {
        {5, "", nullptr, true},
        {4, "", nullptr, false},
        {5, "ShowPopTAVRIN=0\n", nullptr, false},
        {5, "ShowPopTAVRIN=0\n", "ShowPopTAVRIN=1\n", true},
        {5, "", "ShowPopTAVRIN=0\n", false},
        {5, "HideStatusBar=1\n", nullptr, false},
    };
    for (const auto& c : cases) {
        orvix::SetTavrinGeneration(c.generation);
        dir_.write("AppComs/Main/SysConfig.ini", std::string("[StatusBar]\n") + c.system);
        const std::string skin = root_ + "AppModules/02/AppComs/Skins/SysSkin.ini";
        std::filesystem::remove(skin);
        if (c.skin) dir_.write("AppModules/02/AppComs/Skins/SysSkin.ini", std::string("[StatusBar]\n") + c.skin);
        frame_ = std::make_unique<Tfrm_MainFrame>(harrowport::TMainFrameHooks{});
        frame_->show();
        QApplication::processEvents();
        EXPECT_EQ(frame_->lblPopTavrin->isVisible(), c.shown) << c.generation << " " << c.system << " "
                                                              << (c.skin ? c.skin : "-");
        if (!c.shown) continue;
        // It stands in the status line's row of links, right of the company
        // line and left of the other links, not over the company's name.
        const QRect eject = frame_->lblPopTavrin->geometry();
        EXPECT_GE(eject.left(), frame_->lbl_qymc_bottom->geometry().right()) << c.generation;
        EXPECT_LE(eject.right(), frame_->lblPopupAffiche->geometry().left()) << c.generation;
    }
    basalt::SetMicroPortalInfo(std::nullopt);
    basalt::SetSubAppPath("02", "");
}

TEST_F(MainFrameDeviceTest, EjectAsksFirstAndBacksUpOnlyWithThePanel) {
    bool answer = false;
    frame_->Confirm = [&](const std::string& q) {
        calls_.push_back("ask " + q);
        return answer;
    };
    frame_->lblPopTavrinClick();
    EXPECT_EQ(calls_, std::vector<std::string>{"ask 您确定要拔出U盘吗？"});
    calls_.clear();
    answer = true;
    frame_->lblPopTavrinClick();  // A01 without the device panel flag: no backup
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[1].rfind("pullout ProcessName=", 0), 0u);
    calls_.clear();
    orvix::SetFrameAppCode("A02");
    frame_->lblPopTavrinClick();
    ASSERT_EQ(calls_.size(), 3u);
    EXPECT_EQ(calls_[1], "backup NeedWait=1;ShowBackUpProgress=True");
    EXPECT_EQ(calls_[2].rfind("pullout ", 0), 0u);
}

}  // namespace
