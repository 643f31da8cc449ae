// The window's side of work that waits on a server or the network: the work
// runs on a worker thread while the window goes on painting and running its
// timers; input to the program's windows goes nowhere meanwhile, and after a
// short moment a modal dialog shows the caption, a moving bar, the seconds
// waited and "取消".
#pragma once
#include <QProgressDialog>
#include <string>

#include "platform/winsys/waiting.h"

namespace hostui {

// What passes before the dialog shows: quick work shows nothing.
inline constexpr int kWaitDialogDelayMs = 400;

// The dialog of a running wait. Its cancel, Escape and its close button ask
// the work to stop; it stays up until the work has ended.
class TWaitDialog : public QProgressDialog {
public:
    explicit TWaitDialog(const std::string& caption);
    // The text with the seconds waited so far.
    void ShowElapsed(qint64 ms);
    bool CancelAsked() const { return cancelAsked_; }
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AskCancel();
    QString caption_;
    bool cancelAsked_ = false;
};

// Runs the work as described above when called on the thread of the
// application object (QApplication); elsewhere on the calling thread. True
// when the user cancelled.
bool RunWithWaitDialog(const std::string& caption, const winsys::WaitingWork& work,
                       int delayMs = kWaitDialogDelayMs);

// Makes RunWithWaitDialog the program's wait runner (winsys::RunWaiting).
void InstallWaitRunner(int delayMs = kWaitDialogDelayMs);

}  // namespace hostui
