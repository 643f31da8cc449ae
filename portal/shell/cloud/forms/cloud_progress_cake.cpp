/*
 * Drives the kit's ring window as the progress view of the cloud runs and keeps the window thread
 * alive while a run waits. The waits spin a local event loop that polls the caller's finished
 * test, with an application-wide filter holding back the clerk's input. One controller is made on
 * first use, and InstallCloudForms registers it as the view.
 */
#include "portal/shell/cloud/forms/cloud_progress_cake.h"


#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace harrowport::cloud {

namespace {

// While a run waits on the store, the clerk's input goes to the cake alone
// (to no window when there is no cake): the windows under it belong to the
// run that is waiting.
class CakeInputOnly : public QObject {
public:
    explicit CakeInputOnly(QWidget* cake) : cake_(cake) {}
    // Returning true swallows the event. Input and closes asked for by the window system are
    // judged below; paints, timers and the rest pass untouched.
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
                break;
            case QEvent::Close:
                // The window system's close, not a window closing itself.
                if (e->spontaneous()) break;
                return false;
            default:
                return false;
        }
        if (!cake_) return true;
        if (auto* w = qobject_cast<QWidget*>(o)) return w != cake_ && !cake_->isAncestorOf(w);
        // Qt hands input to the native window first and then to the widget, so the cake's own
        // window must pass too or the cancel button would never see a click.
        if (auto* window = qobject_cast<QWindow*>(o)) return window != cake_->windowHandle();
        return false;
    }

private:
    QWidget* cake_;
};

// Runs the loop until finished answers true, the filter holding the
// clerk's input.
void RunUntil(QEventLoop& loop, const std::function<bool()>& finished, QObject& filter) {
    // finished is asked on this thread every 20 ms, so the wait ends up to about one interval
    // after the work does.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished()) loop.quit();
    });
    qApp->installEventFilter(&filter);
    poll.start();
    loop.exec();
    qApp->removeEventFilter(&filter);
}

}  // namespace

// form_ is declared before cancel_, so it exists when the button takes it as parent; deleting the
// form deletes the button too.
TProgressCake::TProgressCake() : form_(new kit::TfrmProgressCake()), cancel_(new QPushButton(form_)) {
    form_->setObjectName(QStringLiteral("frmProgressCake"));
    form_->resize(500, 300);
    form_->Diameter = 200;
    form_->PercentFontSize = 55;
    form_->MessageFontSize = 16;
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    cancel_->setText(QStringLiteral("取消"));
    // Centred at x = 205; y = 266 with height 28 ends 6 pixels above the window's lower edge.
    cancel_->setGeometry((500 - 90) / 2, 300 - 34, 90, 28);
    cancel_->hide();
    Reset();
}

TProgressCake::~TProgressCake() {
    // Unregistered before the form goes, so the runs are not left with a view that no longer
    // exists.
    if (&GetProgressView() == this) SetProgressView(nullptr);
    delete form_;
}

void TProgressCake::Show(int percent, const std::string& message) {
    SetPercent(percent);
    SetMessage(message);
    if (form_->isVisible()) {
        form_->raise();
        return;
    }
    form_->show();  // the kit's window centres itself and draws when shown
    form_->raise();
    // Drawn now: the run's next step may block before any event is handled.
    Pump();
}

void TProgressCake::Hide() {
    cancel_->hide();
    form_->hide();
}

void TProgressCake::WaitCancellable(const std::function<bool()>& finished, const std::function<void()>& onCancel) {
    if (finished()) return;
    if (!form_->isVisible()) form_->show();
    form_->raise();
    // An earlier wait may have left the button disabled and reading "正在取消…".
    cancel_->setText(QStringLiteral("取消"));
    cancel_->setEnabled(true);
    cancel_->show();
    QEventLoop loop;
    // A click asks for the cancel once and then locks the button. It does not end the loop:
    // finished must still come true.
    const auto clicked = QObject::connect(cancel_, &QPushButton::clicked, &loop, [&] {
        cancel_->setEnabled(false);
        cancel_->setText(QStringLiteral("正在取消…"));
        onCancel();
    });
    CakeInputOnly filter(form_);
    RunUntil(loop, finished, filter);
    // The button stays visible after the wait, and the handler refers to this call's locals, so it
    // must not outlast them.
    QObject::disconnect(clicked);
}

void TProgressCake::Wait(const std::function<bool()>& finished) {
    if (finished()) return;
    QEventLoop loop;
    CakeInputOnly filter(nullptr);
    RunUntil(loop, finished, filter);
}

// User input is left in the queue, not dropped, so no click can start something in the middle of a
// run's step.
void TProgressCake::Pump() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void TProgressCake::SetPercent(int percent) { form_->SetPercent(std::clamp(percent, 0, 100)); }

void TProgressCake::SetMessage(const std::string& text) { form_->SetMessage(QString::fromStdString(text)); }

void TProgressCake::SetFirstColour(QColor c) { form_->FirstColour = c; }
void TProgressCake::SetSecondColour(QColor c) { form_->SecondColour = c; }
void TProgressCake::SetThirdColour(QColor c) { form_->ThirdColour = c; }
void TProgressCake::SetColours(uint32_t first, uint32_t second, uint32_t third) {
    // The values are read as 0xRRGGBB: 0x428BCA gives red 0x42, green 0x8B and blue 0xCA.
    SetFirstColour(QColor::fromRgb(first));
    SetSecondColour(QColor::fromRgb(second));
    SetThirdColour(QColor::fromRgb(third));
}
void TProgressCake::SetMessageBackdrop(bool on) { form_->MessageBackdrop = on; }

// The message, the colours and the run flag stay as they were.
void TProgressCake::Reset() {
    form_->Prefix.clear();
    form_->Suffix = QStringLiteral("%");
    form_->SetPercent(0);
}

namespace {
TProgressCake* g_cake = nullptr;
void FreeCake() {
    delete g_cake;
    g_cake = nullptr;
}
}  // namespace

TProgressCake& GetProgressCake() {
    if (!g_cake) {
        g_cake = new TProgressCake();
        // Runs while the application object is being destroyed, as widgets must not outlive it.
        // FreeCake clears the pointer, so a later call would build a new cake.
        qAddPostRoutine(FreeCake);
    }
    return *g_cake;
}

void InstallCloudForms() { SetProgressView(&GetProgressCake()); }

}  // namespace harrowport::cloud
