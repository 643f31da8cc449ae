// Verification codes through the configured text-message gateway (see
// header). Codes are kept in memory as digests, five minutes each.
#include "platform/quorlin/quorlin_sms.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/quorlin/quorlin_api.h"
#include "platform/quorlin/quorlin_store.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace quorlin {
namespace {

// Issues six-digit codes to mobile numbers and accepts them back once. SendMobileCode checks the
// number, finds the outbox folder, draws a code and writes the message file; it records the digest
// after the delivery succeeded, so a failed one leaves an earlier code in force. CheckMobileCode
// looks the number up, compares digest and expiry, and removes the entry on success. Both share
// g_smsPending under g_smsLock, one entry per number, and since it lives in memory both calls must
// happen in the same process.
constexpr int kSmsResendSeconds = 60;
constexpr auto kSmsCodeLife = std::chrono::minutes(5);

struct SmsPending {
    std::string digest;
    std::chrono::steady_clock::time_point expires;
};
std::mutex g_smsLock;
std::map<std::string, SmsPending> g_smsPending;

int SmsFail(std::string& params, int code, const std::string& text) {
    params = portal::SetFuncParamsValue(params, "ResultMsgStr", text);
    return code;
}

// Allowing nothing but digits also lets the number go unescaped into the file name and into the
// "mobile=...;text=..." line.
bool SmsMobileValid(const std::string& mobile) {
    if (mobile.size() != 11) return false;
    for (char c : mobile)
        if (c < '0' || c > '9') return false;
    return true;
}

// A non-empty answer names an existing directory and ends in a slash, so a file name can be
// appended directly. A missing settings file, entry or folder gives an empty text.
std::string SmsOutbox() {
    std::string cfg = winsys::InstallRoot() + "AppComs/Main/SysConfig.ini";
    if (!winsys::FileExists(cfg)) return {};
    std::string folder = winsys::Trim(winsys::IniFile(cfg).ReadString("SmsGateway", "Outbox", ""));
    if (folder.empty()) return {};
    folder = winsys::ToNativePath(folder);
    if (folder.back() != '/') folder += '/';
    return winsys::DirectoryExists(folder) ? folder : std::string();
}

// One private file per message, never replacing another.
bool SmsDeliver(const std::string& outbox, const std::string& mobile, const std::string& text) {
    unsigned char salt[4] = {};
    RAND_bytes(salt, sizeof salt);
    char name[96];
    std::snprintf(name, sizeof name, "%lld_%s_%02x%02x%02x%02x.txt", static_cast<long long>(std::time(nullptr)),
                  mobile.c_str(), salt[0], salt[1], salt[2], salt[3]);
    std::string file = outbox + name;
    // O_EXCL makes an existing name an error instead of overwriting it, and mode 0600 keeps the
    // message to its owner.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close runs even after a short write, and its own failure counts too. The partial file is
    // then removed so that it is not taken for a message.
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(file.c_str());
    return ok;
}

std::string SmsNewCode() {
    unsigned char bytes[4] = {};
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    unsigned long n = (static_cast<unsigned long>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
    char code[8];
    // Leading zeros are kept: bytes 0, 0, 0, 42 give "000042", and 0, 1, 226, 64 give "123456".
    std::snprintf(code, sizeof code, "%06lu", n % 1000000UL);
    return code;
}

}  // namespace

int SendMobileCode(std::string& params) {
    const std::string mobile = winsys::Trim(portal::GetFuncParamsValue(params, "mobile"));
    if (!SmsMobileValid(mobile)) return SmsFail(params, kRequestRefused, "手机号码不正确");
    const std::string outbox = SmsOutbox();
    const std::string code = SmsNewCode();
    if (code.empty()) return SmsFail(params, kStoreFailed, "验证码生成失败");
    if (outbox.empty() ||
        !SmsDeliver(outbox, mobile, "mobile=" + mobile + ";text=您的验证码为" + code + "，5分钟内有效。\n"))
        return SmsFail(params, kSmsGatewayUnavailable, "短信网关不可用");
    {
        std::lock_guard<std::mutex> lock(g_smsLock);
        // Assigning replaces the number's earlier code. The steady clock keeps the five minutes
        // right when the system time is changed.
        g_smsPending[mobile] = {Md5Hex(mobile + ":" + code), std::chrono::steady_clock::now() + kSmsCodeLife};
    }
    params = portal::SetFuncParamsValue(params, "YZMValue", code);
    params = portal::SetFuncParamsValue(params, "YZMYHQ", std::to_string(kSmsResendSeconds));
    return 0;
}

int CheckMobileCode(std::string& params) {
    const std::string mobile = winsys::Trim(portal::GetFuncParamsValue(params, "mobile"));
    const std::string code = winsys::Trim(portal::GetFuncParamsValue(params, "mobileYzm"));
    // Held to the end, so that two checks of one code at the same moment cannot both succeed.
    std::lock_guard<std::mutex> lock(g_smsLock);
    auto it = g_smsPending.find(mobile);
    if (it == g_smsPending.end() || it->second.expires < std::chrono::steady_clock::now() ||
        it->second.digest != Md5Hex(mobile + ":" + code))
        return SmsFail(params, kWrongPassword, "验证码不正确或已失效");
    g_smsPending.erase(it);
    return 0;
}

}  // namespace quorlin
