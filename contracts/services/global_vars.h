// IGlobalVars: the single hub through which every module of the withholding
// sub-application reaches the shared services of the running sub-application
// (database connection, sub-application information, configuration, current
// withholding agent, declaration state, network and CA managers, and the
// hosting side's services). Sub-objects are made on first request and kept.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/base_funcs.h"
#include "contracts/services/busin_funcs.h"
#include "contracts/services/ca_manager.h"
#include "contracts/services/db_mechanism.h"
#include "contracts/services/error_info.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/http_client.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/text_service.h"
#include "contracts/services/ui_service.h"
#include "contracts/services/user_config.h"
#include "contracts/services/user_db_config.h"

namespace svc {

// Getters that cannot make their object raise std::runtime_error with the
// message of the failure ("创建通用界面接口失败！", "初始化系统配置信息出错！" …).
class IGlobalVars : public virtual IInterface {
public:
    static constexpr const char* kIID = "{5C139B2E-E55D-406F-918F-31B4A9740291}";
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    virtual std::string GetStartType() = 0;
    virtual Ref<IDBMechanism> GetDKDJConnection() = 0;
    virtual Ref<IDBMechanism> GetCurDKDJConnection() = 0;
    virtual Ref<IUIService> GetUIService() = 0;
    virtual Ref<IExcelService> GetExcelService() = 0;
    virtual Ref<ITextService> GetTextService() = 0;
    virtual Ref<IBaseFuncs> GetBaseFuncs() = 0;
    virtual Ref<IBusinFuncs> GetBusinFuncs() = 0;
    virtual Ref<IPlatformManager> GetPlatformManager() = 0;
    virtual Ref<IKjywrInfo> GetKjywrInfo() = 0;
    virtual Ref<ISubAppInfo> GetSubAppInfo() = 0;
    virtual Ref<ISubAppInfo> GetToolboxAppInfo() = 0;
    virtual Ref<ISubAppInfo> GetAgentAppInfo() = 0;
    virtual Ref<ISubAppInfo> GetCollectAppInfo() = 0;
    virtual Ref<ISubAppInfo> GetScjyAppInfo() = 0;
    virtual Ref<ISubAppInfo> GetCurSubAppInfo() = 0;
    virtual Ref<ISysConfig> GetSysConfig() = 0;
    virtual Ref<IUserConfig> GetUserConfig() = 0;
    virtual Ref<ISBInfo> GetSBInfo() = 0;
    virtual Ref<INetManager> GetNetManager() = 0;
    virtual Ref<INetManager> GetNetManagerEx() = 0;
    virtual Ref<ICAManager> GetCAManager() = 0;
    virtual Ref<IHttpClient> GetHttpClient() = 0;
    virtual bool GetInited() = 0;
    virtual bool GetIniting() = 0;
    virtual void SetKjywrInfo(IKjywrInfo* info) = 0;
    // 0 success, -1 failure with the reason in GetErrorInfo.
    virtual int Init(const std::string& params) = 0;
    // 0 registered, 3 not registered, -1 failure.
    virtual int DoCheckDKDJReged(const std::string& nsrsbh) = 0;
    virtual void WriteDKDJLog(const std::string& text) = 0;
    virtual Ref<IKjywrInfo> NewKjywrInfo() = 0;
    // The keys of the enciphered configuration and data files (settings
    // of the installation; see ConfigFileKey/DataFileKey in the hub).
    virtual std::string GetConfigFileKey() = 0;
    virtual std::string GetDataFileKey() = 0;
    virtual Ref<ISubAppInfo> GetNsglSubAppInfo() = 0;
    virtual std::string GetLoginType() = 0;
    virtual Ref<IHttpClient> GetHttpClientJson() = 0;
    virtual Ref<INetManager> GetNetManagerJson() = 0;
    virtual Ref<IUserDBConfig> GetUserDBConfig() = 0;
    // Raises std::runtime_error when the configuration cannot be used.
    virtual void ReconnectDatabase(const std::string& folder, const std::string& configFile) = 0;
    virtual uint8_t GetImeMode() = 0;
    virtual void SetImeMode(uint8_t mode) = 0;
    virtual std::string GetImeName() = 0;
    virtual void SetImeName(const std::string& name) = 0;
    virtual Ref<IHttpClient> GetHttpClientSxfw() = 0;
    virtual Ref<INetManager> GetNetManagerSxfw() = 0;
};

}  // namespace svc
