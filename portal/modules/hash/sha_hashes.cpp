// FIPS 180-4 compression functions and initial values of the SHA members.
// The state is stored big-endian (digest order) and converted to words only
// for the length of one compression.
#include "portal/modules/hash/sha_hashes.h"

#include <cstring>

#include "portal/modules/hash/byte_order.h"

namespace keelhub {
namespace {

// Supplies the starting values, block compression and class descriptors of SHA-1, SHA-224,
// SHA-256, SHA-384 and SHA-512. Init writes the starting words into fState, and Compress mixes the
// block in fBuffer into fState, so Init has to come first and blocks must follow in message order.
// SHA-224 and SHA-384 differ from SHA-256 and SHA-512 here in their starting values and digest
// lengths. Each Class method returns one static descriptor, whose factory creates an object of
// that class. The loaders and storers here fix the byte order, whatever the machine's own is.
inline uint32_t Load32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
// The casts keep the low eight bits, so the shifted values need no mask.
inline void Store32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
inline uint64_t Load64(const uint8_t* p) { return (uint64_t(Load32(p)) << 32) | Load32(p + 4); }
inline void Store64(uint8_t* p, uint64_t v) {
    Store32(p, uint32_t(v >> 32));
    Store32(p + 4, uint32_t(v));
}
using detail::Rotl32;
// The count must be 1 to 31, because 0 would shift left by 32, which is undefined. The 64-bit form
// below needs 1 to 63 for the same reason.
inline uint32_t Rotr32(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
inline uint64_t Rotr64(uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

// Writes 4 bytes per word: 5 words fill 20 bytes of the state and 8 words fill 32.
void StoreWords32(uint8_t* state, const uint32_t* words, int count) {
    for (int i = 0; i < count; ++i) Store32(state + 4 * i, words[i]);
}
// Eight words fill 64 bytes of the state.
void StoreWords64(uint8_t* state, const uint64_t* words, int count) {
    for (int i = 0; i < count; ++i) Store64(state + 8 * i, words[i]);
}

// One constant for each of the 64 steps, looked up by step number, so the order of the entries
// matters.
const uint32_t kSha256K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// One constant for each of the 80 steps of SHA512_STEP.
const uint64_t kSha512K[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc,
    0x3956c25bf348b538, 0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118,
    0xd807aa98a3030242, 0x12835b0145706fbe, 0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2,
    0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235, 0xc19bf174cf692694,
    0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5,
    0x983e5152ee66dfab, 0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4,
    0xc6e00bf33da88fc2, 0xd5a79147930aa725, 0x06ca6351e003826f, 0x142929670a0e6e70,
    0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed, 0x53380d139d95b3df,
    0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30,
    0xd192e819d6ef5218, 0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8,
    0x19a4c116b8d2d0c8, 0x1e376c085141ab53, 0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8,
    0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373, 0x682e6ff3d6b2b8a3,
    0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b,
    0xca273eceea26619c, 0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178,
    0x06f067aa72176fba, 0x0a637dc5a2c898a6, 0x113f9804bef90dae, 0x1b710b35131c471b,
    0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc, 0x431d67c49c100d4c,
    0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817,
};

// DER DigestInfo prefixes of PKCS #1 v1.5 (RFC 8017).
const uint8_t kSha1Info[] = {0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2b, 0x0e, 0x03, 0x02, 0x1a, 0x05, 0x00, 0x04, 0x14};
// The descriptors take the prefix length from sizeof, so these arrays may hold nothing but the
// prefix.
const uint8_t kSha256Info[] = {0x30, 0x31, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                               0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x20};
const uint8_t kSha384Info[] = {0x30, 0x41, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                               0x65, 0x03, 0x04, 0x02, 0x02, 0x05, 0x00, 0x04, 0x30};
const uint8_t kSha512Info[] = {0x30, 0x51, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                               0x65, 0x03, 0x04, 0x02, 0x03, 0x05, 0x00, 0x04, 0x40};

// Gives the factories of all classes one signature, so that a pointer such as &Make<TSHA1> fits
// into a descriptor.
template <class T>
std::unique_ptr<THash> Make(const void* data, int64_t size) {
    return THash::Create<T>(data, size);
}

}  // namespace

// ---- SHA-1 ----

const THashClass& TSHA1::Class() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and each call gives the same object. The values are the algorithm id, the digest
    // length in bytes, the prefix with its length, and the factory.
    static const THashClass c{haSHA1, 20, kSha1Info, int32_t(sizeof kSha1Info), &Make<TSHA1>};
    return c;
}

void TSHA1::Init() {
    static const uint32_t iv[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    StoreWords32(fState, iv, 5);
}

// Reads the 64 bytes of fBuffer as 16 big-endian words and adds the result of 80 steps to the five
// words of fState.
void TSHA1::Compress() {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) w[t] = Load32(fBuffer + 4 * t);
    // Each new word needs earlier ones, so the loop must run upwards. At t = 16 it combines words
    // 13, 8, 2 and 0.
    for (int t = 16; t < 80; ++t) w[t] = Rotl32(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = Load32(fState), b = Load32(fState + 4), c = Load32(fState + 8),
             d = Load32(fState + 12), e = Load32(fState + 16);
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            // Picks bits: where b has a 1 the bit of c is taken, otherwise that of d.
            f = (b & c) | (~b & d);
            k = 0x5a827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ed9eba1;
        } else if (t < 60) {
            // Majority of three: a result bit is 1 when at least two of b, c and d have it set.
            f = (b & c) | (b & d) | (c & d);
            k = 0x8f1bbcdc;
        } else {
            f = b ^ c ^ d;
            k = 0xca62c1d6;
        }
        // Computed before the shift below, since it needs the old a and e. The sums wrap modulo
        // 2^32 by design.
        uint32_t tmp = Rotl32(a, 5) + f + e + k + w[t];
        // The words move from the far end: e takes d before d is overwritten, and so on up to a.
        // In another order one value would be copied twice and another lost.
        e = d;
        d = c;
        c = Rotl32(b, 30);
        b = a;
        a = tmp;
    }
    // fState has not been written since the working words were loaded, so it still holds the
    // previous state to which the result is added.
    Store32(fState, Load32(fState) + a);
    Store32(fState + 4, Load32(fState + 4) + b);
    Store32(fState + 8, Load32(fState + 8) + c);
    Store32(fState + 12, Load32(fState + 12) + d);
    Store32(fState + 16, Load32(fState + 16) + e);
    // The schedule is derived from the message. Unlike a plain memset, explicit_bzero is not
    // removed when the array is no longer read.
    explicit_bzero(w, sizeof w);
}

// ---- SHA-256 / SHA-224 ----

const THashClass& TSHA256::Class() {
    static const THashClass c{haSHA256, 32, kSha256Info, int32_t(sizeof kSha256Info), &Make<TSHA256>};
    return c;
}

void TSHA256::Init() {
    static const uint32_t iv[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    StoreWords32(fState, iv, 8);
}

// Reads fBuffer as 16 big-endian words, runs 64 steps and adds the result to the eight words of
// fState.
void TSHA256::Compress() {
    uint32_t w[64];
    for (int t = 0; t < 16; ++t) w[t] = Load32(fBuffer + 4 * t);
    for (int t = 16; t < 64; ++t) {
        // The last term is a plain shift, not a rotation: its low three bits are dropped. Turning
        // it into a rotation would change the digest.
        uint32_t s0 = Rotr32(w[t - 15], 7) ^ Rotr32(w[t - 15], 18) ^ (w[t - 15] >> 3);
        uint32_t s1 = Rotr32(w[t - 2], 17) ^ Rotr32(w[t - 2], 19) ^ (w[t - 2] >> 10);
        // At t = 16 this uses words 0, 1, 9 and 14, all filled already.
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    // Keeps the old state for the additions at the end, while the steps change just the copies.
    // The eighth copy is called hh because h is this array.
    uint32_t h[8];
    for (int i = 0; i < 8; ++i) h[i] = Load32(fState + 4 * i);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    // Eight steps per pass with the variables renamed instead of shifted.
#define SHA256_STEP(a, b, c, d, e, f, g, h, i)                                               \
    {                                                                                        \
        uint32_t t1 = h + (Rotr32(e, 6) ^ Rotr32(e, 11) ^ Rotr32(e, 25)) + ((e & f) ^ (~e & g)) + \
                      kSha256K[i] + w[i];                                                    \
        uint32_t t2 = (Rotr32(a, 2) ^ Rotr32(a, 13) ^ Rotr32(a, 22)) + ((a & b) ^ (a & c) ^ (b & c)); \
        d += t1;                                                                             \
        h = t1 + t2;                                                                         \
    }
    // A step writes two words: d becomes the next step's e, and h its a. Each call therefore
    // shifts the argument list by one place, and after eight steps the names are back in their
    // first roles. 64 is a multiple of 8, so the last pass starts at 56 and ends with step 63.
    for (int t = 0; t < 64; t += 8) {
        SHA256_STEP(a, b, c, d, e, f, g, hh, t)
        SHA256_STEP(hh, a, b, c, d, e, f, g, t + 1)
        SHA256_STEP(g, hh, a, b, c, d, e, f, t + 2)
        SHA256_STEP(f, g, hh, a, b, c, d, e, t + 3)
        SHA256_STEP(e, f, g, hh, a, b, c, d, t + 4)
        SHA256_STEP(d, e, f, g, hh, a, b, c, t + 5)
        SHA256_STEP(c, d, e, f, g, hh, a, b, t + 6)
        SHA256_STEP(b, c, d, e, f, g, hh, a, t + 7)
    }
#undef SHA256_STEP
    // Every name is back in its starting role here, so a belongs to h[0] and hh to h[7].
    h[0] += a; h[1] += b; h[2] += c; h[3] += d;
    h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
    StoreWords32(fState, h, 8);
    explicit_bzero(w, sizeof w);
    // By now h holds a copy of the new state, so it is cleared as well.
    explicit_bzero(h, sizeof h);
}

const THashClass& TSHA224::Class() {
    // No DigestInfo prefix is answered for SHA-224; nothing signs with it.
    static const THashClass c{haSHA224, 28, nullptr, 0, &Make<TSHA224>};
    return c;
}

void TSHA224::Init() {
    // All eight words are needed, because the compression reads the full state, although the
    // 28-byte digest covers just the first seven.
    static const uint32_t iv[8] = {0xc1059ed8, 0x367cd507, 0x3070dd17, 0xf70e5939,
                                   0xffc00b31, 0x68581511, 0x64f98fa7, 0xbefa4fa4};
    StoreWords32(fState, iv, 8);
}

// ---- SHA-512 / SHA-384 ----

const THashClass& TSHA512::Class() {
    // The digest is 64 bytes long, which is the whole state of eight 64-bit words.
    static const THashClass c{haSHA512, 64, kSha512Info, int32_t(sizeof kSha512Info), &Make<TSHA512>};
    return c;
}

void TSHA512::Init() {
    static const uint64_t iv[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                   0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                   0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
    StoreWords64(fState, iv, 8);
}

// Has the form of the SHA-256 compression with 64-bit words, its own rotation counts and 80 steps.
void TSHA512::Compress() {
    uint64_t w[80];
    // Sixteen words of 8 bytes make a block of 128 bytes, twice that of SHA-256.
    for (int t = 0; t < 16; ++t) w[t] = Load64(fBuffer + 8 * t);
    for (int t = 16; t < 80; ++t) {
        // Here too the last term is a shift that drops bits. The counts differ from the 32-bit
        // schedule and cannot be shared with it.
        uint64_t s0 = Rotr64(w[t - 15], 1) ^ Rotr64(w[t - 15], 8) ^ (w[t - 15] >> 7);
        uint64_t s1 = Rotr64(w[t - 2], 19) ^ Rotr64(w[t - 2], 61) ^ (w[t - 2] >> 6);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    uint64_t h[8];
    for (int i = 0; i < 8; ++i) h[i] = Load64(fState + 8 * i);
    uint64_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
// The braces give each use its own t1 and t2, so eight uses can stand in one loop body. Inside the
// macro h means the argument, not the array of that name.
#define SHA512_STEP(a, b, c, d, e, f, g, h, i)                                               \
    {                                                                                        \
        uint64_t t1 = h + (Rotr64(e, 14) ^ Rotr64(e, 18) ^ Rotr64(e, 41)) + ((e & f) ^ (~e & g)) + \
                      kSha512K[i] + w[i];                                                    \
        uint64_t t2 = (Rotr64(a, 28) ^ Rotr64(a, 34) ^ Rotr64(a, 39)) + ((a & b) ^ (a & c) ^ (b & c)); \
        d += t1;                                                                             \
        h = t1 + t2;                                                                         \
    }
    // Ten passes of eight steps; the last starts at 72 and ends with step 79, the last entry of
    // both w and kSha512K.
    for (int t = 0; t < 80; t += 8) {
        SHA512_STEP(a, b, c, d, e, f, g, hh, t)
        SHA512_STEP(hh, a, b, c, d, e, f, g, t + 1)
        SHA512_STEP(g, hh, a, b, c, d, e, f, t + 2)
        SHA512_STEP(f, g, hh, a, b, c, d, e, t + 3)
        SHA512_STEP(e, f, g, hh, a, b, c, d, t + 4)
        SHA512_STEP(d, e, f, g, hh, a, b, c, t + 5)
        SHA512_STEP(c, d, e, f, g, hh, a, b, t + 6)
        SHA512_STEP(b, c, d, e, f, g, hh, a, t + 7)
    }
#undef SHA512_STEP
    // Adds the old state modulo 2^64; leaving this out would make the steps reversible.
    h[0] += a; h[1] += b; h[2] += c; h[3] += d;
    h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
    StoreWords64(fState, h, 8);
    // Clears the words derived from the message and the copy of the state, after the state has
    // been stored.
    explicit_bzero(w, sizeof w);
    explicit_bzero(h, sizeof h);
}

const THashClass& TSHA384::Class() {
    // The digest length of 48 bytes covers the first six of the eight state words.
    static const THashClass c{haSHA384, 48, kSha384Info, int32_t(sizeof kSha384Info), &Make<TSHA384>};
    return c;
}

void TSHA384::Init() {
    // These differ from the SHA-512 values, so a SHA-384 digest is not just a shortened SHA-512
    // digest of the same message.
    static const uint64_t iv[8] = {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17,
                                   0x152fecd8f70e5939, 0x67332667ffc00b31, 0x8eb44a8768581511,
                                   0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};
    StoreWords64(fState, iv, 8);
}

}  // namespace keelhub
