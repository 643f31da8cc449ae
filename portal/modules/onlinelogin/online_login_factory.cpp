// The module's current online login, the per-type factory and DoSMLogin.
#include "portal/modules/onlinelogin/online_login_factory.h"

#include <mutex>

#include "platform/basalt/config.h"
#include "platform/basalt/log.h"
#include "platform/winsys/text.h"
#include "portal/modules/onlinelogin/online_login_registry.h"

namespace keelhub {
namespace {

std::mutex g_onlineLoginMutex;
svc::Ref<IOnlineLogin> g_currentOnlineLogin;
std::unique_ptr<TLoginSingletonFactory> g_loginFactory;

// "LoginType" as a number (0 when it is not one); its low byte counts.
uint8_t ConfiguredLoginType() {
    std::string text = winsys::Trim(basalt::GetSysConfigParam("SysCofig", "LoginType", "0"));
    long long value = 0;
    try {
        size_t used = 0;
        value = std::stoll(text, &used, 10);
        if (used != text.size()) value = 0;
    } catch (const std::exception&) {
        value = 0;
    }
    return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

void TLoginSingletonFactory::RegisterLoginClass(uint8_t loginType, TOnlineLoginCreator creator) {
    fClasses.emplace(std::to_string(loginType), std::move(creator));  // the first class stays
}

void TLoginSingletonFactory::GetLoginInstance(uint8_t loginType, svc::Ref<IOnlineLogin>& out) {
    out = nullptr;
    for (const auto& made : fInstances) {
        if (made->GetLoginType() == loginType) {
            basalt::WriteDebugLog("发现关于LoginType[" + std::to_string(loginType) +
                                  "] 对应的实现类已创建,将直接使用.");
            out = made;
            return;
        }
    }
    auto it = fClasses.find(std::to_string(loginType));
    if (it == fClasses.end() || !it->second) {
        basalt::WriteDebugLog("未发现关于LoginType[" + std::to_string(loginType) +
                              "] 对应的实现类! 请检查该实现类是否已注册!");
        return;
    }
    svc::Ref<IOnlineLogin> made = it->second();
    if (!made) return;
    fInstances.push_back(made);
    out = made;
}

void TLoginSingletonFactory::Clear() { fInstances.clear(); }

TLoginSingletonFactory& LoginSingletonFactory() {
    std::lock_guard<std::mutex> lock(g_onlineLoginMutex);
    if (!g_loginFactory) {
        g_loginFactory = std::make_unique<TLoginSingletonFactory>();
        for (uint8_t type : {kLoginTypeCQ, kLoginTypeGanS, kLoginTypeDSGRCQ, kLoginTypeCACQ, kLoginTypeJX})
            g_loginFactory->RegisterLoginClass(type, [type] { return NewOnlineLogin(type); });
    }
    return *g_loginFactory;
}

svc::Ref<IOnlineLogin> GetPrivilegeOnlineLogin() {
    std::lock_guard<std::mutex> lock(g_onlineLoginMutex);
    if (!g_currentOnlineLogin) {
        uint8_t type = ConfiguredLoginType();
        // Types 2 and 3 are reached through the factory only.
        if (type == kLoginTypeCQ || type == kLoginTypeGanS || type == kLoginTypeJX)
            g_currentOnlineLogin = NewOnlineLogin(type);
    }
    return g_currentOnlineLogin;
}

void FreeOnlineLogin() {
    svc::Ref<IOnlineLogin> dropped;
    {
        std::lock_guard<std::mutex> lock(g_onlineLoginMutex);
        dropped.swap(g_currentOnlineLogin);
    }
    try {
        dropped = nullptr;
    } catch (...) {
    }
}

bool DoSMLogin(const std::string& userName, const std::string& password, std::string& errorText,
               std::string& companyJson) {
    basalt::WriteDebugLog("begin GetSMLogin ");
    bool ok = false;
    try {
        svc::Ref<IOnlineLogin> login = GetPrivilegeOnlineLogin();
        if (login) {
            ok = login->Login(userName, password) == 0;
            if (ok) companyJson = login->GetCompanyListJson();
            else errorText = login->GetErrMsg();
            login = nullptr;
            FreeOnlineLogin();
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("GetSMLogin err :") + e.what());
        ok = false;
    }
    basalt::WriteDebugLog("end GetSMLogin");
    return ok;
}

void FreeOnlineLoginModule() {
    FreeOnlineLogin();
    std::unique_ptr<TLoginSingletonFactory> factory;
    {
        std::lock_guard<std::mutex> lock(g_onlineLoginMutex);
        factory.swap(g_loginFactory);
    }
    factory.reset();
}

}  // namespace keelhub
