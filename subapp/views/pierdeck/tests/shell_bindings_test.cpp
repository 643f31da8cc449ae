// The message-centre exchange: the command reaches the main window as
// copy-data with the text's zero, the shell's stored answer replaces the
// parameters and leaves the user data, and a missing window answers -1.
#include <gtest/gtest.h>

#include <string>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/window.h"
#include "subapp/views/pierdeck/shell_bindings.h"

namespace {

TEST(SendInnerMsg, TheShellsStoredAnswerReplacesTheParameters) {
    std::string received;
    uintptr_t number = 0;
    const winsys::HWND main = winsys::CreateWindowHandle(
        "Tfrm_MainFrame", "Mirova", [&](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM l) {
            if (msg != winsys::WM_COPYDATA) return winsys::LRESULT{0};
            auto* cd = reinterpret_cast<const winsys::COPYDATASTRUCT*>(l);
            number = cd->dwData;
            received.assign(static_cast<const char*>(cd->lpData), cd->cbData);
            const std::string id = portal::GetFuncParamsValue(received.c_str(), "innnerMsgParamUUID");
            basalt::GetUserInfoVO()->setStringParameter(id, "enable=1;answered=1;innnerMsgParamUUID=" + id + ";");
            return winsys::LRESULT{5};
        });
    basalt::SetMainFrameHandle(main);
    std::string params = "enable=1;";
    EXPECT_EQ(pierdeck::SendInnerMsg(3074, params), 5);
    EXPECT_EQ(number, 3074u);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), '\0') << "the block carries the terminating zero";
    const std::string id = portal::GetFuncParamsValue(received.c_str(), "innnerMsgParamUUID");
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id.find('{'), std::string::npos);
    EXPECT_EQ(params, "enable=1;answered=1;");
    EXPECT_EQ(basalt::GetUserInfoVO()->FindParameter(id), nullptr);
    basalt::SetMainFrameHandle(0);
    winsys::DestroyWindowHandle(main);
}

TEST(SendInnerMsg, WithoutAMainWindowAnswersMinusOneAndKeepsTheUserData) {
    basalt::SetMainFrameHandle(0);
    basalt::GetUserInfoVO()->setStringParameter("Other", "kept");
    std::string params = "enable=0;";
    EXPECT_EQ(pierdeck::SendInnerMsg(3074, params), -1);
    // No answer stored: the caller reads back an empty answer, not its own
    // parameters with the exchange's identifier left in them.
    EXPECT_EQ(params, "");
    EXPECT_EQ(basalt::GetUserInfoVO()->getStringParameter("Other", ""), "kept");
}

}  // namespace
