// IPlatformManager: the portal's functions as the sub-application's global
// services use them. Provided by the hosting side; only these answers are
// relied on.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/db_mechanism.h"
#include "contracts/services/interface.h"

namespace svc {

class IPlatformManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{644D3FE1-3F3E-47E4-A51C-8FC1179C5494}";
    // The portal's application folder, with a trailing separator.
    virtual std::string GetAppPath() = 0;
    virtual std::string GetCurSubAppCode() = 0;
    virtual std::vector<std::string> GetSubAppCodes() = 0;
    virtual std::string GetRunMode() = 0;      // compared with "Tavrin2" and "97"
    virtual std::string GetCurCompany() = 0;   // empty: none
    virtual std::string GetLoginType() = 0;
    virtual std::string GetUserName() = 0;
    virtual std::string GetRegionCode() = 0;
    // The portal's connection of that name ("VADIZMainCon"); empty when none.
    virtual Ref<IDBMechanism> GetConnection(const std::string& name) = 0;
    // Per sub-application code.
    virtual bool GetSubAppEnable(const std::string& code) = 0;
    virtual std::string GetSubAppName(const std::string& code) = 0;
    virtual std::string GetSubAppPath(const std::string& code) = 0;  // trailing separator
    virtual std::string GetSubAppUserDataPath(const std::string& code) = 0;
    virtual std::string GetSubAppProductCode(const std::string& code) = 0;
    virtual std::string GetSubAppVersion(const std::string& code) = 0;
    virtual std::string GetSubAppFrameLowVersion(const std::string& code) = 0;
    virtual std::string GetSubAppDbcFile(const std::string& code) = 0;
    virtual std::string GetSubAppSysConfigFile(const std::string& code) = 0;
    virtual std::string GetSubAppUserConfigFile(const std::string& code) = 0;
};

}  // namespace svc
