// The recycle pool of the in-process engine views.
#include "portal/shell/web/web_recycle_pool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

namespace harrowport::web {

namespace {

// Keeps closed views in one process-wide list, each with the time it was parked. ParkBrowserView
// silences a view and appends it, PurgeBrowserRecyclePool removes entries by age, and
// FreeBrowserRecyclePool empties the list when the application quits. QPointer turns null when a
// view is deleted elsewhere, so such an entry is skipped and not deleted twice.
struct RecycleParked {
    int64_t parkedAt;
    QPointer<QWebEngineView> view;
};

struct RecyclePoolState {
    std::mutex lock;
    std::vector<RecycleParked> parked;
    std::function<int64_t()> clock;
    bool quitHooked = false;
};

RecyclePoolState& RecyclePool() {
    static RecyclePoolState* pool = new RecyclePoolState;  // outlives the views' application
    return *pool;
}

int64_t RecycleNow() {
    auto& p = RecyclePool();
    if (p.clock) return p.clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void ParkBrowserView(QWebEngineView* view) {
    if (!view) return;
    if (QWebEnginePage* page = view->page()) {
        // Only the profile's connections to this view are cut, since other pages may share the
        // profile. The page loses all of its own before Stop and the blank address, so neither
        // reaches an old handler.
        if (page->profile()) QObject::disconnect(page->profile(), nullptr, view, nullptr);
        page->setWebChannel(nullptr);
        page->disconnect();
        page->triggerAction(QWebEnginePage::Stop);
        page->setUrl(QUrl(QStringLiteral("about:blank")));
    }
    view->disconnect();
    view->hide();
    view->setParent(nullptr);
    auto& p = RecyclePool();
    const int64_t now = RecycleNow();
    std::lock_guard<std::mutex> g(p.lock);
    // The hook is made once. Without an application object it is left for a later park.
    if (!p.quitHooked && QCoreApplication::instance()) {
        p.quitHooked = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { FreeBrowserRecyclePool(); });
    }
    p.parked.push_back({now, view});
}

int PurgeBrowserRecyclePool(int64_t maxAgeMs) {
    auto& p = RecyclePool();
    const int64_t now = RecycleNow();
    std::vector<QPointer<QWebEngineView>> old;
    {
        std::lock_guard<std::mutex> g(p.lock);
        for (auto it = p.parked.begin(); it != p.parked.end();) {
            // The age must exceed the limit: with 5000, a view parked at 1000 stays at 6000 and
            // goes at 6001. Entries whose view is already gone are dropped but not counted.
            if (now - it->parkedAt > maxAgeMs || !it->view) {
                if (it->view) old.push_back(it->view);
                it = p.parked.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Deletion waits until the lock is released, because destroying a view can run code that calls
    // the pool again and the mutex is not recursive.
    for (auto& v : old) delete v.data();
    return static_cast<int>(old.size());
}

void FreeBrowserRecyclePool() {
    auto& p = RecyclePool();
    std::vector<RecycleParked> all;
    {
        std::lock_guard<std::mutex> g(p.lock);
        // Swapping empties the pool under the lock and leaves the deletions for after it.
        all.swap(p.parked);
    }
    for (auto& e : all) delete e.view.data();
}

size_t BrowserRecyclePoolCount() {
    auto& p = RecyclePool();
    std::lock_guard<std::mutex> g(p.lock);
    size_t n = 0;
    for (const auto& e : p.parked) n += e.view ? 1 : 0;
    return n;
}

bool BrowserRecyclePoolHolds(const QWebEngineView* view) {
    auto& p = RecyclePool();
    std::lock_guard<std::mutex> g(p.lock);
    for (const auto& e : p.parked)
        if (e.view && e.view.data() == view) return true;
    return false;
}

void SetBrowserRecycleClock(std::function<int64_t()> clock) {
    auto& p = RecyclePool();
    std::lock_guard<std::mutex> g(p.lock);
    p.clock = std::move(clock);
}

}  // namespace harrowport::web
