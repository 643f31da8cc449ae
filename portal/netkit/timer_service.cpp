// The time threads ask their URL once each and hand the first answer to the
// service on its owning thread; answers after the service closed are dropped.
#include "portal/netkit/timer_service.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/waiting.h"
#include "portal/common/thread_trace.h"
#include "portal/netkit/http_client.h"
#include "portal/netkit/main_thread_call.h"

namespace netkit {
namespace {

// Turns the Date header of a web reply into a running clock. Each synchronisation makes a round,
// starts one worker per URL and waits on the round's event. A worker fetches and parses, then
// passes its time through the core's caller to Report, where the round's first answer sets the
// clock and the event. Workers share ownership of core and round, so a late answer still finds
// valid objects. The core's mutex guards the answer fields, while the clock has its own lock.
constexpr double kMsPerDay = 86400000.0;
// Far below the 2^32 ms (about 49.7 days) at which the tick counter wraps. Elapsed time is right
// only if GetNow runs at least once between this limit and a full wrap, since a whole wrap cannot
// be seen in the difference.
constexpr uint32_t kRebaseAfterMs = 1296000000u;  // 15 days
constexpr int kUnixEpochDays = 25569;             // 1970-01-01 as a date-time

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, because it indexes the table directly.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Reads an unsigned number after optional blanks; false when none.
bool ReadNumber(std::string_view s, size_t& pos, int& out) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    // At most nine digits are taken, so the value fits an int. A tenth digit stays unread for the
    // caller's next check.
    size_t start = pos;
    int64_t v = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 9) v = v * 10 + (s[pos++] - '0');
    if (pos == start) return false;
    out = static_cast<int>(v);
    return true;
}

// "yyyy-mm-dd hh:nn[:ss]" with blanks before numbers allowed.
bool ParseDateTimeText(std::string_view s, TDateTime& out) {
    size_t pos = 0;
    int y, mo, d, h, mi, sec = 0;
    // The pos++ inside the condition steps over the separator as it is tested, so the next number
    // starts right behind it.
    if (!ReadNumber(s, pos, y) || pos >= s.size() || s[pos++] != '-') return false;
    if (!ReadNumber(s, pos, mo) || pos >= s.size() || s[pos++] != '-') return false;
    if (!ReadNumber(s, pos, d)) return false;
    if (!ReadNumber(s, pos, h) || pos >= s.size() || s[pos++] != ':') return false;
    if (!ReadNumber(s, pos, mi)) return false;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!ReadNumber(s, pos, sec)) return false;
    }
    while (pos < s.size() && s[pos] == ' ') ++pos;
    // Anything left after the time, even one letter, rejects the whole text.
    if (pos != s.size()) return false;
    // The month test must stand before DaysInMonth, which the short-circuit then calls with a
    // valid month only.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return false;
    if (h > 23 || mi > 59 || sec > 59) return false;
    out = EncodeDateTime(y, mo, d, h, mi, sec);
    return true;
}

}  // namespace

TDateTime LocalNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // Adding the zone offset makes the count local wall time. At UTC+8, noon UTC on 1970-01-01 is
    // 43200 + 28800 = 72000 s, giving 25569.8333, which is 20:00 that day.
    double local = static_cast<double>(t + tm.tm_gmtoff) * 1000.0 + static_cast<double>(ms);
    return local / kMsPerDay + kUnixEpochDays;
}

std::string FormatDateTime(TDateTime value) {
    using namespace std::chrono;
    // Rounds to the nearest second, away from zero at the half. Plain truncation could show
    // 08:05:08 for a fraction stored just below 08:05:09.
    int64_t totalSeconds = static_cast<int64_t>(value * 86400.0 + (value >= 0 ? 0.5 : -0.5));
    int64_t dayCount = totalSeconds / 86400;
    int64_t secs = totalSeconds % 86400;
    // Division truncates toward zero, so times before the base date need a borrow: -0.25 gives
    // -21600 s, then day -1 and 64800 s, printed as 1899-12-29 18:00:00.
    if (secs < 0) {
        secs += 86400;
        --dayCount;
    }
    year_month_day ymd{sys_days{std::chrono::year{1899} / 12 / 30} + days{dayCount}};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(secs / 3600),
                  static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    return buf;
}

// ---- TRealTime ----

TRealTime::TRealTime(TickSource ticks) : ticks_(std::move(ticks)), base_(LocalNow()), baseTick_(ticks_()) {}

// Base and tick change under one lock, so GetNow cannot pair a new base with an old tick.
void TRealTime::SetNow(TDateTime value) {
    std::lock_guard<std::mutex> lock(mutex_);
    base_ = value;
    baseTick_ = ticks_();
}

TDateTime TRealTime::GetNow() {
    std::lock_guard<std::mutex> lock(mutex_);
    uint32_t now = ticks_();
    // For example, a base tick of 4294967000 and a current tick of 704 give 296 + 704 = 1000 ms.
    uint32_t elapsed = now - baseTick_;  // unsigned: right across the wrap
    TDateTime value = base_ + elapsed / kMsPerDay;
    if (elapsed > kRebaseAfterMs) {
        // Both halves move together, so the returned time does not jump: the next call starts from
        // this value with no ticks elapsed.
        base_ = value;
        baseTick_ = now;
    }
    return value;
}

TDateTime TRealTime::BaseTime() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return base_;
}

// ---- ParseHttpDate ----

TDateTime ParseHttpDate(const std::string& header) {
    if (header.empty()) return LocalNow();
    std::vector<std::string> pieces;
    for (const auto& p : winsys::Split(header, ' ')) {
        std::string t = winsys::Trim(p);
        if (!t.empty()) pieces.push_back(t);
    }
    // The exception makes Execute record a failure and report nothing. A date with enough pieces
    // that does not parse gives the local time instead, which counts as an answer.
    if (pieces.size() < 5) throw std::invalid_argument("日期格式错误：" + header);
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An unknown month stays -1 and prints as "-1". ReadNumber then meets a minus sign instead of
    // a digit, so parsing fails and the local time is returned.
    int month = -1;
    for (int i = 0; i < 12; ++i)
        if (winsys::SameText(pieces[2], kMonths[i])) month = i + 1;
    char monthText[16];
    std::snprintf(monthText, sizeof monthText, "%2d", month);
    // The pieces are taken by position, ignoring weekday and zone: "Sat, 12 Dec 2026 08:05:09 GMT"
    // becomes "2026-12-12 08:05:09". A month such as " 2" keeps its blank, which ReadNumber skips.
    std::string text = pieces[3] + "-" + monthText + "-" + pieces[1] + " " + pieces[4];
    TDateTime parsed = 0;
    if (!ParseDateTimeText(text, parsed)) return LocalNow();
    // The sum may carry into the next day: 20:00 GMT becomes 04:00 on the following date.
    return parsed + 8.0 / 24.0;  // GMT to Beijing time, whatever the local zone
}

std::vector<std::string> DefaultTimeUrls() {
    winsys::IniFile ini(winsys::InstallRoot() + "AppComs/Main/OrvixCommon.ini");
    return {ini.ReadString("SysCofig", "TimeSvcURL", kBuiltInTimeUrl), kConnectivityCheckUrl};
}

// ---- TTimerSverice ----

struct TTimerSverice::Round {
    // Manual reset matters: SyncNetTime tests the event again after its wait, and an automatic
    // reset would already have cleared it.
    TWaitEvent event{true};
    // Guarded by the core's mutex; it makes later answers of the same round drop out.
    bool taken = false;
};

struct TTimerSverice::Core {
    std::mutex mutex;
    // Atomic because the requests also watch it as their cancel flag without taking the mutex.
    std::atomic<bool> closed{false};
    TMainThreadCaller caller;
    TRealTime realTime;
    TDateTime lastTime = LocalNow();
    std::string answerSource;
    bool answered = false;
    std::shared_ptr<Round> current;
    TOnTime* onTime = nullptr;  // the service's, read on the owning thread

    // Runs on the owning thread: the first answer of a round sets the clock.
    void Report(const std::shared_ptr<Round>& round, const std::string& url, TDateTime time) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (closed || round->taken) return;
            round->taken = true;
            lastTime = time;
            realTime.SetNow(time);
            answerSource = url;
            // A late first answer of an older round still sets the clock but does not mark the
            // newer round as answered.
            if (round == current) answered = true;
        }
        round->event.Set();
        // Called after the lock is released, so the handler may call LastTime or AnswerSource
        // without deadlock.
        if (onTime && *onTime) (*onTime)(url, time);
    }
};

TTimerSverice::TTimerSverice() : urls(DefaultTimeUrls()), core_(std::make_shared<Core>()) {
    proxy.use = "0";
    proxy.type = "0";
    proxy.host = "127.0.0.1";
    proxy.port = "80";
    // The core may outlive the service, so the destructor clears this pointer.
    core_->onTime = &onTime;
    window_ = winsys::CreateWindowHandle("TTimerSverice", "",
                                         [this](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
                                             if (msg == kSyncNetTimeMessage) SyncNetTime();
                                             return winsys::LRESULT{0};
                                         });
}

// The order matters. The window goes first, as its callback uses this object. Then closed is set
// under the mutex, so Report drops later answers and running requests see their cancel flag. The
// workers are joined last, before the members go.
TTimerSverice::~TTimerSverice() {
    winsys::DestroyWindowHandle(window_);
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        core_->closed = true;
        core_->onTime = nullptr;
    }
    core_->caller.Close();
    workers_.JoinAll();
}

bool TTimerSverice::initNetServTime(bool asynchronously) {
    if (asynchronously) {
        // True here means only that the request was posted; the outcome shows later through onTime
        // or Answered.
        winsys::PostMessage(window_, kSyncNetTimeMessage, 0, 0);
        return true;
    }
    return SyncNetTime();
}

bool TTimerSverice::SyncNetTime() {
    auto round = std::make_shared<Round>();
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        core_->answered = false;
        core_->lastTime = LocalNow();
        // With no URLs, lastTime is already the local time, but onTime is not called.
        if (urls.empty()) return false;
        core_->current = round;
    }
    auto start = std::chrono::steady_clock::now();
    for (const auto& configured : urls) {
        // A blank entry falls back to the built-in URL rather than being skipped.
        std::string url = winsys::Trim(configured).empty() ? std::string(kBuiltInTimeUrl) : configured;
        auto thread = std::make_shared<TNetTimethread>(core_, round, url, proxy, readTimeoutMs);
        // Made suspended and started at once; it ends after its one request.
        workers_.Start([thread] {
            portal::TraceThreadCreated("TNetTimethread", true);
            thread->Execute();
            portal::TraceThreadDestroyed("TNetTimethread");
        });
    }
    if (!noWait) {
        // Offline the wait lasts its whole time-out: the program's window
        // stays alive meanwhile and the user may stop waiting.
        const auto owner = std::this_thread::get_id();
        winsys::RunWaiting("正在检测网络连接，请稍候……", [&](const std::atomic<bool>& cancelled) {
            const bool here = std::this_thread::get_id() == owner;
            while (!round->event.WaitFor(100)) {
                // The threads' answers are delivered on this service's thread;
                // a wait on a worker leaves that to the window's loop.
                if (here) winsys::PumpMessages();
                // Pumping may just have delivered the answer, so the event is tested again before
                // the time-out.
                if (round->event.IsSet() || cancelled) break;
                auto waited =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
                // Tested once per pass, so the wait can exceed the limit by a 100 ms slice plus
                // the pumping time.
                if (waited.count() > waitTimeoutMs) break;
            }
        });
    }
    // The event decides, not why the loop ended. With noWait it is usually still unset, so the
    // call returns false although an answer may set the clock later.
    if (round->event.IsSet()) return true;
    TDateTime local = LocalNow();
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        // Only lastTime takes the local time. The running clock is untouched, so GetNow continues
        // from its earlier base.
        core_->lastTime = local;
    }
    if (onTime) onTime("Native Time", local);
    return false;
}

TDateTime TTimerSverice::GetNow() { return core_->realTime.GetNow(); }

// ---- TNetTimethread ----

TNetTimethread::TNetTimethread(std::shared_ptr<TTimerSverice::Core> service,
                               std::shared_ptr<TTimerSverice::Round> round, std::string url, TproxyInfo proxy,
                               int readTimeoutMs)
    : service_(std::move(service)), round_(std::move(round)), url_(std::move(url)), proxy_(std::move(proxy)),
      readTimeoutMs_(readTimeoutMs) {}

void TNetTimethread::Execute() {
    success = false;
    try {
        THttpRequest request;
        request.url = url_;
        request.timeoutMs = readTimeoutMs_;
        request.cancel = &service_->closed;
        ApplyIndyProxy(request, &proxy_);
        THttpResponse response = HttpGet(request);
        if (!response.completed || response.status >= 400)
            throw std::runtime_error(response.completed ? "HTTP " + std::to_string(response.status) : response.error);
        std::string date = response.Header("Date");
        winsys::DebugOutput("===> ServerTime 检测到当前服务器时间: |" + date + "||url:" + url_);
        // A reply without the header still counts as a success of the thread, but the round gets
        // no answer from it.
        if (!date.empty()) {
            TDateTime time = ParseHttpDate(date);
            received_ = time;
            winsys::DebugOutput("===> ServerTime 格式化后前服务器时间: " + FormatDateTime(time) + "||url:" + url_);
            // The closure holds its own references to core and round, so it does not depend on
            // this thread object.
            service_->caller.Call([core = service_, round = round_, url = url_, time] { core->Report(round, url, time); },
                                  &service_->closed);
        }
        success = true;
    } catch (const std::exception& e) {
        success = false;
        message = "[LocalTime:" + FormatDateTime(LocalNow()) + "] TNetTimethread 出错：出错信息[" + e.what() + "]";
        winsys::DebugOutput(message);
    }
    // Set last, so whoever sees finished can already read the final success and message.
    finished = true;
}

TDateTime TTimerSverice::LastTime() const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    return core_->lastTime;
}

std::string TTimerSverice::AnswerSource() const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    return core_->answerSource;
}

bool TTimerSverice::Answered() const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    return core_->answered;
}

TRealTime& TTimerSverice::RealTime() { return core_->realTime; }

namespace {
std::unique_ptr<TTimerSverice>& TimerInstance() {
    static std::unique_ptr<TTimerSverice> instance;
    return instance;
}
}  // namespace

TTimerSverice& TimerService(bool syncAtOnce) {
    auto& instance = TimerInstance();
    if (!instance) {
        instance = std::make_unique<TTimerSverice>();
        // The instance is stored before this wait, so a message handler calling TimerService
        // meanwhile gets the same object. A failure is only logged.
        if (syncAtOnce && !instance->SyncNetTime()) winsys::DebugOutput("TimerService initNetServTime false");
    }
    return *instance;
}

void FreeTimerService() {
    try {
        TimerInstance().reset();
    } catch (...) {
    }
}

}  // namespace netkit
