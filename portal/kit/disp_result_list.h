// Result lines of a batch operation (each with its colour: 0 black for
// success, 255 red for failure) and the entry to the window that shows
// them. The window itself lives with the module library's forms and is
// registered here, so that every holder of the kit can show results.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

struct TDispResult {
    std::string ThreadId;   // upper-case hexadecimal, at least 6 digits
    std::string Message;
    std::chrono::system_clock::time_point Time;
    uint32_t Color = 0;     // 0x00BBGGRR
    int32_t Offset = 0;     // character position in the window's text
};

class TDispResultList {
public:
    TDispResultList() = default;
    ~TDispResultList() { Clear(); }
    TDispResultList(const TDispResultList&) = delete;
    TDispResultList& operator=(const TDispResultList&) = delete;

    void AddMsg(const std::string& message) { AddMsgEx(message, 0); }
    void AddMsgEx(const std::string& message, uint32_t color);
    void AddMsgAt(const std::string& message, uint32_t color, std::chrono::system_clock::time_point time);
    void AddResult(const std::string& message, uint32_t color, const std::string& threadId,
                   std::chrono::system_clock::time_point time);
    void Add(const TDispResult& record);
    void Clear();
    int Count() const;
    TDispResult GetItem(int index) const;
    std::vector<std::string> Messages() const;

    // The id text of the calling thread.
    static std::string CurrentThreadIdText();

private:
    mutable std::mutex lock_;   // steps may add lines from a worker thread
    std::vector<TDispResult*> records_;
    std::vector<std::string> messages_;
};

// Shows a result list modally: title (empty keeps "提示"), save button,
// caption and click handler of the extra button (hidden without handler).
using TNotifyEvent = std::function<void(void* sender)>;
using ResultWindowFn = std::function<void(TDispResultList& list, const std::string& title, bool showSave,
                                          const std::string& customCaption, const TNotifyEvent& customClick)>;
void SetResultWindow(ResultWindowFn fn);
// False when no window is registered (nothing is shown).
bool ShowResultWindow(TDispResultList& list, const std::string& title, bool showSave,
                      const std::string& customCaption, const TNotifyEvent& customClick);

}  // namespace kit
