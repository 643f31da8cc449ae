// The privilege binding: export lookup by name, the 5,120-byte buffer of the
// operator's global information call, and the built-in role codes.
#include "portal/modules/security/privilege_interface_mgr.h"

#include <exception>

#include "platform/winsys/paths.h"
#include "contracts/values/func_params.h"

namespace keelhub {
namespace {

const char* const kModuleName = "用户信息设置";

std::unique_ptr<TPrivilegeInterfaceMgr>& Instance() {
    static std::unique_ptr<TPrivilegeInterfaceMgr> instance;
    return instance;
}

}  // namespace

const std::vector<std::string>& PrivilegeRoutines() {
    static const std::vector<std::string> routines = {"GetOperatorList",   "AddOperator",
                                                      "EditOperator",      "DelOperator",
                                                      "InitGlobalUserInfo", "GetPrivilegeOnlineLogin",
                                                      "FreeOnlineLogin"};
    return routines;
}

TPrivilegeInterfaceMgr::TPrivilegeInterfaceMgr(std::vector<std::string> candidates)
    : TBaseDll(std::move(candidates), PrivilegeRoutines(), "权限接口") {
    Load();
}

TPrivilegeInterfaceMgr::~TPrivilegeInterfaceMgr() = default;

void TPrivilegeInterfaceMgr::Bind(winsys::ModuleHandle module) {
    fnGetOperatorList = winsys::GetExport(module, "GetOperatorList");
    fnAddOperator = winsys::GetExport(module, "AddOperator");
    fnEditOperator = winsys::GetExport(module, "EditOperator");
    fnDelOperator = winsys::GetExport(module, "DelOperator");
    fnInitGlobalUserInfo = winsys::GetExportAs<InitGlobalUserInfoFn>(module, "InitGlobalUserInfo");
    fnGetPrivilegeOnlineLogin = winsys::GetExportAs<GetPrivilegeOnlineLoginFn>(module, "GetPrivilegeOnlineLogin");
    fnFreeOnlineLogin = winsys::GetExportAs<FreeOnlineLoginFn>(module, "FreeOnlineLogin");
}

void TPrivilegeInterfaceMgr::Clear() {
    fnGetOperatorList = fnAddOperator = fnEditOperator = fnDelOperator = nullptr;
    fnInitGlobalUserInfo = nullptr;
    fnGetPrivilegeOnlineLogin = nullptr;
    fnFreeOnlineLogin = nullptr;
}

bool TPrivilegeInterfaceMgr::InitGlobalUserInfo(std::string& params, std::string& errorText) {
    if (!fnInitGlobalUserInfo) return false;
    if (params.size() >= kPrivilegeBufferSize) {
        errorText = "系统调用" + std::string(kModuleName) + "模块时出错 参数串超过" +
                    std::to_string(kPrivilegeBufferSize - 1) + "字节";
        return false;
    }
    portal::TParamsBuffer buffer(params, kPrivilegeBufferSize);
    if (!buffer.Data()) {
        errorText = "系统调用" + std::string(kModuleName) + "模块时出错 参数缓冲区分配失败";
        return false;
    }
    bool ok = false;
    try {
        char* data = buffer.Data();
        ok = fnInitGlobalUserInfo(0, &data);
        if (!ok) errorText = "系统调用" + std::string(kModuleName) + "模块时出错" + buffer.Text();
    } catch (const std::exception& e) {
        ok = false;
        errorText = "系统调用" + std::string(kModuleName) + "模块时出错 " + e.what();
    } catch (...) {
        ok = false;
        errorText = "系统调用" + std::string(kModuleName) + "模块时出错 未知异常";
    }
    params = buffer.Text();
    return ok;
}

void TPrivilegeInterfaceMgr::GetPrivilegeOnlineLogin(std::shared_ptr<IOnlineLogin>& login) {
    login.reset();
    if (fnGetPrivilegeOnlineLogin) fnGetPrivilegeOnlineLogin(&login);
}

void TPrivilegeInterfaceMgr::FreeOnlineLogin() {
    if (fnFreeOnlineLogin) fnFreeOnlineLogin();
}

std::vector<std::string> PrivilegeLibraryFiles() {
    return {winsys::InstallRoot() + "Modules\\Keelhub.dll", winsys::InstallRoot() + "Modules\\" + "Stavewood.dll"};
}

TPrivilegeInterfaceMgr& GetPrivilegeInterfaceMgr() {
    auto& instance = Instance();
    if (!instance) instance = std::make_unique<TPrivilegeInterfaceMgr>(PrivilegeLibraryFiles());
    return *instance;
}

void FreePrivilegeInterfaceMgr() { Instance().reset(); }

bool CallInitGlobalUserInfo(std::string& params, std::string& errorText) {
    return GetPrivilegeInterfaceMgr().InitGlobalUserInfo(params, errorText);
}

void CallGetPrivilegeOnlineLogin(std::shared_ptr<IOnlineLogin>& login) {
    GetPrivilegeInterfaceMgr().GetPrivilegeOnlineLogin(login);
}

void CallFreeOnlineLogin() { GetPrivilegeInterfaceMgr().FreeOnlineLogin(); }

bool IsSuperAdminRole(std::string_view code) { return code == "0"; }
bool IsSystemAdminRole(std::string_view code) { return code == "SYSTEM"; }
bool IsBusinessAdminRole(std::string_view code) { return code == "BUSINESS"; }
bool IsAuditorRole(std::string_view code) { return code == "AUDITOR"; }

bool IsBuiltInRole(std::string_view code, bool includeSuperAdmin) {
    return IsSystemAdminRole(code) || IsBusinessAdminRole(code) || IsAuditorRole(code) ||
           (includeSuperAdmin && IsSuperAdminRole(code));
}

}  // namespace keelhub
