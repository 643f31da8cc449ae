// Progress runner: a long operation as a list of steps (caption and
// procedure), run one after the other under a modal dialog with a bar for
// the running step and one for the whole run, on the GUI thread or a worker
// thread; the lines the steps write are shown afterwards in the result
// window under the title "结果提示".
#pragma once
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/lumaskin/controls.h"
#include "portal/kit/custom_dlg_new.h"
#include "portal/kit/disp_result_list.h"

namespace kit {

class TMyProgress;

// Step procedure: (runner, param, result list, var position 0-100, var text) -> success.
using TProgressProc =
    std::function<bool(TMyProgress* sender, void* param, TDispResultList& results, int16_t& position, std::string& text)>;

struct TProgressItem {
    std::string Caption;
    int32_t Tag = 0;
    TProgressProc Proc;
    void* Param = nullptr;
    int32_t Reserved = 0;
};

class TlistProcess {
public:
    ~TlistProcess() { Clear(); }
    void Add(const TProgressItem& item) { items_.push_back(std::make_unique<TProgressItem>(item)); }
    int Count() const { return int(items_.size()); }
    bool GetItem(int index, TProgressItem& out) const;
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TProgressItem>> items_;
};

class Tfrm_CustomProgress;

class TMyProgress {
public:
    TMyProgress(const std::string& caption, bool showResult, bool closeWhenDone, bool canCancel, bool stopOnFailure,
                uint8_t mode);
    bool Execute();
    // The step count of a caller that knows it ahead; the program's callers
    // add their steps one by one, so only tests set it today.
    void SetStepCount(int count, int reserved);

    std::string Caption;
    bool ShowResult, CloseWhenDone, StopOnFailure;
    TlistProcess Steps;
    std::atomic<bool> Cancelled{false};
    std::function<void()> OnRefresh;
    std::function<void(int16_t position, const std::string& text)> OnSetPosition;
    std::function<void(const std::string& text)> OnNextStep;
    std::function<void(int count, int reserved)> OnSetStepCount;
    std::function<void(double value)> OnSetTimeUnit;
    bool CanCancel;
    TProgressItem CurrentItem;
    std::function<void(TMyProgress* sender)> OnCancel;
    uint8_t Mode;
    uint16_t StepCount = 0;
    double TimeUnit = 9000.0;
    std::atomic<int> CurrentStep{0};
    bool ShowSaveButton = true;
    std::string CustomButtonCaption;
    TNotifyEvent OnCustomButtonClick;
    bool UseThread = false;

    // Called with the dialog right after it is shown (tests drive it here).
    std::function<void(Tfrm_CustomProgress*)> OnDialogShown;
};

class Tfrm_CustomProgress : public Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    Tfrm_CustomProgress(QWidget* owner, TMyProgress* runner);
    ~Tfrm_CustomProgress() override;

    QLabel* lable_operatoin;
    QProgressBar* ProgressBar_item;
    QLabel* Label_process;
    QProgressBar* ProgressBar_total;
    lumaskin::TModalSpeedButton* sBtnClose;
    QTimer* Timer_progress;

    bool StepResult() const { return stepResult_; }
    bool Finished() const { return finished_; }
    bool SingleBarLayout() const { return singleBar_; }
    TDispResultList& ResultList() { return resultList_; }
    void sBtnCloseClick();
    void RefreshDisplay();
    void RunSteps();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void PostRefresh();
    void Finish();
    void TimerTick();
    // True on the thread that runs the steps (the GUI thread unless a
    // worker runs them); call with textLock_ held.
    bool OnRunThreadLocked() const;
    // Copies the run's values into the shown ones (on the running thread).
    void Publish();

    std::chrono::steady_clock::time_point startTime_;
    // The run's values: the steps write position_ and operationText_ as
    // their var parameters. Only the thread running the steps touches them.
    int16_t position_ = 0;
    std::string operationText_, processText_;
    int stepNo_ = 0;
    // What the display shows, handed over under textLock_ at each refresh.
    int16_t shownPosition_ = 0;
    std::string shownOperation_, shownProcess_;
    int shownStepNo_ = 0;
    TMyProgress* progress_;
    TDispResultList resultList_;
    bool stepResult_ = true, started_ = false;
    std::atomic<bool> finished_{false};
    std::atomic<bool> running_{false};
    bool singleBar_ = false;
    std::thread thread_;
    std::thread::id workerId_;   // set while a worker runs the steps; guarded by textLock_
    mutable std::mutex textLock_;
};

}  // namespace kit
