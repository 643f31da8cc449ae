// The progress cake of the cloud runs: the one process-wide controller of
// the kit's borderless ring window (500 x 300, centred, on top), with the
// cloud's percentage font, colours and message backdrop. It is the runs'
// progress view once InstallCloudForms has run.
#pragma once
#include <QColor>
#include <QPushButton>
#include <string>

#include "portal/kit/progress_windows.h"
#include "portal/shell/cloud/progress_view.h"

namespace harrowport::cloud {

class TProgressCake : public ProgressView {
public:
    TProgressCake();
    ~TProgressCake() override;
    TProgressCake(const TProgressCake&) = delete;
    TProgressCake& operator=(const TProgressCake&) = delete;

    // Sets the clamped percent and the message (drawing on change), then
    // brings the window to the front, showing it when hidden (which draws).
    void Show(int percent, const std::string& message) override;
    void Hide() override;
    void Pump() override;
    // Shows "取消" under the ring while it waits; meanwhile the clerk's
    // input reaches the cake alone. The button stays until the cake hides.
    void WaitCancellable(const std::function<bool()>& finished, const std::function<void()>& onCancel) override;
    // Runs the window thread's events until finished, the cake left as it
    // is; no window takes the clerk's input meanwhile.
    void Wait(const std::function<bool()>& finished) override;
    void SetPercent(int percent);
    void SetMessage(const std::string& text);
    void SetFirstColour(QColor c);
    void SetSecondColour(QColor c);
    void SetThirdColour(QColor c);
    void SetColours(uint32_t first, uint32_t second, uint32_t third) override;
    // The runs draw their texts plain; the backdrop is there for a run
    // that shows the cake over a busy window (tests set it).
    void SetMessageBackdrop(bool on);
    // Percent 0, no prefix, suffix "%".
    void Reset() override;
    void SetRunFlag(bool on) override { runFlag_ = on; }
    bool RunFlag() const override { return runFlag_; }

    kit::TfrmProgressCake* Form() const { return form_; }

private:
    kit::TfrmProgressCake* form_;
    QPushButton* cancel_;
    bool runFlag_ = false;
};

// The single controller, made on first use; freed with the application.
TProgressCake& GetProgressCake();

// Makes the cloud's forms the program's: the progress cake as the runs'
// progress view. The GUI start calls it once; calling it again is harmless.
void InstallCloudForms();

}  // namespace harrowport::cloud
