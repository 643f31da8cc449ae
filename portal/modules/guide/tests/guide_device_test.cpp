// The guide on the portable device: its window registers the device's
// removal notice once a process, and a removal tells the clerk and ends
// the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/winsys/process_exit.h"
#include "portal/modules/guide/guide_unit_main.h"
#include "portal/modules/guide/tests/guide_test_env.h"
#include "portal/modules/login/login_form.h"

namespace {

using namespace keelhub;

class GuideDeviceTest : public guidetest::GuideEnv {
protected:
    void TearDown() override {
        SetLoginTavrinDevice({});
        orvix::SetTavrinGeneration(0);
        basalt::SetTavrinGeneration(0);
        GuideEnv::TearDown();
    }
};

// Off the device no notice is asked for; on it the first guide window asks
// once, with the application's window, and later windows do not ask again
// (the device keeps one notice a process). The notice shows the text it
// gets, or says that the device was pulled out, and ends the program with -1.
TEST_F(GuideDeviceTest, TheFirstWindowOnTheDeviceWatchesItsRemovalWhichEndsTheProgram) {
    int registrations = 0;
    std::vector<void*> windows;
    std::function<void(const std::string&)> removed;
    TLoginTavrinDevice device;
    device.udiskMonit = [&](void* appWindow, std::function<void(const std::string&)> onRemoved) {
        ++registrations;
        windows.push_back(appWindow);
        removed = std::move(onRemoved);
        return 0;
    };
    SetLoginTavrinDevice(device);
    {
        Tfrm_UnitMain offDevice;
    }
    EXPECT_EQ(registrations, 0) << "not on the device";

    orvix::SetTavrinGeneration(4);
    {
        Tfrm_UnitMain first;
        Tfrm_UnitMain second;
    }
    Tfrm_UnitMain later;
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(windows, (std::vector<void*>{reinterpret_cast<void*>(basalt::GetAppHandle())}));
    ASSERT_TRUE(removed);

    std::vector<int> exits;
    const winsys::ExitHook old = winsys::SetExitHook([&](int code) { exits.push_back(code); });
    removed("");
    removed("设备已移除，请重新插入");
    winsys::SetExitHook(old);
    EXPECT_EQ(exits, (std::vector<int>{-1, -1}));
    EXPECT_EQ(messages_, (std::vector<std::string>{"您的Tavrin已被拔出，程序即将关闭！", "设备已移除，请重新插入"}));
}

}  // namespace
