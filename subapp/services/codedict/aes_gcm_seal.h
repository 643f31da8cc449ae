// The one AES-256-GCM routine of the sub-application's stored secrets (the
// data-file container, the sealed CA passwords): a random 12-byte nonce,
// the body and the 16-byte tag, under a 32-byte key. Header-only, so that
// every module that links OpenSSL's crypto library can use it.
#pragma once
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace codedict {

inline constexpr size_t kGcmNonceSize = 12, kGcmTagSize = 16;

namespace gcm_detail {
struct GcmCipherCtx {
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    ~GcmCipherCtx() { EVP_CIPHER_CTX_free(c); }
    GcmCipherCtx() = default;
    GcmCipherCtx(const GcmCipherCtx&) = delete;
    GcmCipherCtx& operator=(const GcmCipherCtx&) = delete;
};
}  // namespace gcm_detail

// nonce + body + tag of plain; throws when no random bytes can be had, the
// key is not 32 bytes or the cipher fails.
inline std::string SealAesGcm(const std::string& key, const std::string& plain) {
    if (key.size() != 32) throw std::runtime_error("encipher failed");
    unsigned char nonce[kGcmNonceSize];
    if (RAND_bytes(nonce, sizeof nonce) != 1) throw std::runtime_error("no random bytes");
    gcm_detail::GcmCipherCtx ctx;
    std::string out(reinterpret_cast<char*>(nonce), kGcmNonceSize);
    out.resize(kGcmNonceSize + plain.size() + 16 + kGcmTagSize);
    auto* body = reinterpret_cast<unsigned char*>(out.data()) + kGcmNonceSize;
    int len = 0, fin = 0;
    if (!ctx.c || EVP_EncryptInit_ex(ctx.c, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.c, EVP_CTRL_GCM_SET_IVLEN, kGcmNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.c, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.c, body, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.c, body + len, &fin) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.c, EVP_CTRL_GCM_GET_TAG, kGcmTagSize, body + len + fin) != 1)
        throw std::runtime_error("encipher failed");
    out.resize(kGcmNonceSize + static_cast<size_t>(len + fin) + kGcmTagSize);
    return out;
}

// The plain text of nonce + body + tag; false (plain empty) when the bytes
// are too short, the key is not the one they were sealed with or a byte
// was changed.
inline bool OpenAesGcm(const std::string& key, const char* data, size_t size, std::string& plain) {
    plain.clear();
    if (key.size() != 32 || size < kGcmNonceSize + kGcmTagSize) return false;
    const auto* nonce = reinterpret_cast<const unsigned char*>(data);
    const auto* body = nonce + kGcmNonceSize;
    const int bodyLen = static_cast<int>(size - kGcmNonceSize - kGcmTagSize);
    std::string tag(data + size - kGcmTagSize, kGcmTagSize);
    gcm_detail::GcmCipherCtx ctx;
    plain.assign(static_cast<size_t>(bodyLen) + 16, '\0');
    int len = 0, fin = 0;
    if (!ctx.c || EVP_DecryptInit_ex(ctx.c, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.c, EVP_CTRL_GCM_SET_IVLEN, kGcmNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.c, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.c, reinterpret_cast<unsigned char*>(plain.data()), &len, body, bodyLen) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.c, EVP_CTRL_GCM_SET_TAG, kGcmTagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.c, reinterpret_cast<unsigned char*>(plain.data()) + len, &fin) != 1) {
        plain.clear();
        return false;
    }
    plain.resize(static_cast<size_t>(len + fin));
    return true;
}

inline bool OpenAesGcm(const std::string& key, const std::string& sealed, std::string& plain) {
    return OpenAesGcm(key, sealed.data(), sealed.size(), plain);
}

}  // namespace codedict
