// IUserDBConfig: settings of the current withholding agent kept in the
// database table USERPZB (the remembered declaration password among them).
#pragma once
#include <string>

#include "contracts/services/base_global_var.h"

namespace svc {

class IUserDBConfig : public virtual IBaseGlobalVar {
public:
    static constexpr const char* kIID = "{DA7530E1-096F-4C9A-AD65-6C2E1BF88AD4}";
    virtual bool GetSFJZSBMM() = 0;
    virtual void SetSFJZSBMM(bool v) = 0;
    virtual std::string GetSBMMPWD() = 0;
    virtual void SetSBMMPWD(const std::string& v) = 0;
    // The valid value of the setting, or the default on any problem.
    virtual std::string GetConfigParam(int kjywrid, const std::string& pzmc, const std::string& pzlx,
                                       const std::string& def) = 0;
    // Replaces the setting in one transaction; on failure the table is
    // unchanged and error 2000024 is set.
    virtual void SetConfigParam(int kjywrid, const std::string& pzmc, const std::string& pzms,
                                const std::string& pzlx, const std::string& pzvalue) = 0;
    virtual bool GetSFSZSBMM() = 0;
    virtual void SetSFSZSBMM(bool v) = 0;
};

}  // namespace svc
