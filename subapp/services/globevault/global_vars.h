// TGlobalVars: the global-variables hub of the withholding sub-application.
// It owns the sub-objects it makes and keeps each for its own life.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/db_service.h"
#include "contracts/services/global_vars.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

// Gives callers one place to fetch the shared objects of the sub-application: database
// connections, services, application infos, configuration, network managers and HTTP clients, each
// held in a svc::Ref field. The inline members hand out or replace a field as it stands and do no
// further work. FixedAppInfo and NetManager take the field to use as a reference parameter, so one
// helper can serve several getters. The class declares no lock of its own for these fields.
class TGlobalVars : public svcbase::TBusinessObject, public virtual svc::IGlobalVars {
    SVC_CLASS(TGlobalVars, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IGlobalVars)

public:
    TGlobalVars();
    ~TGlobalVars() override;

    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return errorInfo_; }
    // An unset start type reads as "0", the value that TKjywrInfo::Init takes to mean running
    // inside the portal. So a hub whose start type was not set makes a new record fill itself from
    // the portal's current company.
    std::string GetStartType() override { return startType_.empty() ? "0" : startType_; }
    // TKjywrInfo loads and saves through this connection. SaveKjywrInfo asks it whether a
    // transaction is already open, and then nests its work in a savepoint instead of beginning a
    // second one.
    svc::Ref<svc::IDBMechanism> GetDKDJConnection() override;
    svc::Ref<svc::IDBMechanism> GetCurDKDJConnection() override;
    svc::Ref<svc::IUIService> GetUIService() override;
    svc::Ref<svc::IExcelService> GetExcelService() override;
    svc::Ref<svc::ITextService> GetTextService() override;
    svc::Ref<svc::IBaseFuncs> GetBaseFuncs() override;
    svc::Ref<svc::IBusinFuncs> GetBusinFuncs() override;
    svc::Ref<svc::IPlatformManager> GetPlatformManager() override;
    svc::Ref<svc::IKjywrInfo> GetKjywrInfo() override;
    svc::Ref<svc::ISubAppInfo> GetSubAppInfo() override;
    svc::Ref<svc::ISubAppInfo> GetToolboxAppInfo() override;
    svc::Ref<svc::ISubAppInfo> GetAgentAppInfo() override;
    svc::Ref<svc::ISubAppInfo> GetCollectAppInfo() override;
    svc::Ref<svc::ISubAppInfo> GetScjyAppInfo() override;
    svc::Ref<svc::ISubAppInfo> GetCurSubAppInfo() override;
    svc::Ref<svc::ISysConfig> GetSysConfig() override;
    svc::Ref<svc::IUserConfig> GetUserConfig() override;
    svc::Ref<svc::ISBInfo> GetSBInfo() override;
    svc::Ref<svc::INetManager> GetNetManager() override;
    svc::Ref<svc::INetManager> GetNetManagerEx() override;
    svc::Ref<svc::ICAManager> GetCAManager() override;
    svc::Ref<svc::IHttpClient> GetHttpClient() override;
    bool GetInited() override { return inited_; }
    bool GetIniting() override { return initing_; }
    // Replaces the record that the hub holds; the hub's hold on the earlier one ends with the
    // assignment.
    void SetKjywrInfo(svc::IKjywrInfo* info) override { kjywrInfo_ = svc::Ref<svc::IKjywrInfo>(info); }
    int Init(const std::string& params) override;
    int DoCheckDKDJReged(const std::string& nsrsbh) override;
    // TKjywrInfo writes two events here: a company being deregistered and a tax number changed
    // through the portal.
    void WriteDKDJLog(const std::string& text) override;
    svc::Ref<svc::IKjywrInfo> NewKjywrInfo() override;
    std::string GetConfigFileKey() override;
    std::string GetDataFileKey() override;
    svc::Ref<svc::ISubAppInfo> GetNsglSubAppInfo() override;
    std::string GetLoginType() override;
    svc::Ref<svc::IHttpClient> GetHttpClientJson() override;
    svc::Ref<svc::INetManager> GetNetManagerJson() override;
    svc::Ref<svc::IUserDBConfig> GetUserDBConfig() override;
    void ReconnectDatabase(const std::string& folder, const std::string& configFile) override;
    uint8_t GetImeMode() override { return imeMode_; }
    // Only stores the value for GetImeMode; no input method is switched here. SetImeName likewise
    // only stores its text.
    void SetImeMode(uint8_t mode) override { imeMode_ = mode; }
    std::string GetImeName() override { return imeName_; }
    void SetImeName(const std::string& name) override { imeName_ = name; }
    svc::Ref<svc::IHttpClient> GetHttpClientSxfw() override;
    svc::Ref<svc::INetManager> GetNetManagerSxfw() override;

private:
    void EnsureDBService();
    svc::Ref<svc::IDBMechanism> OpenOwnConnection();
    // The shipped code tables into a database that has none yet.
    void LoadCodeTablesInto(svc::IDBMechanism* con);
    // The cache is a reference to one of the application-info fields below, so an assignment to it
    // inside the helper changes the hub's own field.
    svc::Ref<svc::ISubAppInfo> FixedAppInfo(svc::Ref<svc::ISubAppInfo>& cache, const char* code, const char* name);
    svc::Ref<svc::INetManager> NetManager(svc::Ref<svc::INetManager>& cache, const char* part);
    // The getter is a pointer to a member of this class, called as (this->*getter)(), which lets
    // one routine work on whichever network manager the caller names.
    int InitNetManager(const char* part, svc::Ref<svc::INetManager> (TGlobalVars::*getter)(),
                       const std::string& params, bool mustSucceed);
    void LogCurrentSubApp();

    bool isCurSubApp_ = false;
    bool inited_ = false;
    bool initing_ = false;
    std::string startType_;
    svc::Ref<svc::IErrorInfo> errorInfo_;
    // Fields are destroyed in reverse order of declaration. Declared before connection_ and
    // curConnection_, the service reference outlives both unless the destructor body releases them
    // earlier, so keep this order.
    svc::Ref<svc::IDBService> dbService_;
    svc::Ref<svc::IDBMechanism> connection_;
    bool codeTablesLoaded_ = false;
    svc::Ref<svc::IDBMechanism> curConnection_;
    svc::Ref<svc::IUIService> uiService_;
    svc::Ref<svc::IExcelService> excelService_;
    svc::Ref<svc::ITextService> textService_;
    svc::Ref<svc::IBaseFuncs> baseFuncs_;
    svc::Ref<svc::IPlatformManager> platformManager_;
    svc::Ref<svc::IBusinFuncs> businFuncs_;
    svc::Ref<svc::IKjywrInfo> kjywrInfo_;
    svc::Ref<svc::ISubAppInfo> subAppInfo_, toolboxAppInfo_, scjyAppInfo_, nsglAppInfo_, agentAppInfo_,
        collectAppInfo_, curSubAppInfo_;
    svc::Ref<svc::ISysConfig> sysConfig_;
    svc::Ref<svc::IUserConfig> userConfig_;
    svc::Ref<svc::IUserDBConfig> userDBConfig_;
    svc::Ref<svc::ISBInfo> sbInfo_;
    svc::Ref<svc::INetManager> netManager_, netManagerEx_, netManagerJson_, netManagerSxfw_;
    svc::Ref<svc::ICAManager> caManager_;
    svc::Ref<svc::IHttpClient> httpClient_, httpClientJson_, httpClientSxfw_;
    uint8_t imeMode_ = 0;
    std::string imeName_;
};

}  // namespace globevault
