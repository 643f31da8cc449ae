// Vaultra's block routines: Triple-DES (EDE, three 8-byte keys) in CBC mode
// with a PKCS#7 pad, under algorithm number 4.
#include "platform/vaultra/vaultra.h"

#include <cstring>
#include <vector>

#include "platform/vaultra/vaultra_des.h"

namespace vaultra {
namespace {

constexpr int kKeyLen = 24;

struct TripleDes {
    RoundKeys k1, k2, k3;
    explicit TripleDes(const uint8_t* key)
        : k1(DesSchedule(key)), k2(DesSchedule(key + 8)), k3(DesSchedule(key + 16)) {}
    uint64_t Encrypt(uint64_t b) const { return DesBlock(DesBlock(DesBlock(b, k1, false), k2, true), k3, false); }
    uint64_t Decrypt(uint64_t b) const { return DesBlock(DesBlock(DesBlock(b, k3, true), k2, false), k1, true); }
};

uint64_t Load(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

void Store(uint8_t* p, uint64_t v) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<uint8_t>(v);
        v >>= 8;
    }
}

int Check(const uint8_t* key, int keyLen, const uint8_t* iv, int algorithm, const uint8_t* in, int inLen,
          const uint8_t* out, const int* outLen) {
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
    std::vector<uint8_t> data(static_cast<size_t>(total), static_cast<uint8_t>(pad));
    if (inLen > 0) std::memcpy(data.data(), in, static_cast<size_t>(inLen));
    TripleDes des(key);
    uint64_t chain = Load(iv);
    for (int i = 0; i < total; i += 8) {
        chain = des.Encrypt(Load(&data[static_cast<size_t>(i)]) ^ chain);
        Store(out + i, chain);
    }
    *outLen = total;
    return 0;
}

CORVANE_EXPORT int Plova_DecryptBlock(int algorithm, const uint8_t* key, int keyLen, const uint8_t* iv,
                                      uint8_t* out, int* outLen, const uint8_t* in, int inLen) {
    if (int err = Check(key, keyLen, iv, algorithm, in, inLen, out, outLen)) return err;
    if (inLen == 0 || inLen % 8 != 0) return kBadCipherText;
    std::vector<uint8_t> plain(static_cast<size_t>(inLen));
    TripleDes des(key);
    uint64_t chain = Load(iv);
    for (int i = 0; i < inLen; i += 8) {
        uint64_t c = Load(in + i);
        Store(&plain[static_cast<size_t>(i)], des.Decrypt(c) ^ chain);
        chain = c;
    }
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
