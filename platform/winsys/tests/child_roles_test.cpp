// Roles that the test executable plays when another test starts it as a
// child process: owning a named mutex, and receiving copy-data messages on a
// published window. Skipped in a normal run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/winsys/copydata_ipc.h"
#include "platform/winsys/named_mutex.h"
#include "platform/winsys/window.h"

namespace {

void Touch(const std::string& path, const std::string& text = {}) {
    std::ofstream(path + ".tmp") << text;
    std::rename((path + ".tmp").c_str(), path.c_str());
}

}  // namespace

TEST(ChildRole, Run) {
    const char* role = std::getenv("CORVANE_TEST_ROLE");
    const char* argEnv = std::getenv("CORVANE_TEST_ROLE_ARG");
    if (!role || !argEnv) GTEST_SKIP() << "only run as a child process";
    const std::string arg = argEnv;  // "<ready file>|<name>"
    const std::string ready = arg.substr(0, arg.find('|'));
    const std::string name = arg.substr(arg.find('|') + 1);

    if (std::string(role) == "mutex-owner") {
        bool existed = false;
        auto m = winsys::NamedMutex::Create(name, true, &existed);
        Touch(ready, m ? "owned" : "failed");
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));  // until killed
    }
    if (std::string(role) == "copydata-receiver") {
        bool quit = false;
        auto hwnd = winsys::CreateWindowHandle("TReceiverClass", name,
            [&](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM l) -> winsys::LRESULT {
                if (msg != winsys::WM_COPYDATA) return 0;
                auto* cds = reinterpret_cast<const winsys::COPYDATASTRUCT*>(l);
                std::string text(static_cast<const char*>(cds->lpData), cds->cbData);
                if (text == "quit") quit = true;
                // Answer: data word * 1000 + byte count, so the sender can check both arrived.
                return static_cast<winsys::LRESULT>(cds->dwData * 1000 + cds->cbData);
            });
        std::string err;
        if (!winsys::PublishWindow(hwnd, &err)) {
            Touch(ready, "failed " + err);
            std::_Exit(2);
        }
        Touch(ready, std::to_string(hwnd));
        while (!quit) winsys::WaitAndPumpMessages(100);
        winsys::DestroyWindowHandle(hwnd);
        std::_Exit(0);
    }
    FAIL() << "unknown role " << role;
}
