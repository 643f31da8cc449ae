// The portal's server-based clock: the time of a web server's "Date" header,
// converted to Beijing time and then run forward with the tick counter, so
// later changes of the local clock do not move it. A synchronisation asks
// every time URL at once and takes the first answer; it also serves as the
// test of whether the network is reachable.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/winsys/window.h"
#include "portal/common/date_time.h"
#include "portal/netkit/server_connect.h"
#include "portal/netkit/worker_threads.h"

namespace netkit {

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

TDateTime LocalNow();
using portal::EncodeDateTime;
// "yyyy-mm-dd HH:nn:ss".
std::string FormatDateTime(TDateTime value);

// A clock from a base time and the tick count at which it was valid.
class TRealTime {
public:
    using TickSource = std::function<uint32_t()>;
    // Starts at the local time.
    explicit TRealTime(TickSource ticks = TickCount32);
    void SetNow(TDateTime value);
    // Base plus the ticks since (correct across the counter's wrap); after
    // more than 15 days the base moves to the value.
    TDateTime GetNow();
    // A seam only tests need.
    TDateTime BaseTime() const;

private:
    TickSource ticks_;
    mutable std::mutex mutex_;
    TDateTime base_;
    uint32_t baseTick_;
};

// "Sat, 12 Dec 2026 08:05:09 GMT" -> that time plus 8 hours. An empty text
// or one that does not parse gives the local time; fewer than five pieces
// throw std::invalid_argument.
TDateTime ParseHttpDate(const std::string& header);

// The built-in time URLs: a public web site (replaced by the setting
// "TimeSvcURL" of [SysCofig] in AppComs\Main\OrvixCommon.ini) and a fixed
// connectivity-check address.
inline constexpr const char* kBuiltInTimeUrl = "https://www.baidu.com/";
inline constexpr const char* kConnectivityCheckUrl = "https://www.qq.com/";
std::vector<std::string> DefaultTimeUrls();

// The message that makes the service's window synchronise.
inline constexpr uint32_t kSyncNetTimeMessage = 1125;

class TTimerSverice {
public:
    using TOnTime = std::function<void(const std::string& source, TDateTime time)>;

    // Created on the thread whose messages deliver the answers (the main
    // thread); the URL list is read from the installation's settings.
    TTimerSverice();
    virtual ~TTimerSverice();
    TTimerSverice(const TTimerSverice&) = delete;
    TTimerSverice& operator=(const TTimerSverice&) = delete;

    // Asynchronously: posts the synchronisation to the service's window and
    // answers true; otherwise synchronises now.
    bool initNetServTime(bool asynchronously);
    // Asks every URL at once and waits (processing messages) up to the wait
    // time-out for the first answer; false, with the local time, when none came.
    bool SyncNetTime();
    virtual TDateTime GetNow();

    // The last answer and who gave it; with RealTime, seams only tests need
    // (the program reads the time through GetNow).
    TDateTime LastTime() const;
    std::string AnswerSource() const;
    bool Answered() const;
    TRealTime& RealTime();
    winsys::HWND Window() const { return window_; }

    std::vector<std::string> urls;
    int waitTimeoutMs = 10000;
    int readTimeoutMs = 3000;
    bool noWait = false;
    TproxyInfo proxy;
    TOnTime onTime;

    struct Core;
    struct Round;

private:
    std::shared_ptr<Core> core_;
    winsys::HWND window_ = 0;
    TWorkerSet workers_;
};

// Base of the time threads: set when the thread's work has ended, whether
// it succeeded, and the text of its failure. Its own work is nothing.
class TDoEventthread {
public:
    virtual ~TDoEventthread() = default;
    virtual void Execute() {}

    std::atomic<bool> finished{false};
    std::atomic<bool> success{false};
    std::string message;  // "[LocalTime:…] TNetTimethread 出错：出错信息[…]" after a failure
};

// One time request of a synchronisation: GET of the URL (body discarded),
// and its "Date" header as Beijing time handed to the service on the
// service's thread, where the first answer of the round sets the clock.
class TNetTimethread : public TDoEventthread {
public:
    TNetTimethread(std::shared_ptr<TTimerSverice::Core> service, std::shared_ptr<TTimerSverice::Round> round,
                   std::string url, TproxyInfo proxy, int readTimeoutMs);
    void Execute() override;

    const std::string& Url() const { return url_; }
    // The time taken from the answer; 0 until one arrived.
    TDateTime Received() const { return received_; }

private:
    std::shared_ptr<TTimerSverice::Core> service_;
    std::shared_ptr<TTimerSverice::Round> round_;
    std::string url_;
    TproxyInfo proxy_;
    int readTimeoutMs_;
    TDateTime received_ = 0;
};

// The single service, created on first use; when this call creates it and
// syncAtOnce is set, it synchronises at once.
TTimerSverice& TimerService(bool syncAtOnce);
void FreeTimerService();

}  // namespace netkit
