// Initial values of MD5 and RIPEMD-160 with OpenSSL's compression (its
// low-level block routines: an EVP digest cannot start from the chaining
// state these classes expose), and MD2 whole, which OpenSSL lacks.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/digests/md_hashes.h"

#include <openssl/crypto.h>
#include <openssl/ripemd.h>

#include <cstring>

#include "platform/digests/byte_order.h"
#include "platform/digests/md5_transform.h"

namespace digests {
namespace {

using detail::LoadLe32;
using detail::StoreLe32;

const uint8_t kMd5Info[] = {0x30, 0x20, 0x30, 0x0c, 0x06, 0x08, 0x2a, 0x86, 0x48,
                            0x86, 0xf7, 0x0d, 0x02, 0x05, 0x05, 0x00, 0x04, 0x10};
const uint8_t kMd2Info[] = {0x30, 0x20, 0x30, 0x0c, 0x06, 0x08, 0x2a, 0x86, 0x48,
                            0x86, 0xf7, 0x0d, 0x02, 0x02, 0x05, 0x00, 0x04, 0x10};
const uint8_t kRipeMd160Info[] = {0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2b, 0x24,
                                  0x03, 0x02, 0x01, 0x05, 0x00, 0x04, 0x14};

// Substitution table of RFC 1319, built from the digits of pi.
const uint8_t kMd2S[256] = {
    41, 46, 67, 201, 162, 216, 124, 1, 61, 54, 84, 161, 236, 240, 6, 19,
    98, 167, 5, 243, 192, 199, 115, 140, 152, 147, 43, 217, 188, 76, 130, 202,
    30, 155, 87, 60, 253, 212, 224, 22, 103, 66, 111, 24, 138, 23, 229, 18,
    190, 78, 196, 214, 218, 158, 222, 73, 160, 251, 245, 142, 187, 47, 238, 122,
    169, 104, 121, 145, 21, 178, 7, 63, 148, 194, 16, 137, 11, 34, 95, 33,
    128, 127, 93, 154, 90, 144, 50, 39, 53, 62, 204, 231, 191, 247, 151, 3,
    255, 25, 48, 179, 72, 165, 181, 209, 215, 94, 146, 42, 172, 86, 170, 198,
    79, 184, 56, 210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4, 241,
    69, 157, 112, 89, 100, 113, 135, 32, 134, 91, 207, 101, 230, 45, 168, 2,
    27, 96, 37, 173, 174, 176, 185, 246, 28, 70, 97, 105, 52, 64, 126, 15,
    85, 71, 163, 35, 221, 81, 175, 58, 195, 92, 249, 206, 186, 197, 234, 38,
    44, 83, 13, 110, 133, 40, 132, 9, 211, 223, 205, 244, 65, 129, 77, 82,
    106, 220, 55, 200, 108, 193, 171, 250, 36, 225, 123, 8, 12, 189, 177, 74,
    120, 136, 149, 139, 227, 99, 232, 109, 233, 203, 213, 254, 59, 0, 29, 57,
    242, 239, 183, 14, 102, 88, 208, 228, 166, 119, 114, 248, 235, 117, 75, 10,
    49, 68, 80, 180, 143, 237, 31, 26, 219, 153, 141, 51, 159, 17, 131, 20,
};

// OpenSSL's RIPEMD-160 blocks, from and back into the little-endian state.
void RipeMd160Run(uint8_t* state, const uint8_t* blocks, int64_t count) {
    RIPEMD160_CTX c;
    RIPEMD160_Init(&c);
    c.A = LoadLe32(state), c.B = LoadLe32(state + 4), c.C = LoadLe32(state + 8), c.D = LoadLe32(state + 12),
    c.E = LoadLe32(state + 16);
    RIPEMD160_Update(&c, blocks, size_t(count) * 64);
    const uint32_t h[5] = {c.A, c.B, c.C, c.D, c.E};
    for (int i = 0; i < 5; ++i) StoreLe32(state + 4 * i, h[i]);
    OPENSSL_cleanse(&c, sizeof c);
}

void Md5Run(uint8_t* state, const uint8_t* blocks, int64_t count) {
    uint32_t s[4];
    for (int i = 0; i < 4; ++i) s[i] = LoadLe32(state + 4 * i);
    detail::MD5Blocks(s, blocks, size_t(count));
    for (int i = 0; i < 4; ++i) StoreLe32(state + 4 * i, s[i]);
    OPENSSL_cleanse(s, sizeof s);
}

template <class T>
std::unique_ptr<THash> Make(const void* data, int64_t size) {
    return THash::Create<T>(data, size);
}

}  // namespace

// ---- MD5 ----

const THashClass& TMD5::Class() {
    static const THashClass c{haMD5, 16, kMd5Info, int32_t(sizeof kMd5Info), &Make<TMD5>};
    return c;
}

void TMD5::Init() {
    static const uint32_t iv[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    for (int i = 0; i < 4; ++i) StoreLe32(fState + 4 * i, iv[i]);
}

void TMD5::Compress() { Md5Run(fState, fBuffer, 1); }

void TMD5::CompressBlocks(const uint8_t* blocks, int64_t count, int) { Md5Run(fState, blocks, count); }

// ---- RIPEMD-160 ----

const THashClass& TRipeMD160::Class() {
    static const THashClass c{haRipeMD160, 20, kRipeMd160Info, int32_t(sizeof kRipeMd160Info),
                              &Make<TRipeMD160>};
    return c;
}

void TRipeMD160::Init() {
    static const uint32_t iv[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    for (int i = 0; i < 5; ++i) StoreLe32(fState + 4 * i, iv[i]);
}

void TRipeMD160::Compress() { RipeMd160Run(fState, fBuffer, 1); }

void TRipeMD160::CompressBlocks(const uint8_t* blocks, int64_t count, int) { RipeMd160Run(fState, blocks, count); }

// ---- MD2 ----

const THashClass& TMD2::Class() {
    static const THashClass c{haMD2, 16, kMd2Info, int32_t(sizeof kMd2Info), &Make<TMD2>};
    return c;
}

std::string TMD2::Digest() const { return std::string(reinterpret_cast<const char*>(fX), 16); }

void TMD2::Burn() {
    BurnMemory(fX, sizeof fX);
    BurnMemory(fChecksum, sizeof fChecksum);
    fPosition = 0;
}

void TMD2::Compress() {
    // The checksum byte is XORed in, as in the reference implementation.
    uint8_t l = fChecksum[15];
    for (int j = 0; j < 16; ++j) {
        fChecksum[j] ^= kMd2S[fX[16 + j] ^ l];
        l = fChecksum[j];
    }
    for (int j = 0; j < 16; ++j) fX[32 + j] = fX[j] ^ fX[16 + j];
    uint8_t t = 0;
    for (int j = 0; j < 18; ++j) {
        for (int k = 0; k < 48; ++k) {
            fX[k] ^= kMd2S[t];
            t = fX[k];
        }
        t = uint8_t(t + j);
    }
}

void TMD2::Update(const void* data, int64_t size) {
    if (size <= 0) return;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    int pos = fPosition;
    fPosition = uint8_t((pos + size) % 16);
    while (size > 0) {
        int n = int(std::min<int64_t>(16 - pos, size));
        std::memcpy(fX + 16 + pos, p, size_t(n));
        p += n;
        size -= n;
        pos += n;
        if (pos == 16) {
            Compress();
            pos = 0;
        }
    }
}

void TMD2::Final(void* out) {
    uint8_t pad[16];
    uint8_t p = uint8_t(16 - fPosition);
    std::memset(pad, p, p);
    Update(pad, p);
    std::memcpy(fX + 16, fChecksum, 16);
    Compress();
    if (out != nullptr) std::memcpy(out, fX, 16);
}

void TMD2::GetDigest(void*) const { throw EHashAssertion("Not supported"); }

void TMD2::SetDigest(const void*) { throw EHashAssertion("Not supported"); }

}  // namespace digests
