// A stand-in main window for page tests: a window handle of the main
// window's class, published as the main frame, that records the copy-data
// ("code:text") and the other messages ("message/wParam") it receives; one
// message only when asked.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/basalt/frame.h"
#include "platform/winsys/window.h"

namespace pagestest {

class RecordingMainWindow {
public:
    explicit RecordingMainWindow(uint32_t onlyMessage = 0) {
        handle_ = winsys::CreateWindowHandle(
            "Tfrm_MainFrame", "Mirova", [this, onlyMessage](winsys::HWND, uint32_t msg, winsys::WPARAM w, winsys::LPARAM l) {
                if (msg == winsys::WM_COPYDATA) {
                    auto* cd = reinterpret_cast<const winsys::COPYDATASTRUCT*>(l);
                    copyData.push_back(std::to_string(cd->dwData) + ":" + static_cast<const char*>(cd->lpData));
                } else if (onlyMessage == 0 || msg == onlyMessage) {
                    messages.push_back(std::to_string(msg) + "/" + std::to_string(w));
                }
                return winsys::LRESULT{0};
            });
        basalt::SetMainFrameHandle(handle_);
    }
    ~RecordingMainWindow() {
        basalt::SetMainFrameHandle(0);
        winsys::DestroyWindowHandle(handle_);
    }
    RecordingMainWindow(const RecordingMainWindow&) = delete;
    RecordingMainWindow& operator=(const RecordingMainWindow&) = delete;
    winsys::HWND Handle() const { return handle_; }

    std::vector<std::string> copyData, messages;

private:
    winsys::HWND handle_ = 0;
};

}  // namespace pagestest
