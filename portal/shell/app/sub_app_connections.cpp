// Handing a sub-application's connections to its service library.
#include "portal/shell/app/sub_app_connections.h"

#include "contracts/services/db_mechanism.h"
#include "contracts/services/platform_manager.h"
#include "platform/dormath/dormath.h"
#include "platform/tollbury/host_connections.h"
#include "platform/tollbury/host_table_changes.h"
#include "platform/winsys/text.h"
#include "portal/shell/cloud/cloud_service.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {
namespace {

// The platform manager every module of the library shares: the registered
// one, else a new one registered for them.
svc::Ref<svc::IPlatformManager> SharedPlatformManager(svc::IServiceFactory* factory) {
    if (auto found = svc::FindServiceAs<svc::IPlatformManager>(factory)) return found;
    svc::Ref<svc::IInterface> made;
    if (!factory->CreateService(svc::GuidKey(svc::IPlatformManager::kIID), svc::IPlatformManager::kIID, made) || !made)
        return {};
    auto manager = svc::QueryIntf<svc::IPlatformManager>(made);
    if (manager) factory->RegisterService(svc::IPlatformManager::kIID, made.get());
    return manager;
}

}  // namespace

bool HandSubAppConnections(svc::IServiceFactory* factory, const std::string& appCode) {
    if (!factory) return false;
    // Nothing is being entered: nothing to hand over.
    if (appCode.empty()) return true;
    const auto connections = GetAppContainer().AppConnections(appCode);
    if (connections.empty()) return true;
    auto host = svc::QueryIntf<tollbury::IHostConnections>(SharedPlatformManager(factory));
    if (!host) {
        LogDebugText("HandSubAppConnections: 服务组件未提供平台连接接口");
        return false;
    }
    bool all = true;
    for (const auto& c : connections) {
        // The portal's databases are keyed SQLite files; other kinds are not
        // opened here.
        if (!winsys::SameText(c.kind, "SQLITE3")) {
            LogDebugText("HandSubAppConnections: 不支持的数据库类型[" + c.kind + "]：" + c.name);
            all = false;
            continue;
        }
        host->SetConnection(c.name, svc::WrapDBMechanism(dormath::NewMechanism(c.name, c.path, c.key, false)).get());
        LogDebugText("HandSubAppConnections: " + appCode + " " + c.name);
    }
    return all;
}

bool HandTableChangeSink(svc::IServiceFactory* factory, const std::string& appCode) {
    if (!factory || appCode.empty()) return !!factory;
    auto host = svc::QueryIntf<tollbury::IHostTableChanges>(SharedPlatformManager(factory));
    if (!host) {
        LogDebugText("HandTableChangeSink: 服务组件未提供修改记录接口");
        return false;
    }
    host->SetTableChangeSink([appCode](const tollbury::TableChange& c) {
        ::cloud::RecordTableChange(appCode, c.table, c.djxh, c.swdjzh, c.keyColumn, c.keyValue);
    });
    return true;
}

}  // namespace harrowport
