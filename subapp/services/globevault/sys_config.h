// TSysConfig: typed access to the system settings of the running
// sub-application. Each setting reads its store on every access unless it
// is marked read once; setters write straight to their store.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/winsys/money.h"
#include "subapp/services/globevault/base_global_var.h"
#include "contracts/services/sys_config.h"

namespace globevault {

class TSysConfig : public TBaseGlobalVar, public virtual svc::ISysConfig {
    SVC_CLASS(TSysConfig, TBaseGlobalVar)
    SVC_INTERFACES(svc::ISysConfig)

public:
    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return TBaseGlobalVar::GetErrorInfo(); }
    int Init() override;
    void RegisterNotify(const std::string& n, svc::ChangeNotify cb) override { TBaseGlobalVar::RegisterNotify(n, cb); }
    void UnregisterNotify(const std::string& n) override { TBaseGlobalVar::UnregisterNotify(n); }
    void BeginUpdate() override { TBaseGlobalVar::BeginUpdate(); }
    void EndUpdate() override { TBaseGlobalVar::EndUpdate(); }
    void CancelUpdate() override { TBaseGlobalVar::CancelUpdate(); }

#include "subapp/services/globevault/sys_config_methods.inc"

    // Today as "yyyyMMdd"; tests replace it.
    static std::string (*Today)();

private:
    // The stored text of a table setting (default when absent).
    std::string Raw(const char* prop);
    int Int(const char* prop);
    std::string Str(const char* prop);
    winsys::Currency Money(const char* prop);
    bool Bool(const char* prop);
    void PutInt(const char* prop, int v);
    void PutStr(const char* prop, const std::string& v);
    void PutMoney(const char* prop, winsys::Currency v);
    void PutBool(const char* prop, bool v);
    void Write(const char* prop, const std::string& text);
    void WriteDat(const std::string& section, const std::string& key, const std::string& value);
    std::string ReadDat(const std::string& section, const std::string& key, const std::string& def);
    std::string RunMode();
    std::string RegionCode();

    std::string RuleChannelID_DL();
    std::string RuleChannelID_DYBA();
    int RuleRYDJYCLZRY();
    bool RuleHideKJBGBQuery();
    bool RuleHideNsrPLXG();
    bool RuleUseCA();
    bool RuleNeedCheckCA();
    winsys::Currency RuleCJLSGLJMSE();
    bool RuleCanSyylbxUse();
    bool RuleShowZBXZDDK();
    std::string RuleXTZXKYNY();
    std::string RuleHintAfterWLSBSuccess();
    std::string RuleJZSBFirstHint();

    // Values of the settings read once, by property name.
    std::map<std::string, std::string> once_;
};

// The settings computed by rule, as plain functions of their inputs.
std::string ComputeXTZXKYNY(const std::string& stored, const std::string& todayYYYYMMDD);
std::string ComputeHintAfterWLSBSuccess(const std::string& stored, const std::string& todayYYYYMMDD);

}  // namespace globevault
