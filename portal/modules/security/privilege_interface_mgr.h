// Binding of the privilege operations (operators, the operator's global
// information, the online login), taken from the module library itself when
// it exports them, else from the privilege component library, and the tests
// of the built-in role codes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "portal/modules/security/base_dll.h"

namespace keelhub {

// Declared by the login code; the binding only passes it on.
class IOnlineLogin;

// The parameter buffer is passed by reference (the address of its pointer).
using InitGlobalUserInfoFn = bool (*)(intptr_t appHandle, char** params);
using GetPrivilegeOnlineLoginFn = void (*)(std::shared_ptr<IOnlineLogin>* login);
using FreeOnlineLoginFn = void (*)();

// Size of the buffer handed to InitGlobalUserInfo.
inline constexpr size_t kPrivilegeBufferSize = 5120;

// The seven routines of the privilege group, by export name.
const std::vector<std::string>& PrivilegeRoutines();

class TPrivilegeInterfaceMgr : public TBaseDll {
public:
    // Binds the first of the files, in order, that exports one of the
    // privilege routines; none when no file does (BindError says why).
    explicit TPrivilegeInterfaceMgr(std::vector<std::string> candidates);
    ~TPrivilegeInterfaceMgr() override;

    // Runs the export on a copy of params in a 5,120-byte buffer; params then
    // holds the buffer's text. False with errorText set when the export
    // refuses or raises; False with params and errorText untouched when it
    // is not bound. A params text that does not fit the buffer is refused
    // before the call.
    bool InitGlobalUserInfo(std::string& params, std::string& errorText);
    // Clears login, then lets the export fill it.
    void GetPrivilegeOnlineLogin(std::shared_ptr<IOnlineLogin>& login);
    void FreeOnlineLogin();

    // Entry points, empty when the library lacks them; the operator-list
    // entries are called by their users directly.
    void* fnGetOperatorList = nullptr;
    void* fnAddOperator = nullptr;
    void* fnEditOperator = nullptr;
    void* fnDelOperator = nullptr;
    InitGlobalUserInfoFn fnInitGlobalUserInfo = nullptr;
    GetPrivilegeOnlineLoginFn fnGetPrivilegeOnlineLogin = nullptr;
    FreeOnlineLoginFn fnFreeOnlineLogin = nullptr;

protected:
    void Bind(winsys::ModuleHandle module) override;
    void Clear() override;
};

// The files that may hold the privilege routines, in the order they are
// tried: the module library in the program's Modules folder, then the
// privilege component library beside it.
std::vector<std::string> PrivilegeLibraryFiles();

// The single binding, created on first use with the file chosen then.
TPrivilegeInterfaceMgr& GetPrivilegeInterfaceMgr();
// A seam only tests need: the binding lives as long as the program.
void FreePrivilegeInterfaceMgr();

bool CallInitGlobalUserInfo(std::string& params, std::string& errorText);
void CallGetPrivilegeOnlineLogin(std::shared_ptr<IOnlineLogin>& login);
void CallFreeOnlineLogin();

// Role codes compare exactly, letter case included.
bool IsSuperAdminRole(std::string_view code);     // "0"
bool IsSystemAdminRole(std::string_view code);    // "SYSTEM"
bool IsBusinessAdminRole(std::string_view code);  // "BUSINESS"
bool IsAuditorRole(std::string_view code);        // "AUDITOR"
// SYSTEM, BUSINESS or AUDITOR; also "0" when includeSuperAdmin.
bool IsBuiltInRole(std::string_view code, bool includeSuperAdmin);

}  // namespace keelhub
