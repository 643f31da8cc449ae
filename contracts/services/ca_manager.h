// ICAManager: the CA certificate manager of the sub-application: the
// certificate type the portal reports and the encryption type announced as
// SJJMFS, request and answer package encryption, the crypt library's media
// routines, and the declaration-password checks with the tax authority.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/interface.h"
#include "contracts/services/string_list.h"

namespace svc {

class ICAManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{0996DAD6-FDDE-42CF-9050-CBCB42F31148}";
    // The certificate type code ("0006" …); the crypt library follows it.
    virtual std::string GetCertType() = 0;

    // What the rest of the manager offers. The defaults answer that the
    // operation is not available, so stand-ins need only the type.
    // The type announced as SJJMFS ("0006" → "0004" …).
    virtual std::string GetEncryptType() { return GetCertType(); }
    virtual bool Encrypt(const std::string& source, const std::string& target, std::string& message) {
        (void)source, (void)target;
        message = "CA管理未提供加密功能！";
        return false;
    }
    // type: SJJMFS of the answer.
    virtual bool Dncrypt(const std::string& type, const std::string& source, std::string& message,
                         const std::string& target) {
        (void)type, (void)source, (void)target;
        message = "CA管理未提供解密功能！";
        return false;
    }
    virtual bool SelectRevenueFile(std::string& path, std::string& shown, std::string& third) {
        (void)path, (void)shown, (void)third;
        return false;
    }
    // files: full paths of the declaration files. 0 success, -1 failure.
    virtual int SaveSBFileToMedia(IStringList* files, std::string& message) {
        (void)files;
        message = "CA管理未提供介质申报功能！";
        return -1;
    }
    virtual int GetFKFileFromMedia(std::string& path, std::string& second) {
        (void)path, (void)second;
        return -1;
    }
    virtual int GetUserValue() { return 0; }
    virtual void SetUserValue(int v) { (void)v; }
    virtual int GetUserValue2() { return 0; }
    virtual void SetUserValue2(int v) { (void)v; }
    virtual bool GetNeedVerify() { return true; }
    virtual void SetNeedVerify(bool v) { (void)v; }
    // Declaration password (6028): 0 accepted, 2/3 the server's answer
    // codes 1/2, -1 failure.
    virtual int VerifySbmm(const std::string& password, std::string& message) {
        (void)password;
        message = "CA管理未提供申报密码校验！";
        return -1;
    }
    virtual int Verify_JSWT(const std::string& password, std::string& message) {
        (void)password;
        message = "CA管理未提供申报密码校验！";
        return -1;
    }
    // Online-user check (6071); message receives the parameter "NSRSBH".
    virtual int Verify_ZJWSYH(const std::string& user, const std::string& password, std::string& message) {
        (void)user, (void)password;
        message = "CA管理未提供网上用户校验！";
        return -1;
    }
    using CAEvent = std::function<void(IInterface* sender)>;
    virtual CAEvent GetOnAfterEncrypt() { return {}; }
    virtual void SetOnAfterEncrypt(CAEvent e) { (void)e; }
    virtual CAEvent GetOnBeforeEncrypt() { return {}; }
    virtual void SetOnBeforeEncrypt(CAEvent e) { (void)e; }
    virtual int CheckPasswordRule(const std::string& password, std::string& message) {
        (void)password, (void)message;
        return -1;
    }
    // J030: whether a declaration password is set.
    virtual int CheckSFSZSBMM(bool& isSet, std::string& message, IInterface* unused) {
        (void)unused;
        isSet = false;
        message = "CA管理未提供申报密码查询！";
        return -1;
    }
    // J031: changes the declaration password.
    virtual int ChangeSBMM(const std::string& oldPassword, const std::string& newPassword, IInterface* unused,
                           std::string& message) {
        (void)oldPassword, (void)newPassword, (void)unused;
        message = "CA管理未提供申报密码修改！";
        return -1;
    }
};

}  // namespace svc
