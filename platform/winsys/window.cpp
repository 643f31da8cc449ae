// In-process window registry and message queues. Each thread that owns
// windows has a queue of sent and posted messages; a sender on another
// thread waits on its own queue's condition so that it can keep answering
// messages sent to it (two threads sending to each other do not deadlock).
#include "platform/winsys/window.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/winsys/copydata_ipc.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/text.h"

namespace winsys {

namespace {

// Routes messages between the threads of one process through a registry of windows and one queue
// per thread. A send to a window of the calling thread runs its handler at once; any other send
// becomes a SentItem in the owner's queue, and the owner runs it in DeliverSent and hands the
// result back through Finish. Posts go to a second list that PumpMessages drains. The registry
// mutex and a queue mutex are never held together, and handlers and wake hooks run with neither
// held, so both may call back in here. OwnQueue creates a queue on first use; QueueOwner tears it
// down at thread end.
struct ThreadQueue;

// Shared by the waiting sender and the receiving queue, so a sender that times out can leave while
// the receiver still holds the item and finishes it.
struct SentItem {
    HWND hwnd;
    uint32_t msg;
    WPARAM w;
    LPARAM l;
    // Owning the sender's queue keeps its mutex and condition alive for Finish even if the sending
    // thread has ended meanwhile.
    std::shared_ptr<ThreadQueue> sender;  // done/result are guarded by sender->m
    LRESULT result = 0;
    bool done = false;
};

struct Posted {
    HWND hwnd;
    uint32_t msg;
    WPARAM w;
    LPARAM l;
};

struct ThreadQueue {
    std::mutex m;
    // Signalled both when a message arrives for the owner and when one of the owner's own sends is
    // done, so each waiter must test its own condition again after waking.
    std::condition_variable cv;
    std::deque<std::shared_ptr<SentItem>> sent;
    std::deque<Posted> posted;
    std::function<void()> wake;
    // Set under m as the thread ends and tested under m before each push, so nothing enters a
    // queue that nobody will drain.
    bool dead = false;
};

struct Window {
    std::string className, title;
    std::thread::id thread;
    // Held by pointer so that Deliver can keep the handler alive during a call, even when the
    // handler destroys its own window.
    std::shared_ptr<WindowProc> proc;
    bool iconic = false;
};

struct Registry {
    std::mutex m;
    std::map<HWND, Window> windows;  // handles grow, so map order = creation order
    std::unordered_map<std::thread::id, std::shared_ptr<ThreadQueue>> queues;
    HWND foreground = 0;
    // Both start equal, which makes the first window reserve a block; after that they bound the
    // unused rest of the current block.
    HWND nextHandle = 0, blockEnd = 0;
};

// Handles are 32-bit numbers as on Windows (they travel in 32-bit fields of
// parameter strings and value bags) and unique among the processes of the
// user: each process reserves blocks of them from a counter file in the
// runtime folder.
constexpr HWND kFirstHandle = 0x10000;
// With handles 4 apart, one block serves 1024 windows before the counter file is touched again.
constexpr HWND kHandleBlock = 4096;
// A block must start below this value, so even the last one ends below 0x80000000 and a handle
// stays positive in a signed 32-bit field.
constexpr HWND kLastHandle = 0x7FFFF000;

HWND ReserveHandleBlock() {
    const std::string folder = RuntimeFolder();
    if (!folder.empty()) {
        const std::string path = folder + "/hwnd.counter";
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            HWND base = 0;
            // The exclusive lock makes reading, advancing and writing the counter one step among
            // processes; without it two of them could take the same block.
            if (::flock(fd, LOCK_EX) == 0) {
                char buf[32] = {};
                ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
                uint64_t next = n > 0 ? std::strtoull(buf, nullptr, 10) : 0;
                // An empty or unreadable counter parses as 0 and, like one past the end, restarts
                // the numbering at the first handle.
                if (next < kFirstHandle || next >= kLastHandle) next = kFirstHandle;
                base = static_cast<HWND>(next);
                std::string text = std::to_string(next + kHandleBlock);
                // Padding to a fixed width wipes the digits of a longer old number: after a
                // restart, 69632 must fully cover a ten-digit value.
                text.resize(20, ' ');
                if (::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) base = 0;
                ::flock(fd, LOCK_UN);
            }
            ::close(fd);
            // Still 0 when the lock or the write failed; the block then comes from the local
            // counter below.
            if (base) return base;
        }
    }
    // Without a runtime folder, handles only need to be unique in this process.
    static HWND local = kFirstHandle;
    // The static counter has no lock of its own: the caller, CreateWindowHandle, holds the
    // registry mutex.
    HWND base = local;
    local += kHandleBlock;
    return base;
}

Registry& Reg() {
    static auto* r = new Registry;  // outlives threads that end during exit
    return *r;
}

// Stores the result and the flag under the sender's mutex, so the sender cannot miss the signal
// between testing done and starting to wait.
void Finish(const std::shared_ptr<SentItem>& item, LRESULT result) {
    std::lock_guard<std::mutex> lk(item->sender->m);
    item->result = result;
    item->done = true;
    item->sender->cv.notify_all();
}

// Marks the thread's queue dead when the thread ends: its windows go, and
// senders still waiting on it get 0.
struct QueueOwner {
    std::shared_ptr<ThreadQueue> q;
    ~QueueOwner() {
        if (!q) return;
        auto& r = Reg();
        // The handles are collected first so that UnpublishWindow is called without the registry
        // mutex.
        std::vector<HWND> mine;
        {
            std::lock_guard<std::mutex> lk(r.m);
            for (const auto& [h, w] : r.windows)
                if (w.thread == std::this_thread::get_id()) mine.push_back(h);
        }
        // Published windows stop listening first, while this thread can still
        // answer a message their listener is carrying.
        for (HWND h : mine) UnpublishWindow(h);
        {
            std::lock_guard<std::mutex> lk(r.m);
            for (auto it = r.windows.begin(); it != r.windows.end();) {
                if (it->second.thread == std::this_thread::get_id()) {
                    if (r.foreground == it->first) r.foreground = 0;
                    it = r.windows.erase(it);
                } else {
                    ++it;
                }
            }
            // From here new sends and posts find neither window nor queue; one that fetched the
            // queue earlier is turned away by the dead flag.
            r.queues.erase(std::this_thread::get_id());
        }
        // Pending items are moved out and finished after the queue's mutex is released, because
        // Finish locks the sender's mutex and two threads ending together could otherwise block
        // each other.
        std::deque<std::shared_ptr<SentItem>> pending;
        {
            std::lock_guard<std::mutex> lk(q->m);
            q->dead = true;
            pending.swap(q->sent);
            q->posted.clear();
        }
        for (auto& item : pending) Finish(item, 0);
    }
};

// Takes the registry mutex on a thread's first call, so it must not be called with that mutex
// held.
std::shared_ptr<ThreadQueue> OwnQueue() {
    thread_local QueueOwner owner;
    if (!owner.q) {
        owner.q = std::make_shared<ThreadQueue>();
        auto& r = Reg();
        std::lock_guard<std::mutex> lk(r.m);
        r.queues[std::this_thread::get_id()] = owner.q;
    }
    return owner.q;
}

// The caller must hold the registry mutex. Null means that the thread never made a queue or has
// ended.
std::shared_ptr<ThreadQueue> QueueOf(std::thread::id t) {
    auto& r = Reg();
    auto it = r.queues.find(t);
    return it == r.queues.end() ? nullptr : it->second;
}

LRESULT Deliver(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
    std::shared_ptr<WindowProc> proc;
    {
        auto& r = Reg();
        std::lock_guard<std::mutex> lk(r.m);
        auto it = r.windows.find(hwnd);
        if (it == r.windows.end()) return 0;
        // Only the pointer is taken under the lock; the handler runs after it is released and may
        // create, destroy or message windows itself.
        proc = it->second.proc;
    }
    return (proc && *proc) ? (*proc)(hwnd, msg, w, l) : 0;
}

// Takes one item at a time and unlocks around the handler, so items that arrive meanwhile are
// handled and counted too, and a handler that sends or pumps can enter this loop again.
int DeliverSent(ThreadQueue& q) {
    int n = 0;
    for (;;) {
        std::shared_ptr<SentItem> item;
        {
            std::lock_guard<std::mutex> lk(q.m);
            if (q.sent.empty()) return n;
            item = q.sent.front();
            q.sent.pop_front();
        }
        Finish(item, Deliver(item->hwnd, item->msg, item->w, item->l));
        ++n;
    }
}

void Wake(ThreadQueue& q) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lk(q.m);
        q.cv.notify_all();
        // The hook is copied and called unlocked, since it may post again or replace itself, which
        // needs this same mutex.
        wake = q.wake;
    }
    if (wake) wake();
}

}  // namespace

HWND CreateWindowHandle(std::string_view className, std::string_view title, WindowProc proc) {
    // Gives the thread a queue before the window becomes visible, so that other threads can reach
    // it; it has to come before the lock, which OwnQueue takes itself.
    OwnQueue();
    auto& r = Reg();
    std::lock_guard<std::mutex> lk(r.m);
    HWND h = 0;
    // A handle still in use here is skipped (the counter file may have been
    // another one when this process reserved its earlier blocks).
    while (!h || r.windows.count(h)) {
        if (r.nextHandle == r.blockEnd) {
            r.nextHandle = ReserveHandleBlock();
            r.blockEnd = r.nextHandle + kHandleBlock;
        }
        h = r.nextHandle;
        r.nextHandle += 4;  // multiples of 4, as window handles are
    }
    r.windows[h] = Window{std::string(className), std::string(title), std::this_thread::get_id(),
                          std::make_shared<WindowProc>(std::move(proc)), false};
    return h;
}

// Leaves queued messages where they are: when the owner reaches them, Deliver finds no window and
// answers 0.
bool DestroyWindowHandle(HWND hwnd) {
    UnpublishWindow(hwnd);
    auto& r = Reg();
    std::lock_guard<std::mutex> lk(r.m);
    if (r.foreground == hwnd) r.foreground = 0;
    return r.windows.erase(hwnd) > 0;
}

bool IsWindow(HWND hwnd) {
    auto& r = Reg();
    std::lock_guard<std::mutex> lk(r.m);
    return r.windows.count(hwnd) > 0;
}

std::string GetWindowClassName(HWND hwnd) {
    auto& r = Reg();
    std::lock_guard<std::mutex> lk(r.m);
    auto it = r.windows.find(hwnd);
    return it == r.windows.end() ? std::string() : it->second.className;
}

std::string GetWindowTitle(HWND hwnd) {
    auto& r = Reg();
    std::lock_guard<std::mutex> lk(r.m);
    auto it = r.windows.find(hwnd);
    return it == r.windows.end() ? std::string() : it->second.title;
}

bool SetWindowTitle(HWND hwnd, std::string_view title) {
    auto& r = Reg();
    std::lock_guard<std::mutex> lk(r.m);
    auto it = r.windows.find(hwnd);
    if (it == r.windows.end()) return false;
    it->second.title = std::string(title);
    return true;
}

std::thread::id GetWindowThread(HWND hwnd) {
    auto& r = Reg();
    std::lock_guard<std::mutex> lk(r.m);
    auto it = r.windows.find(hwnd);
    return it == r.windows.end() ? std::thread::id{} : it->second.thread;
}

int HandleProcessId(HWND hwnd) {
    if (IsWindow(hwnd)) return ::getpid();
    return PublishedWindowProcessId(hwnd);
}

HWND FindWindow(std::string_view className, std::string_view title) {
    auto& r = Reg();
    std::lock_guard<std::mutex> lk(r.m);
    for (const auto& [h, w] : r.windows) {
        if (!className.empty() && !SameText(w.className, className)) continue;
        if (!title.empty() && !SameText(w.title, title)) continue;
        return h;
    }
    return 0;
}

bool SendMessageTimeout(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT* result) {
    // Gives the caller 0 on each path that returns false.
    if (result) *result = 0;
    std::shared_ptr<ThreadQueue> target;
    {
        auto& r = Reg();
        std::lock_guard<std::mutex> lk(r.m);
        auto it = r.windows.find(hwnd);
        if (it == r.windows.end()) return false;
        // For a window of the calling thread target stays null, which selects the direct call
        // below; the time limit does not apply to that call.
        if (it->second.thread != std::this_thread::get_id()) {
            target = QueueOf(it->second.thread);
            if (!target) return false;
        }
    }
    if (!target) {
        LRESULT res = Deliver(hwnd, msg, wParam, lParam);
        if (result) *result = res;
        return true;
    }
    auto self = OwnQueue();
    auto item = std::make_shared<SentItem>(SentItem{hwnd, msg, wParam, lParam, self});
    {
        std::lock_guard<std::mutex> lk(target->m);
        if (target->dead) return false;
        target->sent.push_back(item);
    }
    Wake(*target);
    // Fixed once before the loop, so handling incoming messages does not extend the limit. It is
    // tested only while waiting, so a slow handler run here can still overrun it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::unique_lock<std::mutex> lk(self->m);
    while (!item->done) {
        // Answers messages sent to this thread before waiting, as their sender may be the very
        // thread this call waits for. The mutex is released because DeliverSent locks it again.
        if (!self->sent.empty()) {
            lk.unlock();
            DeliverSent(*self);
            lk.lock();
            continue;
        }
        if (timeoutMs < 0) {
            self->cv.wait(lk);
        } else if (self->cv.wait_until(lk, deadline) == std::cv_status::timeout && !item->done) {
            lk.unlock();
            // Withdraw the message if it has not been taken yet.
            std::lock_guard<std::mutex> tl(target->m);
            // An item no longer in the list has already been taken: its handler still runs and the
            // result is dropped, so false does not prove that the message went unhandled.
            for (auto it = target->sent.begin(); it != target->sent.end(); ++it) {
                if (*it == item) {
                    target->sent.erase(it);
                    break;
                }
            }
            return false;
        }
    }
    if (result) *result = item->result;
    return true;
}

LRESULT SendMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
    LRESULT res = 0;
    SendMessageTimeout(hwnd, msg, wParam, lParam, -1, &res);
    return res;
}

// Posts to the calling thread's own windows are queued as well, so the handler never runs inside
// this call.
bool PostMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<ThreadQueue> target;
    {
        auto& r = Reg();
        std::lock_guard<std::mutex> lk(r.m);
        auto it = r.windows.find(hwnd);
        if (it == r.windows.end()) return false;
        target = QueueOf(it->second.thread);
    }
    if (!target) return false;
    {
        std::lock_guard<std::mutex> lk(target->m);
        if (target->dead) return false;
        target->posted.push_back(Posted{hwnd, msg, wParam, lParam});
    }
    Wake(*target);
    return true;
}

int PumpMessages() {
    auto q = OwnQueue();
    int n = DeliverSent(*q);
    // Only the messages already posted now; those posted by handlers wait
    // for the next pump, so a handler that posts to itself cannot spin here.
    std::deque<Posted> batch;
    {
        std::lock_guard<std::mutex> lk(q->m);
        // The batch is local, so a handler that pumps again sees only newer posts, and those then
        // run before the rest of this batch.
        batch.swap(q->posted);
    }
    for (const auto& p : batch) {
        Deliver(p.hwnd, p.msg, p.w, p.l);
        ++n;
        // Sent messages that arrived during a posted one go ahead of the next posted one.
        n += DeliverSent(*q);
    }
    return n;
}

int PumpSentMessages() { return DeliverSent(*OwnQueue()); }

int WaitAndPumpMessages(int timeoutMs) {
    auto q = OwnQueue();
    {
        std::unique_lock<std::mutex> lk(q->m);
        // Tested before the first wait, so messages already queued return at once, and wake-ups
        // meant for a finished send are ignored.
        auto ready = [&] { return !q->sent.empty() || !q->posted.empty(); };
        if (timeoutMs < 0) q->cv.wait(lk, ready);
        else q->cv.wait_for(lk, std::chrono::milliseconds(timeoutMs), ready);
    }
    return PumpMessages();
}

void SetMessageWakeHook(std::function<void()> hook) {
    auto q = OwnQueue();
    std::lock_guard<std::mutex> lk(q->m);
    q->wake = std::move(hook);
}

namespace {
std::function<void()>& PendingEventsHook() {
    thread_local std::function<void()> hook;
    return hook;
}
}  // namespace

void SetPendingEventsHook(std::function<void()> hook) { PendingEventsHook() = std::move(hook); }

int ProcessPendingEvents() {
    int n = PumpMessages();
    // A copy: the routine may set another one while it runs.
    if (auto hook = PendingEventsHook()) hook();
    return n;
}

LRESULT SendCopyData(HWND target, HWND sender, uintptr_t dataWord, std::string_view bytes) {
    if (!IsWindow(target)) return SendCopyDataToProcess(target, sender, dataWord, bytes);
    COPYDATASTRUCT cds;
    cds.dwData = dataWord;
    cds.cbData = static_cast<uint32_t>(bytes.size());
    cds.lpData = bytes.data();
    cds.senderPid = static_cast<int>(::getpid());
    cds.senderUid = static_cast<uint32_t>(::getuid());
    // Sent without a time limit because the block lives on this stack frame and must outlast the
    // handler.
    return SendMessage(target, WM_COPYDATA, sender, reinterpret_cast<LPARAM>(&cds));
}

bool IsIconic(HWND hwnd) {
    auto& r = Reg();
    std::lock_guard<std::mutex> lk(r.m);
    auto it = r.windows.find(hwnd);
    return it != r.windows.end() && it->second.iconic;
}

void SetIconic(HWND hwnd, bool minimised) {
    auto& r = Reg();
    std::lock_guard<std::mutex> lk(r.m);
    auto it = r.windows.find(hwnd);
    if (it != r.windows.end()) it->second.iconic = minimised;
}

bool RestoreWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return false;
    // The handler runs while the window still counts as iconic; the flag is cleared afterwards
    // whatever it answers.
    SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    SetIconic(hwnd, false);
    return true;
}

bool SetForegroundWindow(HWND hwnd) {
    {
        auto& r = Reg();
        std::lock_guard<std::mutex> lk(r.m);
        if (!r.windows.count(hwnd)) return false;
        // Recorded before WM_ACTIVATE goes out, so the handler already sees its window in front.
        // The window that was in front gets no message.
        r.foreground = hwnd;
    }
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
    return true;
}

HWND GetForegroundWindow() {
    auto& r = Reg();
    std::lock_guard<std::mutex> lk(r.m);
    return r.foreground;
}

bool ForceForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return false;
    if (IsIconic(hwnd)) RestoreWindow(hwnd);
    if (GetForegroundWindow() == hwnd) return true;
    SetForegroundWindow(hwnd);
    // Read again because the activation handler may have brought another window forward or
    // destroyed this one.
    return GetForegroundWindow() == hwnd;
}

}  // namespace winsys
