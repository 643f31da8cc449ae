// AES block cipher after FIPS-197, table driven: the forward and inverse
// tables merge substitution and column mixing, the last round uses the
// S-boxes; decryption runs the equivalent inverse cipher.
#include "portal/modules/crypt/aes_block.h"

#include <cstring>
#include <string_view>

namespace keelhub {
namespace {

constexpr uint8_t XTime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

constexpr uint8_t GMul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

constexpr uint8_t Rotl8(uint8_t x, int n) { return static_cast<uint8_t>((x << n) | (x >> (8 - n))); }

struct Tables {
    uint8_t sbox[256]{};
    uint8_t inv[256]{};
    uint32_t fwd[256]{};   // row-0 column of MixColumns(S[x])
    uint32_t rev[256]{};   // row-0 column of InvMixColumns(InvS[x])
    uint32_t sboxW[256]{};  // S[x] widened
    uint32_t invW[256]{};   // InvS[x] widened
};

constexpr Tables MakeTables() {
    Tables t;
    // Powers and logarithms of the generator 3 give each multiplicative
    // inverse in GF(2^8) cheaply; the affine map then gives the S-box.
    uint8_t exp[256]{}, log[256]{};
    uint8_t p = 1;
    for (int i = 0; i < 255; ++i) {
        exp[i] = p;
        log[p] = static_cast<uint8_t>(i);
        p = static_cast<uint8_t>(p ^ XTime(p));  // p * 3
    }
    for (int x = 0; x < 256; ++x) {
        uint8_t inverse = x == 0 ? 0 : exp[(255 - log[x]) % 255];
        uint8_t s = static_cast<uint8_t>(inverse ^ Rotl8(inverse, 1) ^ Rotl8(inverse, 2) ^ Rotl8(inverse, 3) ^
                                         Rotl8(inverse, 4) ^ 0x63);
        t.sbox[x] = s;
        t.inv[s] = static_cast<uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        uint8_t s = t.sbox[x];
        t.fwd[x] = uint32_t(GMul(s, 2)) | uint32_t(s) << 8 | uint32_t(s) << 16 | uint32_t(GMul(s, 3)) << 24;
        uint8_t v = t.inv[x];
        t.rev[x] = uint32_t(GMul(v, 14)) | uint32_t(GMul(v, 9)) << 8 | uint32_t(GMul(v, 13)) << 16 |
                   uint32_t(GMul(v, 11)) << 24;
        t.sboxW[x] = s;
        t.invW[x] = v;
    }
    return t;
}

constexpr Tables kT = MakeTables();

inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
inline uint32_t Load(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Store(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline uint8_t B(uint32_t w, int i) { return uint8_t(w >> (8 * i)); }

uint32_t SubWord(uint32_t w) {
    return kT.sboxW[B(w, 0)] | kT.sboxW[B(w, 1)] << 8 | kT.sboxW[B(w, 2)] << 16 | kT.sboxW[B(w, 3)] << 24;
}

// InvMixColumns of one column word: the inverse table indexed through the
// S-box cancels the table's inverse substitution.
uint32_t InvMixWord(uint32_t w) {
    return kT.rev[kT.sbox[B(w, 0)]] ^ Rotl(kT.rev[kT.sbox[B(w, 1)]], 8) ^ Rotl(kT.rev[kT.sbox[B(w, 2)]], 16) ^
           Rotl(kT.rev[kT.sbox[B(w, 3)]], 24);
}

template <int Nk, size_t N>
void Expand(const std::array<uint8_t, N>& key, uint32_t* w) {
    static_assert(N == 4 * Nk);
    constexpr int total = 4 * (Nk + 7);
    for (int i = 0; i < Nk; ++i) w[i] = Load(key.data() + 4 * i);
    uint8_t rcon = 1;
    for (int i = Nk; i < total; ++i) {
        uint32_t temp = w[i - 1];
        if (i % Nk == 0) {
            // RotWord moves byte 1 to byte 0: a right rotation of the little-endian word.
            temp = SubWord((temp >> 8) | (temp << 24)) ^ rcon;
            rcon = XTime(rcon);
        } else if (Nk > 6 && i % Nk == 4) {
            temp = SubWord(temp);
        }
        w[i] = w[i - Nk] ^ temp;
    }
}

template <int Nk, size_t N>
void ExpandDec(const std::array<uint8_t, N>& key, uint32_t* w) {
    Expand<Nk>(key, w);
    constexpr int rounds = Nk + 6;
    for (int i = 4; i < 4 * rounds; ++i) w[i] = InvMixWord(w[i]);
}

template <int Rounds>
void Encrypt(const uint8_t* in, const uint32_t* k, uint8_t* out) {
    uint32_t s0 = Load(in) ^ k[0], s1 = Load(in + 4) ^ k[1], s2 = Load(in + 8) ^ k[2], s3 = Load(in + 12) ^ k[3];
    for (int r = 1; r < Rounds; ++r) {
        const uint32_t* rk = k + 4 * r;
        uint32_t t0 = kT.fwd[B(s0, 0)] ^ Rotl(kT.fwd[B(s1, 1)], 8) ^ Rotl(kT.fwd[B(s2, 2)], 16) ^
                      Rotl(kT.fwd[B(s3, 3)], 24) ^ rk[0];
        uint32_t t1 = kT.fwd[B(s1, 0)] ^ Rotl(kT.fwd[B(s2, 1)], 8) ^ Rotl(kT.fwd[B(s3, 2)], 16) ^
                      Rotl(kT.fwd[B(s0, 3)], 24) ^ rk[1];
        uint32_t t2 = kT.fwd[B(s2, 0)] ^ Rotl(kT.fwd[B(s3, 1)], 8) ^ Rotl(kT.fwd[B(s0, 2)], 16) ^
                      Rotl(kT.fwd[B(s1, 3)], 24) ^ rk[2];
        uint32_t t3 = kT.fwd[B(s3, 0)] ^ Rotl(kT.fwd[B(s0, 1)], 8) ^ Rotl(kT.fwd[B(s1, 2)], 16) ^
                      Rotl(kT.fwd[B(s2, 3)], 24) ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    const uint32_t* rk = k + 4 * Rounds;
    const uint32_t* S = kT.sboxW;
    Store(out, (S[B(s0, 0)] | S[B(s1, 1)] << 8 | S[B(s2, 2)] << 16 | S[B(s3, 3)] << 24) ^ rk[0]);
    Store(out + 4, (S[B(s1, 0)] | S[B(s2, 1)] << 8 | S[B(s3, 2)] << 16 | S[B(s0, 3)] << 24) ^ rk[1]);
    Store(out + 8, (S[B(s2, 0)] | S[B(s3, 1)] << 8 | S[B(s0, 2)] << 16 | S[B(s1, 3)] << 24) ^ rk[2]);
    Store(out + 12, (S[B(s3, 0)] | S[B(s0, 1)] << 8 | S[B(s1, 2)] << 16 | S[B(s2, 3)] << 24) ^ rk[3]);
}

template <int Rounds>
void Decrypt(const uint8_t* in, const uint32_t* k, uint8_t* out) {
    const uint32_t* rk = k + 4 * Rounds;
    uint32_t s0 = Load(in) ^ rk[0], s1 = Load(in + 4) ^ rk[1], s2 = Load(in + 8) ^ rk[2],
             s3 = Load(in + 12) ^ rk[3];
    for (int r = Rounds - 1; r >= 1; --r) {
        rk = k + 4 * r;
        uint32_t t0 = kT.rev[B(s0, 0)] ^ Rotl(kT.rev[B(s3, 1)], 8) ^ Rotl(kT.rev[B(s2, 2)], 16) ^
                      Rotl(kT.rev[B(s1, 3)], 24) ^ rk[0];
        uint32_t t1 = kT.rev[B(s1, 0)] ^ Rotl(kT.rev[B(s0, 1)], 8) ^ Rotl(kT.rev[B(s3, 2)], 16) ^
                      Rotl(kT.rev[B(s2, 3)], 24) ^ rk[1];
        uint32_t t2 = kT.rev[B(s2, 0)] ^ Rotl(kT.rev[B(s1, 1)], 8) ^ Rotl(kT.rev[B(s0, 2)], 16) ^
                      Rotl(kT.rev[B(s3, 3)], 24) ^ rk[2];
        uint32_t t3 = kT.rev[B(s3, 0)] ^ Rotl(kT.rev[B(s2, 1)], 8) ^ Rotl(kT.rev[B(s1, 2)], 16) ^
                      Rotl(kT.rev[B(s0, 3)], 24) ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    const uint32_t* I = kT.invW;
    Store(out, (I[B(s0, 0)] | I[B(s3, 1)] << 8 | I[B(s2, 2)] << 16 | I[B(s1, 3)] << 24) ^ k[0]);
    Store(out + 4, (I[B(s1, 0)] | I[B(s0, 1)] << 8 | I[B(s3, 2)] << 16 | I[B(s2, 3)] << 24) ^ k[1]);
    Store(out + 8, (I[B(s2, 0)] | I[B(s1, 1)] << 8 | I[B(s0, 2)] << 16 | I[B(s3, 3)] << 24) ^ k[2]);
    Store(out + 12, (I[B(s3, 0)] | I[B(s2, 1)] << 8 | I[B(s1, 2)] << 16 | I[B(s0, 3)] << 24) ^ k[3]);
}

// Applies the count rule; returns the number of bytes to take.
int64_t TakeCount(std::istream& source, int64_t count) {
    if (count < 0) return 0;
    source.clear();
    if (count == 0) source.seekg(0, std::ios::beg);
    std::streampos pos = source.tellg();
    source.seekg(0, std::ios::end);
    std::streampos end = source.tellg();
    source.seekg(pos);
    if (pos < 0 || end < 0) throw EStreamError("Stream read error");
    int64_t remaining = static_cast<int64_t>(end - pos);
    return count == 0 ? remaining : std::min(count, remaining);
}

void ReadExact(std::istream& source, uint8_t* buf, size_t n) {
    if (n == 0) return;
    source.read(reinterpret_cast<char*>(buf), static_cast<std::streamsize>(n));
    if (static_cast<size_t>(source.gcount()) != n) throw EStreamError("Stream read error");
}

void WriteExact(std::ostream& dest, const uint8_t* buf, size_t n) {
    dest.write(reinterpret_cast<const char*>(buf), static_cast<std::streamsize>(n));
    if (!dest) throw EStreamError("Stream write error");
}

template <class Key>
void EncryptECB(std::istream& source, int64_t count, const Key& key, bool padding, std::ostream& dest) {
    int64_t n = TakeCount(source, count);
    if (n == 0) return;
    TAESBuffer in, out;
    while (n >= 16) {
        ReadExact(source, in.data(), 16);
        EncryptBlock(in, key, out);
        WriteExact(dest, out.data(), 16);
        n -= 16;
    }
    size_t r = static_cast<size_t>(n);
    if (!padding && r == 0) return;
    ReadExact(source, in.data(), r);
    uint8_t fill = padding ? static_cast<uint8_t>(16 - r) : 0;
    std::memset(in.data() + r, fill, 16 - r);
    EncryptBlock(in, key, out);
    WriteExact(dest, out.data(), 16);
}

template <class Key>
void DecryptECB(std::istream& source, int64_t count, const Key& key, std::ostream& dest) {
    int64_t n = TakeCount(source, count);
    if (n == 0) return;
    if (n % 16 != 0) throw EAESError("Invalid buffer size for decryption");
    TAESBuffer in, out;
    for (; n > 0; n -= 16) {
        ReadExact(source, in.data(), 16);
        DecryptBlock(in, key, out);
        WriteExact(dest, out.data(), 16);
    }
}

template <class Raw, class Expanded>
Expanded ExpandE(const Raw& key) {
    Expanded e;
    ExpandEncryptKey(key, e);
    return e;
}
template <class Raw, class Expanded>
Expanded ExpandD(const Raw& key) {
    Expanded e;
    ExpandDecryptKey(key, e);
    return e;
}

}  // namespace

void ExpandEncryptKey(const TAESKey128& key, TAESExpandedKey128& out) { Expand<4>(key, out.w); }
void ExpandEncryptKey(const TAESKey192& key, TAESExpandedKey192& out) { Expand<6>(key, out.w); }
void ExpandEncryptKey(const TAESKey256& key, TAESExpandedKey256& out) { Expand<8>(key, out.w); }
void ExpandDecryptKey(const TAESKey128& key, TAESDecryptKey128& out) { ExpandDec<4>(key, out.w); }
void ExpandDecryptKey(const TAESKey192& key, TAESDecryptKey192& out) { ExpandDec<6>(key, out.w); }
void ExpandDecryptKey(const TAESKey256& key, TAESDecryptKey256& out) { ExpandDec<8>(key, out.w); }

void EncryptBlock(const TAESBuffer& in, const TAESExpandedKey128& key, TAESBuffer& out) {
    Encrypt<10>(in.data(), key.w, out.data());
}
void EncryptBlock(const TAESBuffer& in, const TAESExpandedKey192& key, TAESBuffer& out) {
    Encrypt<12>(in.data(), key.w, out.data());
}
void EncryptBlock(const TAESBuffer& in, const TAESExpandedKey256& key, TAESBuffer& out) {
    Encrypt<14>(in.data(), key.w, out.data());
}
void DecryptBlock(const TAESBuffer& in, const TAESDecryptKey128& key, TAESBuffer& out) {
    Decrypt<10>(in.data(), key.w, out.data());
}
void DecryptBlock(const TAESBuffer& in, const TAESDecryptKey192& key, TAESBuffer& out) {
    Decrypt<12>(in.data(), key.w, out.data());
}
void DecryptBlock(const TAESBuffer& in, const TAESDecryptKey256& key, TAESBuffer& out) {
    Decrypt<14>(in.data(), key.w, out.data());
}

void EncryptStreamECB(std::istream& s, int64_t c, const TAESKey128& k, bool p, std::ostream& d) {
    EncryptECB(s, c, ExpandE<TAESKey128, TAESExpandedKey128>(k), p, d);
}
void EncryptStreamECB(std::istream& s, int64_t c, const TAESKey192& k, bool p, std::ostream& d) {
    EncryptECB(s, c, ExpandE<TAESKey192, TAESExpandedKey192>(k), p, d);
}
void EncryptStreamECB(std::istream& s, int64_t c, const TAESKey256& k, bool p, std::ostream& d) {
    EncryptECB(s, c, ExpandE<TAESKey256, TAESExpandedKey256>(k), p, d);
}
void EncryptStreamECB(std::istream& s, int64_t c, const TAESExpandedKey128& k, bool p, std::ostream& d) {
    EncryptECB(s, c, k, p, d);
}
void EncryptStreamECB(std::istream& s, int64_t c, const TAESExpandedKey192& k, bool p, std::ostream& d) {
    EncryptECB(s, c, k, p, d);
}
void EncryptStreamECB(std::istream& s, int64_t c, const TAESExpandedKey256& k, bool p, std::ostream& d) {
    EncryptECB(s, c, k, p, d);
}

void DecryptStreamECB(std::istream& s, int64_t c, const TAESKey128& k, std::ostream& d) {
    DecryptECB(s, c, ExpandD<TAESKey128, TAESDecryptKey128>(k), d);
}
void DecryptStreamECB(std::istream& s, int64_t c, const TAESKey192& k, std::ostream& d) {
    DecryptECB(s, c, ExpandD<TAESKey192, TAESDecryptKey192>(k), d);
}
void DecryptStreamECB(std::istream& s, int64_t c, const TAESKey256& k, std::ostream& d) {
    DecryptECB(s, c, ExpandD<TAESKey256, TAESDecryptKey256>(k), d);
}
void DecryptStreamECB(std::istream& s, int64_t c, const TAESDecryptKey128& k, std::ostream& d) {
    DecryptECB(s, c, k, d);
}
void DecryptStreamECB(std::istream& s, int64_t c, const TAESDecryptKey192& k, std::ostream& d) {
    DecryptECB(s, c, k, d);
}
void DecryptStreamECB(std::istream& s, int64_t c, const TAESDecryptKey256& k, std::ostream& d) {
    DecryptECB(s, c, k, d);
}

TAESBuffer AESEncryptBlock(const TAESBuffer& in, std::string_view keyText) {
    TAESKey128 key{};
    std::memcpy(key.data(), keyText.data(), std::min(keyText.size(), key.size()));
    TAESExpandedKey128 expanded;
    ExpandEncryptKey(key, expanded);
    TAESBuffer out;
    EncryptBlock(in, expanded, out);
    return out;
}

}  // namespace keelhub
