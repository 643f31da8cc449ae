// TCAManager: the CA manager of the global services: the certificate type
// the portal reports and the type announced as SJJMFS, package encryption
// and decryption, the crypt library of the type (cryptConfig.xml, loaded
// only from inside the application folder) with its media routines, and the
// declaration-password and online-user checks (6028, 6071, J030, J031, J039).
#pragma once
#include <functional>
#include <string>

#include "contracts/services/ca_manager.h"
#include "platform/winsys/module.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

// What the media fallback asks of the user and the desktop; tests replace them.
struct CAMediaHooks {
    // The folder the declaration files go to; false when the user cancelled.
    std::function<bool(std::string& folder)> chooseFolder;
    // Shows the file in the file manager.
    std::function<void(const std::string& file)> showFile;
};
void SetCAMediaHooks(CAMediaHooks hooks);
// Registers the hub's maker of the CA manager (done when the module starts).
void RegisterCAManagerPart();

class TCAManager : public svcbase::TBusinessObject, public virtual svc::ICAManager {
    SVC_CLASS(TCAManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ICAManager)
public:
    TCAManager();
    ~TCAManager() override;

    std::string GetCertType() override;
    std::string GetEncryptType() override;
    bool Encrypt(const std::string& source, const std::string& target, std::string& message) override;
    bool Dncrypt(const std::string& type, const std::string& source, std::string& message,
                 const std::string& target) override;
    bool SelectRevenueFile(std::string& path, std::string& shown, std::string& third) override;
    int SaveSBFileToMedia(svc::IStringList* files, std::string& message) override;
    int GetFKFileFromMedia(std::string& path, std::string& second) override;
    int GetUserValue() override { return userValue_; }
    void SetUserValue(int v) override { userValue_ = v; }
    int GetUserValue2() override { return userValue2_; }
    void SetUserValue2(int v) override { userValue2_ = v; }
    bool GetNeedVerify() override { return needVerify_; }
    void SetNeedVerify(bool v) override { needVerify_ = v; }
    int VerifySbmm(const std::string& password, std::string& message) override;
    int Verify_JSWT(const std::string& password, std::string& message) override;
    int Verify_ZJWSYH(const std::string& user, const std::string& password, std::string& message) override;
    CAEvent GetOnAfterEncrypt() override { return onAfter_; }
    void SetOnAfterEncrypt(CAEvent e) override { onAfter_ = std::move(e); }
    CAEvent GetOnBeforeEncrypt() override { return onBefore_; }
    void SetOnBeforeEncrypt(CAEvent e) override { onBefore_ = std::move(e); }
    int CheckPasswordRule(const std::string& password, std::string& message) override;
    int CheckSFSZSBMM(bool& isSet, std::string& message, svc::IInterface* unused) override;
    int ChangeSBMM(const std::string& oldPassword, const std::string& newPassword, svc::IInterface* unused,
                   std::string& message) override;

    // The crypt library of that certificate type named by cryptConfig.xml,
    // as a path inside the application folder; empty (why set) when the
    // file names none, names one outside that folder, or it is missing.
    std::string ResolveCryptLibrary(const std::string& certType, std::string& why);
    bool LibraryLoaded() const { return loaded_; }
    const std::string& ConfigPath() const { return configPath_; }

    // The 32 lower-case hexadecimal digits of the MD5 of the text's GBK bytes
    // (the peer's form of a declaration password).
    static std::string PasswordDigest(const std::string& password);

private:
    void InitCADLL();
    void FreeCADLL();

    using SelectRevenueFileFn = int (*)(char* path, char* shown, char* third);
    using SaveSBFileToMediaFn = int (*)(const char* files, char* message);
    using GetFKFileFromMediaFn = int (*)(char* path, char* message);

    std::string configPath_;
    std::string certType_;
    winsys::ModuleHandle library_{};
    bool loaded_ = false;
    SelectRevenueFileFn selectRevenueFile_ = nullptr;
    SaveSBFileToMediaFn saveSBFileToMedia_ = nullptr;
    GetFKFileFromMediaFn getFKFileFromMedia_ = nullptr;
    bool needVerify_ = true;
    int userValue_ = 0;
    int userValue2_ = 0;
    CAEvent onAfter_, onBefore_;
};

}  // namespace globevault
