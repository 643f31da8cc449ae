// The accessor unit that every service module carries: one cached
// IGlobalVars per module (not owned; the factory clears it when it frees the
// hub) and short accessors to the hub's sub-objects.
#pragma once
#include <cstdint>

#include "contracts/services/global_vars.h"

namespace globalvars {

// The process-wide hub, created and registered through the service factory
// on first use; raises svcbase::ServiceError "创建全局访问接口失败！".
svc::Ref<svc::IGlobalVars> GetGlobalVars();

// Each calls GetGlobalVars and the hub operation of the same name and lets
// exceptions pass, except GetKjywrInfo, which gives an empty reference when
// there is no hub or the hub call fails.
svc::Ref<svc::IDBMechanism> GetDKDJConnection();
svc::Ref<svc::IUIService> GetUIService();
svc::Ref<svc::IExcelService> GetExcelService();
svc::Ref<svc::ITextService> GetTextService();
svc::Ref<svc::IBaseFuncs> GetBaseFuncs();
svc::Ref<svc::IBusinFuncs> GetBusinFuncs();
svc::Ref<svc::IPlatformManager> GetPlatformManager();
svc::Ref<svc::IKjywrInfo> GetKjywrInfo();
svc::Ref<svc::ISubAppInfo> GetSubAppInfo();
svc::Ref<svc::ISysConfig> GetSysConfig();
svc::Ref<svc::IUserConfig> GetUserConfig();
svc::Ref<svc::ISBInfo> GetSBInfo();
svc::Ref<svc::INetManager> GetNetManager();
svc::Ref<svc::ICAManager> GetCAManager();
svc::Ref<svc::IHttpClient> GetHttpClient();
svc::Ref<svc::ISubAppInfo> GetNsglSubAppInfo();
svc::Ref<svc::IHttpClient> GetHttpClientJson();
svc::Ref<svc::INetManager> GetNetManagerJson();
svc::Ref<svc::IUserDBConfig> GetUserDBConfig();
svc::Ref<svc::IHttpClient> GetHttpClientSxfw();
svc::Ref<svc::INetManager> GetNetManagerSxfw();

// The most bytes one answer of a server may hold, as it arrives and once
// unpacked: [NetWork] MaxAnswerMB of the sub-application's SysConfig.ini,
// svc::kDefaultMaxAnswerMB when it is absent, not a positive number or
// cannot be read.
uint64_t AnswerLimitBytes();

}  // namespace globalvars
