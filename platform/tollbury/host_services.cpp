// Host services of the library. The hot-spot collector writes its records
// to the monthly "RDCJ" log; nothing is sent anywhere. The platform manager
// answers from the portal's process data (Basalt's sub-application records,
// configuration and value bags) and from the connections the portal handed
// over.
#include "platform/tollbury/host_services.h"

#include <map>
#include <mutex>
#include <string_view>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/tollbury/host_connections.h"
#include "platform/tollbury/http_client.h"
#include "platform/tollbury/object.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "contracts/services/class_ref.h"
#include "contracts/services/http_client.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/rdcj_manager.h"

namespace tollbury {
namespace {

class HostRDCJManager final : public Object<svc::IRDCJManager> {
public:
    static std::string_view StaticClassName() { return "TRDCJManager"; }
    void Record(const std::string& key, const std::string& value, int flag) override {
        winsys::LogLineTo("RDCJ", winsys::LogLevel::Info, key + "=" + value + (flag ? " (" + std::to_string(flag) + ")" : ""));
    }
};

std::string VOText(portal::TDataVO* vo, const char* name) {
    return vo ? vo->getStringParameter(name, "") : std::string();
}

class HostPlatformManager final : public Object<svc::IPlatformManager, IHostConnections> {
public:
    static std::string_view StaticClassName() { return "TPlatformManager"; }

    std::string GetAppPath() override { return winsys::IncludeTrailingSlash(winsys::InstallRoot()); }
    std::string GetCurSubAppCode() override {
        std::string code;
        return basalt::GetCurSubAppCode(code) ? code : std::string();
    }
    std::vector<std::string> GetSubAppCodes() override {
        std::string cur = GetCurSubAppCode();
        return cur.empty() ? std::vector<std::string>{} : std::vector<std::string>{cur};
    }
    std::string GetRunMode() override { return VOText(basalt::GetMainFrameDataVO(), "RunMode"); }
    std::string GetCurCompany() override { return VOText(basalt::GetCompanyInfoVO(), "QYSBH"); }
    std::string GetLoginType() override { return VOText(basalt::GetMainFrameDataVO(), "LoginType"); }
    std::string GetUserName() override {
        std::string name = VOText(basalt::GetUserInfoVO(), "CZY_MC");
        return name.empty() ? VOText(basalt::GetUserInfoVO(), "XM") : name;
    }
    std::string GetRegionCode() override { return VOText(basalt::GetCompanyInfoVO(), "XZQHDM"); }
    svc::Ref<svc::IDBMechanism> GetConnection(const std::string& name) override {
        std::lock_guard l(m_);
        auto it = connections_.find(winsys::AsciiUpper(name));
        return it == connections_.end() ? svc::Ref<svc::IDBMechanism>() : it->second;
    }
    void SetConnection(const std::string& name, svc::IDBMechanism* connection) override {
        std::lock_guard l(m_);
        if (connection) connections_[winsys::AsciiUpper(name)] = svc::Ref<svc::IDBMechanism>(connection);
        else connections_.erase(winsys::AsciiUpper(name));
    }

    // Per sub-application: the folder is Basalt's; names and product codes
    // come from the registered sub-application records; versions from the
    // sub-application's own SysConfig.ini.
    bool GetSubAppEnable(const std::string& code) override {
        return !code.empty() && winsys::DirectoryExists(basalt::GetSubAppPath(code));
    }
    std::string GetSubAppName(const std::string& code) override {
        auto* info = basalt::GetpSubAppInfo(code);
        return info && !info->appName.empty() ? info->appName : code;
    }
    std::string GetSubAppPath(const std::string& code) override { return basalt::GetSubAppPath(code); }
    std::string GetSubAppUserDataPath(const std::string& code) override {
        return basalt::GetSubAppPath(code) + "UserData/";
    }
    std::string GetSubAppProductCode(const std::string& code) override {
        auto* info = basalt::GetpSubAppInfo(code);
        return info ? info->productCode : std::string();
    }
    std::string GetSubAppVersion(const std::string& code) override {
        return basalt::GetSubAppSysConfigParam(code, "SysConfig", "Version", "");
    }
    std::string GetSubAppFrameLowVersion(const std::string& code) override {
        return basalt::GetSubAppSysConfigParam(code, "SysConfig", "FrameLowVersion", "");
    }
    std::string GetSubAppDbcFile(const std::string& code) override {
        return basalt::GetSubAppPath(code) + "GRSDSDB.dbc";
    }
    std::string GetSubAppSysConfigFile(const std::string& code) override {
        return basalt::GetSubAppPath(code) + "SysConfig.ini";
    }
    std::string GetSubAppUserConfigFile(const std::string& code) override {
        return GetSubAppUserDataPath(code) + "UserConfig.ini";
    }

private:
    std::mutex m_;
    std::map<std::string, svc::Ref<svc::IDBMechanism>> connections_;
};

template <class Intf, class Cls>
void Put(svc::INamedClassList& list) {
    std::string name = svc::GuidKey(Intf::kIID);
    if (list.IndexOf(name) < 0) list.Add(name, svc::ClassOf<Cls>());
}

}  // namespace

void RegisterHostServices(svc::INamedClassList& list) {
    Put<svc::IRDCJManager, HostRDCJManager>(list);
    Put<svc::IPlatformManager, HostPlatformManager>(list);
    // A new client per request: each manager keeps its own settings.
    std::string http = svc::GuidKey(svc::IHttpClient::kIID);
    if (list.IndexOf(http) < 0) list.Add(http, HttpClientClass());
}

}  // namespace tollbury
