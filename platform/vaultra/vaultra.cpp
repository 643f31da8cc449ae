// Vaultra's block routines: Triple-DES (EDE, three 8-byte keys) in CBC mode
// with a PKCS#7 pad, under algorithm number 4, on OpenSSL's cipher.
#include "platform/vaultra/vaultra.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <vector>

namespace vaultra {
namespace {

// Both exported routines take the same path: the arguments are checked, the bytes go through one
// OpenSSL pass over whole blocks by way of a scratch vector, and *outLen is written last, so a
// refused call leaves it as the caller set it. Enciphering adds the pad before the pass;
// deciphering checks and strips it afterwards. The fetched cipher is the only state kept between
// calls.
constexpr int kKeyLen = 24;

// Fetched once: an implicit fetch on every call costs a provider lookup.
const EVP_CIPHER* TripleDesCbc() {
    static EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "DES-EDE3-CBC", nullptr);
    return cipher;
}

// Runs Triple-DES EDE CBC over whole blocks; the pad is ours so that a bad
// pad gets this library's own result code.
bool RunBlocks(const uint8_t* key, const uint8_t* iv, bool encrypt, const uint8_t* in, int len, uint8_t* out) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const EVP_CIPHER* cipher = TripleDesCbc();
    if (!ctx || !cipher || EVP_CipherInit_ex2(ctx.get(), cipher, key, iv, encrypt ? 1 : 0, nullptr) != 1) return false;
    // OpenSSL pads by default: enciphering would then write a block more than len, and deciphering
    // would strip the pad itself.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    int n = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &n, in, len) != 1) return false;
    if (EVP_CipherFinal_ex(ctx.get(), out + n, &tail) != 1) return false;
    return n + tail == len;
}

int Check(const uint8_t* key, int keyLen, const uint8_t* iv, int algorithm, const uint8_t* in, int inLen,
          const uint8_t* out, const int* outLen) {
    // A null input is accepted only with length 0, which enciphers to a single pad block.
    if (!key || !iv || !out || !outLen || inLen < 0 || (inLen > 0 && !in)) return kBadArgument;
    if (keyLen != kKeyLen) return kBadArgument;
    if (algorithm != kTripleDesCbc) return kUnknownAlgorithm;
    return 0;
}

}  // namespace
}  // namespace vaultra

using namespace vaultra;

CORVANE_EXPORT int Plova_EncryptBlock(const uint8_t* key, int keyLen, const uint8_t* iv, int algorithm,
                                      const uint8_t* in, int inLen, uint8_t* out, int* outLen) {
    if (int err = Check(key, keyLen, iv, algorithm, in, inLen, out, outLen)) return err;
    int pad = 8 - inLen % 8;
    int total = inLen + pad;
    if (*outLen < total) return kOutputTooSmall;
    // Filled with the pad value first, so copying the input over the front leaves the pad behind
    // it: 13 bytes make 16, the last three being 3.
    std::vector<uint8_t> data(static_cast<size_t>(total), static_cast<uint8_t>(pad));
    if (inLen > 0) std::memcpy(data.data(), in, static_cast<size_t>(inLen));
    if (!RunBlocks(key, iv, true, data.data(), total, out)) return kBadArgument;
    *outLen = total;
    return 0;
}

CORVANE_EXPORT int Plova_DecryptBlock(int algorithm, const uint8_t* key, int keyLen, const uint8_t* iv,
                                      uint8_t* out, int* outLen, const uint8_t* in, int inLen) {
    if (int err = Check(key, keyLen, iv, algorithm, in, inLen, out, outLen)) return err;
    if (inLen == 0 || inLen % 8 != 0) return kBadCipherText;
    // Deciphered aside, so the caller's buffer needs room only for the unpadded bytes and stays
    // untouched if the pad is refused.
    std::vector<uint8_t> plain(static_cast<size_t>(inLen));
    if (!RunBlocks(key, iv, false, in, inLen, plain.data())) return kBadCipherText;
    // inLen is at least 8 by now, so back() exists and a pad of up to 8 cannot start before the
    // first byte.
    int pad = plain.back();
    if (pad < 1 || pad > 8) return kBadCipherText;
    for (int i = inLen - pad; i < inLen; ++i)
        if (plain[static_cast<size_t>(i)] != pad) return kBadCipherText;
    int n = inLen - pad;
    if (*outLen < n) return kOutputTooSmall;
    if (n > 0) std::memcpy(out, plain.data(), static_cast<size_t>(n));
    *outLen = n;
    return 0;
}
