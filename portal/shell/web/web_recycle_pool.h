// The recycle pool of the in-process engine views: a closed browser's view
// is parked here (disconnected, stopped, hidden, without parent) instead of
// being destroyed at once, since it may be closed from inside one of its own
// page's signals; views parked longer than 5,000 ms are freed when the next
// in-process browser is made, the rest when the program ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

class QWebEngineView;

namespace harrowport::web {

inline constexpr int64_t kRecycleMaxAgeMs = 5000;

// Parks the view: its page loses its web channel and every connection,
// loading stops and it goes blank, the view is hidden and taken off its host.
void ParkBrowserView(QWebEngineView* view);
// Frees the parked views older than maxAgeMs; answers how many.
int PurgeBrowserRecyclePool(int64_t maxAgeMs = kRecycleMaxAgeMs);
// Frees every parked view (at the end of the program).
void FreeBrowserRecyclePool();
// What the pool holds: a seam only tests need.
size_t BrowserRecyclePoolCount();
bool BrowserRecyclePoolHolds(const QWebEngineView* view);
// The clock of the pool in milliseconds (tests move it on); empty restores
// the steady clock.
void SetBrowserRecycleClock(std::function<int64_t()> clock);

}  // namespace harrowport::web
