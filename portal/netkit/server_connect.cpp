// The reachability, connection-speed and server tests. Each request runs on
// a worker thread of NetWorkers(); the waiting thread processes its window
// messages meanwhile.
#include "portal/netkit/server_connect.h"

#include <chrono>
#include <stdexcept>

#include "platform/basalt/log.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/common/thread_trace.h"
#include "portal/netkit/ie_proxy.h"

namespace netkit {
namespace {

const char* const kIndyUserAgent = "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)";

int64_t MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// The client of these tests raises on statuses from 400 on.
bool Completed(const THttpResponse& r) { return r.completed && r.status > 0 && r.status < 400; }

std::string FailureText(const THttpResponse& r) {
    if (!r.completed) return r.error;
    return "HTTP " + std::to_string(r.status);
}

}  // namespace

void ApplyIndyProxy(THttpRequest& request, const TproxyInfo* proxy) {
    if (!proxy || proxy->use != "1") return;
    int64_t type = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(proxy->type), type))
        throw std::invalid_argument("'" + proxy->type + "' is not a valid integer value");
    THttpProxy p;
    switch (type) {
    case 0: p.kind = THttpProxy::Http; break;
    case 1: p.kind = THttpProxy::Socks4; break;
    case 2: p.kind = THttpProxy::Socks5; break;
    default: return;
    }
    p.host = proxy->host;
    p.port = winsys::StrToIntDef(winsys::Trim(proxy->port), 80);
    p.user = proxy->user;
    p.password = proxy->password;
    p.basicAuth = p.kind == THttpProxy::Http && !winsys::Trim(proxy->user).empty();
    if (winsys::Trim(proxy->user).empty()) p.user.clear(), p.password.clear();
    request.proxy = p;
}

// ---- TSvrConnectThread ----

TSvrConnectThread::TSvrConnectThread(std::string url, TproxyInfo proxy, int timeoutMs, TReport report)
    : url_(std::move(url)), proxy_(std::move(proxy)), timeoutMs_(timeoutMs), report_(std::move(report)) {}

void TSvrConnectThread::Execute() {
    THttpRequest request;
    request.url = url_;
    request.userAgent = kIndyUserAgent;
    request.timeoutMs = timeoutMs_;
    request.followRedirects = true;
    request.cancel = NetWorkers().StopFlag();
    THttpResponse response;
    auto begin = std::chrono::steady_clock::now();
    try {
        ApplyIndyProxy(request, &proxy_);
        response = HttpGet(request);
    } catch (const std::exception& e) {
        response.error = e.what();
    }
    int64_t elapsed = MsSince(begin);
    if (!Completed(response))
        basalt::WriteDebugLog("TSvrConnectThread.Execut. url:" + url_ + ",Err:" + FailureText(response));
    // A 404 proves that the server answered.
    if ((response.status == 200 || response.status == 404) && report_) report_(elapsed);
}

// ---- TSvrConnect ----

struct TSvrConnect::State {
    std::mutex mutex;
    uint64_t run = 0;  // the test a report belongs to
    int64_t lastElapsedMs = 0;
    TWaitEvent event{false};
};

TSvrConnect::TSvrConnect() : state_(std::make_shared<State>()) { proxy.use = "0"; }

int64_t TSvrConnect::LastElapsedMs() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->lastElapsedMs;
}

bool TSvrConnect::Test() {
    uint64_t run;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        run = ++state_->run;
    }
    state_->event.Reset();
    auto start = std::chrono::steady_clock::now();
    auto thread = std::make_shared<TSvrConnectThread>(url, proxy, timeoutMs, [state = state_, run](int64_t elapsed) {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->run != run) return;  // a later test is running
        state->lastElapsedMs = elapsed;
        state->event.Set();
    });
    NetWorkers().Start([thread] { thread->Execute(); });
    while (true) {
        if (state_->event.WaitFor(100)) return true;
        winsys::PumpMessages();
        if (MsSince(start) > timeoutMs) return state_->event.WaitFor(0);
    }
}

TSvrConnect& GetSvrConnect() {
    static TSvrConnect instance;
    return instance;
}

bool TestSvrConnect(const std::string& url, const TproxyInfo& proxy, int timeoutMs) {
    if (url.empty()) return false;
    auto& svr = GetSvrConnect();
    svr.url = url;
    svr.timeoutMs = timeoutMs;
    svr.proxy = proxy;
    return svr.Test();
}

// ---- TConnectStatus ----

void TConnectStatus::Add(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_[id] = Entry{};
}

void TConnectStatus::SetResult(uint64_t id, bool success, int64_t elapsedMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    it->second.success = success;
    it->second.elapsedMs = elapsedMs;
    it->second.done->Set();
}

bool TConnectStatus::Wait(uint64_t id, int64_t timeoutMs) {
    std::shared_ptr<TWaitEvent> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(id);
        if (it == entries_.end()) return false;
        done = it->second.done;
    }
    return done->WaitFor(timeoutMs);
}

bool TConnectStatus::GetSuccess(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    return it != entries_.end() && it->second.success;
}

int64_t TConnectStatus::GetElapsed(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    return it == entries_.end() ? -1 : it->second.elapsedMs;
}

void TConnectStatus::Remove(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(id);
}

size_t TConnectStatus::Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

TConnectStatus& GetConnectStatus() {
    static TConnectStatus instance;
    return instance;
}

// ---- THttpConnecttionSpeed ----

THttpConnecttionSpeed::THttpConnecttionSpeed(std::string url, int timeoutMs, uint64_t threadId)
    : url_(std::move(url)), timeoutMs_(timeoutMs), threadId_(threadId) {}

void THttpConnecttionSpeed::Execute() {
    success_ = false;
    elapsedMs_ = -1;
    try {
        THttpRequest request;
        request.url = url_;
        request.timeoutMs = timeoutMs_;
        request.connectTimeoutMs = timeoutMs_;
        request.followRedirects = true;
        request.cancel = NetWorkers().StopFlag();
        // The REST client of this kind takes the system proxy before each request.
        std::string text, host, bypass;
        uint8_t automatic = 0;
        int port = 80;
        if (GetIEProxy(text, host, bypass, automatic, port) == 0 && !text.empty()) {
            request.proxy.kind = THttpProxy::Http;
            request.proxy.host = host;
            request.proxy.port = port;
            request.proxy.bypass = GetIEProxyOverride();
            request.proxy.user = proxyUser;
            request.proxy.password = proxyPassword;
        }
        auto start = std::chrono::steady_clock::now();
        THttpResponse response = HttpGet(request);
        success_ = response.completed && response.status >= 200 && response.status <= 399;
        if (success_) elapsedMs_ = MsSince(start);
    } catch (...) {
        success_ = false;
    }
    if (report) report(target, success_, elapsedMs_, threadId_);
}

bool TestConnectionSpeed(const std::string& url, int timeoutMs, const std::string& proxyUser,
                         const std::string& proxyPassword) {
    static std::atomic<uint64_t> nextId{1};
    uint64_t id = nextId++;
    auto& status = GetConnectStatus();
    status.Add(id);
    auto thread = std::make_shared<THttpConnecttionSpeed>(url, timeoutMs, id);
    thread->proxyUser = proxyUser;
    thread->proxyPassword = proxyPassword;
    thread->report = [](void*, bool success, int64_t elapsed, uint64_t threadId) {
        GetConnectStatus().SetResult(threadId, success, elapsed);
    };
    NetWorkers().Start([thread] { thread->Execute(); });
    status.Wait(id, timeoutMs);
    bool success = status.GetSuccess(id);
    status.Remove(id);
    return success;
}

// ---- server test ----

std::string ServerTestUrl(const TServerInfo& server, bool& https) {
    https = false;
    std::string host = winsys::AsciiLower(server.host);
    if (host.empty()) return {};
    if (size_t p = host.find("https://"); p != std::string::npos) {
        host = host.substr(p + 8);
        https = true;
    } else if (size_t q = host.find("http://"); q != std::string::npos) {
        host = host.substr(q + 7);
    }
    if (host.empty()) return {};
    if (host.back() == '/') host.pop_back();
    std::string url = std::string(https ? "https://" : "http://") + host + ":" + server.port;
    url += !server.path.empty() && server.path[0] == '/' ? server.path : "/" + server.path;
    return url;
}

bool TestServerOnce(const TServerInfo& server, int timeoutMs) {
    bool https = false;
    std::string url = ServerTestUrl(server, https);
    if (url.empty()) return false;
    const TProxyInfor& proxy = server.proxy;
    if (winsys::AsciiLower(url).find("https://") == std::string::npos) {
        THttpRequest request;
        request.url = url;
        request.timeoutMs = timeoutMs;
        request.cancel = NetWorkers().StopFlag();
        if (proxy.ProxyEnable && proxy.ProxyMode <= 2) {
            request.proxy.kind = proxy.ProxyMode == 0   ? THttpProxy::Http
                                 : proxy.ProxyMode == 1 ? THttpProxy::Socks4
                                                        : THttpProxy::Socks5;
            request.proxy.host = proxy.ProxyServer;
            request.proxy.port = proxy.ProxyPort;
            if (proxy.ProxyAuthor) {
                request.proxy.user = proxy.ProxyUser;
                request.proxy.password = proxy.ProxyPassword;
                request.proxy.basicAuth = proxy.ProxyMode == 0;
            }
        }
        THttpResponse response = HttpGet(request);
        if (!Completed(response)) throw std::runtime_error(FailureText(response));
        return true;
    }
    bool credentials = proxy.ProxyEnable && proxy.ProxyMode == 0;
    return TestConnectionSpeed(url, timeoutMs, credentials ? proxy.ProxyUser : std::string(),
                               credentials ? proxy.ProxyPassword : std::string());
}

THttpTestThread::THttpTestThread(TServerInfo server, int pauseMs, int timeoutMs, THttpTestReport report,
                                 void* target)
    : server_(std::move(server)), pauseMs_(pauseMs), timeoutMs_(timeoutMs), report_(std::move(report)),
      target_(target) {
    if (report_) caller_ = std::make_unique<TMainThreadCaller>();
}

THttpTestThread::~THttpTestThread() = default;

void THttpTestThread::Terminate() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        terminated_ = true;
    }
    cv_.notify_all();
}

int THttpTestThread::PassesDone() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return passes_;
}

bool THttpTestThread::LastResult() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_;
}

bool THttpTestThread::Finished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

bool THttpTestThread::WaitForPass(int64_t timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    int seen = passes_;
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return passes_ != seen || finished_; });
}

void THttpTestThread::Run() {
    while (!terminated_) {
        bool result = false;
        try {
            result = TestServerOnce(server_, timeoutMs_);
        } catch (...) {
            break;  // a failing request ends the thread without a pass
        }
        int passes;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            last_ = result;
            passes = ++passes_;
        }
        cv_.notify_all();
        if (report_) caller_->Call([this, result, passes] { report_(target_, result, passes); }, &terminated_);
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, std::chrono::milliseconds(pauseMs_), [this] { return terminated_.load(); });
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    cv_.notify_all();
}

std::shared_ptr<THttpTestThread> NewHttpTestThread(const TServerInfo& server, int pauseMs, int timeoutMs,
                                                   THttpTestReport report, void* target) {
    auto thread = std::make_shared<THttpTestThread>(server, pauseMs, timeoutMs, std::move(report), target);
    // Stopped at unload even in the middle of its pause.
    std::weak_ptr<THttpTestThread> weak = thread;
    NetWorkers().Start(
        [thread] {
            portal::TraceThreadCreated("THttpTestThread", false);
            thread->Run();
            portal::TraceThreadDestroyed("THttpTestThread");
        },
        [weak] {
            if (auto t = weak.lock()) t->Terminate();
        });
    return thread;
}

bool TestServerConnection(const TServerInfo& server, std::string& errorText, int timeoutMs) {
    auto start = std::chrono::steady_clock::now();
    std::shared_ptr<THttpTestThread> thread;
    try {
        thread = NewHttpTestThread(server, 60000, timeoutMs, nullptr, nullptr);
        while (thread->PassesDone() < 1) {
            int64_t left = timeoutMs - MsSince(start);
            if (left <= 0) {
                thread->Terminate();
                errorText = "网络连接异常";
                return false;
            }
            int64_t step = left < 10 ? left : 10;
            winsys::PumpMessages();
            // A thread that ended without a pass leaves only the wait.
            if (thread->Finished()) winsys::WaitAndPumpMessages(static_cast<int>(step));
            else thread->WaitForPass(step);
        }
        thread->Terminate();
        return thread->LastResult();
    } catch (...) {
        if (thread) thread->Terminate();
        return false;
    }
}

}  // namespace netkit
