// AES after FIPS-197 on OpenSSL's cipher (AES-NI where the processor has
// it, constant-time code otherwise): no lookup tables of ours that a cache
// could betray. Our own code keeps the key schedules the interface hands
// out (computed without tables) and the ECB stream runs with their count
// and padding rules.
#include "platform/ciphers/aes_block.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/ciphers/evp_ecb.h"

namespace ciphers {
namespace {

// GF(2^8) arithmetic without branches or tables on the (secret) operands.
inline uint8_t XTime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ (0x1B & -(x >> 7))); }

inline uint8_t GMul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) {
        r ^= static_cast<uint8_t>(a & -(b & 1));
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

inline uint8_t Rotl8(uint8_t x, int n) { return static_cast<uint8_t>((x << n) | (x >> (8 - n))); }

// The S-box: the multiplicative inverse (x^254, 0 for 0) and the affine map.
uint8_t SubByte(uint8_t x) {
    uint8_t x2 = GMul(x, x), x3 = GMul(x2, x), x6 = GMul(x3, x3), x12 = GMul(x6, x6), x15 = GMul(x12, x3);
    uint8_t x30 = GMul(x15, x15), x60 = GMul(x30, x30), x120 = GMul(x60, x60), x240 = GMul(x120, x120);
    uint8_t inv = GMul(x240, GMul(x12, x2));  // 240 + 12 + 2 = 254
    return static_cast<uint8_t>(inv ^ Rotl8(inv, 1) ^ Rotl8(inv, 2) ^ Rotl8(inv, 3) ^ Rotl8(inv, 4) ^ 0x63);
}

inline uint8_t B(uint32_t w, int i) { return uint8_t(w >> (8 * i)); }
inline uint32_t Word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16 | uint32_t(b3) << 24;
}
inline uint32_t Load(const uint8_t* p) { return Word(p[0], p[1], p[2], p[3]); }
inline void Store(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = B(v, i);
}

uint32_t SubWord(uint32_t w) { return Word(SubByte(B(w, 0)), SubByte(B(w, 1)), SubByte(B(w, 2)), SubByte(B(w, 3))); }

// Column mixing of one column word (byte 0 the top row) and its inverse.
uint32_t MixWord(uint32_t w, uint8_t m0, uint8_t m1, uint8_t m2, uint8_t m3) {
    uint8_t a[4] = {B(w, 0), B(w, 1), B(w, 2), B(w, 3)};
    uint8_t r[4];
    for (int i = 0; i < 4; ++i)
        r[i] = GMul(a[i], m0) ^ GMul(a[(i + 1) % 4], m1) ^ GMul(a[(i + 2) % 4], m2) ^ GMul(a[(i + 3) % 4], m3);
    return Word(r[0], r[1], r[2], r[3]);
}
uint32_t InvMixWord(uint32_t w) { return MixWord(w, 14, 11, 13, 9); }
uint32_t ForwardMixWord(uint32_t w) { return MixWord(w, 2, 3, 1, 1); }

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

template <int Nk>
constexpr evp::EcbCipher CipherOf() {
    return Nk == 4 ? evp::EcbCipher::Aes128 : Nk == 6 ? evp::EcbCipher::Aes192 : evp::EcbCipher::Aes256;
}

// The cipher key bytes, wiped when done with.
template <int Nk>
struct RawKey {
    static constexpr evp::EcbCipher kCipher = CipherOf<Nk>();
    uint8_t bytes[4 * Nk];
    RawKey() = default;
    explicit RawKey(const std::array<uint8_t, 4 * Nk>& key) { std::memcpy(bytes, key.data(), sizeof bytes); }
    // The first Nk words of a schedule are the key itself.
    explicit RawKey(const TAESExpandedKey<Nk>& e) {
        for (int i = 0; i < Nk; ++i) Store(bytes + 4 * i, e.w[i]);
    }
    // The inverse schedule has mixed words from word 4 on: mixing them
    // forward again gives the key words back.
    explicit RawKey(const TAESDecryptKey<Nk>& d) {
        for (int i = 0; i < Nk; ++i) Store(bytes + 4 * i, i < 4 ? d.w[i] : ForwardMixWord(d.w[i]));
    }
    ~RawKey() { OPENSSL_cleanse(bytes, sizeof bytes); }
    RawKey(const RawKey&) = delete;
    RawKey& operator=(const RawKey&) = delete;
};

// One block under a key: the context of the last key each thread used in
// each direction is kept, so block-by-block callers pay the key setup once.
class BlockContext {
public:
    ~BlockContext() { OPENSSL_cleanse(key_, sizeof key_); }
    void Run(evp::EcbCipher cipher, const uint8_t* key, size_t keyLen, bool encrypt, const uint8_t* in,
             uint8_t* out) {
        if (!run_ || cipher != cipher_ || CRYPTO_memcmp(key, key_, keyLen) != 0) {
            if (run_ && cipher == cipher_)
                run_->Rekey(key);
            else
                run_ = std::make_unique<evp::EcbRun>(cipher, key, encrypt);
            cipher_ = cipher;
            std::memcpy(key_, key, keyLen);
        }
        run_->Run(in, out, 16);
    }

private:
    std::unique_ptr<evp::EcbRun> run_;
    evp::EcbCipher cipher_ = evp::EcbCipher::Aes128;
    uint8_t key_[32] = {};
};

template <int Nk>
void OneBlock(const RawKey<Nk>& key, bool encrypt, const TAESBuffer& in, TAESBuffer& out) {
    thread_local BlockContext contexts[2];
    contexts[encrypt ? 1 : 0].Run(RawKey<Nk>::kCipher, key.bytes, sizeof key.bytes, encrypt, in.data(), out.data());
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

size_t ReadSome(std::istream& source, uint8_t* buf, size_t n) {
    if (n == 0) return 0;
    source.read(reinterpret_cast<char*>(buf), static_cast<std::streamsize>(n));
    return static_cast<size_t>(source.gcount());
}

void ReadExact(std::istream& source, uint8_t* buf, size_t n) {
    if (ReadSome(source, buf, n) != n) throw EStreamError("Stream read error");
}

void WriteExact(std::ostream& dest, const uint8_t* buf, size_t n) {
    if (n == 0) return;
    dest.write(reinterpret_cast<const char*>(buf), static_cast<std::streamsize>(n));
    if (!dest) throw EStreamError("Stream write error");
}

// The work area of a stream run: whole blocks in pieces of up to 16 KiB (they
// stay in the first-level cache) plus room for the last block; wiped
// afterwards, as it may hold plain text.
class Piece {
public:
    static constexpr int64_t kMax = 16 * 1024;
    explicit Piece(int64_t total) : bytes_(size_t(std::min(total, kMax)) + 16) {}
    ~Piece() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }
    uint8_t* data() { return bytes_.data(); }

private:
    std::vector<uint8_t> bytes_;
};

// The free room of a stream's put area, where a cipher run may write its
// blocks straight in rather than through a piece of its own and a copy: a
// copy of the whole text after the cipher costs a third of the cipher's own
// time. (A member pointer taken through a derived class reaches the
// protected put area of any stream buffer.)
struct PutArea : std::streambuf {
    static char* Next(std::streambuf* b) { return (b->*(&PutArea::pptr))(); }
    static char* End(std::streambuf* b) { return (b->*(&PutArea::epptr))(); }
    static void Advance(std::streambuf* b, int n) { (b->*(&PutArea::pbump))(n); }
};

// Runs `n` bytes (whole blocks) from `in` to the destination: into its put
// area where that has room, else through the piece.
void RunOut(evp::EcbRun& run, const uint8_t* in, size_t n, Piece& piece, std::ostream& dest) {
    std::streambuf* out = dest.rdbuf();
    while (n > 0) {
        const size_t room = out && dest.good() ? static_cast<size_t>(PutArea::End(out) - PutArea::Next(out)) / 16 * 16 : 0;
        if (room >= 16) {
            const size_t want = std::min<size_t>({n, room, size_t(1) << 30});
            run.Run(in, reinterpret_cast<uint8_t*>(PutArea::Next(out)), want);
            PutArea::Advance(out, static_cast<int>(want));
            in += want;
            n -= want;
            continue;
        }
        const size_t want = std::min<size_t>(n, static_cast<size_t>(Piece::kMax));
        run.Run(in, piece.data(), want);
        WriteExact(dest, piece.data(), want);
        in += want;
        n -= want;
    }
}

// Whole blocks through the cipher piece by piece. A short read still
// writes the whole blocks it delivered, then raises, as a block-by-block
// run would.
void RunWholeBlocks(std::istream& source, int64_t& n, evp::EcbRun& run, Piece& piece, std::ostream& dest) {
    // A string stream (the string routines' source) is read in place rather
    // than copied out first; the position moves on as a read would move it.
    std::streambuf* buf = source.rdbuf();
    if (buf != nullptr && typeid(*buf) == typeid(std::stringbuf) && n >= 16) {
        auto* text = static_cast<std::stringbuf*>(buf);
        std::streampos pos = source.tellg();
        std::string_view all = text->view();
        if (pos >= 0 && static_cast<size_t>(pos) + size_t(n) <= all.size()) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(all.data()) + static_cast<size_t>(pos);
            int64_t blocks = n / 16 * 16;
            RunOut(run, p, static_cast<size_t>(blocks), piece, dest);
            source.seekg(pos + std::streamoff(blocks));
            n -= blocks;
            return;
        }
    }
    while (n >= 16) {
        size_t want = size_t(std::min(n / 16 * 16, Piece::kMax));
        size_t got = ReadSome(source, piece.data(), want);
        size_t whole = got / 16 * 16;
        run.Run(piece.data(), piece.data(), whole);
        WriteExact(dest, piece.data(), whole);
        if (got != want) throw EStreamError("Stream read error");
        n -= int64_t(want);
    }
}

template <int Nk>
void EncryptECB(std::istream& source, int64_t count, const RawKey<Nk>& key, bool padding, std::ostream& dest) {
    int64_t n = TakeCount(source, count);
    if (n == 0) return;
    evp::EcbRun run(RawKey<Nk>::kCipher, key.bytes, true);
    Piece piece(n);
    RunWholeBlocks(source, n, run, piece, dest);
    size_t r = static_cast<size_t>(n);
    if (!padding && r == 0) return;
    uint8_t* last = piece.data();
    ReadExact(source, last, r);
    uint8_t fill = padding ? static_cast<uint8_t>(16 - r) : 0;
    std::memset(last + r, fill, 16 - r);
    run.Run(last, last, 16);
    WriteExact(dest, last, 16);
}

template <int Nk>
void DecryptECB(std::istream& source, int64_t count, const RawKey<Nk>& key, std::ostream& dest) {
    int64_t n = TakeCount(source, count);
    if (n == 0) return;
    if (n % 16 != 0) throw EAESError("Invalid buffer size for decryption");
    evp::EcbRun run(RawKey<Nk>::kCipher, key.bytes, false);
    Piece piece(n);
    RunWholeBlocks(source, n, run, piece, dest);
}

}  // namespace

void ExpandEncryptKey(const TAESKey128& key, TAESExpandedKey128& out) { Expand<4>(key, out.w); }
void ExpandEncryptKey(const TAESKey192& key, TAESExpandedKey192& out) { Expand<6>(key, out.w); }
void ExpandEncryptKey(const TAESKey256& key, TAESExpandedKey256& out) { Expand<8>(key, out.w); }
void ExpandDecryptKey(const TAESKey128& key, TAESDecryptKey128& out) { ExpandDec<4>(key, out.w); }
void ExpandDecryptKey(const TAESKey192& key, TAESDecryptKey192& out) { ExpandDec<6>(key, out.w); }
void ExpandDecryptKey(const TAESKey256& key, TAESDecryptKey256& out) { ExpandDec<8>(key, out.w); }

void EncryptBlock(const TAESBuffer& in, const TAESExpandedKey128& key, TAESBuffer& out) {
    OneBlock(RawKey<4>(key), true, in, out);
}
void EncryptBlock(const TAESBuffer& in, const TAESExpandedKey192& key, TAESBuffer& out) {
    OneBlock(RawKey<6>(key), true, in, out);
}
void EncryptBlock(const TAESBuffer& in, const TAESExpandedKey256& key, TAESBuffer& out) {
    OneBlock(RawKey<8>(key), true, in, out);
}
void DecryptBlock(const TAESBuffer& in, const TAESDecryptKey128& key, TAESBuffer& out) {
    OneBlock(RawKey<4>(key), false, in, out);
}
void DecryptBlock(const TAESBuffer& in, const TAESDecryptKey192& key, TAESBuffer& out) {
    OneBlock(RawKey<6>(key), false, in, out);
}
void DecryptBlock(const TAESBuffer& in, const TAESDecryptKey256& key, TAESBuffer& out) {
    OneBlock(RawKey<8>(key), false, in, out);
}

void EncryptStreamECB(std::istream& s, int64_t c, const TAESKey128& k, bool p, std::ostream& d) {
    EncryptECB(s, c, RawKey<4>(k), p, d);
}
void EncryptStreamECB(std::istream& s, int64_t c, const TAESKey192& k, bool p, std::ostream& d) {
    EncryptECB(s, c, RawKey<6>(k), p, d);
}
void EncryptStreamECB(std::istream& s, int64_t c, const TAESKey256& k, bool p, std::ostream& d) {
    EncryptECB(s, c, RawKey<8>(k), p, d);
}
void EncryptStreamECB(std::istream& s, int64_t c, const TAESExpandedKey128& k, bool p, std::ostream& d) {
    EncryptECB(s, c, RawKey<4>(k), p, d);
}
void EncryptStreamECB(std::istream& s, int64_t c, const TAESExpandedKey192& k, bool p, std::ostream& d) {
    EncryptECB(s, c, RawKey<6>(k), p, d);
}
void EncryptStreamECB(std::istream& s, int64_t c, const TAESExpandedKey256& k, bool p, std::ostream& d) {
    EncryptECB(s, c, RawKey<8>(k), p, d);
}

void DecryptStreamECB(std::istream& s, int64_t c, const TAESKey128& k, std::ostream& d) {
    DecryptECB(s, c, RawKey<4>(k), d);
}
void DecryptStreamECB(std::istream& s, int64_t c, const TAESKey192& k, std::ostream& d) {
    DecryptECB(s, c, RawKey<6>(k), d);
}
void DecryptStreamECB(std::istream& s, int64_t c, const TAESKey256& k, std::ostream& d) {
    DecryptECB(s, c, RawKey<8>(k), d);
}
void DecryptStreamECB(std::istream& s, int64_t c, const TAESDecryptKey128& k, std::ostream& d) {
    DecryptECB(s, c, RawKey<4>(k), d);
}
void DecryptStreamECB(std::istream& s, int64_t c, const TAESDecryptKey192& k, std::ostream& d) {
    DecryptECB(s, c, RawKey<6>(k), d);
}
void DecryptStreamECB(std::istream& s, int64_t c, const TAESDecryptKey256& k, std::ostream& d) {
    DecryptECB(s, c, RawKey<8>(k), d);
}

TAESBuffer AESEncryptBlock(const TAESBuffer& in, std::string_view keyText) {
    TAESKey128 key{};
    std::memcpy(key.data(), keyText.data(), std::min(keyText.size(), key.size()));
    TAESBuffer out;
    OneBlock(RawKey<4>(key), true, in, out);
    OPENSSL_cleanse(key.data(), key.size());
    return out;
}

}  // namespace ciphers
