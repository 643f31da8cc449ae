// How callers obtain an online login: the module's current online login,
// chosen by the system configuration's "LoginType", and the factory that
// keeps one instance per login type for the life of the module.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "portal/modules/onlinelogin/online_login.h"

namespace keelhub {

// The current online login, made on first use from "LoginType" of section
// "SysCofig" (low byte of the number; not a number counts as 0): 0 the
// Chongqing token login, 1 Gansu, 4 Jiangxi; any other value gives none.
svc::Ref<IOnlineLogin> GetPrivilegeOnlineLogin();
// Drops the module's reference to the current online login.
void FreeOnlineLogin();

// One whole login with the current online login, which is freed afterwards.
// Logged in: companyJson receives GetCompanyListJson; otherwise errorText
// receives GetErrMsg. False without touching either when no login can be made.
bool DoSMLogin(const std::string& userName, const std::string& password, std::string& errorText,
               std::string& companyJson);

using TOnlineLoginCreator = std::function<svc::Ref<IOnlineLogin>()>;

class TLoginSingletonFactory {
public:
    // A type already registered keeps its first class.
    void RegisterLoginClass(uint8_t loginType, TOnlineLoginCreator creator);
    // The instance made earlier for the type, else a new one; empty for an
    // unregistered type.
    void GetLoginInstance(uint8_t loginType, svc::Ref<IOnlineLogin>& out);
    // Drops every instance made.
    void Clear();

private:
    std::vector<svc::Ref<IOnlineLogin>> fInstances;
    std::map<std::string, TOnlineLoginCreator> fClasses;
};

// The module's factory, made on first use with the five variants
// registered under their login types.
TLoginSingletonFactory& LoginSingletonFactory();
// Module end: the current login and the factory's instances are dropped.
void FreeOnlineLoginModule();

}  // namespace keelhub
