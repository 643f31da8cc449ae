// The hook after an accepted declaration, looked up by GUID so that the
// global services need not link the module that provides it.
#include "subapp/services/globevault/declare_accepted_hook.h"

#include <exception>

#include "contracts/services/declare_accepted_hook.h"
#include "subapp/services/globevault/data_access_service.h"
#include "subapp/services/globevault/stored_stamp.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

void RunDeclareAcceptedHook(svc::IDeclareInfo* record) {
    if (!record) return;
    try {
        auto hook = svcbase::CreateServiceObject<svc::IDeclareAcceptedHook>();
        if (!hook) {
            svcbase::DebugLog("[TDeclareFeedback.AfterAccepted]未提供申报成功后的上传服务。");
            return;
        }
        std::string message;
        if (hook->AfterDeclareAccepted(static_cast<int>(DeclareAgentId()), record->GetSDYF(), record->GetBBLB(),
                                       StoredStamp(record->GetSBSJ()), message) != 0)
            svcbase::LogMessage("[TDeclareFeedback.AfterAccepted]" + message);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TDeclareFeedback.AfterAccepted]") + e.what());
    }
}

}  // namespace globevault
