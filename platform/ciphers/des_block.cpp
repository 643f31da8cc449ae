// DES after FIPS 46-3: the key schedule with the permutation tables as the
// standard prints them (1-based, bit 1 the most significant), and the block
// work on OpenSSL's DES; the wide-text form of the file cipher.
#include "platform/ciphers/des_block.h"

#include <iconv.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/ciphers/evp_ecb.h"

namespace ciphers {
namespace {

constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                              10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                              63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                              14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Output bit i (1-based, most significant first) of an `outBits` result is
// input bit table[i-1] of an `inBits` value.
uint64_t Permute(uint64_t in, const uint8_t* table, int outBits, int inBits) {
    uint64_t out = 0;
    for (int i = 0; i < outBits; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
    return out;
}

uint32_t Rotl28(uint32_t v, int n) { return ((v << n) | (v >> (28 - n))) & 0x0FFFFFFFu; }

}  // namespace

uint64_t DesLoad(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
    return v;
}

void DesStore(uint8_t* p, uint64_t v) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<uint8_t>(v);
        v >>= 8;
    }
}

DesRoundKeys DesKeySchedule(const uint8_t key[8]) {
    uint64_t cd = Permute(DesLoad(key), kPC1, 56, 64);
    uint32_t c = static_cast<uint32_t>(cd >> 28) & 0x0FFFFFFFu, d = static_cast<uint32_t>(cd) & 0x0FFFFFFFu;
    DesRoundKeys keys{};
    for (int i = 0; i < 16; ++i) {
        c = Rotl28(c, kShifts[i]);
        d = Rotl28(d, kShifts[i]);
        keys[i] = Permute((static_cast<uint64_t>(c) << 28) | d, kPC2, 48, 56);
    }
    return keys;
}

namespace {

// The 8-byte key behind a schedule (parity bits zero, which DES ignores):
// each round key is PC-2 of the rotated halves C and D, so every round key
// bit names one bit of the unrotated C0D0, and PC-1 names the key bit.
void KeyFromRoundKeys(const DesRoundKeys& keys, uint8_t key[8]) {
    uint64_t cd = 0;
    int shift = 0;
    for (int round = 0; round < 16; ++round) {
        shift += kShifts[round];
        for (int j = 0; j < 48; ++j) {
            int p = kPC2[j] - 1;  // 0-based bit of CD_round, 0 the most significant
            int half = p < 28 ? 0 : 28;
            int q = half + (p - half + shift) % 28;
            uint64_t bit = (keys[size_t(round)] >> (47 - j)) & 1u;
            cd |= bit << (55 - q);
        }
    }
    uint64_t k = 0;
    for (int i = 0; i < 56; ++i) k |= ((cd >> (55 - i)) & 1u) << (64 - kPC1[i]);
    DesStore(key, k);
}

// The context of the last schedule each thread used in each direction is
// kept, so block-by-block callers pay the key setup once.
class DesBlockContext {
public:
    ~DesBlockContext() { OPENSSL_cleanse(keys_.data(), sizeof keys_); }
    void Run(const DesRoundKeys& keys, bool decrypt, const uint8_t* in, uint8_t* out) {
        if (!run_ || CRYPTO_memcmp(keys.data(), keys_.data(), sizeof keys_) != 0) {
            uint8_t key[8];
            KeyFromRoundKeys(keys, key);
            if (run_)
                run_->Rekey(key);
            else
                run_ = std::make_unique<evp::EcbRun>(evp::EcbCipher::Des, key, !decrypt);
            OPENSSL_cleanse(key, sizeof key);
            keys_ = keys;
        }
        run_->Run(in, out, 8);
    }

private:
    std::unique_ptr<evp::EcbRun> run_;
    DesRoundKeys keys_{};
};

}  // namespace

uint64_t DesCryptBlock(uint64_t block, const DesRoundKeys& keys, bool decrypt) {
    thread_local DesBlockContext contexts[2];
    uint8_t bytes[8];
    DesStore(bytes, block);
    contexts[decrypt ? 1 : 0].Run(keys, decrypt, bytes, bytes);
    uint64_t out = DesLoad(bytes);
    OPENSSL_cleanse(bytes, sizeof bytes);
    return out;
}

void DesEcbBlocks(std::string& data, const DesRoundKeys& keys, bool decrypt) {
    const size_t whole = data.size() / 8 * 8;
    if (whole == 0) return;
    uint8_t key[8];
    KeyFromRoundKeys(keys, key);
    evp::EcbRun run(evp::EcbCipher::Des, key, !decrypt);
    OPENSSL_cleanse(key, sizeof key);
    uint8_t* p = reinterpret_cast<uint8_t*>(data.data());
    run.Run(p, p, whole);
}

std::u16string PadWideText(std::u16string_view text, std::u16string_view fill, size_t count, bool append) {
    std::u16string f = fill.empty() ? std::u16string(u" ") : std::u16string(fill);
    std::u16string out(text);
    if (out.size() >= count) return out.substr(0, count);
    while (out.size() < count) out = append ? out + f : f + out;
    return append ? out.substr(0, count) : out.substr(out.size() - count);
}

std::u16string Utf8ToWide(std::string_view utf8) {
    std::u16string out;
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    std::string in(utf8);
    char* src = in.data();
    size_t srcLeft = in.size();
    std::string buf(in.size() * 4 + 8, '\0');
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // An invalid or cut sequence: one replacement character, skip one byte.
        if (dstLeft < 2) break;
        *dst++ = static_cast<char>(0xFD);
        *dst++ = static_cast<char>(0xFF);
        dstLeft -= 2;
        ++src;
        --srcLeft;
    }
    iconv_close(cd);
    size_t bytes = buf.size() - dstLeft;
    for (size_t i = 0; i + 1 < bytes; i += 2)
        out.push_back(static_cast<char16_t>(static_cast<uint8_t>(buf[i]) | static_cast<uint8_t>(buf[i + 1]) << 8));
    return out;
}

TSubKey::TSubKey(std::u16string_view keyText) : key_(keyText), padded_(PadWideText(keyText, u"?", 8, true)) {
    uint8_t key[8];
    for (int i = 0; i < 8; ++i) key[i] = static_cast<uint8_t>(padded_[static_cast<size_t>(i)] & 0xFF);
    rounds_ = DesKeySchedule(key);
}

TDes::TDes(std::u16string_view keyText) : sub_(keyText) {}

std::u16string TDes::Wide(std::u16string_view block, size_t count, bool decrypt) const {
    uint64_t in = 0;
    size_t n = std::min({count, block.size(), size_t{4}});
    for (size_t i = 0; i < n; ++i) in |= static_cast<uint64_t>(static_cast<uint16_t>(block[i])) << (48 - 16 * i);
    uint64_t out = DesCryptBlock(in, sub_.RoundKeys(), decrypt);
    std::u16string result(4, u'\0');
    for (size_t i = 0; i < 4; ++i) result[i] = static_cast<char16_t>((out >> (48 - 16 * i)) & 0xFFFF);
    return result;
}

std::u16string TDes::EncryptWideBlock(std::u16string_view block, size_t count) const {
    return Wide(block, count, false);
}
std::u16string TDes::DecryptWideBlock(std::u16string_view block, size_t count) const {
    return Wide(block, count, true);
}

}  // namespace ciphers
