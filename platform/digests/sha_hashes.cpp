// Initial values of the SHA members and their compression by OpenSSL. The
// state is stored big-endian (digest order) and converted to OpenSSL's
// words only for the length of one run of blocks. These are OpenSSL's
// low-level block routines rather than EVP: an EVP digest cannot start from
// a given chaining state, and Compress, SetDigest and GetDigest of the
// family work on exactly that state.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/digests/sha_hashes.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <cstring>

#include "platform/digests/byte_order.h"

namespace digests {
namespace {

// Assembling the word byte by byte gives the same value on hosts of either byte order and needs no
// alignment: 67 45 23 01 becomes 0x67452301. The casts come before the shifts so that a byte of
// 0x80 or more is not shifted into the sign bit of an int.
inline uint32_t Load32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline void Store32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
// The first four bytes are the high half, so a 64-bit word is big-endian as a whole and not just
// within its halves.
inline uint64_t Load64(const uint8_t* p) { return (uint64_t(Load32(p)) << 32) | Load32(p + 4); }
inline void Store64(uint8_t* p, uint64_t v) {
    Store32(p, uint32_t(v >> 32));
    Store32(p + 4, uint32_t(v));
}
// Writes exactly 4 * count bytes and leaves the rest of the state alone; for SHA-1 that is 20
// bytes.
void StoreWords32(uint8_t* state, const uint32_t* words, int count) {
    for (int i = 0; i < count; ++i) Store32(state + 4 * i, words[i]);
}
void StoreWords64(uint8_t* state, const uint64_t* words, int count) {
    for (int i = 0; i < count; ++i) Store64(state + 8 * i, words[i]);
}

// OpenSSL's block routines, from and back into the state in digest order.
void Sha1Run(uint8_t* state, const uint8_t* blocks, int64_t count) {
    SHA_CTX c;
    // Needed for the context's counters, not for its initial values: with nothing pending, the
    // update below starts on a block boundary. The chaining words it loads are replaced on the
    // next line.
    SHA1_Init(&c);
    c.h0 = Load32(state), c.h1 = Load32(state + 4), c.h2 = Load32(state + 8), c.h3 = Load32(state + 12),
    c.h4 = Load32(state + 16);
    // The length is a whole number of blocks, so nothing stays buffered in the context and h0 to
    // h4 are the full chaining state afterwards. SHA1_Final is not called because it would add
    // padding.
    SHA1_Update(&c, blocks, size_t(count) * 64);
    const uint32_t h[5] = {c.h0, c.h1, c.h2, c.h3, c.h4};
    StoreWords32(state, h, 5);
    // The context holds chaining state, which under HMAC depends on the key. OPENSSL_cleanse is
    // used because a plain memset of a dying local may be optimised away.
    OPENSSL_cleanse(&c, sizeof c);
}

// Serves SHA-224 too: the two differ in their initial values and in how many state bytes are read
// out, not in the compression.
void Sha256Run(uint8_t* state, const uint8_t* blocks, int64_t count) {
    SHA256_CTX c;
    SHA256_Init(&c);
    for (int i = 0; i < 8; ++i) c.h[i] = Load32(state + 4 * i);
    SHA256_Update(&c, blocks, size_t(count) * 64);
    for (int i = 0; i < 8; ++i) Store32(state + 4 * i, c.h[i]);
    OPENSSL_cleanse(&c, sizeof c);
}

// Counts blocks of 128 bytes and moves eight 64-bit words, so the state must hold 64 bytes even
// when SHA-384 reads just 48 of them.
void Sha512Run(uint8_t* state, const uint8_t* blocks, int64_t count) {
    SHA512_CTX c;
    SHA512_Init(&c);
    for (int i = 0; i < 8; ++i) c.h[i] = Load64(state + 8 * i);
    SHA512_Update(&c, blocks, size_t(count) * 128);
    for (int i = 0; i < 8; ++i) Store64(state + 8 * i, c.h[i]);
    OPENSSL_cleanse(&c, sizeof c);
}

// DER DigestInfo prefixes of PKCS #1 v1.5 (RFC 8017).
const uint8_t kSha1Info[] = {0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2b, 0x0e, 0x03, 0x02, 0x1a, 0x05, 0x00, 0x04, 0x14};
const uint8_t kSha256Info[] = {0x30, 0x31, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                               0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x20};
const uint8_t kSha384Info[] = {0x30, 0x41, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                               0x65, 0x03, 0x04, 0x02, 0x02, 0x05, 0x00, 0x04, 0x30};
const uint8_t kSha512Info[] = {0x30, 0x51, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                               0x65, 0x03, 0x04, 0x02, 0x03, 0x05, 0x00, 0x04, 0x40};

// Gives each class a creator of one common signature, so that a caller holding just a THashClass
// can build the right object and receives ownership through the base type.
template <class T>
std::unique_ptr<THash> MakeSha(const void* data, int64_t size) {
    return THash::Create<T>(data, size);
}

}  // namespace

// ---- SHA-1 ----

const THashClass& TSHA1::Class() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // while the program runs.
    static const THashClass c{haSHA1, 20, kSha1Info, int32_t(sizeof kSha1Info), &MakeSha<TSHA1>};
    return c;
}

void TSHA1::Init() {
    static const uint32_t iv[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    StoreWords32(fState, iv, 5);
}

void TSHA1::Compress() { Sha1Run(fState, fBuffer, 1); }

// Reads the blocks straight from the given pointer, without going through fBuffer or Compress. The
// block size is ignored because Sha1Run has 64 built in.
void TSHA1::CompressBlocks(const uint8_t* blocks, int64_t count, int) { Sha1Run(fState, blocks, count); }

// ---- SHA-256 / SHA-224 ----

const THashClass& TSHA256::Class() {
    static const THashClass c{haSHA256, 32, kSha256Info, int32_t(sizeof kSha256Info), &MakeSha<TSHA256>};
    return c;
}

void TSHA256::Init() {
    static const uint32_t iv[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    StoreWords32(fState, iv, 8);
}

void TSHA256::Compress() { Sha256Run(fState, fBuffer, 1); }

void TSHA256::CompressBlocks(const uint8_t* blocks, int64_t count, int) { Sha256Run(fState, blocks, count); }

const THashClass& TSHA224::Class() {
    // No DigestInfo prefix is answered for SHA-224; nothing signs with it.
    static const THashClass c{haSHA224, 28, nullptr, 0, &MakeSha<TSHA224>};
    return c;
}

// Sets all eight words although the digest is 28 bytes long: the eighth still takes part in each
// compression.
void TSHA224::Init() {
    static const uint32_t iv[8] = {0xc1059ed8, 0x367cd507, 0x3070dd17, 0xf70e5939,
                                   0xffc00b31, 0x68581511, 0x64f98fa7, 0xbefa4fa4};
    StoreWords32(fState, iv, 8);
}

// ---- SHA-512 / SHA-384 ----

const THashClass& TSHA512::Class() {
    static const THashClass c{haSHA512, 64, kSha512Info, int32_t(sizeof kSha512Info), &MakeSha<TSHA512>};
    return c;
}

void TSHA512::Init() {
    static const uint64_t iv[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                   0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                   0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
    StoreWords64(fState, iv, 8);
}

void TSHA512::Compress() { Sha512Run(fState, fBuffer, 1); }

void TSHA512::CompressBlocks(const uint8_t* blocks, int64_t count, int) { Sha512Run(fState, blocks, count); }

const THashClass& TSHA384::Class() {
    static const THashClass c{haSHA384, 48, kSha384Info, int32_t(sizeof kSha384Info), &MakeSha<TSHA384>};
    return c;
}

void TSHA384::Init() {
    static const uint64_t iv[8] = {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17,
                                   0x152fecd8f70e5939, 0x67332667ffc00b31, 0x8eb44a8768581511,
                                   0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};
    StoreWords64(fState, iv, 8);
}

}  // namespace digests
