// Application manager base and the accessor of the database-upgrade service.
#include "subapp/services/helmforge/app_manager.h"

#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {

const svcbase::PropList& TAppManager::StaticProps() { return Inherited::StaticProps(); }

TAppManager::TAppManager() : error_(svcbase::CreateErrorInfo()) {}

int TAppManager::DoInitSubApp() {
    svcbase::MethodTrace t("TAppManager.InitSubApp");
    return 0;
}

int TAppManager::DoShowFrmView() {
    svcbase::MethodTrace t("TAppManager.ShowFrmView");
    return 0;
}

int TAppManager::DoFreeDLLProc() {
    svcbase::MethodTrace t("TAppManager.FreeDLLProc");
    return 0;
}

namespace {
svc::IDBUpgradeService* g_dbUpgradeService = nullptr;   // owned by the factory
}

svc::Ref<svc::IDBUpgradeService> GetDBUpgradeService() {
    return svcbase::GetService(g_dbUpgradeService, "创建数据库升级接口失败！");
}

}  // namespace helmforge
