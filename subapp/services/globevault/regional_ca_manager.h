// TSHCAManager: the regional CA manager: the company's CA password in
// SHCAXXB (enciphered, never in clear), the certificate serial number and
// expiry date read through the CA service program, encryption with the
// regional public certificate, the safe-engine session, and the security
// check before declaring (CA password, then identity verification J043).
#pragma once
#include <mutex>
#include <string>

#include "contracts/services/shca_manager.h"
#include "platform/winsys/module.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

// The password used while the installation runs without the regional CA
// (setting [Keys] NoCAPassword of Globevault.ini, default "90572946").
std::string RegionalCANoCAPassword();

class TSHCAManager : public svcbase::TBusinessObject, public virtual svc::ISHCAManager {
    SVC_CLASS(TSHCAManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISHCAManager)
public:
    TSHCAManager();
    ~TSHCAManager() override;

    int Init(const std::string& libraryPath) override;
    int VeryPassWord(const std::string& password) override;
    int ResetPassWord(const std::string& oldPassword, const std::string& newPassword) override;
    int SavePassWord() override;
    bool Encrypt(const std::string& source, const std::string& target) override;
    bool InitialSession() override;
    std::string GetCARule() override;
    std::string GetCANumber() override;
    std::string GetCAPassword() override;
    bool GetEngineLoaded() override { return engineLoaded_; }
    int GetLastCode() override { return lastCode_; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return errors_; }
    bool GetIdentityVerified() override { return identityVerified_; }
    bool RemindOverDate() override;
    std::string GetOverDate() override;
    bool GetRemindFlag() override;
    bool GetDebugModel() override;
    std::string GetVerifiedCANumber() override { return verifiedCANumber_; }
    void SetPIN(const std::string& pin) override { pin_ = pin; }
    void SetIdentityVerified(bool v) override { identityVerified_ = v; }
    void SetVerifiedCANumber(const std::string& v) override { verifiedCANumber_ = v; }
    int SecurityCheck(svc::IKjywrInfo* agent, svc::IProgressView* progress) override;
    svc::Ref<svc::ISHCAPasswordViewer> GetPasswordViewer() override { return viewer_; }
    void SetPasswordViewer(svc::ISHCAPasswordViewer* viewer) override { viewer_ = svc::Ref<svc::ISHCAPasswordViewer>(viewer); }
    int SecurityCheckWhenRegiste(svc::IKjywrInfo* agent, const std::string& password,
                                 svc::IProgressView* progress) override;

    // Runs the CA service program in that mode with the parameter string;
    // params receives its outParam. true when it wrote Return "0".
    bool CallSHCAServ(int mode, std::string& params, bool withPin, const std::string& extraInit = {});
    // The regional folder: Path + "AppComs/Difference/31/".
    std::string RegionalFolder();
    // SHCAXXB.CAPSD as stored and back.
    static std::string SealPassword(const std::string& pin);
    static std::string OpenPassword(const std::string& sealed);

private:
    bool UseCA();
    bool CAVerify(svc::IKjywrInfo* agent, svc::IProgressView* progress);
    bool IdentifyVerify(svc::IKjywrInfo* agent, svc::IProgressView* progress);
    void ConvertErrorMsg();
    // The stored (deciphered) password of the current agent; false when no row.
    bool ReadStoredPassword(std::string& pin, bool& queryFailed);

    svc::Ref<svc::IErrorInfo> errors_;
    svc::Ref<svc::ISHCAPasswordViewer> viewer_;
    std::string pin_;
    std::string verifiedCANumber_;
    std::string libraryPath_;
    std::string certificate_;
    int lastCode_ = 0;
    bool engineLoaded_ = false;
    bool identityVerified_ = false;
    int useCA_ = -1;   // read once: -1 not yet
    winsys::ModuleHandle engine_{};
    using InitialSessionFn = int (*)(int, const char*, const char*, int, int, const char*, const char*);
    using GetSelfCertificateFn = int (*)(int, const char*, const char*, unsigned char*, int*);
    using ClearSessionFn = int (*)();
    InitialSessionFn initialSession_ = nullptr;
    GetSelfCertificateFn getSelfCertificate_ = nullptr;
    ClearSessionFn clearSession_ = nullptr;
};

}  // namespace globevault
