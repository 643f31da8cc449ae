// ISHCAManager: the regional CA manager for companies whose declarations
// are protected by the regional CA's certificate device: the CA password
// (table SHCAXXB), the certificate serial number and expiry date, file
// encryption with the regional public certificate, and the security check
// before declaring. Implemented by Globevault (TSHCAManager).
#pragma once
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/ui_service.h"

namespace svc {

// The dialog the views supply that asks for the CA password (prefilled with
// password); -1 when the user cancelled.
class ISHCAPasswordViewer : public virtual IInterface {
public:
    static constexpr const char* kIID = "{3F6B1C92-7A0E-4D58-B3E4-95C2D8A017F6}";
    virtual int Execute(IKjywrInfo* agent, std::string& password) = 0;
};

class ISHCAManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{8D2B8DD8-3DC9-4414-B137-7CB7C4674727}";
    // Loads the safe-engine library; 0 when loaded.
    virtual int Init(const std::string& libraryPath) = 0;
    virtual int VeryPassWord(const std::string& password) = 0;
    virtual int ResetPassWord(const std::string& oldPassword, const std::string& newPassword) = 0;
    virtual int SavePassWord() = 0;
    virtual bool Encrypt(const std::string& source, const std::string& target) = 0;
    virtual bool InitialSession() = 0;
    // Path of the regional certificate file; empty when there is none.
    virtual std::string GetCARule() = 0;
    virtual std::string GetCANumber() = 0;
    virtual std::string GetCAPassword() = 0;
    virtual bool GetEngineLoaded() = 0;
    virtual int GetLastCode() = 0;
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual bool GetIdentityVerified() = 0;
    virtual bool RemindOverDate() = 0;
    // "yyyyMMddhhnnss" digits; empty when unknown.
    virtual std::string GetOverDate() = 0;
    virtual bool GetRemindFlag() = 0;
    virtual bool GetDebugModel() = 0;
    virtual std::string GetVerifiedCANumber() = 0;
    virtual void SetPIN(const std::string& pin) = 0;
    virtual void SetIdentityVerified(bool v) = 0;
    virtual void SetVerifiedCANumber(const std::string& v) = 0;
    // 0 passed, 1 identity verification failed, -1 CA check failed.
    virtual int SecurityCheck(IKjywrInfo* agent, IProgressView* progress) = 0;
    virtual Ref<ISHCAPasswordViewer> GetPasswordViewer() = 0;
    virtual void SetPasswordViewer(ISHCAPasswordViewer* viewer) = 0;
    virtual int SecurityCheckWhenRegiste(IKjywrInfo* agent, const std::string& password,
                                         IProgressView* progress) = 0;
};

}  // namespace svc
