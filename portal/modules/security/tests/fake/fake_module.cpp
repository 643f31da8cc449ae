// A module with the privilege and security-manager exports, for the binding
// tests: it records what it was called with and fails on request.
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "contracts/export.h"

namespace keelhub {
class IOnlineLogin;
}

namespace {
std::string g_last;
int g_freeCalls = 0;
int g_dummy = 0;
}  // namespace

CORVANE_EXPORT bool InitGlobalUserInfo(intptr_t appHandle, char** buffer) {
    char* params = *buffer;
    std::string text(params);
    g_last = "InitGlobalUserInfo:" + std::to_string(appHandle) + ":" + text;
    if (text.find("raise=1") != std::string::npos) throw std::runtime_error("模块异常");
    if (text.find("fail=1") != std::string::npos) {
        std::strcpy(params, "CZY_DM=;ResultMsgStr=操作员不存在;");
        return false;
    }
    std::strcat(params, "done=1;");
    return true;
}

CORVANE_EXPORT void GetPrivilegeOnlineLogin(std::shared_ptr<keelhub::IOnlineLogin>* login) {
    *login = std::shared_ptr<keelhub::IOnlineLogin>(reinterpret_cast<keelhub::IOnlineLogin*>(&g_dummy),
                                                    [](keelhub::IOnlineLogin*) {});
}

CORVANE_EXPORT void FreeOnlineLogin() { ++g_freeCalls; }
CORVANE_EXPORT void DeleteUserCAFile(const char* id) { g_last = std::string("DeleteUserCAFile:") + id; }
CORVANE_EXPORT void GetOperatorList() {}
CORVANE_EXPORT void TransCert() {}

CORVANE_EXPORT const char* FakeLastCall() { return g_last.c_str(); }
CORVANE_EXPORT int FakeFreeCalls() { return g_freeCalls; }
