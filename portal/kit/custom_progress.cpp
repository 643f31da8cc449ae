// Progress runner and its dialog.
#include "portal/kit/custom_progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QThread>
#include <cmath>

#include "platform/basalt/skin.h"
#include "platform/vcl/qt_color.h"
#include "portal/common/thread_trace.h"

namespace kit {

using namespace vcl;

namespace {
const QEvent::Type kRefreshEvent = QEvent::Type(int(QEvent::User) + int(WM_PROGRESS_REFRESH));
const QEvent::Type kEndEvent = QEvent::Type(int(QEvent::User) + int(WM_PROGRESS_END));

void SetGaugeColour(QProgressBar* bar, TColor c) {
    bar->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #c8c8c8; background: white; text-align: center; }"
                                      "QProgressBar::chunk { background-color: %1; }")
                           .arg(ToQColor(c).name()));
}

std::string StepLine(int i, int n, const std::string& caption) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%d/%d]：", i, n);
    return std::string(buf) + (caption.empty() ? std::string("正在进行操作...") : caption);
}
}  // namespace

bool TlistProcess::GetItem(int index, TProgressItem& out) const {
    if (index < 0 || index >= Count()) return false;
    out = *items_[size_t(index)];
    return true;
}

TMyProgress::TMyProgress(const std::string& caption, bool showResult, bool closeWhenDone, bool canCancel,
                         bool stopOnFailure, uint8_t mode)
    : Caption(caption),
      ShowResult(showResult),
      CloseWhenDone(closeWhenDone),
      StopOnFailure(stopOnFailure),
      CanCancel(canCancel),
      Mode(mode) {}

// Part of the runner's interface; the program's callers add their steps one
// by one, only tests size the list at once.
void TMyProgress::SetStepCount(int count, int reserved) {
    StepCount = uint16_t(count);
    if (OnSetStepCount) OnSetStepCount(count, reserved);
}

bool TMyProgress::Execute() {
    TDispResultList own;
    bool result = false;
    {
        std::unique_ptr<Tfrm_CustomProgress> dlg(new Tfrm_CustomProgress(nullptr, this));
        dlg->exec();
        result = dlg->StepResult();
        for (int i = 0; i < dlg->ResultList().Count(); ++i) own.Add(dlg->ResultList().GetItem(i));
    }
    if (ShowResult && own.Count() > 0)
        ShowResultWindow(own, "结果提示", ShowSaveButton, CustomButtonCaption, OnCustomButtonClick);
    return result;
}

Tfrm_CustomProgress::Tfrm_CustomProgress(QWidget* owner, TMyProgress* runner)
    : Tfrm_CustomDlgNew(owner), progress_(runner) {
    setObjectName(QStringLiteral("frm_CustomProgress"));
    sbtn_Close->hide();
    resize(426, 222);
    RealignBody();
    auto label = [this](const char* name, int x, int y) {
        auto* l = new QLabel(pnl_client);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, y, 389, 24);
        return l;
    };
    auto gauge = [this](const char* name, int x, int y, int w) {
        auto* g = new QProgressBar(pnl_client);
        g->setObjectName(QString::fromLatin1(name));
        g->setGeometry(x, y, w, 22);
        g->setTextVisible(false);
        return g;
    };
    lable_operatoin = label("lable_operatoin", 16, 9);
    ProgressBar_item = gauge("ProgressBar_item", 16, 33, 390);
    Label_process = label("Label_process", 16, 72);
    ProgressBar_total = gauge("ProgressBar_total", 16, 98, 389);
    sBtnClose = new lumaskin::TModalSpeedButton(pnl_bottom);
    sBtnClose->setObjectName(QStringLiteral("sBtnClose"));
    sBtnClose->setGeometry(317, 6, 80, 35);
    sBtnClose->SetColors(13273921, 11367993, 14785098, clWhite);
    connect(sBtnClose, &QPushButton::clicked, this, [this] { sBtnCloseClick(); });
    Timer_progress = new QTimer(this);
    Timer_progress->setInterval(500);
    connect(Timer_progress, &QTimer::timeout, this, [this] { TimerTick(); });

    // Callbacks the steps drive the display with.
    progress_->OnRefresh = [this] { RefreshDisplay(); };
    // The steps call them on the thread that runs them.
    progress_->OnSetPosition = [this](int16_t pos, const std::string& text) {
        if (progress_->Mode != 2) position_ = pos;
        operationText_ = text;
        RefreshDisplay();
    };
    progress_->OnNextStep = [this](const std::string& text) {
        if (progress_->Mode != 1 || stepNo_ >= progress_->StepCount) return;
        ++stepNo_;
        progress_->CurrentStep = progress_->CurrentStep + 1;
        position_ = 0;
        if (!text.empty()) {
            processText_ = text;
            operationText_.clear();
        } else {
            position_ = 100;
        }
        RefreshDisplay();
    };
    progress_->OnSetStepCount = [this](int count, int) {
        if (progress_->Mode != 1) return;
        progress_->StepCount = uint16_t(count);
        // A step on a worker may set the count: widgets are touched on the GUI thread only.
        QMetaObject::invokeMethod(
            this, [this, count] { ProgressBar_total->setMaximum(count * 100); },
            QThread::currentThread() == thread() ? Qt::DirectConnection : Qt::QueuedConnection);
    };
    progress_->OnSetTimeUnit = [this](double v) {
        if (progress_->Mode == 2) progress_->TimeUnit = v;
    };

    SetSysTitle(QString::fromStdString(progress_->Caption));
    const int n = progress_->Steps.Count();
    const uint8_t mode = progress_->Mode;
    singleBar_ = (n == 1 && mode == 0) || mode == 2 || (progress_->StepCount == 1 && mode == 1);
    TProgressItem first;
    bool hasFirst = progress_->Steps.GetItem(0, first);
    if (singleBar_) {
        ProgressBar_total->hide();
        Label_process->hide();
        // The client panel has its laid-out height: the body follows every resize.
        resize(width(), height() - (pnl_client->height() - Label_process->y()));
        RealignBody();
        if (SysTitle().isEmpty() && hasFirst) SetSysTitle(QString::fromStdString(first.Caption));
    }
    if (hasFirst) operationText_ = first.Caption;
    bool showBottom = progress_->CanCancel || (progress_->ShowResult && !progress_->CloseWhenDone);
    sBtnClose->setEnabled(progress_->CanCancel);
    if (SysTitle().isEmpty()) SetSysTitle(QStringLiteral("请稍候..."));
    if (!showBottom) {
        pnl_bottom->hide();
        resize(width(), height() - (50 - 16));
        RealignBody();
    }
    Timer_progress->stop();
    ProgressBar_item->setRange(0, 100);
    ProgressBar_item->setValue(0);
    ProgressBar_total->setRange(0, (mode == 1 || mode == 2 ? progress_->StepCount : n) * 100);
    ProgressBar_total->setValue(0);
    sBtnClose->SetButtonKind(sBtnClose->isEnabled() ? lumaskin::mbkNormal : lumaskin::mbkCancel);
    // OnCreate: caption and gauge colours.
    sBtnClose->setText(QStringLiteral("取消"));
    SetGaugeColour(ProgressBar_item, basalt::gclTopBarColor());
    SetGaugeColour(ProgressBar_total, basalt::gclTopBarColor());
    lable_operatoin->setText(QString::fromStdString(operationText_));
    shownOperation_ = operationText_;
}

Tfrm_CustomProgress::~Tfrm_CustomProgress() {
    if (thread_.joinable()) {
        progress_->Cancelled = true;
        thread_.join();
    }
    progress_->OnRefresh = nullptr;
    progress_->OnSetPosition = nullptr;
    progress_->OnNextStep = nullptr;
    progress_->OnSetStepCount = nullptr;
    progress_->OnSetTimeUnit = nullptr;
}

void Tfrm_CustomProgress::showEvent(QShowEvent* e) {
    Tfrm_CustomDlgNew::showEvent(e);
    if (!running_) {   // while a worker runs, the values are its own
        std::lock_guard<std::mutex> g(textLock_);
        operationText_.clear();
        shownOperation_.clear();
    }
    startTime_ = std::chrono::steady_clock::now();
    Timer_progress->start();
    if (progress_->OnDialogShown) progress_->OnDialogShown(this);
    // The run starts with the first activation, once the dialog is up.
    if (!started_) {
        started_ = true;
        QTimer::singleShot(0, this, [this] {
            if (finished_) return;
            // The worker is a plain thread: the module library's thread base
            // lives in a library that links this kit, not the other way. It
            // writes that base's birth and end traces all the same.
            if (progress_->UseThread) {
                // The worker owns the run's values from here on; it starts
                // once workerId_ names it.
                std::lock_guard<std::mutex> g(textLock_);
                thread_ = std::thread([this] {
                    portal::TraceThreadCreated("TprogressThread", false);
                    { std::lock_guard<std::mutex> wait(textLock_); }
                    RunSteps();
                    portal::TraceThreadDestroyed("TprogressThread");
                });
                workerId_ = thread_.get_id();
            } else {
                RunSteps();
            }
        });
    }
}

void Tfrm_CustomProgress::PostRefresh() { QApplication::postEvent(this, new QEvent(kRefreshEvent)); }

bool Tfrm_CustomProgress::OnRunThreadLocked() const {
    return workerId_ == std::thread::id() ? vcl::IsMainThread() : std::this_thread::get_id() == workerId_;
}

void Tfrm_CustomProgress::Publish() {
    std::lock_guard<std::mutex> g(textLock_);
    if (!OnRunThreadLocked()) return;   // the GUI shows what the worker handed over last
    shownPosition_ = position_;
    shownOperation_ = operationText_;
    shownProcess_ = processText_;
    shownStepNo_ = stepNo_;
}

void Tfrm_CustomProgress::RefreshDisplay() {
    Publish();
    if (!vcl::IsMainThread()) {
        PostRefresh();   // a worker hands its values over and asks for a refresh
        return;
    }
    std::string op, proc;
    int pos, no;
    {
        std::lock_guard<std::mutex> g(textLock_);
        op = shownOperation_;
        proc = shownProcess_;
        pos = shownPosition_;
        no = shownStepNo_;
    }
    lable_operatoin->setText(QString::fromStdString(op));
    ProgressBar_item->setValue(std::clamp(pos, 0, 100));
    Label_process->setText(QString::fromStdString(proc));
    ProgressBar_total->setValue(std::clamp((no - 1) * 100 + pos, 0, ProgressBar_total->maximum()));
    QApplication::processEvents();
}

void Tfrm_CustomProgress::RunSteps() {
    bool expected = false;
    if (!running_.compare_exchange_strong(expected, true)) return;
    stepResult_ = true;
    stepNo_ = 0;
    const int n = progress_->Steps.Count();
    auto refresh = [this] {
        Publish();
        PostRefresh();
    };
    try {
        for (int i = 1; i <= n; ++i) {
            if (progress_->Cancelled) {
                stepResult_ = false;
                break;
            }
            TProgressItem item;
            progress_->Steps.GetItem(i - 1, item);
            progress_->CurrentItem = item;
            if (progress_->Mode == 0) {
                processText_ = StepLine(i, n, item.Caption);
                stepNo_ = i;
                position_ = 0;
                progress_->CurrentStep = i;
            } else {
                int sc = progress_->StepCount;
                processText_ = StepLine(std::min(stepNo_ + 1, sc), sc, item.Caption);
            }
            refresh();
            // The step writes the run's own position and operation line, so
            // what it writes shows at its next refresh.
            if (item.Proc) stepResult_ = item.Proc(progress_, item.Param, resultList_, position_, operationText_);
            if (progress_->StopOnFailure && !stepResult_) break;
            if (vcl::IsMainThread()) ProgressBar_total->setValue(std::min(stepNo_ * 100, ProgressBar_total->maximum()));
            position_ = 100;
            refresh();
        }
    } catch (...) {
        // A failing step ends the run; its lines stay in the result list.
    }
    finished_ = true;
    refresh();
    QApplication::postEvent(this, new QEvent(kEndEvent));
    // Last: the end message's handler waits for a worker to get here.
    running_ = false;
}

void Tfrm_CustomProgress::Finish() {
    try {
        Timer_progress->stop();
        sBtnClose->setText(QStringLiteral("关闭"));
        sBtnClose->setEnabled(true);
        sBtnClose->SetButtonKind(lumaskin::mbkNormal);
        basalt::SetSkinSchemeCtrls(this);
        RefreshDisplay();
    } catch (...) {
    }
    if (progress_->CloseWhenDone) QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
}

void Tfrm_CustomProgress::TimerTick() {
    if (progress_->Mode == 2) {
        double days = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime_).count() / 86400.0;
        std::lock_guard<std::mutex> g(textLock_);
        shownPosition_ = int16_t(std::lround(days / progress_->TimeUnit));
        if (OnRunThreadLocked()) position_ = shownPosition_;
    }
    RefreshDisplay();
}

bool Tfrm_CustomProgress::event(QEvent* e) {
    if (e->type() == kRefreshEvent) {
        RefreshDisplay();
        return true;
    }
    if (e->type() == kEndEvent) {
        // A worker posts this just before it clears running_: wait for it,
        // or the close that Finish queues could still find the run going.
        if (thread_.joinable()) thread_.join();
        {
            std::lock_guard<std::mutex> g(textLock_);
            workerId_ = std::thread::id();
        }
        Finish();
        return true;
    }
    return Tfrm_CustomDlgNew::event(e);
}

void Tfrm_CustomProgress::sBtnCloseClick() {
    if (sBtnClose->text() != QStringLiteral("取消")) {
        close();
        return;
    }
    progress_->Cancelled = true;
    if (progress_->OnCancel) progress_->OnCancel(progress_);
}

void Tfrm_CustomProgress::keyPressEvent(QKeyEvent* e) {
    // Neither Alt+F4 nor Escape closes the dialog while it runs.
    if ((e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    Tfrm_CustomDlgNew::keyPressEvent(e);
}

void Tfrm_CustomProgress::closeEvent(QCloseEvent* e) {
    if (running_) {
        e->ignore();
        return;
    }
    if (thread_.joinable()) thread_.join();
    Tfrm_CustomDlgNew::closeEvent(e);
}

}  // namespace kit
