// The portal's proxy settings: one proxy server for the portal's own
// requests ("PortalNetWork") and one for the business systems ("NetWork") in
// a proxy file shared by every portal product on the machine, and a copy in
// the portal's user configuration. Passwords are never stored in clear.
#pragma once
#include <cstdint>
#include <string>

#include "portal/netkit/http_client.h"

namespace netkit {

struct TProxyInfor {
    bool ProxyEnable = false;
    uint8_t ProxyMode = 0;  // 0 HTTP, 1 SOCKS 4, 2 SOCKS 5
    std::string ProxyServer;
    int32_t ProxyPort = 8080;
    bool ProxyAuthor = false;
    std::string ProxyUser;
    std::string ProxyPassword;  // in clear here only
};

inline constexpr const char* kPortalProxySection = "PortalNetWork";
inline constexpr const char* kBusinessProxySection = "NetWork";
inline constexpr const char* kProxyUseTypeSection = "system";

// "\Corvane\common\proxy.ini" on the drive of the Windows system folder,
// as a path on disk.
std::string GetCommonProxycfgfile();
// Not enabled, mode 0, no server, port 8080, no authentication.
void InitProxyInfor(TProxyInfor& info);
// The seven keys of the section of the file (the common file when file is
// empty); the initial value when the file does not exist. A password that
// does not decrypt reads as empty.
TProxyInfor GetProxyInfor(const std::string& section, const std::string& file);
// Writes the seven keys, the password AES-encrypted; creates the file's
// folder when needed. False when the file cannot be written.
// Written by the network settings dialog, which is not built yet; until
// then only tests write these settings.
bool SetProxyInfor(const TProxyInfor& info, const std::string& section, const std::string& file);
// Writes the seven keys to section "NetWork" of "AppComs\Main\UserConfig.ini"
// of the installation, the password as "(*)" + its scrambled form. A
// password too long to read back from that form (GBK form over 111 bytes) is
// refused: False, a log line, and the file is left as it was.
bool SaveProxyInforToUserConfig(const TProxyInfor& info);
// "ProxyUseType" of the section (default 0): 0 portal and business systems
// use the proxy, 1 only the portal, 2 only the business systems.
int GetProxyUseType(const std::string& section, const std::string& file);
bool SetProxyUseType(int value, const std::string& section, const std::string& file);

// The AES-128 key of the proxy password in the proxy file: the setting
// "ProxyPasswordKey" of the crypt settings file, section [Keys]; its default
// is the key every portal product shares, so files stay readable by all.
std::string ProxyPasswordKey();

// The request proxy of a section's settings: none unless switched on; mode
// 0 an HTTP proxy (basic authentication when asked), 1 and 2 SOCKS 4 and 5
// (user and password when a user is set); other modes go direct.
THttpProxy HttpProxyOf(const TProxyInfor& info);

}  // namespace netkit
