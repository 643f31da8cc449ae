// Tests of the module library's messages to the shell's main window, the
// routine run on the main thread, shell exports by name and function
// execution with the large parameter buffer.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <cstring>

#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "contracts/values/func_params.h"
#include "portal/modules/proc/shell_window.h"
#include "portal/modules/proc/tests/proc_test_env.h"

using namespace portal;

namespace {

using ShellCallsTest = proc_test::ScratchEnvTest;

// A main window on its own thread that records what it gets and answers
// inner messages by storing a reply under the GUID in the user bag.
class MainWindowTest : public proc_test::ScratchEnvTest {
protected:
    void SetUp() override {
        ScratchEnvTest::SetUp();
        std::promise<winsys::HWND> made;
        thread_ = std::thread([this, &made] {
            winsys::HWND h = winsys::CreateWindowHandle("Tfrm_MainFrame", "主窗口", [this](winsys::HWND, uint32_t msg,
                                                                                       winsys::WPARAM w,
                                                                                       winsys::LPARAM l) -> winsys::LRESULT {
                lastMsg_ = msg;
                if (msg == WM_RUN_MAIN_THREAD_PROC) return reinterpret_cast<MainThreadProc>(w)(reinterpret_cast<void*>(l));
                if (msg == winsys::WM_COPYDATA) {
                    auto* cds = reinterpret_cast<const winsys::COPYDATASTRUCT*>(l);
                    lastBytes_.assign(static_cast<const char*>(cds->lpData), cds->cbData);
                    lastWord_ = cds->dwData;
                    lastSender_ = w;
                    std::string params(static_cast<const char*>(cds->lpData));
                    std::string guid = GetFuncParamsValue(params, kInnerMsgParamUUID);
                    if (reply_ && !guid.empty())
                        basalt::GetUserInfoVO()->setStringParameter(guid, "answer=42;" + params);
                    return 9;
                }
                return static_cast<winsys::LRESULT>(w + l);
            });
            made.set_value(h);
            while (!stop_) winsys::WaitAndPumpMessages(5);
            winsys::DestroyWindowHandle(h);
        });
        main_ = made.get_future().get();
        mainThread_ = winsys::GetWindowThread(main_);
    }
    void TearDown() override {
        stop_ = true;
        thread_.join();
        ScratchEnvTest::TearDown();
    }

    winsys::HWND main_ = 0;
    std::thread::id mainThread_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    bool reply_ = true;
    uint32_t lastMsg_ = 0;
    std::string lastBytes_;
    uintptr_t lastWord_ = 0;
    winsys::WPARAM lastSender_ = 0;
};

TEST_F(MainWindowTest, MainWindowIsFoundByClassWhenBasaltHasNone) {
    EXPECT_EQ(ShellMainWindow(), main_);
    basalt::SetMainFrameHandle(0x12345);
    EXPECT_EQ(ShellMainWindow(), 0x12345u);
}

TEST_F(MainWindowTest, SendersReachTheMainWindow) {
    EXPECT_EQ(DLLSendMsgEx(winsys::WM_USER + 5, 40, 2), 42);
    DLLSendMsg(winsys::WM_USER + 6);
    EXPECT_EQ(lastMsg_, winsys::WM_USER + 6);
    SetApplicationWindow(0x777);
    DLLSendMsgStr(2037, "文本");
    EXPECT_EQ(lastWord_, 2037u);
    EXPECT_EQ(lastBytes_, std::string("文本\0", 7)) << "the block carries the terminating zero";
    EXPECT_EQ(lastSender_, 0x777u);
    SetApplicationWindow(0);
}

TEST_F(MainWindowTest, InnerMessageBringsBackTheStoredReplyAndClearsIt) {
    std::string params = "a=1;";
    EXPECT_EQ(DLLSendMsgStrEx(2039, params), 9);
    EXPECT_EQ(GetFuncParamsValue(params, "answer"), "42");
    EXPECT_EQ(GetFuncParamsValue(params, "a"), "1");
    EXPECT_EQ(GetFuncParamsValue(params, kInnerMsgParamUUID), "");
    EXPECT_EQ(basalt::GetUserInfoVO()->getCount(), 0) << "the reply entry is removed from the bag";

    reply_ = false;
    params = "a=1;";
    DLLSendMsgStrEx(2039, params);
    EXPECT_EQ(params, "") << "no stored reply: the parameter string comes back empty";
}

intptr_t ThreadIdHash(void* out) {
    *static_cast<std::thread::id*>(out) = std::this_thread::get_id();
    return 5;
}

TEST_F(MainWindowTest, RunMainThreadProcRunsOnTheMainWindowThread) {
    std::thread::id ranOn;
    std::thread worker([&] { EXPECT_EQ(DLLRunMainThreadProc(&ThreadIdHash, &ranOn), 5); });
    worker.join();
    EXPECT_EQ(ranOn, mainThread_);
}

TEST_F(MainWindowTest, ForceForegroundRestoresAndActivates) {
    winsys::SetIconic(main_, true);
    EXPECT_TRUE(ForceForegroundWindow(main_));
    EXPECT_FALSE(winsys::IsIconic(main_));
    EXPECT_EQ(winsys::GetForegroundWindow(), main_);
    EXPECT_TRUE(ForceForegroundWindow(main_));
    EXPECT_FALSE(ForceForegroundWindow(0));
}

TEST_F(ShellCallsTest, WithoutMainWindowSendersDoNothingOrAnswerMinusOne) {
    std::string params = "a=1;";
    EXPECT_EQ(DLLSendMsgEx(winsys::WM_USER, 0, 0), -1);
    EXPECT_EQ(DLLSendMsgStrEx(1, params), -1);
    EXPECT_EQ(params, "a=1;");
    EXPECT_EQ(DLLRunMainThreadProc(&ThreadIdHash, nullptr), -1);
    DLLSendMsg(winsys::WM_USER);
    DLLSendMsgStr(1, "x");
}

TEST_F(ShellCallsTest, ShellExportsMissingFromTheProgramGiveZeroOrNothing) {
    EXPECT_EQ(CallIncMultiProcWebBrowser(nullptr, "http://127.0.0.1/", false, nullptr, "OpenMode=1"), 0);
    EXPECT_EQ(CallGetFunNavigation(nullptr, nullptr, true), nullptr);
}

TEST_F(ShellCallsTest, ExecuteFuncStrCarriesTheParameterStringBothWays) {
    size_t seenSize = 0;
    basalt::SetFunctionRunner({
        [&](void*, const std::string& code, char* buf, size_t size) {
            seenSize = size;
            std::string in(buf);
            std::snprintf(buf, size, "%sdone=%s;", in.c_str(), code.c_str());
            return true;
        },
        [](const std::string&, const std::string&, char* buf, size_t size) {
            std::memset(buf, 'x', size);  // no terminating zero: the text still ends in the buffer
            return 4;
        },
        {},
    });
    std::string params = "a=1;";
    EXPECT_TRUE(ExecuteFuncStr(nullptr, "F1", params));
    EXPECT_EQ(params, "a=1;done=F1;");
    EXPECT_EQ(seenSize, kExecuteFuncBufferSize);
    EXPECT_EQ(ExecuteFuncExStr("M", "F1", params), 4);
    EXPECT_EQ(params.size(), kExecuteFuncBufferSize - 1);

    std::string tooLong(kExecuteFuncBufferSize, 'y');
    EXPECT_FALSE(ExecuteFuncStr(nullptr, "F1", tooLong));
    EXPECT_EQ(tooLong.size(), kExecuteFuncBufferSize) << "refused, not cut";
    EXPECT_EQ(ExecuteFuncExStr("M", "F1", tooLong), -1);
}

}  // namespace
