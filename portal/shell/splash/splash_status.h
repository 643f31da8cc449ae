// The splash status of the start-up: SplashStatus shows or updates the splash
// with a text, CloseSplash closes it; TAppUniqInitStatus is the shell's one
// access point to them, with a hidden message window whose handle the shell
// publishes so that modules can drive the same splash by copy-data.
#pragma once
#include <functional>
#include <string>

#include "platform/winsys/window.h"

namespace harrowport {

constexpr uintptr_t kCopyDataSplashStatus = 9730;
constexpr uintptr_t kCopyDataCloseSplash = 9731;
// Key of the published handle in the main-frame value bag.
inline constexpr const char kAppInitStatusHandleKey[] = "InnerTag_AppInitStatusHandle";

// Who shows the splash: the program installs the window (splash_form.h);
// without one the texts only go to the log.
struct SplashPresenter {
    std::function<void(const std::string& text)> show;
    std::function<void()> close;
};
void SetSplashPresenter(SplashPresenter presenter);
// Shows the splash (creating it when closed) with the text.
void SplashStatus(const std::string& text);
void CloseSplash();

class TAppUniqInitStatus {
public:
    TAppUniqInitStatus();
    ~TAppUniqInitStatus();
    TAppUniqInitStatus(const TAppUniqInitStatus&) = delete;
    TAppUniqInitStatus& operator=(const TAppUniqInitStatus&) = delete;

    void SplashStatus(const std::string& text);
    void CloseSplash();
    winsys::HWND Handle() const { return handle_; }
    // Writes the handle as a decimal text under kAppInitStatusHandleKey of
    // the main-frame value bag.
    void PublishHandle() const;

    // The hidden window's handler: 9730 shows the text (up to its zero),
    // 9731 closes; other copy-data codes and other messages do nothing.
    // Always answers 0.
    winsys::LRESULT WndProc(uint32_t msg, winsys::WPARAM wParam, winsys::LPARAM lParam);

private:
    winsys::HWND handle_ = 0;
};

// The single object, created on first request (its window exists from then
// on) and kept until the process ends; FreeAppUniqInitStatus (errors
// swallowed) is a seam only tests need.
TAppUniqInitStatus& GetAppUniqInitStatus();
void FreeAppUniqInitStatus();

}  // namespace harrowport
