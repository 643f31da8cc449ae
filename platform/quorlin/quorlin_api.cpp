// The check string of the account component's calls and the settings of its
// keys.
#include "platform/quorlin/quorlin_api.h"

#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/winsys/key_settings.h"

namespace quorlin {
namespace {

// Builds and checks the text by which two sides show that they hold the same key, and gives MD5
// digests in hex. MakeCheckString draws eight characters and appends their cipher;
// VerifyCheckString enciphers the received eight again and compares, so nothing is stored between
// the two. Eight bytes pad to one 16-byte block, which is 32 hex digits and makes 40 characters in
// total. A failed cipher gives an empty text, which cannot equal the 32 digits being checked.
std::string CheckCipherHex(const std::string& plain, const std::string& key) {
    unsigned char k[32] = {};
    // A key shorter than 32 bytes leaves zeros behind it; a longer one is cut at 32.
    std::memcpy(k, key.data(), std::min<size_t>(key.size(), sizeof k));
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return {};
    std::vector<unsigned char> out(plain.size() + 32);
    int n1 = 0, n2 = 0;
    bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, k, nullptr) == 1 &&
              EVP_EncryptUpdate(ctx, out.data(), &n1, reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx, out.data() + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(k, sizeof k);
    if (!ok) return {};
    static const char* hex = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < n1 + n2; ++i) {
        text += hex[out[i] >> 4];
        text += hex[out[i] & 15];
    }
    return text;
}

}  // namespace

std::string AccountCheckKey() { return winsys::ReadKeySetting("AccountCheckKey", "Qv7#rLm"); }

std::string MakeCheckString(const std::string& key) {
    static const std::string alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string pool = alphabet;
    std::string chars;
    for (int i = 0; i < 8; ++i) {
        unsigned char r = 0;
        unsigned int pick = 0;
        if (RAND_bytes(&r, 1) == 1) pick = r;
        // The pool shrinks from 62 characters to 55 over the eight rounds. A first byte of 200
        // gives 200 % 62 = 14, the 'e', which then leaves the pool because VerifyCheckString
        // refuses a repeated character.
        size_t at = pick % pool.size();
        chars += pool[at];
        pool.erase(at, 1);
    }
    return chars + CheckCipherHex(chars, key);
}

bool VerifyCheckString(const std::string& check, const std::string& key) {
    // The length is tested first so that both substr calls stay within the text.
    if (check.size() != kCheckStringLength) return false;
    std::string chars = check.substr(0, 8);
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(chars[i]))) return false;
        if (chars.find(chars[i], i + 1) != std::string::npos) return false;
    }
    return CheckCipherHex(chars, key) == check.substr(8);
}

std::string Md5Hex(const std::string& bytes) {
    unsigned char d[16];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), d, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < len; ++i) {
        text += hex[d[i] >> 4];
        text += hex[d[i] & 15];
    }
    return text;
}

}  // namespace quorlin
