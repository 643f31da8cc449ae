// Test helper: a progress view that notes its calls and the threads they
// came from (a window's view must only be touched on the window's thread).
// Shown between Show and Close, or as the test sets it. Header-only.
#pragma once
#include <atomic>
#include <string>
#include <thread>

#include "contracts/services/ui_service.h"

namespace svctest {

class ThreadNotingView : public svc::IProgressView {
public:
    int32_t QueryInterface(std::string_view, void** out) override {
        if (out) *out = nullptr;
        return svc::E_NOINTERFACE_;
    }
    int32_t AddRef() override { return 1; }
    int32_t Release() override { return 1; }
    int GetMax() override { return 100; }
    void SetMax(int) override {}
    int GetPosition() override { return position; }
    void SetPosition(int p) override {
        Touched();
        position = p;
        ++sets;
    }
    void SetCaption(const std::string&) override { Touched(); }
    void Show(const std::string&, int, const std::string&) override {
        Touched();
        showing = true;
        ++shows;
    }
    void Close() override {
        Touched();
        showing = false;
    }
    bool IsShowing() override { return showing; }
    void Reshow() override {}
    void SetProgressRange(int, int) override {}
    void EndProgressStage() override {}

    std::thread::id owner = std::this_thread::get_id();
    bool showing = false;
    int position = 0, shows = 0;
    std::atomic<int> sets{0}, foreign{0};

private:
    void Touched() {
        if (std::this_thread::get_id() != owner) ++foreign;
    }
};

}  // namespace svctest
