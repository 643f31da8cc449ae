// IUserConfig: the operator's own choices in the sub-application's user
// configuration file, and a general key-value store for the views.
#pragma once
#include <string>

#include "contracts/services/base_global_var.h"

namespace svc {

class IUserConfig : public virtual IBaseGlobalVar {
public:
    static constexpr const char* kIID = "{DA7530E1-096F-4C9A-AD65-6C2E1BF88AD3}";
    virtual std::string GetFirstYM() = 0;
    virtual bool GetHideNsr() = 0;
    virtual bool GetUseAuth() = 0;
    // A stored text that is no whole number raises std::invalid_argument.
    virtual int GetSendMethod() = 0;
    virtual int GetBackMethod() = 0;
    virtual bool GetTipShow() = 0;
    virtual std::string ReadImportRule(const std::string& key) = 0;
    virtual std::string ReadExcelImportRule(const std::string& key) = 0;
    virtual std::string GetExpNsrType() = 0;
    // "yyyy-MM-dd hh:mm:ss"; 9999-12-31 23:59:59 when never set.
    virtual std::string GetLastSBFKTime() = 0;
    virtual std::string GetNavBtnPosition() = 0;
    virtual std::string GetBackupPath() = 0;
    virtual std::string GetHideMenus() = 0;
    virtual bool GetMorePanelHide(const std::string& key) = 0;
    virtual void SetFirstYM(const std::string& v) = 0;
    virtual void SetHideNsr(bool v) = 0;
    virtual void SetUseAuth(bool v) = 0;
    virtual void SetSendMethod(int v) = 0;
    virtual void SetBackMethod(int v) = 0;
    virtual void SetTipShow(bool v) = 0;
    virtual void WriteImportRule(const std::string& key, const std::string& value) = 0;
    virtual void WriteExcelImportRule(const std::string& key, const std::string& value) = 0;
    virtual void SetExpNsrType(const std::string& v) = 0;
    virtual void SetLastSBFKTime(const std::string& v) = 0;
    virtual void SetNavBtnPosition(const std::string& v) = 0;
    virtual void SetBackupPath(const std::string& v) = 0;
    virtual void SetHideMenus(const std::string& v) = 0;
    virtual void SetMorePanelHide(const std::string& key, bool hide) = 0;
    virtual std::string ReadUserValue(const std::string& section, const std::string& key,
                                      const std::string& def) = 0;
    // False when the user file could not be written.
    virtual bool WriteUserValue(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual void EraseUserSection(const std::string& section) = 0;
    virtual bool UserSectionExists(const std::string& section) = 0;
    virtual std::string GetLastSMZCMXZTime() = 0;
    virtual void SetLastSMZCMXZTime(const std::string& v) = 0;
    virtual bool GetTavrin2MRQD() = 0;
    virtual void SetTavrin2MRQD(bool v) = 0;
    virtual bool GetTavrin2ZDNSGL() = 0;
};

}  // namespace svc
