// The shell's network time service: asks web servers for their time through
// the "Date" header of a HEAD answer, one worker thread per URL, accepts the
// first answer of a query on the main thread and keeps a clock running on
// from it, so setting the local clock back does not move the shell's date.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "contracts/values/object.h"
#include "platform/winsys/window.h"

namespace harrowport {

using TDateTime = portal::TDateTime;

// The local time now, to the millisecond.
TDateTime NetTimeLocalNow();
// "yyyy-mm-dd HH:nn:ss".
std::string FormatNetTime(TDateTime value);
// Milliseconds of a monotonic counter, wrapping at 32 bits like a tick count.
uint32_t NetTimeTickCount();

// A clock from a base time and the tick count at which it was valid.
class TRealTime {
public:
    using TickSource = std::function<uint32_t()>;
    // Starts at the local now.
    explicit TRealTime(TickSource ticks = NetTimeTickCount);
    void SetTime(TDateTime value);
    // Base plus the ticks since the base (an unsigned 32-bit difference, so
    // the counter's wrap does no harm); after more than 15 days the result
    // becomes the new base, before the counter can wrap twice.
    TDateTime GetTime();

private:
    TickSource ticks_;
    std::mutex mutex_;
    TDateTime base_;
    uint32_t baseTick_;
};

// "Tue, 15 Nov 1994 08:12:31 GMT" -> 1994-11-15 16:12:31 (GMT to China time,
// UTC+8). Only the RFC 1123 form is read; an empty text or any other form
// gives the local now.
TDateTime ParseHttpDate(const std::string& header);

// The proxy settings record of the service, all fields texts as the
// communication configuration gives them.
struct TNetTimeProxy {
    std::string enabled = "0";  // "1": use the proxy
    std::string mode = "0";     // 0 HTTP, 1 SOCKS 4, 2 SOCKS 5
    std::string server = "127.0.0.1";
    std::string port = "80";
    std::string authentication;  // not used
    std::string user;
    std::string password;
};

// Applies the record to a libcurl handle (void* to keep curl out of this
// header). Acts only when enabled is "1"; a port that is not a number is 80;
// an unknown mode means no proxy; a mode that is not a number throws
// std::invalid_argument.
void ApplyHttpProxy(void* curlHandle, const TNetTimeProxy& proxy);

// The first built-in time URL (replaced by [SysCofig] TimeSvcURL of
// AppComs/Main/OrvixCommon.ini) and the connectivity-test file.
inline constexpr const char* kDefaultTimeUrl = "https://www.baidu.com/";
inline constexpr const char* kConnectivityTimeUrl = "http://www.msftconnecttest.com/ncsi.txt";
// The URL text the handler receives when the local clock stands in.
inline constexpr const char* kNativeTimeSource = "Native Time";
// Posted to the service's window to run a deferred query.
inline constexpr uint32_t kNetTimeQueryMessage = 1125;

// The URL list of the installation under appDir (the program's folder).
std::vector<std::string> ReadTimeUrls(const std::string& appDir);

// One server's answer, handed from its query thread to the main thread.
struct TNetTimeAnswer {
    std::string url;
    TDateTime time = 0;
};

class TTimerSverice {
public:
    using TOnServerTime = std::function<void(const std::string& url, TDateTime time)>;

    // Created on the main thread: its hidden window receives the answers.
    // The URLs are read from the installation under appDir.
    explicit TTimerSverice(const std::string& appDir);
    // With an explicit URL list (tests, callers with their own servers).
    explicit TTimerSverice(std::vector<std::string> urls);
    virtual ~TTimerSverice();
    TTimerSverice(const TTimerSverice&) = delete;
    TTimerSverice& operator=(const TTimerSverice&) = delete;

    void SetProxyInfo(const TNetTimeProxy* proxy);
    void SetOnServerTime(TOnServerTime handler);
    void SetNoWait(bool noWait);
    // Without defer: queries now (below). With defer: posts the query to the
    // service's window and answers true at once.
    bool initNetServTime(bool defer);
    // The running clock's time.
    virtual TDateTime GetServerTime();

    // The last accepted time (the local time when none came) and its URL.
    TDateTime ServerTime() const;
    std::string AnswerUrl() const;  // read by tests only
    bool Answered() const;
    const std::vector<std::string>& Urls() const { return urls_; }
    // Wait limit of a query that waits; 10,000 ms.
    void SetWaitTimeoutMs(int ms) { waitTimeoutMs_ = ms; }

private:
    bool Query();
    void Accept(const TNetTimeAnswer& answer);
    void CallHandler(const std::string& url, TDateTime time);

    std::vector<std::string> urls_;
    TNetTimeProxy proxy_;
    TOnServerTime handler_;
    bool noWait_ = false;
    int waitTimeoutMs_ = 10000;
    TRealTime clock_;
    // Recursive: the handler runs under it and may read the service.
    mutable std::recursive_mutex lock_;
    TDateTime serverTime_;
    std::string answerUrl_;
    bool answered_ = false;
    winsys::HWND window_ = 0;
};

// The process's service, created on first call (on the main thread) with
// the installation under appDir; with initialise the first call also runs a
// query at once and reports a failed one to the debugger output.
TTimerSverice& TimerService(const std::string& appDir, bool initialise = false);
// Frees it at program end.
void FreeTimerService();

// The start-up's date check: when checkServerTime is "1" and the dates of
// the server time and the local time differ, the text to show
// ("当前服务器时间为yyyy年mm月dd日，" CR LF "本机时间为yyyy年mm月dd日，请修改本机时间。")
// and the start-up must end through its normal shut-down; otherwise no text.
struct TServerDateCheck {
    bool mustEnd = false;
    std::string message;
};
TServerDateCheck CheckServerDate(const std::string& checkServerTime, TDateTime serverTime, TDateTime localTime);

}  // namespace harrowport
