/*
 * Runs a piece of work on a worker thread while the calling window thread sits in a local event
 * loop, so painting and timers go on. A 25 ms timer in that loop ties it together: it notices the
 * end of the work, creates the dialog once the delay has passed and carries a cancel from the
 * dialog to the flag the work reads. An application-wide event filter swallows input to everything
 * but the dialog meanwhile. The two threads share one small state object, and the worker is joined
 * before its exception is rethrown or the result returned.
 */
#include "platform/hostui/wait_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <exception>
#include <memory>
#include <thread>

namespace hostui {

namespace {

QString WaitText(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Swallows the user's input to every window but the wait dialog, so nothing
// the clerk clicks while the work runs starts more of it.
class InputBlocker : public QObject {
public:
    // Installed on the application object, the filter sees an event before its target does, so no
    // window needs code of its own.
    InputBlocker() { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }
    void Allow(QWidget* w) { allowed_ = w; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        // No dialog yet, or it is already destroyed (the QPointer is null again): all the input
        // types above are swallowed.
        if (!allowed_) return true;
        // The dialog, its children (its Escape shortcut too) and its window.
        for (QObject* p = o; p; p = p->parent())
            if (p == allowed_) return false;
        // Qt delivers native input to the dialog's QWindow first, and that object is not below the
        // dialog in the parent chain. Swallowing it there would leave the dialog deaf to clicks.
        return static_cast<QObject*>(allowed_->windowHandle()) != o;
    }

private:
    QPointer<QWidget> allowed_;
};

// The window thread sets cancel, the worker sets done. The exception pointer is not atomic: the
// worker writes it before done, and the window thread reads it only after the join.
struct Shared {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::exception_ptr error;
};

}  // namespace

// The cancel button comes with the constructor: set later, a second Escape
// shortcut would make both ambiguous and Escape would do nothing.
TWaitDialog::TWaitDialog(const std::string& caption)
    : QProgressDialog(QString(), QStringLiteral("取消"), 0, 0), caption_(WaitText(caption)) {
    setObjectName(QStringLiteral("frmWaiting"));
    setWindowTitle(QStringLiteral("请稍候"));
    setWindowModality(Qt::ApplicationModal);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    setRange(0, 0);
    // At this point the cancel button is the only push button in the dialog; AskCancel finds it
    // later by this name.
    if (auto* cancel = findChild<QPushButton*>()) cancel->setObjectName(QStringLiteral("btnCancel"));
    // The cancel button and the close box ask the work to stop; the dialog
    // stays until the work has ended.
    // (QProgressDialog makes that connection by name.)
    disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
    connect(this, &QProgressDialog::canceled, this, [this] { AskCancel(); });
    setMinimumWidth(360);
    ShowElapsed(0);
}

void TWaitDialog::ShowElapsed(qint64 ms) {
    const QString state = cancelAsked_ ? QStringLiteral("正在取消……") : QStringLiteral("已等待 %1 秒").arg(ms / 1000);
    setLabelText(caption_ + QStringLiteral("\n") + state);
}

// QDialog's close handling calls reject() and ignores the close if the dialog is still visible
// afterwards. Not calling the base is therefore what keeps the dialog up.
void TWaitDialog::reject() { AskCancel(); }

void TWaitDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        AskCancel();
        e->accept();
        return;
    }
    QProgressDialog::keyPressEvent(e);
}

void TWaitDialog::AskCancel() {
    // The close box gets here twice, through canceled() and through reject().
    if (cancelAsked_) return;
    cancelAsked_ = true;
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnCancel"))) b->setEnabled(false);
    setLabelText(caption_ + QStringLiteral("\n正在取消……"));
}

bool RunWithWaitDialog(const std::string& caption, const winsys::WaitingWork& work, int delayMs) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        // No window thread to keep alive here: the work runs in place with a flag that stays
        // false, and its exceptions go straight to the caller.
        static const std::atomic<bool> never{false};
        work(never);
        return false;
    }
    auto shared = std::make_shared<Shared>();
    // The reference to work stays valid because this function joins the worker before it returns.
    std::thread worker([shared, &work] {
        try {
            work(shared->cancel);
        } catch (...) {
            // An exception leaving a thread's function would end the process, so it is kept for
            // the caller.
            shared->error = std::current_exception();
        }
        shared->done = true;
    });
    {
        // Declared first in this block and so destroyed last: input stays blocked until the dialog
        // is gone.
        InputBlocker blocker;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        QElapsedTimer since;
        since.start();
        std::unique_ptr<TWaitDialog> dialog;
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(25);
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (shared->done) {
                loop.quit();
                return;
            }
            // With a delay of 400 the dialog comes at the first tick that finds 400 ms or more
            // elapsed; work that ends sooner never creates it.
            if (!dialog && since.elapsed() >= delayMs) {
                dialog = std::make_unique<TWaitDialog>(caption);
                blocker.Allow(dialog.get());
                dialog->show();
            }
            if (dialog) {
                // After a cancel the elapsed time is no longer written, so the cancelling text
                // stays.
                if (dialog->CancelAsked()) shared->cancel = true;
                else dialog->ShowElapsed(since.elapsed());
            }
        });
        tick.start();
        if (!shared->done) loop.exec();
        tick.stop();
        // A cancel may come after the last tick that looked at the dialog, with the next tick
        // seeing done and quitting first. It still counts as the user's cancel in the result.
        if (dialog && dialog->CancelAsked()) shared->cancel = true;
        QApplication::restoreOverrideCursor();
    }
    worker.join();
    // Input and cursor are restored by now, so the caller may show the error. A failure takes
    // precedence over a cancel.
    if (shared->error) std::rethrow_exception(shared->error);
    return shared->cancel;
}

void InstallWaitRunner(int delayMs) {
    winsys::SetWaitRunner([delayMs](const std::string& caption, const winsys::WaitingWork& work) {
        return RunWithWaitDialog(caption, work, delayMs);
    });
}

}  // namespace hostui
