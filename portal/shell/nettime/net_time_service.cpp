// The shell's network time service: HEAD requests on worker threads, the
// first answer accepted on the main thread through the service's window.
#include "portal/shell/nettime/net_time_service.h"

#include <curl/curl.h>

#include <chrono>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "portal/common/date_time.h"

namespace harrowport {

namespace {

constexpr uint32_t kNetTimeAnswerMessage = winsys::WM_USER + 1126;
constexpr long kNetTimeReadTimeoutMs = 3000;
// 15 days: the clock's base moves on before the 32-bit tick counter wraps.
constexpr uint32_t kNetTimeRebaseMs = 1296000000u;

std::string NetTimeTrim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool NetTimeAllDigits(const std::string& s, size_t minLen, size_t maxLen) {
    if (s.size() < minLen || s.size() > maxLen) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool NetTimeToInt(const std::string& s, int& out) {
    if (!NetTimeAllDigits(NetTimeTrim(s), 1, 9)) return false;
    out = std::stoi(NetTimeTrim(s));
    return true;
}

int NetTimeDaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

size_t NetTimeHeaderLine(char* data, size_t size, size_t count, void* user) {
    size_t n = size * count;
    std::string line(data, n);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "date") *static_cast<std::string*>(user) = NetTimeTrim(line.substr(colon + 1));
    }
    return n;
}

// One query thread: HEAD to the URL, the "Date" header handed to the
// service's window. Exceptions end the thread quietly.
void NetTimeQueryThread(winsys::HWND window, std::string url, TNetTimeProxy proxy) {
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) return;
    try {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kNetTimeReadTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROXY, "");  // never the environment's proxy
        ApplyHttpProxy(curl, proxy);
        if (NetTimeTrim(url).empty()) url = kDefaultTimeUrl;
        std::string date;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, NetTimeHeaderLine);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &date);
        CURLcode rc = curl_easy_perform(curl);
        winsys::DebugOutput("===> ServerTime 检测到当前服务器时间: |" + date + "||url:" + url);
        if (rc == CURLE_OK && !date.empty()) {
            TDateTime time = ParseHttpDate(date);
            winsys::DebugOutput("===> ServerTime 格式化后前服务器时间: " + FormatNetTime(time) + "||url:" + url);
            TNetTimeAnswer answer{url, time};
            // Synchronised on the main thread; a service gone meanwhile
            // (its window destroyed) releases the call with 0.
            winsys::SendMessage(window, kNetTimeAnswerMessage, 0, reinterpret_cast<winsys::LPARAM>(&answer));
        }
    } catch (const std::exception&) {
    }
    curl_easy_cleanup(curl);
}

}  // namespace

TDateTime NetTimeLocalNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return portal::EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec) +
           static_cast<double>(ms) / 86400000.0;
}

std::string FormatNetTime(TDateTime value) {
    int y, m, d;
    portal::DecodeDate(value, y, m, d);
    double frac = value - portal::EncodeDate(y, m, d);
    long secs = static_cast<long>(frac * 86400.0 + 1e-6);
    if (secs >= 86400) secs = 86399;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02ld:%02ld:%02ld", y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
    return buf;
}

uint32_t NetTimeTickCount() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TRealTime::TRealTime(TickSource ticks) : ticks_(std::move(ticks)), base_(NetTimeLocalNow()), baseTick_(ticks_()) {}

void TRealTime::SetTime(TDateTime value) {
    std::lock_guard<std::mutex> g(mutex_);
    base_ = value;
    baseTick_ = ticks_();
}

TDateTime TRealTime::GetTime() {
    std::lock_guard<std::mutex> g(mutex_);
    uint32_t now = ticks_();
    uint32_t elapsed = now - baseTick_;
    TDateTime result = base_ + static_cast<double>(elapsed) / 86400000.0;
    if (elapsed > kNetTimeRebaseMs) {
        base_ = result;
        baseTick_ = now;
    }
    return result;
}

TDateTime ParseHttpDate(const std::string& header) {
    std::vector<std::string> pieces;
    std::istringstream in(header);
    for (std::string p; in >> p;) pieces.push_back(p);
    // day name, day, month, year, time, zone
    if (pieces.size() != 6 || pieces[0].size() != 4 || pieces[0].back() != ',' || pieces[5] != "GMT")
        return NetTimeLocalNow();
    static const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    std::string mon = pieces[2];
    for (auto& c : mon) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int month = -1;
    for (int i = 0; i < 12; ++i)
        if (mon == months[i]) month = i + 1;
    const std::string& t = pieces[4];
    if (month < 0 || !NetTimeAllDigits(pieces[1], 1, 2) || !NetTimeAllDigits(pieces[3], 4, 4) || t.size() != 8 ||
        t[2] != ':' || t[5] != ':' || !NetTimeAllDigits(t.substr(0, 2), 2, 2) || !NetTimeAllDigits(t.substr(3, 2), 2, 2) ||
        !NetTimeAllDigits(t.substr(6, 2), 2, 2))
        return NetTimeLocalNow();
    int day = std::stoi(pieces[1]), year = std::stoi(pieces[3]);
    int hh = std::stoi(t.substr(0, 2)), nn = std::stoi(t.substr(3, 2)), ss = std::stoi(t.substr(6, 2));
    if (year < 1900 || day < 1 || day > NetTimeDaysInMonth(year, month) || hh > 23 || nn > 59 || ss > 59)
        return NetTimeLocalNow();
    return portal::EncodeDateTime(year, month, day, hh, nn, ss) + 8.0 / 24.0;
}

void ApplyHttpProxy(void* curlHandle, const TNetTimeProxy& proxy) {
    if (proxy.enabled != "1") return;
    int mode = 0;
    if (!NetTimeToInt(proxy.mode, mode)) throw std::invalid_argument("proxy mode is not a number: " + proxy.mode);
    if (mode < 0 || mode > 2) return;
    int port = 80;
    if (!NetTimeToInt(proxy.port, port)) port = 80;
    CURL* curl = static_cast<CURL*>(curlHandle);
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.server.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(port));
    curl_easy_setopt(curl, CURLOPT_PROXYTYPE,
                     mode == 0 ? CURLPROXY_HTTP : mode == 1 ? CURLPROXY_SOCKS4A : CURLPROXY_SOCKS5_HOSTNAME);
    if (!NetTimeTrim(proxy.user).empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxy.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
        if (mode == 0) curl_easy_setopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
    }
}

std::vector<std::string> ReadTimeUrls(const std::string& appDir) {
    std::string first = kDefaultTimeUrl;
    auto file = std::filesystem::path(appDir) / "AppComs" / "Main" / "OrvixCommon.ini";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        winsys::IniFile ini(file.string());
        first = ini.ReadString("SysCofig", "TimeSvcURL", kDefaultTimeUrl);
    }
    return {first, kConnectivityTimeUrl};
}

TTimerSverice::TTimerSverice(const std::string& appDir) : TTimerSverice(ReadTimeUrls(appDir)) {}

TTimerSverice::TTimerSverice(std::vector<std::string> urls) : urls_(std::move(urls)), serverTime_(NetTimeLocalNow()) {
    window_ = winsys::CreateWindowHandle(
        "TTimerSverice", "", [this](winsys::HWND, uint32_t msg, winsys::WPARAM, winsys::LPARAM lParam) -> winsys::LRESULT {
            if (msg == kNetTimeQueryMessage) {
                Query();
                return 1;
            }
            if (msg == kNetTimeAnswerMessage) {
                Accept(*reinterpret_cast<const TNetTimeAnswer*>(lParam));
                return 1;
            }
            return 0;
        });
}

TTimerSverice::~TTimerSverice() {
    try {
        winsys::DestroyWindowHandle(window_);
    } catch (...) {
    }
}

void TTimerSverice::SetProxyInfo(const TNetTimeProxy* proxy) {
    if (proxy) proxy_ = *proxy;
}

void TTimerSverice::SetOnServerTime(TOnServerTime handler) { handler_ = std::move(handler); }

void TTimerSverice::SetNoWait(bool noWait) { noWait_ = noWait; }

bool TTimerSverice::initNetServTime(bool defer) {
    if (!defer) return Query();
    winsys::PostMessage(window_, kNetTimeQueryMessage, 0, 0);
    return true;
}

TDateTime TTimerSverice::GetServerTime() { return clock_.GetTime(); }

TDateTime TTimerSverice::ServerTime() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return serverTime_;
}

std::string TTimerSverice::AnswerUrl() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return answerUrl_;
}

bool TTimerSverice::Answered() const {
    std::lock_guard<std::recursive_mutex> g(lock_);
    return answered_;
}

bool TTimerSverice::Query() {
    {
        std::lock_guard<std::recursive_mutex> g(lock_);
        answered_ = false;
        serverTime_ = NetTimeLocalNow();
    }
    if (urls_.empty()) return false;
    uint32_t start = NetTimeTickCount();
    for (const auto& url : urls_) std::thread(NetTimeQueryThread, window_, url, proxy_).detach();
    if (!noWait_) {
        while (!Answered() && NetTimeTickCount() - start <= static_cast<uint32_t>(waitTimeoutMs_))
            winsys::WaitAndPumpMessages(100);
        if (Answered()) return true;
    }
    TDateTime now = NetTimeLocalNow();
    {
        std::lock_guard<std::recursive_mutex> g(lock_);
        serverTime_ = now;
    }
    CallHandler(kNativeTimeSource, now);
    return false;
}

void TTimerSverice::Accept(const TNetTimeAnswer& answer) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (answered_) return;
    serverTime_ = answer.time;
    clock_.SetTime(answer.time);
    answerUrl_ = answer.url;
    answered_ = true;
    if (handler_) handler_(answer.url, answer.time);
}

void TTimerSverice::CallHandler(const std::string& url, TDateTime time) {
    if (handler_) handler_(url, time);
}

namespace {
std::unique_ptr<TTimerSverice>& NetTimeInstance() {
    static std::unique_ptr<TTimerSverice> instance;
    return instance;
}
}  // namespace

TTimerSverice& TimerService(const std::string& appDir, bool initialise) {
    auto& instance = NetTimeInstance();
    if (!instance) {
        instance = std::make_unique<TTimerSverice>(appDir);
        if (initialise && !instance->initNetServTime(false))
            winsys::DebugOutput("TimerService initNetServTime false");
    }
    return *instance;
}

void FreeTimerService() {
    try {
        NetTimeInstance().reset();
    } catch (...) {
    }
}

TServerDateCheck CheckServerDate(const std::string& checkServerTime, TDateTime serverTime, TDateTime localTime) {
    TServerDateCheck result;
    int sy, sm, sd, ly, lm, ld;
    portal::DecodeDate(serverTime, sy, sm, sd);
    portal::DecodeDate(localTime, ly, lm, ld);
    if (checkServerTime != "1" || (sy == ly && sm == lm && sd == ld)) return result;
    char server[64], local[64];
    std::snprintf(server, sizeof server, "%04d年%02d月%02d日", sy, sm, sd);
    std::snprintf(local, sizeof local, "%04d年%02d月%02d日", ly, lm, ld);
    result.mustEnd = true;
    result.message = std::string("当前服务器时间为") + server + "，\r\n本机时间为" + local + "，请修改本机时间。";
    return result;
}

}  // namespace harrowport
