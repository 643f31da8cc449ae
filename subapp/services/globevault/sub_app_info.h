// TSubAppInfo: one sub-application of the portal by its code, with its
// folders and the access to its configuration stores (the enciphered
// SysConfig.dat and the plain system and user configuration files).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "subapp/services/globevault/base_global_var.h"
#include "contracts/services/sub_app_info.h"

namespace globevault {

class TSubAppInfo : public TBaseGlobalVar, public virtual svc::ISubAppInfo {
    SVC_CLASS(TSubAppInfo, TBaseGlobalVar)
    SVC_INTERFACES(svc::ISubAppInfo)

    GLOBEVAULT_TEXT_PROP(Code, code_)
    GLOBEVAULT_TEXT_PROP(TempPath, tempPath_)
    GLOBEVAULT_TEXT_PROP(DKDJPath, dkdjPath_)
    GLOBEVAULT_TEXT_PROP(Path, path_)
    GLOBEVAULT_TEXT_PROP(ProductCode, productCode_)
    GLOBEVAULT_TEXT_PROP(Name, name_)
    GLOBEVAULT_TEXT_PROP(ShortName, shortName_)
    GLOBEVAULT_TEXT_PROP(Version, version_)
    GLOBEVAULT_TEXT_PROP(FrameLowVersion, frameLowVersion_)
    GLOBEVAULT_TEXT_PROP(UserDataPath, userDataPath_)

public:
    // IBaseGlobalVar (the same for both bases).
    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return TBaseGlobalVar::GetErrorInfo(); }
    int Init() override;
    void RegisterNotify(const std::string& n, svc::ChangeNotify cb) override { TBaseGlobalVar::RegisterNotify(n, cb); }
    void UnregisterNotify(const std::string& n) override { TBaseGlobalVar::UnregisterNotify(n); }
    void BeginUpdate() override { TBaseGlobalVar::BeginUpdate(); }
    void EndUpdate() override { TBaseGlobalVar::EndUpdate(); }
    void CancelUpdate() override { TBaseGlobalVar::CancelUpdate(); }

    uint32_t GetMainViewHandle() override { return mainViewHandle_; }
    void SetMainViewHandle(uint32_t v) override;
    int GetSJLY() override { return sjly_; }
    void SetSJLY(int v) override;
    bool GetEnable() override { return enable_; }
    void SetEnable(bool v) override;
    bool GetSFNSGLRJ() override;
    void SetSFNSGLRJ(bool v) override;
    std::string GetDbcFile() { return dbcFile_; }
    std::string GetSysConfigFile() { return sysConfigFile_; }
    std::string GetUserConfigFile() { return userConfigFile_; }

    std::string GetSysConfigDatFile() { return path_ + "SysConfig.dat"; }
    std::string GetModulesPath() override { return Sub(path_, "Modules"); }
    std::string GetReportsPath() override { return Sub(path_, "Report"); }
    std::string GetTemplatesPath() override { return Sub(Sub(path_, "Misc"), "Template"); }
    std::string GetDataPath() override { return Sub(userDataPath_, "Data"); }
    std::string GetHelpPath() override { return Sub(path_, "Help"); }
    std::string GetConfigsPath() override { return Sub(path_, "Configs"); }
    std::string GetMiscPath() override { return Sub(path_, "Misc"); }
    std::string GetBusinModulesPath() override { return Sub(dkdjPath_, "GSCORE"); }
    std::string GetBusinConfigPath() override { return Sub(Sub(dkdjPath_, "GSCORE"), "Configs"); }
    std::string GetBaseModulesPath() override { return Sub(Sub(dkdjPath_, "GSCORE"), "Base"); }
    std::string GetImagesPath() override { return Sub(path_, "Image"); }
    std::string GetRulesPath() override { return Sub(path_, "Rules"); }
    std::string GetColumnInfoPath() override { return Sub(GetConfigsPath(), "ColumnInfos"); }
    std::string GetDKDJUpgradePath() override { return Sub(path_, "DKDJUpgrade"); }
    std::string GetBplPath() override { return Sub(path_, "Bpl"); }

    std::string NewTempFileName(const std::string& ext, const std::string& subfolder) override;
    std::string ReadSysConfigFile(const std::string& section, const std::string& key,
                                  const std::string& def) override;
    std::string ReadSysConfig(const std::string& section, const std::string& key, const std::string& def) override;
    std::string ReadUserConfig(const std::string& section, const std::string& key, const std::string& def) override;
    void WriteSysConfigFile(const std::string& section, const std::string& key, const std::string& value) override;
    void WriteSysConfig(const std::string& section, const std::string& key, const std::string& value) override;
    bool WriteUserConfig(const std::string& section, const std::string& key, const std::string& value) override;
    bool UserConfigSectionExists(const std::string& section) override;
    void EraseUserConfigSection(const std::string& section) override;
    int UpdateByAppCode(const std::string& code, const std::string& shortName) override;

    // A sub-folder of a folder text, ending in the folder's own separator.
    static std::string Sub(const std::string& folder, const std::string& name);

private:
    // The decrypted SysConfig.dat: sections and keys compared ignoring case.
    struct Store {
        std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
        std::string* Find(const std::string& section, const std::string& key);
        void Put(const std::string& section, const std::string& key, const std::string& value);
    };
    bool LoadStore();
    bool SaveStore();

    uint32_t mainViewHandle_ = 0;
    std::string code_, tempPath_, dkdjPath_, path_, productCode_, name_, shortName_, version_, frameLowVersion_,
        userDataPath_;
    int sjly_ = 0;
    bool enable_ = false;
    bool sfnsglrj_ = false;
    std::string dbcFile_, sysConfigFile_, userConfigFile_;
    std::optional<Store> store_;
};

}  // namespace globevault
