// The progress view of the cloud runs, as the runs see it: one window that
// shows a percent and a text, can be hidden, and carries a flag the runs set
// before they start. The forms install the progress cake as the view when
// the program's GUI starts (InstallCloudForms); before that, and in a
// program without a GUI, the view only writes its texts to the cloud log.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace harrowport::cloud {

class ProgressView {
public:
    virtual ~ProgressView() = default;
    // Clamps the percent to 0..100, shows it with the text and brings the
    // view to the front.
    virtual void Show(int percent, const std::string& text) = 0;
    virtual void Hide() = 0;
    // Percent 0 and the plain "%" after it, for a run that starts.
    virtual void Reset() = 0;
    virtual void SetRunFlag(bool on) = 0;
    virtual bool RunFlag() const = 0;
    // The ring's colours as 0xRRGGBB: the filled arc runs from first to
    // second, the start dot takes second, the end dot third. A view that
    // draws no ring keeps none.
    virtual void SetColours(uint32_t /*first*/, uint32_t /*second*/, uint32_t /*third*/) {}
    // A run works on the window thread: this lets the window system draw
    // what changed meanwhile (the view itself, a question just answered)
    // while the clerk's input waits for the run to end.
    virtual void Pump() {}
    // Waits until finished answers true, showing the view meanwhile with a
    // cancel for the clerk, which calls onCancel once. This view only waits.
    virtual void WaitCancellable(const std::function<bool()>& finished, const std::function<void()>& onCancel);
    // Waits until finished answers true without showing the view: the
    // window thread goes on drawing (the splash status, a window just
    // closed) and running its timers, while the clerk's input waits. This
    // view only waits.
    virtual void Wait(const std::function<bool()>& finished);
};

ProgressView& GetProgressView();
// Installs the view (the caller keeps it alive); nullptr puts back the one
// that only logs.
void SetProgressView(ProgressView* view);

// Every store request the calling thread makes outside a run's own wait
// then waits through the view's Wait (on: the program's window thread, so
// that the window that started the request goes on drawing); off: the
// requests block the thread.
void SetQuietStoreWait(bool on);
// The waiter of such requests, for a scope of its own.
void QuietStoreWait(std::string_view service, const std::function<bool()>& finished,
                    const std::function<void()>& cancel);

}  // namespace harrowport::cloud
