// TDefaultProgressView: the progress view that shows nothing. A service puts
// one in place when its caller passes no progress view, so its code reports
// progress without testing for a missing window. Every answer is the empty
// one: 0, false, an empty text, and -1 for the window it does not have.
#pragma once
#include <atomic>
#include <string>

#include "contracts/services/ui_service.h"

namespace svcbase {

class TDefaultProgressView final : public svc::IProgressView {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override {
        int32_t n = --count_;
        if (n == 0) delete this;
        return n;
    }

    int GetMax() override { return 0; }
    void SetMax(int) override {}
    int GetPosition() override { return 0; }
    void SetPosition(int) override {}
    void SetCaption(const std::string&) override {}
    std::string GetCaption() override { return {}; }
    bool WantsCaption() override { return false; }
    void Show(const std::string&, int, const std::string&) override {}
    void Close() override {}
    int GetHandle() override { return -1; }
    bool IsShowing() override { return false; }
    void Reshow() override {}
    void SetProgressRange(int, int) override {}
    void EndProgressStage() override {}

private:
    std::atomic<int32_t> count_{0};
};

// The caller's view, or a new default one when it passed none.
svc::Ref<svc::IProgressView> ProgressOrDefault(svc::IProgressView* view);

}  // namespace svcbase
