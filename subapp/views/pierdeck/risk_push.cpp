// The risk-push service accessor.
#include "subapp/views/pierdeck/risk_push.h"

#include "subapp/services/svcbase/accessor.h"

namespace pierdeck {
namespace {
IFXTSManager* g_fxts = nullptr;
}

svc::Ref<IFXTSManager> GetFXTSManager() {
    return svcbase::GetService(g_fxts, "创建风险推送管理接口失败！", svcbase::AccessorFailure::Log, "[FXTSManager]");
}

}  // namespace pierdeck
