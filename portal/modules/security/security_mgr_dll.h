// Binding of the security-manager operations (crypt types, certificate
// files): the module library itself when it exports them, else the
// security-manager library beside it; none when neither does.
#pragma once
#include <string>
#include <vector>

#include "portal/modules/security/base_dll.h"

namespace keelhub {

using DeleteUserCAFileFn = void (*)(const char* taxpayerId);

// The fourteen routines of the security-manager group, by export name.
const std::vector<std::string>& SecurityMgrRoutines();

class TSecurityMgrDll : public TBaseDll {
public:
    // Binds the first of the files, in order, that exports one of the
    // security-manager routines; none when no file does (BindError says why).
    explicit TSecurityMgrDll(std::vector<std::string> candidates);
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

// The files that may hold the security-manager routines, in the order they
// are tried: the module library, then the security-manager library.
std::vector<std::string> SecurityMgrLibraryFiles();

// The single binding, created on first use.
TSecurityMgrDll& GetSecurityMgrDll();
// A seam only tests need: the binding lives as long as the program.
void FreeSecurityMgrDll();

}  // namespace keelhub
