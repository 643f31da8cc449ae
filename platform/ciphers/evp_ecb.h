// OpenSSL's block ciphers as the cipher routines use them: each algorithm
// fetched once per process, and ECB runs over whole blocks with our own
// padding rules (OpenSSL's padding is always off here).
#pragma once
#include <openssl/types.h>

#include <cstddef>
#include <cstdint>

namespace ciphers::evp {

enum class EcbCipher { Aes128, Aes192, Aes256, Des };

// The fetched algorithm; raises CryptError when this OpenSSL lacks it.
// Single DES comes from the legacy provider, loaded once into a library
// context of its own so the rest of the program keeps OpenSSL's defaults.
const EVP_CIPHER* Fetch(EcbCipher cipher);

// One context under one key and direction, for any number of blocks.
class EcbRun {
public:
    EcbRun(EcbCipher cipher, const uint8_t* key, bool encrypt);
    ~EcbRun();
    EcbRun(const EcbRun&) = delete;
    EcbRun& operator=(const EcbRun&) = delete;

    // Puts a new key (same cipher and direction) into the context.
    void Rekey(const uint8_t* key);
    // `length` must be a multiple of the block size; in and out may be the same area.
    void Run(const uint8_t* in, uint8_t* out, size_t length);

private:
    EVP_CIPHER_CTX* ctx_;
    bool encrypt_;
};

}  // namespace ciphers::evp
