// Entry points of the WinHTTP stand-in: sessions, connections and requests
// as handles, the current user's Internet Explorer proxy settings, and the
// proxy for a URL. The "system proxy" here is the key store's Internet
// Settings of the current user, else the environment's proxy variables.
// Texts are zero-terminated UTF-8; texts handed out are allocated with
// malloc and freed by the caller with free().
#pragma once
#include <cstdint>

#include "contracts/export.h"

using HINTERNET = void*;
using WINHTTP_BOOL = int;

struct WINHTTP_CURRENT_USER_IE_PROXY_CONFIG {
    WINHTTP_BOOL fAutoDetect;
    char* lpszAutoConfigUrl;
    char* lpszProxy;
    char* lpszProxyBypass;
};

struct WINHTTP_AUTOPROXY_OPTIONS {
    uint32_t dwFlags;
    uint32_t dwAutoDetectFlags;
    const char* lpszAutoConfigUrl;
    void* lpvReserved;
    uint32_t dwReserved;
    WINHTTP_BOOL fAutoLogonIfChallenged;
};

struct WINHTTP_PROXY_INFO {
    uint32_t dwAccessType;
    char* lpszProxy;
    char* lpszProxyBypass;
};

inline constexpr uint32_t WINHTTP_ACCESS_TYPE_DEFAULT_PROXY = 0;
inline constexpr uint32_t WINHTTP_ACCESS_TYPE_NO_PROXY = 1;
inline constexpr uint32_t WINHTTP_ACCESS_TYPE_NAMED_PROXY = 3;
inline constexpr uint32_t WINHTTP_AUTOPROXY_AUTO_DETECT = 0x1;
inline constexpr uint32_t WINHTTP_AUTOPROXY_CONFIG_URL = 0x2;
inline constexpr uint32_t WINHTTP_AUTO_DETECT_TYPE_DHCP = 0x1;
inline constexpr uint32_t WINHTTP_AUTO_DETECT_TYPE_DNS_A = 0x2;
inline constexpr uint32_t WINHTTP_OPTION_URL = 34;

inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr uint32_t ERROR_WINHTTP_INVALID_OPTION = 12009;
inline constexpr uint32_t ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT = 12166;
inline constexpr uint32_t ERROR_WINHTTP_AUTODETECTION_FAILED = 12180;

// The key of the current user's Internet Settings in the key store.
inline constexpr const char* kInternetSettingsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

CORVANE_EXPORT HINTERNET WinHttpOpen(const char* agent, uint32_t accessType, const char* proxy,
                                     const char* proxyBypass, uint32_t flags);
CORVANE_EXPORT HINTERNET WinHttpConnect(HINTERNET session, const char* serverName, uint16_t port,
                                        uint32_t reserved);
CORVANE_EXPORT HINTERNET WinHttpOpenRequest(HINTERNET connect, const char* verb, const char* objectName,
                                            const char* version, const char* referrer, const char** acceptTypes,
                                            uint32_t flags);
// WINHTTP_OPTION_URL of a request handle: its URL as text. A buffer that is
// missing or too small gives ERROR_INSUFFICIENT_BUFFER and the size needed
// (terminating zero included) in *bufferLength.
CORVANE_EXPORT WINHTTP_BOOL WinHttpQueryOption(HINTERNET handle, uint32_t option, void* buffer,
                                               uint32_t* bufferLength);
// Proxy auto-configuration scripts are not run here and automatic
// discovery finds none: both fail with their error codes.
CORVANE_EXPORT WINHTTP_BOOL WinHttpGetProxyForUrl(HINTERNET session, const char* url,
                                                  WINHTTP_AUTOPROXY_OPTIONS* options, WINHTTP_PROXY_INFO* info);
// Key store values ProxyEnable (1: ProxyServer is the fixed proxy),
// ProxyServer, ProxyOverride (bypass list), AutoConfigURL and AutoDetect;
// when the key store has none of ProxyEnable, AutoConfigURL and AutoDetect,
// the environment: http_proxy (else https_proxy) and no_proxy.
CORVANE_EXPORT WINHTTP_BOOL WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* config);
CORVANE_EXPORT WINHTTP_BOOL WinHttpCloseHandle(HINTERNET handle);
// The error code of the calling thread's last failed call.
CORVANE_EXPORT uint32_t WinHttpGetLastError();
