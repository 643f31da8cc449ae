// The system proxy as Internet Explorer's settings give it, through the
// WinHTTP library loaded by name: fixed proxy and bypass list, or automatic
// configuration. Used by the WinHTTP-kind REST requests before each request.
#pragma once
#include <cstdint>
#include <string>

#include "platform/winhttp/winhttp.h"
#include "platform/winsys/module.h"

namespace netkit {

struct TProxyInfo {
    std::string proxy;   // proxy text
    std::string bypass;  // bypass list
    uint8_t automatic = 0;  // 1: from (or meant to come from) automatic configuration
};

// The loaded "winhttp.dll" and its seven entry points; ready only when all
// of them are found. A call through an API that is not ready fails (0 or
// null) without calling anything.
class TWinHttpProxyAPI {
public:
    TWinHttpProxyAPI();
    ~TWinHttpProxyAPI();
    TWinHttpProxyAPI(const TWinHttpProxyAPI&) = delete;
    TWinHttpProxyAPI& operator=(const TWinHttpProxyAPI&) = delete;

    bool Ready() const { return ready_; }
    HINTERNET Open(const char* agent, uint32_t accessType, const char* proxy, const char* bypass, uint32_t flags);
    HINTERNET Connect(HINTERNET session, const char* server, uint16_t port);
    HINTERNET OpenRequest(HINTERNET connect, const char* verb, const char* object, uint32_t flags);
    WINHTTP_BOOL QueryOption(HINTERNET handle, uint32_t option, void* buffer, uint32_t* length);
    WINHTTP_BOOL GetProxyForUrl(HINTERNET session, const char* url, WINHTTP_AUTOPROXY_OPTIONS* options,
                                WINHTTP_PROXY_INFO* info);
    WINHTTP_BOOL GetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* config);
    WINHTTP_BOOL CloseHandle(HINTERNET handle);
    // The library's error code of this thread's last failed call (the
    // system's code when the library could not be asked).
    uint32_t LastError() const;

private:
    winsys::ModuleHandle module_ = nullptr;
    bool ready_ = false;
    decltype(&::WinHttpOpen) open_ = nullptr;
    decltype(&::WinHttpConnect) connect_ = nullptr;
    decltype(&::WinHttpOpenRequest) openRequest_ = nullptr;
    decltype(&::WinHttpQueryOption) queryOption_ = nullptr;
    decltype(&::WinHttpGetProxyForUrl) getProxyForUrl_ = nullptr;
    decltype(&::WinHttpGetIEProxyConfigForCurrentUser) getIEConfig_ = nullptr;
    decltype(&::WinHttpCloseHandle) closeHandle_ = nullptr;
    decltype(&::WinHttpGetLastError) lastError_ = nullptr;
};

// The single instance, created on first use (the library is looked for
// beside the program then).
TWinHttpProxyAPI& GetWinHttpProxyAPI();
// A seam only tests need: the program keeps the instance for its run.
void FreeWinHttpProxyAPI();

// 0 with the proxy of the URL, else an error code.
uint32_t GetProxyInfoForUrl(const std::string& url, TProxyInfo& info);
// The proxy for the portal's service web site: 0 with a proxy host, -1 when
// none results, else the error code of GetProxyInfoForUrl. A proxy given as
// a URL ("http://host:port") fills host and port but leaves proxyText empty.
int GetIEProxy(std::string& proxyText, std::string& proxyHost, std::string& bypass, uint8_t& automatic,
               int& port);
// "ProxyOverride" of the current user's Internet Settings; empty when absent.
std::string GetIEProxyOverride();

// The address GetIEProxy asks about.
inline constexpr const char* kIEProxyTestUrl = "http://www.corvane.com/";

}  // namespace netkit
