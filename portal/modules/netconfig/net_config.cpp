// The network settings' shared logic: update servers, stored proxy, checks,
// storing by use type and the connection tests.
#include "portal/modules/netconfig/net_config.h"

#include "platform/basalt/config.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"
#include "portal/modules/companynet/companynet_settings.h"

namespace keelhub {
namespace {

// A port text as a number; nullopt when it is none.
std::optional<int64_t> PortNumber(const std::string& text) {
    int64_t v = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(text), v)) return std::nullopt;
    return v;
}

bool PortInRange(const std::string& text) {
    auto v = PortNumber(text);
    return v && *v >= 0 && *v <= 65535;
}

}  // namespace

std::vector<std::string> ProxyUseTypeItems(const std::string& configured) {
    std::vector<std::string> items = winsys::Split(configured.empty() ? kDefaultProxyUseTexts : configured, '|');
    if (items.empty()) items = winsys::Split(kDefaultProxyUseTexts, '|');
    return items;
}

TUpdateServers LoadUpdateServers() {
    TUpdateServers out;
    TCommuniConfigMgr mgr(true);
    std::string message;
    if (!mgr.LoadFromFile(GetMainCommunicationFile(), message, "AUTHCOMMUNICATION") || mgr.Count() == 0) return out;
    const TCommuniConfig* entry = mgr.Items(0);
    out.found = true;
    out.readOnly = entry->GetExtValue("readonly") != "0";
    for (int i = 0; i < entry->GetServerCount(); ++i) out.servers.push_back(*entry->GetServer(i));
    return out;
}

TStoredProxy LoadStoredProxy() {
    TStoredProxy out;
    netkit::InitProxyInfor(out.proxy);
    out.useType = netkit::GetProxyUseType(netkit::kProxyUseTypeSection, "");
    if (out.useType == 0 || out.useType == 2 || out.useType == -1)
        out.proxy = netkit::GetProxyInfor(netkit::kBusinessProxySection, "");
    else if (out.useType == 1)
        out.proxy = netkit::GetProxyInfor(netkit::kPortalProxySection, "");
    return out;
}

netkit::TProxyInfor ProxyFromControls(const TProxyControls& c) {
    netkit::TProxyInfor p;
    p.ProxyEnable = c.use;
    p.ProxyMode = static_cast<uint8_t>(c.typeIndex < 0 ? 0 : c.typeIndex);
    p.ProxyServer = winsys::Trim(c.address);
    auto port = PortNumber(c.port);
    p.ProxyPort = port && *port >= INT32_MIN && *port <= INT32_MAX ? static_cast<int32_t>(*port) : 80;
    p.ProxyAuthor = c.authenticate;
    p.ProxyUser = winsys::Trim(c.user);
    p.ProxyPassword = c.password;
    return p;
}

TNetCheckTexts ViewCheckTexts() {
    TNetCheckTexts t;
    t.updatePortRange = "服务器端口号不能大于65535！";
    t.proxyUserEmpty = "请选择用户名！";
    t.proxyPasswordEmpty = "密码不能为空！";
    return t;
}

std::optional<TNetCheckFailure> CheckUpdateServer(const std::string& server, const std::string& port,
                                                  const TNetCheckTexts& texts) {
    if (winsys::Trim(server).empty()) return TNetCheckFailure{"更新服务器地址不能为空！", TNetCheckFailure::UpdateServer};
    if (!PortInRange(port)) return TNetCheckFailure{texts.updatePortRange, TNetCheckFailure::UpdatePort};
    return std::nullopt;
}

std::optional<TNetCheckFailure> CheckProxy(const TProxyControls& c, const TNetCheckTexts& texts) {
    if (!c.use) return std::nullopt;
    if (winsys::Trim(c.address).empty())
        return TNetCheckFailure{"代理服务器地址不能为空！", TNetCheckFailure::ProxyAddress};
    if (!PortInRange(c.port)) return TNetCheckFailure{"代理服务器端口号不能大于65535！", TNetCheckFailure::ProxyPort};
    if (c.authenticate) {
        if (winsys::Trim(c.user).empty()) return TNetCheckFailure{texts.proxyUserEmpty, TNetCheckFailure::ProxyUser};
        if (winsys::Trim(c.password).empty())
            return TNetCheckFailure{texts.proxyPasswordEmpty, TNetCheckFailure::ProxyPassword};
    }
    return std::nullopt;
}

bool StoreProxySettings(const netkit::TProxyInfor& proxy, int useType, const std::vector<std::string>& extraFiles,
                        std::string& error) {
    netkit::TProxyInfor reset;
    netkit::InitProxyInfor(reset);
    const netkit::TProxyInfor& portal = useType == 2 ? reset : proxy;
    const netkit::TProxyInfor& business = useType == 1 ? reset : proxy;
    const std::string common = netkit::GetCommonProxycfgfile();
    if (!netkit::SetProxyUseType(useType, netkit::kProxyUseTypeSection, "") || !netkit::SetProxyInfor(portal, netkit::kPortalProxySection, "") ||
        !netkit::SetProxyInfor(business, netkit::kBusinessProxySection, "")) {
        error = common;
        return false;
    }
    if (!netkit::SaveProxyInforToUserConfig(proxy)) {
        error = basalt::GetSubAppPath("") + "AppComs/Main/UserConfig.ini";
        return false;
    }
    for (const std::string& file : extraFiles) {
        if (!netkit::SetProxyInfor(portal, netkit::kPortalProxySection, file) || !netkit::SetProxyInfor(business, netkit::kBusinessProxySection, file)) {
            error = file;
            return false;
        }
    }
    if (auto updater = orvix::GetOrvixEnvUpdateObject()) {
        if (useType == 1)
            updater->SetProxy("", "", "", 0, 80, false, false);
        else
            updater->SetProxy(proxy.ProxyServer, proxy.ProxyUser, proxy.ProxyPassword, proxy.ProxyMode, proxy.ProxyPort,
                              proxy.ProxyEnable, proxy.ProxyAuthor);
    }
    return true;
}

std::string ProxyTestHost() {
    return basalt::ReadIniValueStr(basalt::GetAppPath() + "AppComs/Main/OrvixCommon.ini", "SysCofig", "NetTestUrl",
                                   "www.baidu.com");
}

std::string ProxyTestPort() {
    return std::to_string(
        basalt::ReadIniValueInt(basalt::GetAppPath() + "AppComs/Main/OrvixCommon.ini", "SysCofig", "NetTestPort", 80));
}

bool RunNetConnectionTest(const netkit::TServerInfo& server) {
    std::string message;
    try {
        return netkit::TestServerConnection(server, message, kNetTestTimeoutMs);
    } catch (const std::exception& e) {
        winsys::LogFailure("NetConfig", "RunNetConnectionTest", e.what());
        return false;
    }
}

}  // namespace keelhub
