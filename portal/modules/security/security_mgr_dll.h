// Binding of the security-manager operations (crypt types, certificate
// files): the module library itself when it is in the Modules folder, else
// the security-manager library beside it.
#pragma once
#include <string>

#include "portal/modules/security/base_dll.h"

namespace keelhub {

using DeleteUserCAFileFn = void (*)(const char* taxpayerId);

class TSecurityMgrDll : public TBaseDll {
public:
    explicit TSecurityMgrDll(std::string fileName);
    ~TSecurityMgrDll() override;

    // Deletes the certificate files of the company with this taxpayer
    // identification number; nothing when the export is not bound.
    void DeleteUserCAFile(const std::string& taxpayerId);

    // Entry points, empty when the library lacks them; callers other than
    // DeleteUserCAFile read them directly.
    void* fnDownloadRevenueCert = nullptr;
    void* fnGetCryptType = nullptr;
    void* fnSetCryptType = nullptr;
    void* fnGetSubAppCryptType = nullptr;
    void* fnSetSubAppCryptType = nullptr;
    void* fnIsCryptCommon = nullptr;
    void* fnGetSubAppCryptConfigFile = nullptr;
    void* fnGetCryptConfigFileByCryptType = nullptr;
    DeleteUserCAFileFn fnDeleteUserCAFile = nullptr;
    void* fnTransCert = nullptr;
    void* fnRefreshConfig = nullptr;
    void* fnGetSubAppListByCryptType = nullptr;
    void* fnInitCurCompanyCryptType = nullptr;
    void* fnAutoSetCryptType = nullptr;

protected:
    void Bind(winsys::ModuleHandle module) override;
    void Clear() override;
};

std::string SecurityMgrLibraryFile();

// The single binding, created on first use.
TSecurityMgrDll& GetSecurityMgrDll();
void FreeSecurityMgrDll();

}  // namespace keelhub
