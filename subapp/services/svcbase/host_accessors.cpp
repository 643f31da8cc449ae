// Accessors of the hosting side's services, each with its uncounted cache.
#include "subapp/services/svcbase/host_accessors.h"

#include "subapp/services/svcbase/accessor.h"

namespace svcbase {
namespace {
svc::IRDCJManager* g_rdcj = nullptr;   // owned by the factory
}

svc::Ref<svc::IRDCJManager> GetRDCJManager() {
    return GetService(g_rdcj, "创建热点采集管理接口失败！", AccessorFailure::Log, "[RDCJManager]");
}

}  // namespace svcbase
