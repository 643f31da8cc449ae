// The security-manager binding: fourteen exports looked up by name.
#include "portal/modules/security/security_mgr_dll.h"

#include <memory>

#include "platform/winsys/paths.h"

namespace keelhub {
namespace {

std::unique_ptr<TSecurityMgrDll>& DllInstance() {
    static std::unique_ptr<TSecurityMgrDll> instance;
    return instance;
}

}  // namespace

const std::vector<std::string>& SecurityMgrRoutines() {
    static const std::vector<std::string> routines = {
        "DownloadRevenueCert",      "GetCryptType",         "SetCryptType",
        "GetSubAppCryptType",       "SetSubAppCryptType",   "IsCryptCommon",
        "GetSubAppCryptConfigFile", "GetCryptConfigFileByCryptType", "DeleteUserCAFile",
        "TransCert",                "RefreshConfig",        "GetSubAppListByCryptType",
        "InitCurCompanyCryptType",  "AutoSetCryptType"};
    return routines;
}

TSecurityMgrDll::TSecurityMgrDll(std::vector<std::string> candidates)
    : TBaseDll(std::move(candidates), SecurityMgrRoutines(), "安全管理接口") {
    Load();
}

TSecurityMgrDll::~TSecurityMgrDll() = default;

void TSecurityMgrDll::Bind(winsys::ModuleHandle module) {
    fnDownloadRevenueCert = winsys::GetExport(module, "DownloadRevenueCert");
    fnGetCryptType = winsys::GetExport(module, "GetCryptType");
    fnSetCryptType = winsys::GetExport(module, "SetCryptType");
    fnGetSubAppCryptType = winsys::GetExport(module, "GetSubAppCryptType");
    fnSetSubAppCryptType = winsys::GetExport(module, "SetSubAppCryptType");
    fnIsCryptCommon = winsys::GetExport(module, "IsCryptCommon");
    fnGetSubAppCryptConfigFile = winsys::GetExport(module, "GetSubAppCryptConfigFile");
    fnGetCryptConfigFileByCryptType = winsys::GetExport(module, "GetCryptConfigFileByCryptType");
    fnDeleteUserCAFile = winsys::GetExportAs<DeleteUserCAFileFn>(module, "DeleteUserCAFile");
    fnTransCert = winsys::GetExport(module, "TransCert");
    fnRefreshConfig = winsys::GetExport(module, "RefreshConfig");
    fnGetSubAppListByCryptType = winsys::GetExport(module, "GetSubAppListByCryptType");
    fnInitCurCompanyCryptType = winsys::GetExport(module, "InitCurCompanyCryptType");
    fnAutoSetCryptType = winsys::GetExport(module, "AutoSetCryptType");
}

void TSecurityMgrDll::Clear() {
    fnDownloadRevenueCert = fnGetCryptType = fnSetCryptType = fnGetSubAppCryptType = nullptr;
    fnSetSubAppCryptType = fnIsCryptCommon = fnGetSubAppCryptConfigFile = nullptr;
    fnGetCryptConfigFileByCryptType = nullptr;
    fnDeleteUserCAFile = nullptr;
    fnTransCert = fnRefreshConfig = fnGetSubAppListByCryptType = nullptr;
    fnInitCurCompanyCryptType = fnAutoSetCryptType = nullptr;
}

void TSecurityMgrDll::DeleteUserCAFile(const std::string& taxpayerId) {
    if (fnDeleteUserCAFile) fnDeleteUserCAFile(taxpayerId.c_str());
}

std::vector<std::string> SecurityMgrLibraryFiles() {
    // The program folder ends in a separator already; the doubled one is
    // harmless once the path is mapped.
    return {winsys::InstallRoot() + "Modules\\Keelhub.dll", winsys::InstallRoot() + "\\Modules\\Warrender.dll"};
}

TSecurityMgrDll& GetSecurityMgrDll() {
    auto& instance = DllInstance();
    if (!instance) instance = std::make_unique<TSecurityMgrDll>(SecurityMgrLibraryFiles());
    return *instance;
}

void FreeSecurityMgrDll() { DllInstance().reset(); }

}  // namespace keelhub
