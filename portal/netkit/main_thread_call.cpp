// Calls carried to the owning thread by a posted message that names a
// pending item; the item, not the message, holds the routine, so a message
// dropped with the window loses nothing and frees nothing twice.
#include "portal/netkit/main_thread_call.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "portal/netkit/worker_threads.h"

namespace netkit {
namespace {

constexpr uint32_t kRunCallMessage = winsys::WM_USER + 0x7A1;

struct Item {
    std::function<void()> routine;
    TWaitEvent done{true};
    bool ran = false;
};

}  // namespace

struct TMainThreadCaller::Shared {
    std::mutex mutex;
    std::map<uint64_t, std::shared_ptr<Item>> items;
    uint64_t next = 1;
    bool closed = false;
};

TMainThreadCaller::TMainThreadCaller() : shared_(std::make_shared<Shared>()), owner_(std::this_thread::get_id()) {
    std::weak_ptr<Shared> weak = shared_;
    window_ = winsys::CreateWindowHandle(
        "TMainThreadCaller", "", [weak](winsys::HWND hwnd, uint32_t msg, winsys::WPARAM, winsys::LPARAM lParam) {
            if (msg != kRunCallMessage) return winsys::LRESULT{0};
            auto shared = weak.lock();
            if (!shared) return winsys::LRESULT{0};
            std::shared_ptr<Item> item;
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                auto it = shared->items.find(static_cast<uint64_t>(lParam));
                if (it == shared->items.end()) return winsys::LRESULT{0};  // given up meanwhile
                item = it->second;
                shared->items.erase(it);
            }
            try {
                item->routine();
            } catch (...) {
                // The worker only learns that the routine ran.
            }
            item->ran = true;
            item->done.Set();
            return winsys::LRESULT{1};
        });
}

TMainThreadCaller::~TMainThreadCaller() {
    Close();
    winsys::DestroyWindowHandle(window_);
}

void TMainThreadCaller::Close() {
    std::map<uint64_t, std::shared_ptr<Item>> pending;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->closed = true;
        pending.swap(shared_->items);
    }
    for (auto& [id, item] : pending) item->done.Set();
}

bool TMainThreadCaller::Call(std::function<void()> routine, const std::atomic<bool>* abandon) {
    if (std::this_thread::get_id() == owner_) {
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            if (shared_->closed) return false;
        }
        routine();
        return true;
    }
    auto item = std::make_shared<Item>();
    item->routine = std::move(routine);
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->closed) return false;
        id = shared_->next++;
        shared_->items.emplace(id, item);
    }
    if (!winsys::PostMessage(window_, kRunCallMessage, 0, static_cast<winsys::LPARAM>(id))) {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->items.erase(id);
        return false;
    }
    while (!item->done.WaitFor(50)) {
        if (abandon && abandon->load()) {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            if (shared_->items.erase(id)) return false;  // not taken: it will never run
            // Taken: it is running now; wait for its end.
        }
    }
    return item->ran;
}

}  // namespace netkit
