// A request on a worker thread while the calling thread handles its events.
#include "platform/vcl/request_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <thread>

#include "platform/vcl/controls.h"
#include "platform/winsys/window.h"

namespace vcl {

void TRequestRun::Notify() {
    if (waker_ && !queued_.exchange(true))
        QMetaObject::invokeMethod(waker_, [this] { Wake(); }, Qt::QueuedConnection);
}

bool TRequestRun::Run(const std::function<void()>& work, const std::function<bool()>& onProgress,
                      const std::function<void()>& stop) {
    onProgress_ = onProgress;
    stop_ = stop;
    QObject waker;
    QEventLoop loop;
    if (QCoreApplication::instance() && IsMainThread()) {
        waker_ = &waker;
        loop_ = &loop;
    }
    std::thread worker([&] {
        work();
        done_ = true;
        Notify();
    });
    if (loop_) {
        // Ends when the worker is done, or at once when the application quits.
        if (!done_ && !quit_) loop.exec();
        if (!done_) quit_ = true;
    } else {
        while (!done_) {
            winsys::WaitAndPumpMessages(20);
            Deliver();
        }
    }
    if (quit_) Abort();
    worker.join();
    waker_ = nullptr;
    loop_ = nullptr;
    return !quit_;
}

void TRequestRun::Wake() {
    queued_ = false;
    if (done_)
        loop_->quit();
    else
        Deliver();
}

void TRequestRun::Deliver() {
    if (onProgress_ && !abort && !onProgress_()) Abort();
}

void TRequestRun::Abort() {
    if (abort.exchange(true)) return;
    if (stop_) stop_();
}

}  // namespace vcl
