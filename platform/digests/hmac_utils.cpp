// HMAC over the hash class family. One hash object per call; the pads live
// on the stack and are wiped whatever happens.
#include "platform/digests/hmac_utils.h"

#include <cstring>

namespace digests {
namespace {

constexpr int kMaxBlock = 128;
constexpr int kMaxDigest = 64;

int BlockSizeOf(THashAlgorithm algorithm) {
    switch (algorithm) {
    case haSHA384:
    case haSHA512: return 128;
    case haMD2: return 16;
    default: return 64;
    }
}

// Wipes an area when the scope ends, also by an exception.
class BurnGuard {
public:
    BurnGuard(void* area, int32_t length) : area_(area), length_(length) {}
    ~BurnGuard() { BurnMemory(area_, length_); }
    BurnGuard(const BurnGuard&) = delete;
    BurnGuard& operator=(const BurnGuard&) = delete;

private:
    void* area_;
    int32_t length_;
};

// The key as it enters the pad: its digest when longer than the block,
// else the key itself; the rest of the first `block` bytes stays as it is (zero).
void PutKey(const void* key, int32_t keyLength, THash& hash, int block, uint8_t* pad) {
    if (keyLength > block) {
        hash.Reset();
        hash.Update(key, keyLength);
        hash.Final(pad);
    } else if (keyLength > 0) {
        std::memcpy(pad, key, size_t(keyLength));
    }
}

}  // namespace

const THashClass* HashClassOf(THashAlgorithm algorithm) {
    switch (algorithm) {
    case haSHA1: return &TSHA1::Class();
    case haMD5: return &TMD5::Class();
    case haRipeMD160: return &TRipeMD160::Class();
    case haSHA256: return &TSHA256::Class();
    case haSHA384: return &TSHA384::Class();
    case haSHA512: return &TSHA512::Class();
    case haMD2: return &TMD2::Class();
    case haSHA224: return &TSHA224::Class();
    }
    return nullptr;
}

std::string HMAC(THashAlgorithm algorithm, std::string_view key, int32_t outputLength,
                 std::string_view message) {
    std::string result(size_t(outputLength > 0 ? outputLength : 0), '\0');
    HMACBuffer(key.data(), int32_t(key.size()), message.data(), int32_t(message.size()), algorithm,
               result.data(), int32_t(result.size()));
    return result;
}

void HMACBuffer(const void* key, int32_t keyLength, const void* message, int32_t messageLength,
                THashAlgorithm algorithm, void* output, int32_t outputLength) {
    const THashClass* cls = HashClassOf(algorithm);
    if (cls == nullptr) throw EHashError("Algorithm not supported");
    // The object wipes itself when freed, also by an exception.
    std::unique_ptr<THash> hash = cls->create(nullptr, 0);
    HMACInner(key, keyLength, *hash);
    hash->Update(message, messageLength);
    HMACOuter(key, keyLength, *hash, output, outputLength);
}

void HMACInner(const void* key, int32_t keyLength, THash& hash) {
    const int block = BlockSizeOf(hash.Algorithm());
    uint8_t pad[kMaxBlock];
    BurnGuard guard(pad, sizeof pad);
    std::memset(pad, 0, sizeof pad);
    PutKey(key, keyLength, hash, block, pad);
    for (int i = 0; i < block; ++i) pad[i] ^= 0x36;
    hash.Reset();
    hash.Update(pad, block);
}

void HMACOuter(const void* key, int32_t keyLength, THash& hash, void* output, int32_t outputLength) {
    const int block = BlockSizeOf(hash.Algorithm());
    const int digestSize = hash.DigestSize();
    uint8_t work[kMaxBlock + kMaxDigest];
    BurnGuard guard(work, sizeof work);
    std::memset(work, 0, sizeof work);
    hash.Final(work + block);
    PutKey(key, keyLength, hash, block, work);
    for (int i = 0; i < block; ++i) work[i] ^= 0x5c;
    hash.Reset();
    hash.Update(work, block + digestSize);
    hash.Final(work);
    if (outputLength <= 0) return;
    if (digestSize > outputLength) {
        std::memcpy(output, work, size_t(outputLength));
    } else {
        std::memset(output, 0, size_t(outputLength));
        std::memcpy(output, work, size_t(digestSize));
    }
}

}  // namespace digests
