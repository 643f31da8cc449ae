// TUserConfig: the operator's choices in the user configuration file (a few
// in the plain system configuration file); TUserDBConfig: settings of the
// current withholding agent in the table USERPZB.
#pragma once
#include <string>

#include "subapp/services/globevault/base_global_var.h"
#include "contracts/services/user_config.h"
#include "contracts/services/user_db_config.h"

namespace globevault {

#define GLOBEVAULT_BASE_FORWARDS                                                                         \
    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return TBaseGlobalVar::GetErrorInfo(); }         \
    void RegisterNotify(const std::string& n, svc::ChangeNotify cb) override {                           \
        TBaseGlobalVar::RegisterNotify(n, cb);                                                           \
    }                                                                                                    \
    void UnregisterNotify(const std::string& n) override { TBaseGlobalVar::UnregisterNotify(n); }        \
    void BeginUpdate() override { TBaseGlobalVar::BeginUpdate(); }                                       \
    void EndUpdate() override { TBaseGlobalVar::EndUpdate(); }                                           \
    void CancelUpdate() override { TBaseGlobalVar::CancelUpdate(); }

class TUserConfig : public TBaseGlobalVar, public virtual svc::IUserConfig {
    SVC_CLASS(TUserConfig, TBaseGlobalVar)
    SVC_INTERFACES(svc::IUserConfig)

public:
    GLOBEVAULT_BASE_FORWARDS
    int Init() override;
    std::string GetFirstYM() override { return Read("FirstYM", ""); }
    bool GetHideNsr() override { return Read("HideNsr", "") == "1"; }
    bool GetUseAuth() override { return Read("UseAuth", "") == "1"; }
    int GetSendMethod() override { return StrictInt(Read("SendMethod", "0")); }
    int GetBackMethod() override { return StrictInt(Read("BackMethod", "0")); }
    bool GetTipShow() override { return Read("TipShow", "") == "1"; }
    std::string ReadImportRule(const std::string& key) override { return ReadUserValue("DRXXGZ", key, ""); }
    std::string ReadExcelImportRule(const std::string& key) override {
        return ReadUserValue("DRXXGZ", key + "EXCEL", "");
    }
    std::string GetExpNsrType() override { return Read("ExpNsrType", "1"); }
    std::string GetLastSBFKTime() override { return DateTime(Read("LastSBTime", kMaxDateTime)); }
    std::string GetNavBtnPosition() override;
    std::string GetBackupPath() override { return Read("BackupPath", ""); }
    std::string GetHideMenus() override { return Read("HideMenus", ""); }
    bool GetMorePanelHide(const std::string& key) override { return ReadUserValue("MorePanelHide", key, "0") == "1"; }
    void SetFirstYM(const std::string& v) override { Write("FirstYM", v); }
    void SetHideNsr(bool v) override { Write("HideNsr", v ? "1" : "0"); }
    void SetUseAuth(bool v) override { Write("UseAuth", v ? "1" : "0"); }
    void SetSendMethod(int v) override { Write("SendMethod", std::to_string(v)); }
    void SetBackMethod(int v) override { Write("BackMethod", std::to_string(v)); }
    void SetTipShow(bool v) override { Write("TipShow", v ? "1" : "0"); }
    void WriteImportRule(const std::string& key, const std::string& v) override { WriteUserValue("DRXXGZ", key, v); }
    void WriteExcelImportRule(const std::string& key, const std::string& v) override {
        WriteUserValue("DRXXGZ", key + "EXCEL", v);
    }
    void SetExpNsrType(const std::string& v) override { Write("ExpNsrType", v); }
    void SetLastSBFKTime(const std::string& v) override { Write("LastSBTime", DateTime(v)); }
    void SetNavBtnPosition(const std::string& v) override;
    void SetBackupPath(const std::string& v) override { Write("BackupPath", v); }
    void SetHideMenus(const std::string& v) override { Write("HideMenus", v); }
    void SetMorePanelHide(const std::string& key, bool hide) override {
        WriteUserValue("MorePanelHide", key, hide ? "1" : "0");
    }
    std::string ReadUserValue(const std::string& section, const std::string& key, const std::string& def) override;
    bool WriteUserValue(const std::string& section, const std::string& key, const std::string& value) override;
    void EraseUserSection(const std::string& section) override;
    bool UserSectionExists(const std::string& section) override;
    std::string GetLastSMZCMXZTime() override { return DateTime(Read("LastSMZCMXZTime", kMaxDateTime)); }
    void SetLastSMZCMXZTime(const std::string& v) override { Write("LastSMZCMXZTime", DateTime(v)); }
    bool GetTavrin2MRQD() override { return Read("Tavrin2MRQD", "0") == "1"; }
    void SetTavrin2MRQD(bool v) override { Write("Tavrin2MRQD", v ? "1" : "0"); }
    bool GetTavrin2ZDNSGL() override { return Read("Tavrin2ZDNSGL", "1") == "1"; }

    static constexpr const char* kMaxDateTime = "9999-12-31 23:59:59";

private:
    std::string Read(const std::string& key, const std::string& def) { return ReadUserValue("SysConfig", key, def); }
    void Write(const std::string& key, const std::string& v) { WriteUserValue("SysConfig", key, v); }
    static int StrictInt(const std::string& text);
    // A date-time text in the stored form "yyyy-mm-dd hh:mm:ss" (tolerant
    // reading); a text that is no date raises std::invalid_argument.
    static std::string DateTime(const std::string& text);
};

class TUserDBConfig : public TBaseGlobalVar, public virtual svc::IUserDBConfig {
    SVC_CLASS(TUserDBConfig, TBaseGlobalVar)
    SVC_INTERFACES(svc::IUserDBConfig)

public:
    GLOBEVAULT_BASE_FORWARDS
    int Init() override;
    bool GetSFJZSBMM() override { return Get("SFJZSBMM", "0", "0") == "1"; }
    void SetSFJZSBMM(bool v) override { Set("SFJZSBMM", "是否记住申报密码", "0", v ? "1" : "0"); }
    std::string GetSBMMPWD() override { return Get("SBMMPWD", "2", ""); }
    void SetSBMMPWD(const std::string& v) override { Set("SBMMPWD", "申报密码", "2", v); }
    std::string GetConfigParam(int kjywrid, const std::string& pzmc, const std::string& pzlx,
                               const std::string& def) override;
    void SetConfigParam(int kjywrid, const std::string& pzmc, const std::string& pzms, const std::string& pzlx,
                        const std::string& pzvalue) override;
    bool GetSFSZSBMM() override { return Get("SFSZSBMM", "3", "0") == "1"; }
    void SetSFSZSBMM(bool v) override { Set("SFSZSBMM", "是否设置申报密码", "3", v ? "1" : "0"); }

private:
    int CurrentKjywrid();
    std::string Get(const char* pzmc, const char* pzlx, const char* def);
    void Set(const char* pzmc, const char* pzms, const char* pzlx, const std::string& value);
};

}  // namespace globevault
