// What the network settings dialog and the settings view share, without a
// widget: the update servers of the main communication file, the stored
// proxy and its use type, the checks of the typed values, storing the proxy
// for a use type, and the connection tests.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "portal/netkit/proxy_settings.h"
#include "portal/netkit/server_connect.h"
#include "portal/modules/settings/communi_config.h"

namespace keelhub {

// The three ways of using the proxy, joined by "|" (index 0, 1, 2).
inline constexpr char kDefaultProxyUseTexts[] =
    "系统管理与业务系统都使用代理服务器|系统管理使用代理服务器，业务系统不使用|系统管理不使用代理服务器，业务系统使用";
inline constexpr int kNetTestTimeoutMs = 10000;

// The texts of the use types: the configured "|"-list, else the defaults.
std::vector<std::string> ProxyUseTypeItems(const std::string& configured);

// The servers of the entry "AUTHCOMMUNICATION" of the main communication
// file. found is false when the file or the entry is missing; an entry
// without "readonly" = "0" is read-only (a pick list).
struct TUpdateServers {
    bool found = false;
    bool readOnly = true;
    std::vector<TCommuniServer> servers;
};
TUpdateServers LoadUpdateServers();

// The stored use type (section "system" of the common proxy file) and the
// record the settings start with: "NetWork" for 0, 2 and -1,
// "PortalNetWork" for 1, a reset record otherwise.
struct TStoredProxy {
    int useType = 0;
    netkit::TProxyInfor proxy;
};
TStoredProxy LoadStoredProxy();

// The proxy as the controls hold it.
struct TProxyControls {
    bool use = false;
    int typeIndex = 0;  // 0 HTTP, 1 SOCKS 4, 2 SOCKS 5
    std::string address, port;
    bool authenticate = false;
    std::string user, password;
};
// The record of the controls: address and user trimmed, the password as
// typed; a port that is not a number becomes 80.
netkit::TProxyInfor ProxyFromControls(const TProxyControls& c);

// A failed check: its message and the box to focus.
struct TNetCheckFailure {
    enum Field { UpdateServer, UpdatePort, ProxyAddress, ProxyPort, ProxyUser, ProxyPassword };
    std::string message;
    Field field;
};
// The texts differ slightly between the dialog and the view.
struct TNetCheckTexts {
    std::string updatePortRange = "更新服务器端口号不能大于65535！";
    std::string proxyUserEmpty = "请选择用户名!";
    std::string proxyPasswordEmpty = "密码不能为空!";
};
TNetCheckTexts ViewCheckTexts();
// A port text that is not a number fails as one out of range.
std::optional<TNetCheckFailure> CheckUpdateServer(const std::string& server, const std::string& port,
                                                  const TNetCheckTexts& texts);
// Nothing to check when the proxy is not used.
std::optional<TNetCheckFailure> CheckProxy(const TProxyControls& c, const TNetCheckTexts& texts);

// Stores the use type and the proxy for it: the common proxy file's
// "PortalNetWork" and "NetWork" (the proxy, or a reset record where the
// use type leaves it out), the main user configuration's "NetWork", the
// same two sections of every extra file, and the environment updater (a
// disabled proxy for use type 1). The passwords go into the files only in
// their enciphered forms. False with the file that could not be written in
// error; what was stored before stays.
bool StoreProxySettings(const netkit::TProxyInfor& proxy, int useType, const std::vector<std::string>& extraFiles,
                        std::string& error);

// The host and port the proxy test asks for: "NetTestUrl" and "NetTestPort"
// of [SysCofig] in AppComs/Main/OrvixCommon.ini, by default a public web
// host and 80.
std::string ProxyTestHost();
std::string ProxyTestPort();

// One connection test of the server through its proxy, 10 s at most.
bool RunNetConnectionTest(const netkit::TServerInfo& server);

}  // namespace keelhub
