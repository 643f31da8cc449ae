// Result lines and the registered result window.
#include "portal/kit/disp_result_list.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

namespace kit {

namespace {
// Function-local, so that registration from other units' static
// initialisers finds it constructed.
struct WindowSlot {
    std::mutex lock;
    ResultWindowFn fn;
};
WindowSlot& Slot() {
    static WindowSlot s;
    return s;
}
}  // namespace

std::string TDispResultList::CurrentThreadIdText() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%06lX", static_cast<unsigned long>(::syscall(SYS_gettid)));
    return buf;
}

void TDispResultList::AddMsgEx(const std::string& message, uint32_t color) {
    AddMsgAt(message, color, std::chrono::system_clock::now());
}

void TDispResultList::AddMsgAt(const std::string& message, uint32_t color, std::chrono::system_clock::time_point t) {
    AddResult(message, color, CurrentThreadIdText(), t);
}

void TDispResultList::AddResult(const std::string& message, uint32_t color, const std::string& threadId,
                                std::chrono::system_clock::time_point t) {
    TDispResult r;
    r.ThreadId = threadId;
    r.Message = message;
    r.Time = t;
    r.Color = color;
    Add(r);
}

void TDispResultList::Add(const TDispResult& record) {
    std::lock_guard<std::mutex> g(lock_);
    records_.push_back(new TDispResult(record));
    messages_.push_back(record.Message);
}

void TDispResultList::Clear() {
    std::lock_guard<std::mutex> g(lock_);
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) delete *it;
    records_.clear();
    messages_.clear();
}

int TDispResultList::Count() const {
    std::lock_guard<std::mutex> g(lock_);
    return int(records_.size());
}

TDispResult TDispResultList::GetItem(int index) const {
    std::lock_guard<std::mutex> g(lock_);
    if (index < 0 || index >= int(records_.size())) return {};
    return *records_[size_t(index)];
}

std::vector<std::string> TDispResultList::Messages() const {
    std::lock_guard<std::mutex> g(lock_);
    return messages_;
}

void SetResultWindow(ResultWindowFn fn) {
    std::lock_guard<std::mutex> g(Slot().lock);
    Slot().fn = std::move(fn);
}

bool ShowResultWindow(TDispResultList& list, const std::string& title, bool showSave,
                      const std::string& customCaption, const TNotifyEvent& customClick) {
    ResultWindowFn fn;
    {
        std::lock_guard<std::mutex> g(Slot().lock);
        fn = Slot().fn;
    }
    if (!fn) return false;
    fn(list, title, showSave, customCaption, customClick);
    return true;
}

}  // namespace kit
