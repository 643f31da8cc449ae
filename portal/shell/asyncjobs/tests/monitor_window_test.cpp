// The window monitor: time in modal dialogs adds up over phases, counts the
// running phase, leaves progress dialogs out, and a failing form list counts
// as no modal dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "portal/shell/asyncjobs/monitor_window.h"

namespace {

using namespace std::chrono_literals;

class MonitorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        harrowport::SetFormListProbe([this] {
            std::lock_guard<std::mutex> lk(m_);
            if (raise_) throw std::runtime_error("list changed");
            return forms_;
        });
    }
    void TearDown() override { harrowport::SetFormListProbe(nullptr); }
    void Show(std::vector<harrowport::TMonitoredForm> forms) {
        std::lock_guard<std::mutex> lk(m_);
        forms_ = std::move(forms);
    }
    std::mutex m_;
    std::vector<harrowport::TMonitoredForm> forms_;
    bool raise_ = false;
};

TEST_F(MonitorWindowTest, ModalTestSkipsProgressDialogsAndModelessForms) {
    struct Case {
        std::vector<harrowport::TMonitoredForm> forms;
        bool modal;
    } cases[] = {
        {{}, false},
        {{{"Tfrm_MainFrame", false}}, false},
        {{{"TFRM_CUSTOMPROGRESS", true}}, false},
        {{{"Tfrm_CustomProgress", true}, {"Tfrm_SelectCompany", true}}, true},
    };
    for (const auto& c : cases) {
        Show(c.forms);
        EXPECT_EQ(harrowport::IsShowModal(), c.modal) << c.forms.size();
    }
    Show({{"Tfrm_SelectCompany", true}});
    raise_ = true;
    EXPECT_FALSE(harrowport::IsShowModal());
    raise_ = false;
}

TEST_F(MonitorWindowTest, ModalPhasesAddUpAndTheRunningPhaseCounts) {
    auto monitor = std::make_unique<harrowport::TMonitorWindowEnable>(0);
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(monitor->ModalTime(), 0u);
    // Phase lengths are measured, not assumed: a loaded machine oversleeps.
    auto phase = [&](std::vector<harrowport::TMonitoredForm> forms, std::chrono::milliseconds d) {
        auto t0 = std::chrono::steady_clock::now();
        Show(std::move(forms));
        std::this_thread::sleep_for(d);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    };
    long modal = phase({{"Tfrm_SelectCompany", true}}, 200ms);
    phase({{"Tfrm_CustomProgress", true}}, 200ms);  // a progress dialog adds nothing
    modal += phase({{"TfrmMessage", true}}, 300ms);
    Show({});
    std::this_thread::sleep_for(60ms);
    uint32_t closed = monitor->ModalTime();
    EXPECT_NEAR(static_cast<double>(closed), static_cast<double>(modal), 60.0);
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(monitor->ModalTime(), closed);
    // While a dialog is open its running time is included.
    Show({{"TfrmMessage", true}});
    std::this_thread::sleep_for(150ms);
    EXPECT_GE(monitor->ModalTime(), closed + 100);
    monitor.reset();  // ends the thread promptly
}

}  // namespace
