// Internet Explorer proxy detection through the WinHTTP library, and the
// reading of its answer into host and port.
#include "portal/netkit/ie_proxy.h"

#include <cstdlib>
#include <memory>

#include "platform/winsys/keystore.h"
#include "platform/winsys/text.h"

namespace netkit {
namespace {

// Asks WinHTTP for the current user's proxy settings and turns the answer into a host and a port.
// The library is loaded at run time into one shared wrapper object, whose calls fail quietly when
// the library or a needed entry is absent. GetProxyInfoForUrl takes either the fixed proxy or the
// result of the configured script, and GetIEProxy parses that text into its output arguments.
// Strings received from the library are owned here and released through Take.
constexpr uint32_t kErrorProcNotFound = 127;  // what Windows reports without the library

// The slot is separate from GetWinHttpProxyAPI so that FreeWinHttpProxyAPI can empty it; the next
// use then loads the library again.
std::unique_ptr<TWinHttpProxyAPI>& Instance() {
    static std::unique_ptr<TWinHttpProxyAPI> instance;
    return instance;
}

// Copies a received string, frees it and clears the pointer, so a second call on the same field is
// harmless and gives an empty text. The string must come from an allocation that std::free can
// release.
std::string Take(char*& p) {
    std::string s = p ? p : "";
    std::free(p);
    p = nullptr;
    return s;
}

// Host and port of "scheme://[user@]host[:port][/...]"; false when no host.
bool ParseUrlHostPort(const std::string& url, std::string& host, int& port) {
    size_t s = url.find("://");
    if (s == std::string::npos) return false;
    bool https = winsys::StartsText("https", url);
    std::string rest = url.substr(s + 3);
    // The path is cut off before the search for "@", so an "@" in the path is not taken for the
    // end of a user name.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    std::string portText;
    // An IPv6 host is full of colons, so its brackets mark where it ends: "[::1]:3128" gives "::1"
    // and 3128.
    if (!rest.empty() && rest[0] == '[') {
        size_t close = rest.find(']');
        if (close == std::string::npos) return false;
        host = rest.substr(1, close - 1);
        if (close + 1 < rest.size() && rest[close + 1] == ':') portText = rest.substr(close + 2);
    } else {
        size_t colon = rest.find(':');
        host = rest.substr(0, colon);
        if (colon != std::string::npos) portText = rest.substr(colon + 1);
    }
    // A missing or unreadable port falls back to the scheme's usual one, 443 for https and 80
    // otherwise.
    port = portText.empty() ? (https ? 443 : 80) : winsys::StrToIntDef(portText, https ? 443 : 80);
    return !host.empty();
}

}  // namespace

TWinHttpProxyAPI::TWinHttpProxyAPI() {
    module_ = winsys::LoadModule("winhttp.dll");
    if (!module_) return;
    open_ = winsys::GetExportAs<decltype(open_)>(module_, "WinHttpOpen");
    connect_ = winsys::GetExportAs<decltype(connect_)>(module_, "WinHttpConnect");
    openRequest_ = winsys::GetExportAs<decltype(openRequest_)>(module_, "WinHttpOpenRequest");
    queryOption_ = winsys::GetExportAs<decltype(queryOption_)>(module_, "WinHttpQueryOption");
    getProxyForUrl_ = winsys::GetExportAs<decltype(getProxyForUrl_)>(module_, "WinHttpGetProxyForUrl");
    getIEConfig_ =
        winsys::GetExportAs<decltype(getIEConfig_)>(module_, "WinHttpGetIEProxyConfigForCurrentUser");
    closeHandle_ = winsys::GetExportAs<decltype(closeHandle_)>(module_, "WinHttpCloseHandle");
    lastError_ = winsys::GetExportAs<decltype(lastError_)>(module_, "WinHttpGetLastError");
    // The entry for the last error is not required: without it the calls still work and LastError
    // answers 127.
    ready_ = open_ && connect_ && openRequest_ && queryOption_ && getProxyForUrl_ && getIEConfig_ && closeHandle_;
}

TWinHttpProxyAPI::~TWinHttpProxyAPI() {
    // The entry pointers lead into the module, so it stays loaded for as long as this object
    // lives.
    if (module_) winsys::FreeModule(module_);
}

HINTERNET TWinHttpProxyAPI::Open(const char* agent, uint32_t accessType, const char* proxy, const char* bypass,
                                 uint32_t flags) {
    return ready_ ? open_(agent, accessType, proxy, bypass, flags) : nullptr;
}

HINTERNET TWinHttpProxyAPI::Connect(HINTERNET session, const char* server, uint16_t port) {
    return ready_ ? connect_(session, server, port, 0) : nullptr;
}

HINTERNET TWinHttpProxyAPI::OpenRequest(HINTERNET connect, const char* verb, const char* object, uint32_t flags) {
    return ready_ ? openRequest_(connect, verb, object, nullptr, nullptr, nullptr, flags) : nullptr;
}

WINHTTP_BOOL TWinHttpProxyAPI::QueryOption(HINTERNET handle, uint32_t option, void* buffer, uint32_t* length) {
    return ready_ ? queryOption_(handle, option, buffer, length) : 0;
}

WINHTTP_BOOL TWinHttpProxyAPI::GetProxyForUrl(HINTERNET session, const char* url, WINHTTP_AUTOPROXY_OPTIONS* options,
                                              WINHTTP_PROXY_INFO* info) {
    return ready_ ? getProxyForUrl_(session, url, options, info) : 0;
}

WINHTTP_BOOL TWinHttpProxyAPI::GetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* config) {
    return ready_ ? getIEConfig_(config) : 0;
}

WINHTTP_BOOL TWinHttpProxyAPI::CloseHandle(HINTERNET handle) { return ready_ ? closeHandle_(handle) : 0; }

uint32_t TWinHttpProxyAPI::LastError() const { return ready_ && lastError_ ? lastError_() : kErrorProcNotFound; }

// Loads the library on first use. The reference becomes invalid once FreeWinHttpProxyAPI runs, so
// callers should fetch it anew instead of keeping it.
TWinHttpProxyAPI& GetWinHttpProxyAPI() {
    auto& instance = Instance();
    if (!instance) instance = std::make_unique<TWinHttpProxyAPI>();
    return *instance;
}

void FreeWinHttpProxyAPI() { Instance().reset(); }

// Returns 0 or the library's error code, with info reset first. When the wrapper is not ready, the
// settings stay empty, detection is noted but no script is known, and the result is 0 with
// automatic set to 1 and no proxy.
uint32_t GetProxyInfoForUrl(const std::string& url, TProxyInfo& info) {
    info = TProxyInfo{};
    uint32_t code = 0;
    bool autoRequested = false;
    WINHTTP_AUTOPROXY_OPTIONS options{};
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG ie{};
    auto& api = GetWinHttpProxyAPI();

    auto requestDetection = [&] {
        autoRequested = true;
        options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
        options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    };

    if (!api.GetIEProxyConfigForCurrentUser(&ie)) {
        requestDetection();
    } else {
        bool fixed = ie.lpszProxy && *ie.lpszProxy;
        bool script = ie.lpszAutoConfigUrl && *ie.lpszAutoConfigUrl;
        // A fixed proxy suppresses automatic detection, but a script address still counts and then
        // takes precedence over the fixed proxy.
        if (!fixed && (ie.fAutoDetect || script)) requestDetection();
        if (script) {
            autoRequested = true;
            options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
            // The address is lent, not copied, so ie's strings are released only at the end, after
            // the lookup.
            options.lpszAutoConfigUrl = ie.lpszAutoConfigUrl;
        }
        if (!autoRequested) {
            info.proxy = ie.lpszProxy ? ie.lpszProxy : "";
            info.bypass = ie.lpszProxyBypass ? ie.lpszProxyBypass : "";
            info.automatic = 0;
        }
    }

    // A lookup needs a script address; detection alone only sets the automatic mark.
    if (autoRequested && ie.lpszAutoConfigUrl && *ie.lpszAutoConfigUrl) {
        HINTERNET session = api.Open(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, nullptr, nullptr, 0);
        if (!session) {
            code = api.LastError();
        } else {
            WINHTTP_PROXY_INFO proxy{};
            if (api.GetProxyForUrl(session, url.c_str(), &options, &proxy)) {
                info.proxy = Take(proxy.lpszProxy);
                info.bypass = Take(proxy.lpszProxyBypass);
                info.automatic = 1;
            } else {
                // Read before the session is closed, because closing may replace the last error.
                code = api.LastError();
            }
            api.CloseHandle(session);
        }
    }
    if (autoRequested) info.automatic = 1;
    // Reached on every path, since there is no earlier return; null fields are fine for Take.
    Take(ie.lpszAutoConfigUrl);
    Take(ie.lpszProxy);
    Take(ie.lpszProxyBypass);
    return code;
}

// Clears all outputs, then answers 0 when a host was found, the library's code when the lookup
// failed, and -1 when it worked but gave no usable host.
int GetIEProxy(std::string& proxyText, std::string& proxyHost, std::string& bypass, uint8_t& automatic, int& port) {
    proxyHost.clear();
    port = 80;
    bypass.clear();
    proxyText.clear();
    automatic = 0;
    TProxyInfo info;
    uint32_t code = GetProxyInfoForUrl(kIEProxyTestUrl, info);
    automatic = info.automatic;
    if (code != 0) return static_cast<int>(code);

    const std::string& text = info.proxy;
    // Tested first, or a list such as "ftp=a:21" would be read below as a host named "ftp=a". No
    // host is set here, so the result is -1.
    if (text.find('=') != std::string::npos) {
        // Per-protocol lists ("http=...;https=...") are not interpreted.
    } else if (!text.empty() && !winsys::StartsText("http", text)) {
        // Plain "host[:port]" text: "proxy:3128/" gives host "proxy" and port 3128, and "proxy"
        // alone gets port 80.
        size_t colon = text.find(':');
        std::string portText = "80";
        if (colon == std::string::npos) {
            proxyHost = text;
        } else {
            proxyHost = text.substr(0, colon);
            portText = text.substr(colon + 1);
            portText = portText.substr(0, portText.find('/'));
        }
        proxyText = text;
        port = winsys::StrToIntDef(winsys::Trim(portText), 80);
        bypass = info.bypass;
    } else if (winsys::StartsText("http://", text) || winsys::StartsText("https://", text)) {
        std::string host;
        int p = 80;
        // Parsed into locals, so a malformed address leaves the empty host and port 80 set at the
        // start.
        if (ParseUrlHostPort(text, host, p)) {
            proxyHost = host;
            port = p;
        }
        bypass = info.bypass;
    }
    return proxyHost.empty() ? -1 : 0;
}

std::string GetIEProxyOverride() {
    // An absent value reads as an empty text, so callers cannot tell it from an empty list.
    return winsys::keystore::ReadString(winsys::Hive::CurrentUser, kInternetSettingsKey, "ProxyOverride")
        .value_or("");
}

}  // namespace netkit
