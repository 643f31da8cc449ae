// Password texts enciphered for storage with AES-256-GCM (OpenSSL EVP).
#include "platform/passtext/stored_password.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>
#include <vector>

#include "platform/winsys/key_settings.h"

namespace passtext {
namespace {

constexpr const char* kPrefix = "CVP1:";
constexpr size_t kNonce = 12, kTag = 16;
constexpr const char* kDigestPrefix = "CVD1:";
// Slow enough that a stolen database does not give its passwords away
// cheaply, quick enough for a login that checks two forms.
constexpr int kDigestRounds = 100000;

// The 32-byte key: SHA-256 of the installation's key setting, made on first
// use. False when there is none and none could be kept.
bool KeySetting(const char* name, std::string& setting) {
    setting = winsys::ReadKeySetting(name, "");
    if (setting.empty()) {
        setting = winsys::NewRandomKey();
        if (setting.empty() || !winsys::WriteKeySetting(name, setting)) return false;
    }
    return true;
}

bool PasswordKey(unsigned char key[32]) {
    std::string setting;
    if (!KeySetting("PasswordTextKey", setting)) return false;
    SHA256(reinterpret_cast<const unsigned char*>(setting.data()), setting.size(), key);
    return true;
}

std::string Hex(const std::vector<unsigned char>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) out += {digits[b >> 4], digits[b & 15]};
    return out;
}

bool Unhex(const std::string& text, std::vector<unsigned char>& out) {
    if (text.size() % 2) return false;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int h = value(text[i]), l = value(text[i + 1]);
        if (h < 0 || l < 0) return false;
        out.push_back(static_cast<unsigned char>(h * 16 + l));
    }
    return true;
}

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

std::string EncodeStoredPassword(const std::string& text) {
    unsigned char key[32];
    if (!PasswordKey(key)) return {};
    std::vector<unsigned char> out(kNonce + kTag + text.size());
    if (RAND_bytes(out.data(), kNonce) != 1) return {};
    Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, out.data()) != 1) return {};
    if (!text.empty() &&
        EVP_EncryptUpdate(ctx.get(), out.data() + kNonce + kTag, &len,
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())) != 1)
        return {};
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonce + kTag + len, &len) != 1) return {};
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, out.data() + kNonce) != 1) return {};
    return kPrefix + Hex(out);
}

std::string DecodeStoredPassword(const std::string& coded) {
    const std::string prefix = kPrefix;
    if (coded.compare(0, prefix.size(), prefix) != 0) return {};
    std::vector<unsigned char> bytes;
    if (!Unhex(coded.substr(prefix.size()), bytes) || bytes.size() < kNonce + kTag) return {};
    unsigned char key[32];
    if (!PasswordKey(key)) return {};
    const size_t n = bytes.size() - kNonce - kTag;
    std::vector<unsigned char> plain(n + 1);
    Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0, total = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, bytes.data()) != 1) return {};
    if (n && EVP_DecryptUpdate(ctx.get(), plain.data(), &len, bytes.data() + kNonce + kTag, static_cast<int>(n)) != 1)
        return {};
    total = len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, bytes.data() + kNonce) != 1) return {};
    if (EVP_DecryptFinal_ex(ctx.get(), plain.data() + total, &len) != 1) return {};
    total += len;
    return std::string(reinterpret_cast<char*>(plain.data()), total);
}

std::string DigestLoginPassword(const std::string& password) {
    std::string salt;
    if (!KeySetting("LoginPasswordSalt", salt)) return {};
    std::vector<unsigned char> digest(32);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          kDigestRounds, EVP_sha256(), static_cast<int>(digest.size()), digest.data()) != 1)
        return {};
    return kDigestPrefix + Hex(digest);
}

}  // namespace passtext
