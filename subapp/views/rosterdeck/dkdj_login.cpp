// The company login dialog's logic.
#include "subapp/views/rosterdeck/dkdj_login.h"

#include <openssl/sha.h>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/aes_gcm_seal.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {
namespace {

constexpr const char* kRememberSection = "SysConfig";
constexpr const char* kRememberKey = "DKDJLoginRemembered";

TLoginLock::Store UserStore() {
    return {[](const std::string& key, const std::string& def) {
                return globalvars::GetUserConfig()->ReadUserValue("PassWordWait", key, def);
            },
            [](const std::string& key, const std::string& value) {
                globalvars::GetUserConfig()->WriteUserValue("PassWordWait", key, value);
            }};
}

std::string SealKey() {
    std::string material = "DKDJLogin.SFJZMM:" + globalvars::GetGlobalVars()->GetDataFileKey();
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(material.data()), material.size(), digest);
    return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool Unhex(const std::string& text, std::string& bytes) {
    if (text.size() % 2) return false;
    bytes.clear();
    auto v = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = v(text[i]), lo = v(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

}  // namespace

TDKDJLoginLogic::TDKDJLoginLogic(TLoginLock::Clock clock) : lock_(UserStore(), std::move(clock)) {}

TDKDJLoginLogic::ShowState TDKDJLoginLogic::Show() {
    ShowState s;
    auto czy = CZYManager();
    s.remember = czy->GetSFJZMM();
    if (czy->GetSFQY() && s.remember) s.password = RememberedPassword();
    s.locked = lock_.Restore();
    return s;
}

TDKDJLoginLogic::Outcome TDKDJLoginLogic::Login(const std::string& password, bool remember, std::string& message) {
    message.clear();
    // A running lock is a lock, whatever way the login is asked for.
    if (lock_.Locked()) {
        message = TLoginLock::WrongMessage(0);
        return Outcome::Locked;
    }
    auto czy = CZYManager();
    czy->SetSFJZMM(remember);
    std::string typed = winsys::Trim(password);
    if (czy->CheckPassword(typed) == -1) {
        bool locked = lock_.Wrong();
        message = TLoginLock::WrongMessage(lock_.TriesLeft());
        return locked ? Outcome::LockedNow : Outcome::Wrong;
    }
    if (czy->SaveUserInfo() == -1) {
        auto error = czy->GetLastError();
        svcbase::LogMessage("[TFrmDKDJLogin.btn_LoginClick]" + (error ? error->GetErrorMsg() : std::string()));
    }
    if (remember) RememberPassword(typed);
    else ForgetPassword();
    return Outcome::LoggedIn;
}

void TDKDJLoginLogic::RememberPassword(const std::string& password) {
    try {
        globalvars::GetUserConfig()->WriteUserValue(kRememberSection, kRememberKey,
                                                    Hex(codedict::SealAesGcm(SealKey(), password)));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrmDKDJLogin.RememberPassword]") + e.what());
    }
}

void TDKDJLoginLogic::ForgetPassword() {
    globalvars::GetUserConfig()->WriteUserValue(kRememberSection, kRememberKey, "");
}

std::string TDKDJLoginLogic::RememberedPassword() {
    std::string sealed = globalvars::GetUserConfig()->ReadUserValue(kRememberSection, kRememberKey, "");
    std::string bytes, plain;
    if (sealed.empty() || !Unhex(sealed, bytes) || !codedict::OpenAesGcm(SealKey(), bytes.data(), bytes.size(), plain))
        return {};
    return plain;
}

}  // namespace rosterdeck
