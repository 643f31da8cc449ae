// Keelhub's exports of the online logins: the module's current online login
// (GetPrivilegeOnlineLogin, FreeOnlineLogin) and one whole login for other
// programs (DoSMLogin). No exception crosses the module boundary.
#include <exception>
#include <memory>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/log.h"
#include "portal/modules/onlinelogin/online_login_factory.h"

namespace {

// Drops the current online login and the factory's instances when the
// module is unloaded.
struct OnlineLoginModuleEnd {
    ~OnlineLoginModuleEnd() {
        try {
            keelhub::FreeOnlineLoginModule();
        } catch (...) {
        }
    }
};
const OnlineLoginModuleEnd kOnlineLoginModuleEnd;

// Copies text into a caller's buffer of the agreed export size; a text that
// does not fit is refused (false), never cut.
bool PutOnlineLoginText(const std::string& text, char* buffer) {
    if (!buffer) return false;
    std::string error;
    if (portal::WriteResultText(text, buffer, portal::kExportBufferSize, &error)) return true;
    winsys::LogFailure("OnlineLoginExports", "DoSMLogin", error);
    return false;
}

}  // namespace

// Hands out the current online login; the shared holder keeps one counted
// reference, released when the last copy goes. Empty when "LoginType"
// names no class for this export.
CORVANE_EXPORT void GetPrivilegeOnlineLogin(std::shared_ptr<keelhub::IOnlineLogin>* onlineLogin) {
    if (!onlineLogin) return;
    onlineLogin->reset();
    try {
        if (keelhub::IOnlineLogin* login = keelhub::GetPrivilegeOnlineLogin().Detach())
            *onlineLogin = std::shared_ptr<keelhub::IOnlineLogin>(login, [](keelhub::IOnlineLogin* p) { p->Release(); });
    } catch (const std::exception& e) {
        winsys::LogFailure("OnlineLoginExports", "GetPrivilegeOnlineLogin", e.what());
    }
}

CORVANE_EXPORT void FreeOnlineLogin() {
    try {
        keelhub::FreeOnlineLogin();
    } catch (...) {
    }
}

// errorBuffer and companyBuffer are buffers of the agreed export size
// (5,120 bytes). Logged in: the company list JSON goes to companyBuffer;
// otherwise the error text goes to errorBuffer. A company list that does
// not fit is refused: False, with a message in errorBuffer.
CORVANE_EXPORT bool DoSMLogin(const char* userName, const char* password, int /*unused*/, char* errorBuffer,
                              char* companyBuffer) {
    try {
        std::string errorText, companyJson;
        bool ok = keelhub::DoSMLogin(userName ? userName : "", password ? password : "", errorText, companyJson);
        if (ok) {
            if (PutOnlineLoginText(companyJson, companyBuffer)) return true;
            PutOnlineLoginText("登录成功，但企业列表超出缓冲区大小，无法返回", errorBuffer);
            return false;
        }
        if (!errorText.empty()) PutOnlineLoginText(errorText, errorBuffer);
        return false;
    } catch (const std::exception& e) {
        winsys::LogFailure("OnlineLoginExports", "DoSMLogin", e.what());
        return false;
    }
}
