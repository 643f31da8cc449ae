// Log sink of the service library, written through the platform's monthly
// logs. Modules pass texts that may carry user data but never secrets.
#include "platform/tollbury/debugger.h"

#include <atomic>
#include <string>

#include "platform/tollbury/object.h"
#include "platform/winsys/log.h"

namespace tollbury {
namespace {

constexpr const char* kLogStem = "Tollbury";

// An empty detail adds no trailing space: "Saved" with "3 rows" gives "Saved 3 rows", "Saved" with
// "" stays "Saved".
std::string Line(const std::string& message, const std::string& detail) {
    return detail.empty() ? message : message + " " + detail;
}

class Debugger final : public Object<svc::IDebugger> {
public:
    bool DebugOn() override { return on_.load(); }
    void SetDebugOn(bool on) override { on_.store(on); }
    void Separator() override {
        if (on_) winsys::LogLineTo(kLogStem, winsys::LogLevel::Debug, std::string(60, '-'));
    }
    // Goes to the log at once and keeps no call depth, so nothing here checks that each Enter line
    // gets its Leave line.
    void MethodBegin(const std::string& method, const std::string& detail) override {
        if (on_) winsys::LogLineTo(kLogStem, winsys::LogLevel::Debug, Line("Enter " + method, detail));
    }
    void MethodEnd(const std::string& method, const std::string& detail) override {
        if (on_) winsys::LogLineTo(kLogStem, winsys::LogLevel::Debug, Line("Leave " + method, detail));
    }
    void Debug(const std::string& message, const std::string& detail, int) override {
        if (on_) winsys::LogLineTo(kLogStem, winsys::LogLevel::Debug, Line(message, detail));
    }
    // Does not look at on_: Log and LogError write even while debug output is off, unlike the four
    // methods above. The unnamed number is ignored.
    void Log(const std::string& message, const std::string& detail, int) override {
        winsys::LogLineTo(kLogStem, winsys::LogLevel::Info, Line(message, detail));
    }
    void LogError(const std::string& message, const std::string& detail, int) override {
        winsys::LogLineTo(kLogStem, winsys::LogLevel::Error, Line(message, detail));
    }

private:
    // Atomic, so one thread may switch debug output while others log without a lock. Starts off.
    std::atomic<bool> on_{false};
};

}  // namespace

svc::Ref<svc::IDebugger> NewDebugger() { return Make<Debugger, svc::IDebugger>(); }

}  // namespace tollbury
