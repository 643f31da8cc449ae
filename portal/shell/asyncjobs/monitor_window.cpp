// The window monitor of the start-up.
#include "portal/shell/asyncjobs/monitor_window.h"

#include <chrono>
#include <exception>

#include "platform/orvixlib/orvix_log.h"
#include "platform/winsys/text.h"

namespace harrowport {
namespace {

std::mutex g_formProbeMutex;
FormListProbe g_formListProbe;

uint32_t MsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

void SetFormListProbe(FormListProbe probe) {
    std::lock_guard<std::mutex> lk(g_formProbeMutex);
    g_formListProbe = std::move(probe);
}

bool IsShowModal() {
    FormListProbe probe;
    {
        std::lock_guard<std::mutex> lk(g_formProbeMutex);
        probe = g_formListProbe;
    }
    if (!probe) return false;
    try {
        for (const auto& f : probe())
            if (f.modal && !winsys::SameText(f.className, "Tfrm_CustomProgress")) return true;
    } catch (const std::exception& e) {
        orvix::WriteLog(std::string("isShowModal Err ") + e.what());
    }
    return false;
}

TMonitorWindowEnable::TMonitorWindowEnable(winsys::HWND owner) : owner_(owner) {
    thread_ = std::thread([this] { Execute(); });
}

TMonitorWindowEnable::~TMonitorWindowEnable() {
    Terminate();
    if (thread_.joinable()) thread_.join();
}

void TMonitorWindowEnable::Terminate() {
    std::lock_guard<std::mutex> lk(mutex_);
    terminated_ = true;
    wake_.notify_all();
}

uint32_t TMonitorWindowEnable::ModalTime() const {
    std::lock_guard<std::mutex> lk(mutex_);
    return modal_ ? accumulated_ + MsSince(modalStart_) : accumulated_;
}

void TMonitorWindowEnable::Execute() {
    std::unique_lock<std::mutex> lk(mutex_);
    accumulated_ = 0;
    modal_ = false;
    while (!terminated_) {
        lk.unlock();
        bool modalNow = IsShowModal();
        lk.lock();
        if (modalNow && !modal_) {
            modalStart_ = std::chrono::steady_clock::now();
            modal_ = true;
        } else if (!modalNow && modal_) {
            accumulated_ += MsSince(modalStart_);
            modal_ = false;
        }
        wake_.wait_for(lk, std::chrono::milliseconds(10), [this] { return terminated_; });
    }
}

}  // namespace harrowport
