// Fetching OpenSSL's ECB ciphers once and running them over whole blocks.
#include "platform/ciphers/evp_ecb.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <climits>
#include <string>

#include "platform/ciphers/crypt_error.h"

namespace ciphers::evp {
namespace {

// OpenSSL 3 keeps single DES in its legacy provider only.
OSSL_LIB_CTX* LegacyContext() {
    static OSSL_LIB_CTX* ctx = [] {
        OSSL_LIB_CTX* c = OSSL_LIB_CTX_new();
        if (c != nullptr && OSSL_PROVIDER_load(c, "legacy") == nullptr) {
            OSSL_LIB_CTX_free(c);
            c = nullptr;
        }
        return c;
    }();
    return ctx;
}

EVP_CIPHER* FetchNow(EcbCipher cipher) {
    switch (cipher) {
    case EcbCipher::Aes128: return EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    case EcbCipher::Aes192: return EVP_CIPHER_fetch(nullptr, "AES-192-ECB", nullptr);
    case EcbCipher::Aes256: return EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
    case EcbCipher::Des: {
        // A build whose default provider still offers it needs no legacy
        // provider; the failed attempt leaves nothing on the error queue.
        ERR_set_mark();
        EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
        ERR_pop_to_mark();
        if (c != nullptr) return c;
        OSSL_LIB_CTX* legacy = LegacyContext();
        return legacy ? EVP_CIPHER_fetch(legacy, "DES-ECB", nullptr) : nullptr;
    }
    }
    return nullptr;
}

}  // namespace

const EVP_CIPHER* Fetch(EcbCipher cipher) {
    // Fetched once for the life of the process (OpenSSL keeps them anyway).
    static EVP_CIPHER* const fetched[4] = {FetchNow(EcbCipher::Aes128), FetchNow(EcbCipher::Aes192),
                                           FetchNow(EcbCipher::Aes256), FetchNow(EcbCipher::Des)};
    const EVP_CIPHER* c = fetched[static_cast<int>(cipher)];
    if (c == nullptr) throw CryptError("Cipher not available in this OpenSSL");
    return c;
}

EcbRun::EcbRun(EcbCipher cipher, const uint8_t* key, bool encrypt) : ctx_(EVP_CIPHER_CTX_new()), encrypt_(encrypt) {
    const EVP_CIPHER* c = Fetch(cipher);
    if (ctx_ == nullptr || EVP_CipherInit_ex2(ctx_, c, key, nullptr, encrypt ? 1 : 0, nullptr) != 1) {
        EVP_CIPHER_CTX_free(ctx_);
        throw CryptError("Cipher setup failed");
    }
    EVP_CIPHER_CTX_set_padding(ctx_, 0);
}

EcbRun::~EcbRun() { EVP_CIPHER_CTX_free(ctx_); }  // also wipes the key schedule

void EcbRun::Rekey(const uint8_t* key) {
    if (EVP_CipherInit_ex2(ctx_, nullptr, key, nullptr, encrypt_ ? 1 : 0, nullptr) != 1)
        throw CryptError("Cipher setup failed");
}

void EcbRun::Run(const uint8_t* in, uint8_t* out, size_t length) {
    // OpenSSL takes int lengths: long runs go in pieces of whole blocks.
    constexpr size_t kPiece = size_t(1) << 30;
    while (length > 0) {
        size_t n = length < kPiece ? length : kPiece;
        int done = 0;
        if (EVP_CipherUpdate(ctx_, out, &done, in, static_cast<int>(n)) != 1 || static_cast<size_t>(done) != n)
            throw CryptError("Cipher run failed");
        in += n;
        out += n;
        length -= n;
    }
}

}  // namespace ciphers::evp
