// ISubAppInfo: one sub-application of the portal by its code: names,
// versions, folders (each with a trailing separator), configuration files
// and the access to its configuration stores.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/base_global_var.h"

namespace svc {

class ISubAppInfo : public virtual IBaseGlobalVar {
public:
    static constexpr const char* kIID = "{21C86ECB-0028-4448-884C-4F7321805A39}";
    virtual uint32_t GetMainViewHandle() = 0;
    virtual std::string GetCode() = 0;
    virtual std::string GetTempPath() = 0;
    virtual std::string GetDKDJPath() = 0;
    virtual std::string GetPath() = 0;
    virtual std::string GetProductCode() = 0;
    virtual std::string GetName() = 0;
    virtual std::string GetShortName() = 0;
    virtual std::string GetVersion() = 0;
    virtual std::string GetFrameLowVersion() = 0;
    virtual std::string GetUserDataPath() = 0;
    virtual int GetSJLY() = 0;
    virtual bool GetEnable() = 0;
    virtual std::string GetModulesPath() = 0;
    virtual std::string GetReportsPath() = 0;
    virtual std::string GetTemplatesPath() = 0;
    virtual std::string GetDataPath() = 0;
    virtual std::string GetHelpPath() = 0;
    virtual std::string GetConfigsPath() = 0;
    virtual std::string GetMiscPath() = 0;
    virtual std::string GetBusinModulesPath() = 0;
    virtual std::string GetBusinConfigPath() = 0;
    virtual std::string GetBaseModulesPath() = 0;
    virtual std::string GetImagesPath() = 0;
    virtual std::string GetRulesPath() = 0;
    virtual std::string GetColumnInfoPath() = 0;
    virtual std::string GetDKDJUpgradePath() = 0;
    virtual void SetMainViewHandle(uint32_t v) = 0;
    virtual void SetCode(const std::string& v) = 0;
    virtual void SetTempPath(const std::string& v) = 0;
    virtual void SetDKDJPath(const std::string& v) = 0;
    virtual void SetPath(const std::string& v) = 0;
    virtual void SetProductCode(const std::string& v) = 0;
    virtual void SetName(const std::string& v) = 0;
    virtual void SetShortName(const std::string& v) = 0;
    virtual void SetVersion(const std::string& v) = 0;
    virtual void SetFrameLowVersion(const std::string& v) = 0;
    virtual void SetUserDataPath(const std::string& v) = 0;
    virtual void SetSJLY(int v) = 0;
    virtual void SetEnable(bool v) = 0;
    // TempPath + subfolder (created) + a braced GUID + the extension.
    virtual std::string NewTempFileName(const std::string& ext, const std::string& subfolder) = 0;
    // The plain system configuration file (SysConfigFile).
    virtual std::string ReadSysConfigFile(const std::string& section, const std::string& key,
                                          const std::string& def) = 0;
    // The enciphered store SysConfig.dat.
    virtual std::string ReadSysConfig(const std::string& section, const std::string& key,
                                      const std::string& def) = 0;
    // The user configuration file (UserConfigFile).
    virtual std::string ReadUserConfig(const std::string& section, const std::string& key,
                                       const std::string& def) = 0;
    virtual void WriteSysConfigFile(const std::string& section, const std::string& key,
                                    const std::string& value) = 0;
    virtual void WriteSysConfig(const std::string& section, const std::string& key, const std::string& value) = 0;
    // False when the file could not be written.
    virtual bool WriteUserConfig(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual bool UserConfigSectionExists(const std::string& section) = 0;
    virtual void EraseUserConfigSection(const std::string& section) = 0;
    // Fills the object from the portal's answers for the code; 0 or -1.
    virtual int UpdateByAppCode(const std::string& code, const std::string& shortName) = 0;
    virtual bool GetSFNSGLRJ() = 0;
    virtual void SetSFNSGLRJ(bool v) = 0;
    virtual std::string GetBplPath() = 0;
};

}  // namespace svc
