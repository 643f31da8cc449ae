// The module's cached hub and the short accessors over it.
#include "subapp/services/globevault/access/global_vars_access.h"

#include <algorithm>
#include <exception>

#include "contracts/services/http_client.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/accessor.h"

namespace globalvars {
namespace {
// Not owned: the factory's registration keeps the hub alive and clears this
// variable when it frees the hub.
svc::IGlobalVars* gHub = nullptr;
struct ClearAtUnload {
    ~ClearAtUnload() { gHub = nullptr; }
} gClear;
}  // namespace

svc::Ref<svc::IGlobalVars> GetGlobalVars() { return svcbase::GetService<svc::IGlobalVars>(gHub, "创建全局访问接口失败！"); }

svc::Ref<svc::IDBMechanism> GetDKDJConnection() { return GetGlobalVars()->GetDKDJConnection(); }
svc::Ref<svc::IUIService> GetUIService() { return GetGlobalVars()->GetUIService(); }
svc::Ref<svc::IExcelService> GetExcelService() { return GetGlobalVars()->GetExcelService(); }
svc::Ref<svc::ITextService> GetTextService() { return GetGlobalVars()->GetTextService(); }
svc::Ref<svc::IBaseFuncs> GetBaseFuncs() { return GetGlobalVars()->GetBaseFuncs(); }
svc::Ref<svc::IBusinFuncs> GetBusinFuncs() { return GetGlobalVars()->GetBusinFuncs(); }
svc::Ref<svc::IPlatformManager> GetPlatformManager() { return GetGlobalVars()->GetPlatformManager(); }
svc::Ref<svc::IKjywrInfo> GetKjywrInfo() {
    try {
        auto hub = GetGlobalVars();
        if (!hub) return {};
        return hub->GetKjywrInfo();
    } catch (...) {
        return {};
    }
}
svc::Ref<svc::ISubAppInfo> GetSubAppInfo() { return GetGlobalVars()->GetSubAppInfo(); }
svc::Ref<svc::ISysConfig> GetSysConfig() { return GetGlobalVars()->GetSysConfig(); }
svc::Ref<svc::IUserConfig> GetUserConfig() { return GetGlobalVars()->GetUserConfig(); }
svc::Ref<svc::ISBInfo> GetSBInfo() { return GetGlobalVars()->GetSBInfo(); }
svc::Ref<svc::INetManager> GetNetManager() { return GetGlobalVars()->GetNetManager(); }
svc::Ref<svc::ICAManager> GetCAManager() { return GetGlobalVars()->GetCAManager(); }
svc::Ref<svc::IHttpClient> GetHttpClient() { return GetGlobalVars()->GetHttpClient(); }
svc::Ref<svc::ISubAppInfo> GetNsglSubAppInfo() { return GetGlobalVars()->GetNsglSubAppInfo(); }
svc::Ref<svc::IHttpClient> GetHttpClientJson() { return GetGlobalVars()->GetHttpClientJson(); }
svc::Ref<svc::INetManager> GetNetManagerJson() { return GetGlobalVars()->GetNetManagerJson(); }
svc::Ref<svc::IUserDBConfig> GetUserDBConfig() { return GetGlobalVars()->GetUserDBConfig(); }
svc::Ref<svc::IHttpClient> GetHttpClientSxfw() { return GetGlobalVars()->GetHttpClientSxfw(); }
svc::Ref<svc::INetManager> GetNetManagerSxfw() { return GetGlobalVars()->GetNetManagerSxfw(); }

uint64_t AnswerLimitBytes() {
    int64_t mb = 0;
    try {
        std::string text = GetSubAppInfo()->ReadSysConfigFile("NetWork", "MaxAnswerMB", "");
        if (!winsys::TryStrToInt64(winsys::Trim(text), mb)) mb = 0;
    } catch (const std::exception&) {
        mb = 0;
    }
    if (mb <= 0) return svc::kDefaultMaxAnswerBytes;
    // A terabyte is as good as no limit; the shift stays far from overflow.
    return static_cast<uint64_t>(std::min<int64_t>(mb, int64_t{1} << 20)) << 20;
}

}  // namespace globalvars
