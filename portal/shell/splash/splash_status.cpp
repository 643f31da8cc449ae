// The splash status and its hidden message window.
#include "portal/shell/splash/splash_status.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "platform/basalt/process_data.h"

namespace harrowport {
namespace {

std::mutex g_splashPresenterMutex;
SplashPresenter g_splashPresenter;
std::unique_ptr<TAppUniqInitStatus> g_appUniqInitStatus;

SplashPresenter CurrentSplashPresenter() {
    std::lock_guard<std::mutex> lk(g_splashPresenterMutex);
    return g_splashPresenter;
}

}  // namespace

void SetSplashPresenter(SplashPresenter presenter) {
    std::lock_guard<std::mutex> lk(g_splashPresenterMutex);
    g_splashPresenter = std::move(presenter);
}

void SplashStatus(const std::string& text) {
    auto p = CurrentSplashPresenter();
    if (p.show) p.show(text);
}

void CloseSplash() {
    auto p = CurrentSplashPresenter();
    if (p.close) p.close();
}

TAppUniqInitStatus::TAppUniqInitStatus() {
    handle_ = winsys::CreateWindowHandle("TAppUniqInitStatus", "", [this](winsys::HWND, uint32_t msg,
                                                                          winsys::WPARAM w, winsys::LPARAM l) {
        return WndProc(msg, w, l);
    });
}

TAppUniqInitStatus::~TAppUniqInitStatus() {
    if (handle_) winsys::DestroyWindowHandle(handle_);
}

void TAppUniqInitStatus::SplashStatus(const std::string& text) { harrowport::SplashStatus(text); }

void TAppUniqInitStatus::CloseSplash() { harrowport::CloseSplash(); }

void TAppUniqInitStatus::PublishHandle() const {
    basalt::GetMainFrameDataVO()->setStringParameter(kAppInitStatusHandleKey, std::to_string(handle_));
}

winsys::LRESULT TAppUniqInitStatus::WndProc(uint32_t msg, winsys::WPARAM, winsys::LPARAM lParam) {
    if (msg != winsys::WM_COPYDATA || lParam == 0) return 0;
    const auto* cds = reinterpret_cast<const winsys::COPYDATASTRUCT*>(lParam);
    if (cds->dwData == kCopyDataSplashStatus) {
        // The text ends at its zero or at the end of the data, whichever
        // comes first: a sender's missing zero must not read past the block.
        std::string text;
        if (cds->lpData && cds->cbData > 0) {
            const char* p = static_cast<const char*>(cds->lpData);
            text.assign(p, strnlen(p, cds->cbData));
        }
        SplashStatus(text);
    } else if (cds->dwData == kCopyDataCloseSplash) {
        CloseSplash();
    }
    return 0;
}

TAppUniqInitStatus& GetAppUniqInitStatus() {
    if (!g_appUniqInitStatus) g_appUniqInitStatus = std::make_unique<TAppUniqInitStatus>();
    return *g_appUniqInitStatus;
}

void FreeAppUniqInitStatus() {
    try {
        g_appUniqInitStatus.reset();
    } catch (...) {
    }
}

}  // namespace harrowport
