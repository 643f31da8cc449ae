// Work of a second or more that touches no window, run off the window's
// thread while that thread keeps the progress view's window painting and
// answering: the view is given its figure again every few milliseconds,
// which is when a window view repaints and handles the program's events.
#pragma once
#include <functional>

#include "contracts/services/ui_service.h"

namespace svcbase {

// Runs the work to its end and rethrows what it threw. On a worker thread
// while the view shows; on this thread when it does not (no window to keep
// alive) or when this thread is itself such work. The work must not touch
// windows nor what the window's thread reads meanwhile (the loaded lists:
// fill those after it, on the calling thread). With upTo past the view's
// figure, the bar creeps towards it (a step every kCreepMs, stopping one
// short), so the clerk sees the work move.
void RunBesideProgress(svc::IProgressView* view, const std::function<void()>& work, int upTo = 0);
inline constexpr int kCreepMs = 150;

}  // namespace svcbase
