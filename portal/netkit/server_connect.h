// Tests whether a server can be reached, each by one HTTP request on a
// worker thread while the calling (main) thread waits and keeps processing
// its messages: the reachability test (200 or 404 pass), the connection-speed
// test through the system proxy, and the server test of host, port and path
// with the configured proxy.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "portal/netkit/http_client.h"
#include "portal/netkit/main_thread_call.h"
#include "portal/netkit/proxy_settings.h"
#include "portal/netkit/worker_threads.h"

namespace netkit {

// Proxy record of the tests, seven texts: use ("1" uses the proxy), type
// ("0" HTTP, "1" SOCKS 4, "2" SOCKS 5), host, port, a fifth text not read
// here, user, password.
struct TproxyInfo {
    std::string use, type, host, port, reserved, user, password;
};

struct TServerInfo {
    std::string name, caption;  // not read by the tests
    std::string host;           // may carry "http://" or "https://"
    std::string port;
    TProxyInfor proxy;
    std::string path;
};

// Puts the proxy on the request: nothing unless given with use "1". A type
// that is not a number throws std::invalid_argument (failing the request);
// types other than 0, 1 and 2 leave the request direct.
void ApplyIndyProxy(THttpRequest& request, const TproxyInfo* proxy);

// The request of one reachability test: GET of the URL with the test's
// user agent, time-out, redirects and proxy; a failure goes to the debug
// log; a status of 200 or 404 is reported with the elapsed milliseconds.
class TSvrConnectThread {
public:
    using TReport = std::function<void(int64_t elapsedMs)>;
    TSvrConnectThread(std::string url, TproxyInfo proxy, int timeoutMs, TReport report);
    void Execute();

private:
    std::string url_;
    TproxyInfo proxy_;
    int timeoutMs_;
    TReport report_;
};

class TSvrConnect {
public:
    TSvrConnect();
    // Fetches the URL on a worker thread and waits (processing messages) up
    // to the time-out; true when the server answered 200 or 404 in time.
    bool Test();

    std::string url;
    TproxyInfo proxy;  // use "0" at first
    int timeoutMs = 0;
    // How long the last test took; a seam only tests need.
    int64_t LastElapsedMs() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

TSvrConnect& GetSvrConnect();
// False at once for an empty URL; otherwise the single TSvrConnect's test.
bool TestSvrConnect(const std::string& url, const TproxyInfo& proxy, int timeoutMs);

// Results of the running speed tests, by test id.
class TConnectStatus {
public:
    void Add(uint64_t id);
    // From any thread; an id no longer registered is ignored.
    void SetResult(uint64_t id, bool success, int64_t elapsedMs);
    // True when the result arrived within the time.
    bool Wait(uint64_t id, int64_t timeoutMs);
    bool GetSuccess(uint64_t id);
    // A seam only tests need: callers ask only for the success.
    int64_t GetElapsed(uint64_t id);
    void Remove(uint64_t id);
    size_t Count();

private:
    struct Entry {
        bool success = false;
        int64_t elapsedMs = -1;
        std::shared_ptr<TWaitEvent> done = std::make_shared<TWaitEvent>(true);
    };
    std::mutex mutex_;
    std::map<uint64_t, Entry> entries_;
};

TConnectStatus& GetConnectStatus();

// The request of one connection-speed test, through the WinHTTP-kind
// client: the system proxy (GetIEProxy) with the given credentials, connect,
// send and receive time-outs of the test; success for a status from 200 to
// 399, elapsed milliseconds on success (else -1), reported with the test id.
class THttpConnecttionSpeed {
public:
    using TReport = std::function<void(void* target, bool success, int64_t elapsedMs, uint64_t threadId)>;
    THttpConnecttionSpeed(std::string url, int timeoutMs, uint64_t threadId);
    void Execute();

    std::string proxyUser, proxyPassword;
    TReport report;
    void* target = nullptr;
    bool Success() const { return success_; }
    int64_t ElapsedMs() const { return elapsedMs_; }

private:
    std::string url_;
    int timeoutMs_;
    uint64_t threadId_;
    bool success_ = false;
    int64_t elapsedMs_ = -1;
};

// GET of the URL through the system proxy (GetIEProxy) with the given proxy
// credentials; true when a status from 200 to 399 arrives within the
// time-out. A late result is dropped.
bool TestConnectionSpeed(const std::string& url, int timeoutMs, const std::string& proxyUser,
                         const std::string& proxyPassword);

// The URL of a server test: scheme, host in lower case, ":", port, path;
// empty when there is no host. https is set for an https host.
std::string ServerTestUrl(const TServerInfo& server, bool& https);

// One server test. Plain HTTP: true when the GET completes; a failing GET
// throws std::runtime_error. HTTPS: the connection-speed test's result.
bool TestServerOnce(const TServerInfo& server, int timeoutMs);

// Calls the report routine, on the thread that created the test, with the
// target, the last result and the passes done.
using THttpTestReport = std::function<void(void* target, bool result, int passes)>;

class THttpTestThread {
public:
    THttpTestThread(TServerInfo server, int pauseMs, int timeoutMs, THttpTestReport report, void* target);
    ~THttpTestThread();

    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    int PassesDone() const;
    bool LastResult() const;
    bool Finished() const;
    // True when a pass is done (or the thread ended) within the time.
    bool WaitForPass(int64_t timeoutMs) const;

    void Run();

private:
    TServerInfo server_;
    int pauseMs_, timeoutMs_;
    THttpTestReport report_;
    void* target_;
    std::unique_ptr<TMainThreadCaller> caller_;
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    std::atomic<bool> terminated_{false};
    int passes_ = 0;
    bool last_ = false;
    bool finished_ = false;
};

// Creates and starts a server-test thread: a test, the report, a pause,
// until terminated. The pause ends at once when the thread is terminated.
std::shared_ptr<THttpTestThread> NewHttpTestThread(const TServerInfo& server, int pauseMs, int timeoutMs,
                                                   THttpTestReport report, void* target);

// Waits (processing messages) for the first pass of a server-test thread;
// false with "网络连接异常" when none came within the time-out.
bool TestServerConnection(const TServerInfo& server, std::string& errorText, int timeoutMs);

}  // namespace netkit
