// The WinHTTP stand-in: handles are small tagged objects; the proxy settings
// come from the key store or the environment and are copied out with malloc.
#include "platform/winhttp/winhttp.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/winsys/keystore.h"
#include "platform/winsys/text.h"

namespace {

thread_local uint32_t t_lastError = 0;

enum class Kind { Session, Connect, Request };

struct Handle {
    Kind kind;
    std::string agent, server, object;
    uint16_t port = 0;
    bool secure = false;
};

std::mutex g_mutex;
std::set<Handle*> g_handles;

Handle* Find(HINTERNET h, Kind kind) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto* p = static_cast<Handle*>(h);
    if (!g_handles.count(p) || p->kind != kind) return nullptr;
    return p;
}

HINTERNET Add(Handle* h) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handles.insert(h);
    return h;
}

WINHTTP_BOOL Fail(uint32_t code) {
    t_lastError = code;
    return 0;
}

char* Dup(const std::string& s) {
    if (s.empty()) return nullptr;
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (p) std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

std::string Env(const char* lower, const char* upper) {
    if (const char* v = std::getenv(lower); v && *v) return v;
    if (const char* v = std::getenv(upper); v && *v) return v;
    return {};
}

}  // namespace

CORVANE_EXPORT HINTERNET WinHttpOpen(const char* agent, uint32_t, const char*, const char*, uint32_t) {
    auto* h = new Handle{Kind::Session, agent ? agent : "", "", "", 0, false};
    return Add(h);
}

CORVANE_EXPORT HINTERNET WinHttpConnect(HINTERNET session, const char* serverName, uint16_t port, uint32_t) {
    if (!Find(session, Kind::Session)) {
        Fail(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!serverName || !*serverName) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* h = new Handle{Kind::Connect, "", serverName, "", port, false};
    return Add(h);
}

CORVANE_EXPORT HINTERNET WinHttpOpenRequest(HINTERNET connect, const char*, const char* objectName, const char*,
                                            const char*, const char**, uint32_t flags) {
    Handle* c = Find(connect, Kind::Connect);
    if (!c) {
        Fail(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    constexpr uint32_t kSecure = 0x00800000;  // WINHTTP_FLAG_SECURE
    auto* h = new Handle{Kind::Request, "", c->server, objectName ? objectName : "/", c->port, (flags & kSecure) != 0};
    return Add(h);
}

CORVANE_EXPORT WINHTTP_BOOL WinHttpQueryOption(HINTERNET handle, uint32_t option, void* buffer,
                                               uint32_t* bufferLength) {
    Handle* r = Find(handle, Kind::Request);
    if (!r) return Fail(ERROR_INVALID_HANDLE);
    if (option != WINHTTP_OPTION_URL) return Fail(ERROR_WINHTTP_INVALID_OPTION);
    if (!bufferLength) return Fail(ERROR_INVALID_PARAMETER);
    std::string object = r->object.empty() || r->object[0] != '/' ? "/" + r->object : r->object;
    std::string url = std::string(r->secure ? "https://" : "http://") + r->server + ":" + std::to_string(r->port) + object;
    uint32_t need = static_cast<uint32_t>(url.size() + 1);
    if (!buffer || *bufferLength < need) {
        *bufferLength = need;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, url.c_str(), need);
    *bufferLength = need - 1;
    return 1;
}

CORVANE_EXPORT WINHTTP_BOOL WinHttpGetProxyForUrl(HINTERNET session, const char* url,
                                                  WINHTTP_AUTOPROXY_OPTIONS* options, WINHTTP_PROXY_INFO* info) {
    if (!Find(session, Kind::Session)) return Fail(ERROR_INVALID_HANDLE);
    if (!url || !*url || !options || !info) return Fail(ERROR_INVALID_PARAMETER);
    // No script engine and no discovery service: report what Windows reports
    // when the script cannot be run or nothing was found.
    if (options->dwFlags & WINHTTP_AUTOPROXY_CONFIG_URL) return Fail(ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT);
    if (options->dwFlags & WINHTTP_AUTOPROXY_AUTO_DETECT) return Fail(ERROR_WINHTTP_AUTODETECTION_FAILED);
    return Fail(ERROR_INVALID_PARAMETER);
}

CORVANE_EXPORT WINHTTP_BOOL WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* config) {
    if (!config) return Fail(ERROR_INVALID_PARAMETER);
    *config = WINHTTP_CURRENT_USER_IE_PROXY_CONFIG{0, nullptr, nullptr, nullptr};
    using namespace winsys;
    auto enable = keystore::ReadInteger(Hive::CurrentUser, kInternetSettingsKey, "ProxyEnable");
    auto script = keystore::ReadString(Hive::CurrentUser, kInternetSettingsKey, "AutoConfigURL");
    auto detect = keystore::ReadInteger(Hive::CurrentUser, kInternetSettingsKey, "AutoDetect");
    if (enable || script || detect) {
        if (enable && *enable == 1) {
            config->lpszProxy =
                Dup(Trim(keystore::ReadString(Hive::CurrentUser, kInternetSettingsKey, "ProxyServer").value_or("")));
            config->lpszProxyBypass =
                Dup(Trim(keystore::ReadString(Hive::CurrentUser, kInternetSettingsKey, "ProxyOverride").value_or("")));
        }
        if (script) config->lpszAutoConfigUrl = Dup(Trim(*script));
        config->fAutoDetect = detect && *detect == 1;
        return 1;
    }
    std::string proxy = Env("http_proxy", "HTTP_PROXY");
    if (proxy.empty()) proxy = Env("https_proxy", "HTTPS_PROXY");
    config->lpszProxy = Dup(Trim(proxy));
    if (config->lpszProxy) {
        std::string bypass = Env("no_proxy", "NO_PROXY");
        for (char& c : bypass)
            if (c == ',') c = ';';
        config->lpszProxyBypass = Dup(Trim(bypass));
    }
    return 1;
}

CORVANE_EXPORT WINHTTP_BOOL WinHttpCloseHandle(HINTERNET handle) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto* p = static_cast<Handle*>(handle);
    if (!g_handles.erase(p)) return Fail(ERROR_INVALID_HANDLE);
    delete p;
    return 1;
}

CORVANE_EXPORT uint32_t WinHttpGetLastError() { return t_lastError; }
