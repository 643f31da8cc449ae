/*
 * Sends progress calls to the installed view or, while none is installed, to a fallback that
 * writes each changed percent and text to the cloud log.
 */
#include "portal/shell/cloud/progress_view.h"

#include <chrono>
#include <thread>

#include "platform/cloudstore/cloud_client.h"
#include "platform/cloudstore/cloud_log.h"

namespace harrowport::cloud {

namespace {

// Without a GUI the runs' progress is only written to the cloud log, so a
// run stays traceable.
class LoggingView : public ProgressView {
public:
    void Show(int percent, const std::string& text) override {
        // The raw percent is compared, so 100 and then 120 with the same text both log 100%.
        if (percent == last_ && text == lastText_) return;
        last_ = percent;
        lastText_ = text;
        cloudstore::CloudLogText("进度" + std::to_string(percent < 0 ? 0 : percent > 100 ? 100 : percent) + "%：" + text);
    }
    // After this, a repeat of the last percent, say 50, with the same text is logged again.
    void Hide() override { last_ = -1; }
    void Reset() override { last_ = -1; }
    void SetRunFlag(bool on) override { flag_ = on; }
    bool RunFlag() const override { return flag_; }

private:
    int last_ = -1;
    std::string lastText_;
    bool flag_ = false;
};

LoggingView g_logging;
ProgressView* g_view = nullptr;

}  // namespace

void ProgressView::WaitCancellable(const std::function<bool()>& finished, const std::function<void()>&) {
    Wait(finished);
}

// Asks finished before the first sleep, so work already done returns at once; otherwise it polls
// about every 10 ms with no time limit.
void ProgressView::Wait(const std::function<bool()>& finished) {
    while (!finished()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

ProgressView& GetProgressView() { return g_view ? *g_view : g_logging; }

void SetProgressView(ProgressView* view) { g_view = view; }

void QuietStoreWait(std::string_view, const std::function<bool()>& finished, const std::function<void()>&) {
    GetProgressView().Wait(finished);
}

void SetQuietStoreWait(bool on) { cloudstore::SetThreadRequestWaiter(on ? QuietStoreWait : cloudstore::RequestWaiter()); }

}  // namespace harrowport::cloud
